// The names of everything the game keeps in the settings store, in one place.
//
// The store is one flat namespace of string keys, each holding a 32-bit integer or a string (absent
// integers read 0, absent strings ""). Every component names its keys through the constants below (or
// through Prefs' string overloads, which check the name against this table and log anything unknown), so
// a misspelt key cannot silently start a second, empty counter.
//
// Indexed keys are a prefix plus the decimal index with no separator and no leading zeros: buildMap with 3
// is "buildMap3". KeyTable() lists every key with its type, its first-run value and who writes it; the
// human version of the table is docs/persisted-state.md.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct IntKey {
  std::string_view name;
};
struct StringKey {
  std::string_view name;
};
// A family of integer keys: prefix + decimal index.
struct IndexedIntKey {
  std::string_view prefix;
  std::string operator()(int index) const { return std::string(prefix) + std::to_string(index); }
};

namespace keys {

// ---- economy and inventory ----
inline constexpr IntKey gold{"gold"};
inline constexpr IntKey bomb{"bomb"};
inline constexpr IntKey wan{"wan"};
inline constexpr IntKey card248{"card248"};
inline constexpr IntKey usegold{"usegold"};
inline constexpr IntKey usedao{"usedao"};

// ---- progress and records ----
inline constexpr IntKey mlevel{"mlevel"};
inline constexpr IntKey addlevel{"addlevel"};
inline constexpr IntKey currentsource{"currentsource"};
inline constexpr IntKey currentsourceHD{"currentsourceHD"};
inline constexpr IntKey bestsource{"bestsource"};
inline constexpr IntKey bestsourceHD{"bestsourceHD"};
inline constexpr IntKey totolsource{"totolsource"};
inline constexpr IntKey jiesuo5{"jiesuo5"};
inline constexpr IntKey playwjone{"playwjone"};
inline constexpr IntKey totolTime{"totolTime"};

// ---- unlock notices and one-time offers ----
inline constexpr IntKey jiesuopf{"jiesuopf"};
inline constexpr IntKey jiesuozhuan{"jiesuozhuan"};
inline constexpr IntKey freesk{"freesk"};
inline constexpr IntKey iospj{"iospj"};
inline constexpr IntKey roll{"roll"};
inline constexpr IntKey rollPrize{"rollPrize"};
inline constexpr IntKey tiyan{"tiyan"};

// ---- tutorial flags (1 = already shown) ----
inline constexpr IntKey inlevel{"inlevel"};
inline constexpr IntKey tshcgd{"tshcgd"};
inline constexpr IntKey wcmb1{"wcmb1"};
inline constexpr IntKey wcmb2{"wcmb2"};
inline constexpr IntKey sybs{"sybs"};
inline constexpr IntKey wanyd{"wanyd"};
inline constexpr IntKey shootwan{"shootwan"};

// ---- sound and feel ----
inline constexpr IntKey music{"music"};
inline constexpr IntKey sound{"sound"};
inline constexpr IntKey haptic{"haptic"};
inline constexpr IntKey fcn{"fcn"};

// ---- skins ----
inline constexpr IntKey currentbox{"currentbox"};
inline constexpr IndexedIntKey skin{"skin"};

// ---- scenes of the building game (index = scene number - 1) ----
inline constexpr IntKey currentMap{"currentMap"};
inline constexpr IndexedIntKey unlockMap{"unlockMap"};
inline constexpr IndexedIntKey buildMap{"buildMap"};
inline constexpr IndexedIntKey freeUnlockMap{"freeUnlockMap"};
inline constexpr IndexedIntKey adUnlockMap{"adUnlockMap"};
inline constexpr IndexedIntKey adBuildMap{"adBuildMap"};

// ---- online identity and time ----
inline constexpr StringKey nickname{"nickname"};
inline constexpr IntKey id{"id"};
inline constexpr StringKey loginTimeSpan{"loginTimeSpan"};

}  // namespace keys

// One row of the key table.
struct KeyInfo {
  std::string_view name;      // the key, or the prefix of an indexed family
  bool isString = false;      // else a 32-bit integer
  bool indexed = false;       // name + decimal index
  std::string_view firstRun;  // what a fresh install holds and who writes it; "absent" if nobody does
  std::string_view writtenBy;
};

// Every key the game reads or writes, in the order of docs/persisted-state.md.
const std::vector<KeyInfo>& KeyTable();
// The row for `key` (an indexed key such as "buildMap12" finds its family); null when the table has none.
const KeyInfo* FindKey(std::string_view key);

}  // namespace game
