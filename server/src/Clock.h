// The account server's sense of time: the real clock in production, a hand-set one in tests,
// and the week number that the weekly leaderboard is keyed by.
#pragma once

#include <atomic>
#include <cstdint>

namespace dcserver {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1970-01-01 00:00 UTC.
    virtual int64_t nowUnixSeconds() const = 0;
    // Milliseconds of a clock that only moves forward, whatever the wall clock does: the time-outs
    // of connections are measured with it.
    virtual int64_t steadyMillis() const = 0;
    // Milliseconds since 1970-01-01 00:00 UTC: the time the servers sharing one database agree on.
    virtual int64_t unixMillis() const = 0;
};

class SystemClock : public Clock {
public:
    int64_t nowUnixSeconds() const override;
    int64_t steadyMillis() const override;
    int64_t unixMillis() const override;
};

// A clock that only moves when told to; safe to set from one thread while request threads read it.
// Setting the wall clock (back or forward) leaves the steady clock alone; advancing moves both.
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t unixSeconds = 0) : now_(unixSeconds) {}
    int64_t nowUnixSeconds() const override { return now_.load(); }
    int64_t steadyMillis() const override { return steady_.load(); }
    int64_t unixMillis() const override { return now_.load() * 1000 + millis_.load(); }
    void set(int64_t unixSeconds) { now_.store(unixSeconds); }
    void advance(int64_t seconds) {
        now_.fetch_add(seconds);
        steady_.fetch_add(seconds * 1000);
    }
    // Moves the steady clock and the milliseconds of the wall clock (not its seconds, which only
    // `set` and `advance` move).
    void advanceMillis(int64_t millis) {
        steady_.fetch_add(millis);
        millis_.fetch_add(millis);
    }

private:
    std::atomic<int64_t> now_;
    std::atomic<int64_t> steady_{0};
    std::atomic<int64_t> millis_{0};
};

// Weeks run from Monday 00:00 UTC to the next Monday 00:00 UTC; week 0 starts on Monday 1970-01-05.
int64_t weekIndex(int64_t unixSeconds);

// The first second of the given week.
int64_t weekStart(int64_t week);

}  // namespace dcserver
