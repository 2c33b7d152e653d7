// Splitting the list texts of a level record. Every separator splits, so "a||b" has an empty middle item
// and "a|" an empty last one; a text with no separator is one item, and "" is one empty item.
#pragma once

#include <string_view>
#include <vector>

namespace game {

class ListText {
 public:
  static std::vector<std::string_view> Split(std::string_view text, char separator);
  // Only white space (or nothing): an empty list or an empty item.
  static bool IsBlank(std::string_view text);
};

}  // namespace game
