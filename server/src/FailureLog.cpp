// Rate-limited failure lines.
#include "FailureLog.h"

#include <cstdio>

namespace dcserver {

namespace {

// A cause as one line of the journal: line breaks and tabs become single spaces.
std::string oneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        const bool space = c == '\n' || c == '\r' || c == '\t' || c == ' ';
        if (!space)
            line.push_back(c);
        else if (!line.empty() && line.back() != ' ')
            line.push_back(' ');
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

}  // namespace

FailureLog::FailureLog(const Clock& clock, Sink sink) : clock_(clock), sink_(std::move(sink)) {}

void FailureLog::write(const std::string& line) {
    if (sink_) {
        sink_(line);
        return;
    }
    std::fprintf(stderr, "dots-and-castles-server: %s\n", line.c_str());
    std::fflush(stderr);
}

// "N more in the last S s", and a new minute begins.
void FailureLog::summarise(const std::string& kind, Kind& entry, int64_t now) {
    write("failure: " + kind + ": " + std::to_string(entry.counted) + " more in the last " +
          std::to_string((now - entry.windowStart) / 1000) + " s, the latest: " + entry.lastCause);
    entry.counted = 0;
    entry.windowStart = now;
}

void FailureLog::note(const std::string& kind, const std::string& rawCause) {
    const std::string cause = oneLine(rawCause);
    const int64_t now = clock_.steadyMillis();
    std::lock_guard lock(mutex_);
    auto [it, first] = kinds_.try_emplace(kind);
    Kind& entry = it->second;
    // The first of its kind, or the first after a quiet minute, is written whole at once.
    if (first || (entry.counted == 0 && now - entry.windowStart >= kSummaryMillis)) {
        entry.windowStart = now;
        write("failure: " + kind + ": " + cause);
        return;
    }
    ++entry.counted;
    entry.lastCause = cause;
    if (now - entry.windowStart >= kSummaryMillis)
        summarise(kind, entry, now);
}

void FailureLog::flushDue() {
    const int64_t now = clock_.steadyMillis();
    std::lock_guard lock(mutex_);
    for (auto& [kind, entry] : kinds_) {
        if (entry.counted > 0 && now - entry.windowStart >= kSummaryMillis)
            summarise(kind, entry, now);
    }
}

}  // namespace dcserver
