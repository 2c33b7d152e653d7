// The 3-character identifiers that name cubes on the wire (`onlyID`): each character one of the 36 of
// 0-9a-z, so 46656 identifiers in all.
#pragma once

#include <string>
#include <string_view>

namespace game {

inline constexpr int kOnlyIdLength = 3;
inline constexpr int kOnlyIdCount = 36 * 36 * 36;
inline constexpr std::string_view kOnlyIdAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";

// 0 ... kOnlyIdCount - 1 for a well-formed identifier, -1 otherwise.
int OnlyIdIndex(std::string_view id);
inline bool IsOnlyId(std::string_view id) { return OnlyIdIndex(id) >= 0; }
// The identifier with this index (0 ... kOnlyIdCount - 1): the inverse of OnlyIdIndex.
std::string OnlyIdAt(int index);

}  // namespace game
