// The cryptography the protocol stands on, from the platform: OpenSSL on a desktop (Crypto.desktop.cpp);
// in a page, which has no OpenSSL, our own SHA-256 (Sha256) and the browser's random source
// (Crypto.web.cpp).
#pragma once

#include "battle/protocol/Sha256.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace battle {

class Crypto {
 public:
  static Sha256::Digest HmacSha256(std::string_view key, std::string_view text);
  // Fills `out` from the system's cryptographic generator; throws std::runtime_error when it fails.
  static void RandomBytes(uint8_t* out, size_t n);
  // Whether the n bytes at a and b are the same, in a time that does not depend on where they differ.
  static bool SameBytes(const void* a, const void* b, size_t n);
};

}  // namespace battle
