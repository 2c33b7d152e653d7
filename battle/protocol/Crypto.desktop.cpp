/*
 * Wraps OpenSSL for keyed hashes, random bytes and constant-time comparison, turning failures of
 * the first two into exceptions.
 */
#include "battle/protocol/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace battle {

Sha256::Digest Crypto::HmacSha256(std::string_view key, std::string_view text) {
  Sha256::Digest mac;
  unsigned int len = 0;
  // The written length has to equal the digest's size, so a partly filled mac is never returned.
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
            reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac.data(), &len) ||
      len != mac.size())
    throw std::runtime_error("HMAC-SHA256 failed");
  return mac;
}

void Crypto::RandomBytes(uint8_t* out, size_t n) {
  if (RAND_bytes(out, static_cast<int>(n)) != 1) throw std::runtime_error("random generator failed");
}

// CRYPTO_memcmp tells equal from different but gives no order.
bool Crypto::SameBytes(const void* a, const void* b, size_t n) { return CRYPTO_memcmp(a, b, n) == 0; }

}  // namespace battle
