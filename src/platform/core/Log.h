// The debug log: levelled lines to standard error, to a log file in the data folder, and to listeners.
#pragma once

#include <functional>
#include <sstream>
#include <string>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    template <class... Args>
    static void debug(const Args&... args) {
        write(LogLevel::Debug, concat(args...));
    }
    template <class... Args>
    static void info(const Args&... args) {
        write(LogLevel::Info, concat(args...));
    }
    template <class... Args>
    static void warning(const Args&... args) {
        write(LogLevel::Warning, concat(args...));
    }
    template <class... Args>
    static void error(const Args&... args) {
        write(LogLevel::Error, concat(args...));
    }

    static void write(LogLevel level, const std::string& line);

    // Lines below this level are dropped (default Info; Debug when DC_LOG_DEBUG is defined at build time).
    static void setMinimumLevel(LogLevel level);
    // Also append every line to this file (opened in append mode); an empty path closes it.
    static bool openFile(const std::string& path);
    // Whether lines reach standard error (tests switch it off to keep their output readable).
    static void setEchoToStderr(bool echo);
    // Listeners see every line that passes the level filter; returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);

    static const char* levelName(LogLevel level);

private:
    template <class... Args>
    static std::string concat(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

}  // namespace eng
