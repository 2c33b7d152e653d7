// The game's identity at the battle service: the game id the service issued and the secret key the login
// is signed with. It comes from the environment (CUBESHOT_BATTLE_GAME=gameid:key, what a release is run
// with) or else from the development identity of the scene settings (data/scene.json), which every build
// on one machine shares, so two windows and the server they find (embedded or standalone) agree.
//
// The key signs the login and is never sent, logged, reported or shown; errors name the game id only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

struct BattleIdentity {
  static constexpr const char* kEnvironment = "CUBESHOT_BATTLE_GAME";

  std::string gameId;     // three lowercase letters, a hyphen, eight lowercase letters or digits
  std::string secretKey;  // 40 lowercase hexadecimal digits

  // "gameid:key"; nothing (with the reason in `error`) when either part is malformed.
  static std::optional<BattleIdentity> Parse(std::string_view text, std::string& error);
  // The environment's identity when CUBESHOT_BATTLE_GAME is set (nothing when it is malformed), else the
  // development one given.
  static std::optional<BattleIdentity> Choose(const BattleIdentity& development, std::string& error);

  static bool IsGameId(std::string_view id);
  static bool IsSecretKey(std::string_view key);
};

}  // namespace game
