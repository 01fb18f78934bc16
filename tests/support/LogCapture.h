// Collects the log lines written while it lives, for tests that check what the game reported.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace dc::test {

class LogCapture {
public:
    LogCapture() {
        id_ = eng::Log::addSink([this](eng::LogLevel level, const std::string& line) {
            if (level >= eng::LogLevel::Warning) {
                lines.push_back(line);
            }
        });
    }
    ~LogCapture() { eng::Log::removeSink(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool contains(const std::string& part) const {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> lines;  // warnings and errors

private:
    int id_ = 0;
};

}  // namespace dc::test
