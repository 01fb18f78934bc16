// The debug log: levelled lines to standard error, to a log file in the data folder (each line with its
// local date and time, the file kept to a bounded size), and to listeners.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // A file reaching this size is renamed to its ".1" name (replacing the one before) and a new file
    // started, so the log on disk never holds more than about twice this.
    static constexpr std::uintmax_t kDefaultMaxFileBytes = 512 * 1024;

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
    // Also append every line to this file (opened in append mode), each line starting with the local
    // date and time ("2026-12-24 18:05:09.042 +0100"); an empty path closes it. A file already above
    // maxBytes is rotated at once.
    static bool openFile(const std::string& path, std::uintmax_t maxBytes = kDefaultMaxFileBytes);
    // The name an older log takes when the file is rotated: "log.txt" -> "log.1.txt".
    static std::string rotatedPath(const std::string& path);
    // Where the times of the file's lines come from (tests); an empty clock restores the system's.
    static void setClock(Clock clock);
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
