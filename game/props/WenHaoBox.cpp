/*
 * A hit takes the box away, then has the controller make a numbered cube, drawn from strList, at
 * its place.
 */
#include "game/props/WenHaoBox.h"

#include "engine/runtime/World.h"
#include "game/core/GameManager.h"

#include <charconv>

namespace game {

void WenHaoBox::OnGetHitted() {
  if (!BeginHit()) return;
  Remove();
  GameManager* gm = Controller();
  if (!gm || strList.empty()) return;
  const std::string& text = strList[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(strList.size()) - 1))];
  // Text that does not parse leaves 0, and no cube is made.
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value > 0) gm->CreatNewCube(value, transform(), true);
}

}  // namespace game
