/*
 * Checks the format of identity fields and game settings, and creates and verifies signed
 * identities. Make and SignatureMatches both build the signed text with SignedText and hash it
 * with HmacSha256Hex, so signer and verifier agree byte for byte. The format checks are separate
 * calls; only the one for sign is made here, inside SignatureMatches.
 */
#include "battle/protocol/Identity.h"

#include "battle/protocol/Crypto.h"

namespace battle {

namespace {

bool IsLowerAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool IsAlnum(char c) { return IsLowerAlnum(c) || (c >= 'A' && c <= 'Z'); }
bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

bool IsValidGameId(std::string_view id) {
  // The length test comes first, so the fixed indexes below stay within the text.
  if (id.size() != 12 || id[3] != '-') return false;
  for (size_t i = 0; i < 3; ++i)
    if (id[i] < 'a' || id[i] > 'z') return false;
  for (size_t i = 4; i < 12; ++i)
    if (!IsLowerAlnum(id[i])) return false;
  return true;
}

bool IsValidSecretKey(std::string_view key) {
  if (key.size() != 40) return false;
  for (char c : key)
    if (!IsLowerHex(c)) return false;
  return true;
}

bool IsValidOpenId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id)
    if (!IsAlnum(c) && c != '_' && c != '-') return false;
  return true;
}

bool IsValidNonce(std::string_view nonce) {
  if (nonce.size() < 16 || nonce.size() > 64) return false;
  for (char c : nonce)
    if (!IsAlnum(c)) return false;
  return true;
}

bool IsValidSign(std::string_view sign) {
  if (sign.size() != 64) return false;
  for (char c : sign)
    if (!IsLowerHex(c)) return false;
  return true;
}

std::string HmacSha256Hex(std::string_view key, std::string_view text) {
  const Sha256::Digest mac = Crypto::HmacSha256(key, text);
  static const char* digits = "0123456789abcdef";
  std::string hex(mac.size() * 2, '0');
  for (size_t i = 0; i < mac.size(); ++i) {
    // The high half of the byte is written first: 0xA7 becomes "a7".
    hex[2 * i] = digits[mac[i] >> 4];
    hex[2 * i + 1] = digits[mac[i] & 15];
  }
  return hex;
}

std::string RandomToken(size_t n) {
  static const char* alphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string out(n, '0');
  unsigned char buf[64];
  size_t done = 0;
  while (done < n) {
    // Each round draws 64 bytes and drops those left over; if too many are rejected, the loop
    // draws again.
    Crypto::RandomBytes(buf, sizeof buf);
    for (unsigned char b : buf) {
      if (done == n) break;
      if (b >= 252) continue;  // 252 = 7 * 36: keeps the draw uniform
      // The largest byte kept, 251, gives 251 % 36 = 35, the last letter "z".
      out[done++] = alphabet[b % 36];
    }
  }
  return out;
}

Identity Identity::Make(std::string gameId, std::string openId, std::string_view secretKey, int64_t now) {
  Identity id;
  id.gameId = std::move(gameId);
  id.openId = std::move(openId);
  id.time = now;
  id.nonce = RandomToken(24);
  // Signing comes last because SignedText reads the four fields set above.
  id.sign = HmacSha256Hex(secretKey, id.SignedText());
  return id;
}

std::string Identity::SignedText() const {
  // The newlines keep field borders apart: without them "ab" + "c" and "a" + "bc" would sign
  // alike. Changing the order or separator here invalidates signatures made by a peer that still
  // uses the old form.
  return gameId + "\n" + openId + "\n" + std::to_string(time) + "\n" + nonce;
}

bool Identity::SignatureMatches(std::string_view secretKey) const {
  // This also guarantees that sign holds 64 characters, as many as the comparison below reads from
  // it.
  if (!IsValidSign(sign)) return false;
  std::string expected = HmacSha256Hex(secretKey, SignedText());
  return Crypto::SameBytes(expected.data(), sign.data(), expected.size());
}

}  // namespace battle
