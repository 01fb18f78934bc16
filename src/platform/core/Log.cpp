// The debug log's sinks.
#include "platform/core/Log.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace eng {
namespace {

struct LogState {
    LogLevel minimum = LogLevel::Info;
    bool echo = true;
    std::FILE* file = nullptr;
    std::string path;
    std::uintmax_t maxBytes = Log::kDefaultMaxFileBytes;
    std::uintmax_t bytes = 0;  // in the open file
    Log::Clock clock;
    int nextSinkId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

LogState& state() {
    static LogState s;
    return s;
}

// Local date and time with milliseconds and the offset from UTC, so lines from before and after a
// change of time zone or of the clock still read unambiguously.
std::string timestamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char date[32];
    char zone[8];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
    std::strftime(zone, sizeof zone, "%z", &local);
    char out[64];
    std::snprintf(out, sizeof out, "%s.%03d %s", date, static_cast<int>(millis < 0 ? millis + 1000 : millis),
                  zone);
    return out;
}

void closeFile(LogState& s) {
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
}

// The full file becomes the older one; a rename that fails (the folder went read-only) keeps writing
// to the old file rather than losing lines.
void rotate(LogState& s) {
    closeFile(s);
    std::error_code error;
    std::filesystem::rename(s.path, Log::rotatedPath(s.path), error);
    s.file = std::fopen(s.path.c_str(), "a");
    s.bytes = error ? s.maxBytes / 2 : 0;
}

}  // namespace

std::string Log::rotatedPath(const std::string& path) {
    const std::filesystem::path p(path);
    return (p.parent_path() / (p.stem().string() + ".1" + p.extension().string())).string();
}

void Log::setClock(Clock clock) {
    state().clock = std::move(clock);
}

const char* Log::levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::write(LogLevel level, const std::string& line) {
    LogState& s = state();
    if (level < s.minimum) {
        return;
    }
    if (s.echo) {
        std::fprintf(stderr, "[%s] %s\n", levelName(level), line.c_str());
    }
    if (s.file) {
        const std::string stamp = timestamp(s.clock ? s.clock() : std::chrono::system_clock::now());
        const int written =
            std::fprintf(s.file, "%s [%s] %s\n", stamp.c_str(), levelName(level), line.c_str());
        std::fflush(s.file);
        s.bytes += written > 0 ? static_cast<std::uintmax_t>(written) : 0;
        if (s.bytes >= s.maxBytes) {
            rotate(s);
        }
    }
    // Copy so that a sink may remove itself while being called.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) {
        sink(level, line);
    }
}

void Log::setMinimumLevel(LogLevel level) {
    state().minimum = level;
}

bool Log::openFile(const std::string& path, std::uintmax_t maxBytes) {
    LogState& s = state();
    closeFile(s);
    s.path = path;
    s.maxBytes = maxBytes;
    if (path.empty()) {
        return true;
    }
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    s.bytes = error ? 0 : size;
    if (s.bytes >= s.maxBytes) {
        rotate(s);
    } else {
        s.file = std::fopen(path.c_str(), "a");
    }
    return s.file != nullptr;
}

void Log::setEchoToStderr(bool echo) {
    state().echo = echo;
}

int Log::addSink(Sink sink) {
    LogState& s = state();
    int id = s.nextSinkId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    auto& sinks = state().sinks;
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace eng
