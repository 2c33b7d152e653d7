#include "battle/protocol/Crypto.h"

#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace battle {

Sha256::Digest Crypto::HmacSha256(std::string_view key, std::string_view text) { return Sha256::Hmac(key, text); }

void Crypto::RandomBytes(uint8_t* out, size_t n) {
  // getentropy is the browser's crypto.getRandomValues, at most 256 bytes a call.
  for (size_t done = 0; done < n;) {
    const size_t take = std::min<size_t>(n - done, 256);
    if (getentropy(out + done, take) != 0) throw std::runtime_error("random generator failed");
    done += take;
  }
}

bool Crypto::SameBytes(const void* a, const void* b, size_t n) {
  // Every byte is looked at; the differences are gathered, not acted on.
  const auto* x = static_cast<const volatile uint8_t*>(a);
  const auto* y = static_cast<const volatile uint8_t*>(b);
  uint8_t diff = 0;
  for (size_t i = 0; i < n; ++i) diff |= x[i] ^ y[i];
  return diff == 0;
}

}  // namespace battle
