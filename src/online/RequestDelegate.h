// The callbacks of an account server request: each takes one text (the answer body on success, the
// error code on failure). Several may be combined into one; they then run in the order combined.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class RequestDelegate {
public:
    using Function = std::function<void(const std::string&)>;

    RequestDelegate() = default;
    // Any callable taking the text is a delegate of one.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, const std::string&> &&
                                                !std::is_same_v<std::decay_t<F>, RequestDelegate>>>
    RequestDelegate(F function) {  // NOLINT(google-explicit-constructor)
        Function wrapped(std::move(function));
        if (wrapped)
            functions_.push_back(std::move(wrapped));
    }

    // Appends the other delegate's callbacks after this one's.
    RequestDelegate& operator+=(const RequestDelegate& other) {
        functions_.insert(functions_.end(), other.functions_.begin(), other.functions_.end());
        return *this;
    }
    friend RequestDelegate operator+(RequestDelegate a, const RequestDelegate& b) { return a += b; }

    void operator()(const std::string& text) const {
        auto copy = functions_;  // a callback may replace the delegate it was called from
        for (const auto& f : copy)
            f(text);
    }
    bool empty() const { return functions_.empty(); }

private:
    std::vector<Function> functions_;
};

using SuccessDelegate = RequestDelegate;
using FailDelegate = RequestDelegate;
