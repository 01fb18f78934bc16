// The reference account server on a loopback port, with its own database in a temporary folder and a
// clock fixed in one week.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "AccountServer.h"
#include "SqliteStorage.h"

namespace dc::test {

class AccountServerOnLoopback {
public:
    AccountServerOnLoopback()
        : storage_(dir_ + "/accounts.db"), server_(storage_, clock_), port_(server_.bind("127.0.0.1", 0)) {
        server_.start();
    }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/Palendra/api/v2/"; }

private:
    static std::string makeDir() {
        auto dir = std::filesystem::temp_directory_path() /
                   ("dc-online-server-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(dir);
        return dir.string();
    }
    static inline int counter_ = 0;
    std::string dir_ = makeDir();
    dcserver::ManualClock clock_{1797811200 + 3600};
    dcserver::SqliteStorage storage_;
    dcserver::AccountServer server_;
    int port_;
};

}  // namespace dc::test
