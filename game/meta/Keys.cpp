/*
 * Describes the stored settings keys as rows and finds the row for a given key. Three small
 * builders turn the typed key constants into rows, KeyTable assembles them once, and FindKey walks
 * them, matching plain keys whole and indexed families by prefix plus index. The first-run and
 * writer columns are descriptive text; no code here acts on them.
 */
#include "game/meta/Keys.h"

#include <algorithm>
#include <cctype>

namespace game {

namespace {

// The parameter type picks the row's kind: an IntKey cannot be passed to Str, so the isString flag
// cannot disagree with the constant. The two flags in the braces are isString and indexed, in that
// order.
KeyInfo Int(IntKey k, std::string_view firstRun, std::string_view writtenBy) {
  return KeyInfo{k.name, false, false, firstRun, writtenBy};
}
KeyInfo Str(StringKey k, std::string_view firstRun, std::string_view writtenBy) {
  return KeyInfo{k.name, true, false, firstRun, writtenBy};
}
// The prefix goes into the name field, and indexed tells FindKey to expect digits after it. One
// row thus stands for the whole family, whatever the index.
KeyInfo Family(IndexedIntKey k, std::string_view firstRun, std::string_view writtenBy) {
  return KeyInfo{k.prefix, false, true, firstRun, writtenBy};
}

// Accepts just the index spellings that IndexedIntKey produces for zero and up: "0" and "12" pass,
// while "", "03" and "-1" fail. Nothing is converted to a number, so a long run of digits cannot
// overflow.
bool AllDigits(std::string_view s) {
  if (s.empty() || (s.size() > 1 && s[0] == '0')) return false;
  // isdigit is undefined for negative values other than EOF, and a plain char above 127 may be
  // negative, hence the cast.
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

// Built on the first call and kept until the program ends, so references to it and row pointers
// from FindKey stay valid. The rows hold string_views, which works because their names and
// descriptions come from string literals; a row made from a temporary string would dangle.
const std::vector<KeyInfo>& KeyTable() {
  using namespace keys;
  // A new key needs a row here as well as its constant, or FindKey will not know it. Str and
  // Family rows must match the constant's type.
  static const std::vector<KeyInfo> table = {
      // economy and inventory
      Int(gold, "100 (SaveManager, guard gold)", "level results, shop, wheel, admin switch"),
      Int(bomb, "0 (SaveManager, guard music)", "bomb use, prop offers, wheel"),
      Int(wan, "0 (SaveManager, guard music)", "universal cube use, prop offers, admin gesture, wheel"),
      Int(card248, "0 (SaveManager, guard card248)", "clear card use, its ad, wheel"),
      Int(usegold, "0 (SaveManager, guard usegold)", "five more steps, skin purchase, unlock boost"),
      Int(usedao, "0 (SaveManager, guard usedao)", "every prop used, unlock boost"),
      // progress and records
      Int(mlevel, "1 (SaveManager, guard mlevel)", "level won, admin level browsing"),
      Int(addlevel, "0 (SaveManager, guard usegold)", "unlock boost"),
      Int(currentsource, "0 (GameManager, guard bestsource); 0 on every load", "scene load, restarts, every scored merge"),
      Int(currentsourceHD, "absent", "nobody (read as the projectile mode's starting score)"),
      Int(bestsource, "0 (GameManager, guard bestsource)", "scored merges outside projectile mode"),
      Int(bestsourceHD, "0 (GameManager, guard bestsourceHD)", "scored merges in projectile mode"),
      Int(totolsource, "0 (GameManager, guard totolsource)", "game over, unlock boost"),
      Int(jiesuo5, "0 (SaveManager, guard jiesuo5)", "endless and projectile game over"),
      Int(playwjone, "0 (SaveManager, guard playwjone)", "first game over"),
      Int(totolTime, "0 (SaveManager, guard totolTime)", "SaveManager play-time counter (stops at 30)"),
      // unlock notices and one-time offers
      Int(jiesuopf, "0 (SaveManager, guard totolTime)", "skin-shop unlock notice"),
      Int(jiesuozhuan, "0 (SaveManager, guard totolTime)", "lucky-wheel unlock notice"),
      Int(freesk, "0 (SaveManager, guard freesk)", "first opening skill"),
      Int(iospj, "0 (SaveManager, guard iospj)", "level 4 reached, first game-over sequence"),
      Int(roll, "1 (LuckyRoll, guard roll)", "lucky wheel"),
      Int(rollPrize, "absent", "lucky wheel: the drawn prize from the spin's start until it is granted, then 0"),
      Int(tiyan, "0 (SaveManager, guard tiyan)", "wheel, scene trial"),
      // tutorial flags
      Int(inlevel, "1 (SaveManager, guard music)", "new-player start of level mode"),
      Int(tshcgd, "1 (SaveManager, guard music)", "first-merge tip"),
      Int(wcmb1, "1 (SaveManager, guard music)", "first target tip"),
      Int(wcmb2, "1 (SaveManager, guard music)", "all-targets tip"),
      Int(sybs, "1 (SaveManager, guard music)", "steps-left tip"),
      Int(wanyd, "1 (SaveManager, guard music)", "first free wan offer"),
      Int(shootwan, "1 (SaveManager, guard music)", "wan cube hint"),
      // sound and feel
      Int(music, "1 (SaveManager, guard music)", "sound button, ads, start-up repair"),
      Int(sound, "1 (SaveManager, guard music)", "first run only; never read"),
      Int(haptic, "1 (SaveManager, guard haptic)", "vibration button"),
      Int(fcn, "absent", "ads (1 while an ad muted the sound), start-up repair"),
      // skins
      Int(currentbox, "1 (ShopManager, guard currentbox)", "shop use button"),
      Family(skin, "skin1 = 1, skin2 ... = 0 (ShopManager, guard currentbox)", "shop purchase"),
      // scenes
      Int(currentMap, "1 (SaveManager, guard currentMap)", "scene choice, admin browsing, trials"),
      Family(unlockMap, "1 ... 99 = 0 (MapManager, guard unlockMap0); unlockMap0 = 1 on every load", "scene unlock"),
      Family(buildMap, "0 ... 99 = 0 (MapManager, guard buildMap0)", "points scored in the scene, build ads, admin key"),
      Family(freeUnlockMap, "1 ... 6 = 0 (SaveManager, guard freeUnlockMap1)", "free unlock boost; new day"),
      Family(adUnlockMap, "1 ... 6 = 0 (SaveManager, guard freeUnlockMap1)", "ad unlock boost; new day"),
      Family(adBuildMap, "1 ... 6 = 0 (SaveManager, guard freeUnlockMap1)", "build ads watched today; new day"),
      // online identity and time
      Str(nickname, "\"玩家\" + random 100 ... 998 (NetMain, guard nickname)", "first online start, game-centre name"),
      Int(id, "random 1000000 ... 9999998 (NetMain, with the first nickname)", "first online start only"),
      Str(loginTimeSpan, "\"nt\" (NetworkTime, guard loginTimeSpan)", "network time"),
  };
  return table;
}

// A linear search that returns the first matching row. "buildMap12" leaves the suffix "12" and
// finds the buildMap family, while the bare prefix "buildMap" and "buildMap03" find nothing.
const KeyInfo* FindKey(std::string_view key) {
  for (const KeyInfo& k : KeyTable()) {
    // The prefix has to stand at the very start of the key, so "freeUnlockMap1" does not match the
    // unlockMap row. The size test before substr demands at least one character of index.
    if (!k.indexed) {
      if (k.name == key) return &k;
    } else if (key.size() > k.name.size() && key.substr(0, k.name.size()) == k.name &&
               AllDigits(key.substr(k.name.size()))) {
      return &k;
    }
  }
  return nullptr;
}

}  // namespace game
