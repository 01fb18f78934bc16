// An HTTPS server on loopback with a freshly made self-signed certificate that no one trusts, to show
// that the client checks certificates.
#pragma once

#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>

namespace dc::test {

class UntrustedTlsServer {
public:
    // The key and certificate go into `folder`; with keepAlive, connections serve many requests.
    explicit UntrustedTlsServer(const std::string& folder, bool keepAlive = false);
    ~UntrustedTlsServer();
    std::string baseUrl() const;  // "https://127.0.0.1:PORT/Palendra/api/v2/"
    const std::string& certificateFile() const { return cert_; }
    // Answers every later request with a redirect to `location` instead.
    void redirectTo(std::string location);

private:
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::string cert_;
    std::mutex mutex_;
    std::string location_;
};

}  // namespace dc::test
