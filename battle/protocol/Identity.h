// The signed identity a client presents at login. The game's secret key never travels: the client sends
// its game id, open id, the current time and a fresh nonce together with HMAC-SHA256 over those four under
// the key, and the server recomputes the HMAC with its own copy of the key. The time bounds how long a
// captured login stays usable; the nonce (remembered by the server for that long) stops it being replayed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace battle {

struct Identity {
  std::string gameId;  // "abc-12345678": three lowercase letters, a hyphen, eight lowercase letters/digits
  std::string openId;  // the player's own id, 1 to 64 of [A-Za-z0-9_-]
  int64_t time = 0;    // seconds since the Unix epoch, at signing
  std::string nonce;   // 16 to 64 of [A-Za-z0-9], fresh per login
  std::string sign;    // 64 lowercase hex digits

  // Fills time, nonce and sign for gameId and openId under secretKey (the client side).
  static Identity Make(std::string gameId, std::string openId, std::string_view secretKey, int64_t now);
  // The text the HMAC covers: the four fields joined by newlines (none may hold one, see the checks).
  std::string SignedText() const;
  // True when sign matches the HMAC of this identity under secretKey (constant-time comparison).
  bool SignatureMatches(std::string_view secretKey) const;
};

// Format checks of the identity's parts and of the game's settings.
bool IsValidGameId(std::string_view gameId);
bool IsValidSecretKey(std::string_view key);  // 40 lowercase hexadecimal digits
bool IsValidOpenId(std::string_view openId);
bool IsValidNonce(std::string_view nonce);
bool IsValidSign(std::string_view sign);

// HMAC-SHA256 of text under key, as 64 lowercase hex digits.
std::string HmacSha256Hex(std::string_view key, std::string_view text);
// n random characters of [0-9a-z] from the system's cryptographic generator.
std::string RandomToken(size_t n);

}  // namespace battle
