/*
 * Checks and chooses the game id and key pair. Choose takes the environment's text through Parse,
 * or else validates the development identity with the same two format tests, so both sources obey
 * the same rules. Failures come back as an empty optional with the reason in error, which is left
 * alone on success.
 */
#include "game/net/BattleIdentity.h"

#include <cstdlib>

namespace game {

namespace {

bool Lower(char c) { return c >= 'a' && c <= 'z'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The length test comes first so that id[3] exists. "abc-12345xyz" passes; "ab1-12345xyz" fails at
// index 2, where a digit is not yet allowed.
bool BattleIdentity::IsGameId(std::string_view id) {
  if (id.size() != 12 || id[3] != '-') return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    if (i == 3) continue;
    if (!Lower(id[i]) && (i < 3 || !Digit(id[i]))) return false;
  }
  return true;
}

bool BattleIdentity::IsSecretKey(std::string_view key) {
  if (key.size() != 40) return false;
  for (char c : key) {
    if (!Digit(c) && !(c >= 'a' && c <= 'f')) return false;
  }
  return true;
}

std::optional<BattleIdentity> BattleIdentity::Parse(std::string_view text, std::string& error) {
  const auto colon = text.find(':');
  const std::string_view id = text.substr(0, colon);
  // The colon must be tested before the key is cut: npos + 1 wraps to 0 and would make the whole
  // text the key.
  if (colon == std::string_view::npos || !IsGameId(id)) {
    error = "the game id is not three lowercase letters, a hyphen and eight lowercase letters or digits";
    return std::nullopt;
  }
  const std::string_view key = text.substr(colon + 1);
  if (!IsSecretKey(key)) {
    // The key itself is never repeated in a message.
    error = "the secret key of " + std::string(id) + " is not 40 lowercase hexadecimal digits";
    return std::nullopt;
  }
  return BattleIdentity{std::string(id), std::string(key)};
}

std::optional<BattleIdentity> BattleIdentity::Choose(const BattleIdentity& development, std::string& error) {
  // An empty variable counts as unset, but a malformed one is an error and does not fall back to
  // the development identity.
  if (const char* env = std::getenv(kEnvironment); env && *env) {
    auto parsed = Parse(env, error);
    if (!parsed) error = std::string(kEnvironment) + ": " + error;
    return parsed;
  }
  if (!IsGameId(development.gameId) || !IsSecretKey(development.secretKey)) {
    error = "no battle identity: set " + std::string(kEnvironment) + "=gameid:key";
    return std::nullopt;
  }
  return development;
}

}  // namespace game
