// What went wrong, told on standard error (the systemd unit sends it to the journal) without flooding
// it: the first failure of each kind is written at once with its cause; later ones of that kind are
// counted and written as one line per minute with the count and the latest cause.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "Clock.h"

namespace dcserver {

class FailureLog {
public:
    static constexpr int64_t kSummaryMillis = 60 * 1000;
    using Sink = std::function<void(const std::string& line)>;

    // Lines go to `sink` (standard error when none is given); the clock's steady time spaces them.
    explicit FailureLog(const Clock& clock, Sink sink = {});

    // One failure of `kind` ("updating a profile", ...) because of `cause` (written on one line).
    void note(const std::string& kind, const std::string& cause);
    // Writes the counts of kinds whose minute is up; the server calls it now and then.
    void flushDue();

private:
    struct Kind {
        int64_t windowStart = 0;
        int64_t counted = 0;  // since the last line
        std::string lastCause;
    };
    void write(const std::string& line);
    void summarise(const std::string& kind, Kind& entry, int64_t now);

    const Clock& clock_;
    Sink sink_;
    std::mutex mutex_;
    std::map<std::string, Kind> kinds_;
};

}  // namespace dcserver
