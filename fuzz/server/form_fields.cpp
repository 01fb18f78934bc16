// The form reader on any text: a parsed form has no empty key and no more pairs than allowed, and
// every pair is found again by count, single and all.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FormFields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto form = dcserver::FormFields::parse(text, 32);
    if (!form)
        return 0;
    if (form->pairs().size() > 32 || (text.empty() != form->pairs().empty()))
        std::abort();
    for (const auto& [key, value] : form->pairs()) {
        if (key.empty())
            std::abort();
        auto values = form->all(key);
        if (values.size() != form->count(key) || values.empty())
            std::abort();
        if (values.size() == 1 && form->single(key) != value)
            std::abort();
        if (values.size() > 1 && form->single(key))
            std::abort();
    }
    return 0;
}
