// SHA-256 (FIPS 180-4) and HMAC-SHA256 (RFC 2104) written out, for where OpenSSL is not at hand: the page's
// battle client signs its login with it. The desktop signs with OpenSSL; tests/battle checks that both give
// the same bytes.
//
//   Sha256::Digest mac = Sha256::Hmac(secretKey, text);
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace battle {

class Sha256 {
 public:
  using Digest = std::array<uint8_t, 32>;
  static constexpr size_t kBlockSize = 64;

  void Update(std::string_view data);
  // The digest of everything given; the object is spent afterwards.
  Digest Final();

  static Digest Of(std::string_view data);
  static Digest Hmac(std::string_view key, std::string_view text);

 private:
  void Compress(const uint8_t* block);

  std::array<uint32_t, 8> state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::array<uint8_t, kBlockSize> block_{};
  size_t used_ = 0;       // bytes waiting in block_
  uint64_t length_ = 0;   // bytes given so far
};

}  // namespace battle
