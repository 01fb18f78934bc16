// How many new accounts one client address may register: up to `burst` at once, then one per
// `millisPerAccount`. Addresses whose allowance is whole again are forgotten, so memory stays bounded.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "Clock.h"

namespace dcserver {

struct CreationPace {
    int64_t millisPerAccount = 0;  // 0: no limit
    int64_t burst = 0;
};

class CreationLimit {
public:
    // The clock's steady time measures the pace; it must outlive the limit.
    CreationLimit(const Clock& clock, CreationPace pace, size_t maxAddresses = 100000);

    // True, and one account counted, when `key` may register one more now.
    bool tryTake(const std::string& key);
    // True when `key` could take one now (nothing is counted).
    bool available(const std::string& key) const;
    size_t addressesKept() const;

private:
    void forgetRefilled(int64_t now);

    const Clock& clock_;
    const CreationPace pace_;
    const size_t maxAddresses_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, int64_t> dueMillis_;  // when the key's allowance is whole again
};

}  // namespace dcserver
