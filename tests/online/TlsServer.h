// An HTTPS server on loopback with a freshly made self-signed certificate that no one trusts, to show
// that the client checks certificates.
#pragma once

#include <httplib.h>

#include <string>
#include <thread>

namespace dc::test {

class UntrustedTlsServer {
public:
    explicit UntrustedTlsServer(const std::string& folder);  // the key and certificate go there
    ~UntrustedTlsServer();
    std::string baseUrl() const;  // "https://127.0.0.1:PORT/Palendra/api/v2/"

private:
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace dc::test
