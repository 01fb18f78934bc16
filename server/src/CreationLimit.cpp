// The per-address allowance of new accounts.
#include "CreationLimit.h"

#include <algorithm>

namespace dcserver {

CreationLimit::CreationLimit(const Clock& clock, CreationPace pace, size_t maxAddresses)
    : clock_(clock), pace_(pace), maxAddresses_(maxAddresses) {}

bool CreationLimit::tryTake(const std::string& key) {
    if (pace_.millisPerAccount <= 0)
        return true;
    const int64_t now = clock_.steadyMillis();
    const int64_t window = pace_.burst * pace_.millisPerAccount;
    std::lock_guard lock(mutex_);
    auto found = dueMillis_.find(key);
    const int64_t from = found == dueMillis_.end() ? now : std::max(found->second, now);
    const int64_t next = from + pace_.millisPerAccount;
    if (next - now > window)
        return false;
    if (found == dueMillis_.end()) {
        if (dueMillis_.size() >= maxAddresses_)
            forgetRefilled(now);
        dueMillis_.emplace(key, next);
    } else {
        found->second = next;
    }
    return true;
}

bool CreationLimit::available(const std::string& key) const {
    if (pace_.millisPerAccount <= 0)
        return true;
    const int64_t now = clock_.steadyMillis();
    std::lock_guard lock(mutex_);
    auto found = dueMillis_.find(key);
    const int64_t from = found == dueMillis_.end() ? now : std::max(found->second, now);
    return from + pace_.millisPerAccount - now <= pace_.burst * pace_.millisPerAccount;
}

size_t CreationLimit::addressesKept() const {
    std::lock_guard lock(mutex_);
    return dueMillis_.size();
}

// Past the cap, addresses that could register their whole burst again are forgotten; if none is,
// the table still grows (each entry is an address that registered an account within the window).
void CreationLimit::forgetRefilled(int64_t now) {
    for (auto it = dueMillis_.begin(); it != dueMillis_.end();) {
        it = it->second <= now ? dueMillis_.erase(it) : std::next(it);
    }
}

}  // namespace dcserver
