// Self-signed certificate through OpenSSL, served by cpp-httplib's TLS server.
#include "TlsServer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstdio>
#include <stdexcept>

namespace dc::test {

namespace {

// Sets up a loopback HTTPS server whose certificate is signed by its own key. The constructor
// writes key and certificate to PEM files, loads those files into the server, binds a free port
// and starts listening on a second thread. Requests are answered on the server's threads, so the
// redirect target they share with the test sits behind a mutex.
void writeSelfSigned(const std::string& certPath, const std::string& keyPath) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    if (!key || !cert)
        throw std::runtime_error("cannot make a test key");
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // The issuer is a copy of the subject, so the CN must be in place first; signing comes last
    // because it covers the fields set above.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    FILE* c = std::fopen(certPath.c_str(), "w");
    FILE* k = std::fopen(keyPath.c_str(), "w");
    if (!c || !k)
        throw std::runtime_error("cannot write the test certificate");
    PEM_write_X509(c, cert);
    PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(c);
    std::fclose(k);
    X509_free(cert);
    EVP_PKEY_free(key);
}

}  // namespace

UntrustedTlsServer::UntrustedTlsServer(const std::string& folder, bool keepAlive) {
    std::string cert = cert_ = folder + "/test-cert.pem";
    std::string key = folder + "/test-key.pem";
    writeSelfSigned(cert, key);
    server_ = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
    // A maximum of 1 closes the connection after its first response, so the next request has to
    // connect again.
    server_->set_keep_alive_max_count(keepAlive ? 1000 : 1);
    server_->set_keep_alive_timeout(keepAlive ? 5 : 0);
    server_->set_tcp_nodelay(true);
    server_->Get(".*", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        if (!location_.empty()) {
            res.set_redirect(location_);
            return;
        }
        res.set_content(R"({"error_code":"0","userName":"spoofed"})", "application/json");
    });
    // Binding runs on the calling thread, so baseUrl() has its port once the constructor returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("cannot bind the TLS server");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

UntrustedTlsServer::~UntrustedTlsServer() {
    // stop() has no effect on a server that is not running yet, so without this wait a quick
    // destruction could leave join() blocked.
    while (!server_->is_running())
        std::this_thread::yield();
    server_->stop();
    thread_.join();
}

void UntrustedTlsServer::redirectTo(std::string location) {
    std::lock_guard lock(mutex_);
    location_ = std::move(location);
}

std::string UntrustedTlsServer::baseUrl() const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/Palendra/api/v2/";
}

}  // namespace dc::test
