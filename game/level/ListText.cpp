/*
 * Cuts a text into views that share its characters, so the text must outlive the items.
 */
#include "game/level/ListText.h"

#include "game/level/ParseInt.h"

namespace game {

std::vector<std::string_view> ListText::Split(std::string_view text, char separator) {
  std::vector<std::string_view> items;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(separator, from);
    if (at == std::string_view::npos) {
      items.push_back(text.substr(from));
      return items;
    }
    // For "a|" this pushes "a" and sets from to 2, the text's length, where substr still gives a
    // valid empty view.
    items.push_back(text.substr(from, at - from));
    from = at + 1;
  }
}

bool ListText::IsBlank(std::string_view text) {
  return text.find_first_not_of(kNumberSpace) == std::string_view::npos;
}

}  // namespace game
