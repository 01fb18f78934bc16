// The account server's answer bodies as the client reads them: any bytes give an error code text and
// never an exception or a crash; a JSON object's string code comes back exactly.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "online/RegistrationManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const std::string code = RegistrationManager::ReadErrorCode(body);
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_object()) {
        auto it = json.find("error_code");
        if (it != json.end() && it->is_string() && code != it->get<std::string>()) {
            std::abort();
        }
    } else if (!code.empty()) {
        std::abort();  // no object, no code
    }
    return 0;
}
