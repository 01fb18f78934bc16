// SHA-256 through OpenSSL's digest interface.
#include "TokenHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "Storage.h"

namespace dcserver {

// Turns a token into the hex digest that storages keep, and compares two digests; neither function
// holds state.
std::string hashToken(std::string_view token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        throw StorageError("SHA-256 is not available");
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0x3f becomes "3f", so the 32-byte digest gives 64 characters.
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0xF]);
    }
    return out;
}

// Sizes are compared first because CRYPTO_memcmp reads a.size() bytes from both texts.
bool sameHash(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace dcserver
