// What is wrong with one level: the field, the list item (numbered from 1) as written, and why. The loader
// puts the file and the level in front: Text() gives the part after "levels.json: level 12: ", such as
//   e_cubedata item 3 "10001,15": column 15 not in 1..14
//   e_step "0": 0 not in 1..99
#pragma once

#include <string>
#include <string_view>

namespace game {

struct LevelError {
  std::string field;    // "e_cubedata", "e_aim" or "e_step"
  int item = 0;         // the list item, from 1; 0 when the error is about the whole text
  std::string text;     // the item as written, or the whole text when item is 0
  std::string message;  // why it is rejected

  // An error about item `item` of `list`, whose items are separated by `separator`.
  static LevelError AtItem(std::string field, std::string_view list, char separator, int item,
                           std::string message);
  // An error about the whole text of a field.
  static LevelError AtText(std::string field, std::string_view text, std::string message);

  std::string Text() const;

  // `text` in double quotes on one line: quotes, backslashes and control characters escaped, cut after 80
  // bytes (at a character boundary) with "...".
  static std::string Quote(std::string_view text);
};

}  // namespace game
