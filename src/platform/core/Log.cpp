// The debug log's sinks.
#include "platform/core/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace eng {
namespace {

struct LogState {
    LogLevel minimum = LogLevel::Info;
    bool echo = true;
    std::FILE* file = nullptr;
    int nextSinkId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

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
        std::fprintf(s.file, "[%s] %s\n", levelName(level), line.c_str());
        std::fflush(s.file);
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

bool Log::openFile(const std::string& path) {
    LogState& s = state();
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) {
        return true;
    }
    s.file = std::fopen(path.c_str(), "a");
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
