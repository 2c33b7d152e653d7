// The main menu's three button groups: the main buttons (endless, level, online) and, in their place, the
// group a main button chooses (endless and projectile; the level; the two online matches), each with its
// way back. A choice slides the main buttons down out of sight and the chosen group up, both over `speed`
// seconds; going back does the reverse. The groups are placed by their local Y in one container at the
// bottom of the screen: `uppos` shows a group, `downpos` hides it below the screen.
//
// A session part for the report's "menu" section (which group is up, the level label); it takes no other
// part in a session.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "game/core/SessionPart.h"

#include <string>

namespace eng {
class Text;
}

namespace game {

class MenuManager : public eng::Component, public SessionPart {
 public:
  eng::ObjectRef mainBtns, chooseBaseBtn, chooseLevelBtn, chooseNetBtn;
  float speed = 0.25f;
  float uppos = -555.0f;
  float downpos = -1100.0f;
  eng::Ref<eng::Text> levelText;

  // The menu's load step: the main buttons up, the three groups down.
  void OnSceneLoaded();

  void OnClickBase();
  void OnClickLevel();
  void OnClickNet();
  void OnBackBase();
  void OnBackLevel();
  void OnBackNet();

  // The group at `uppos` now ("main", "base", "level" or "net"; "" while none is).
  std::string group() const;

  // The level group's label, "[第{0}关]" with the stored level. Also after every session (a won level has
  // advanced it), so a player back on the menu with the level group still up sees the level they reached.
  void ShowLevel();
  void OnSessionEnd(GameManager& gm) override;

  const char* ReportSection() const override { return "menu"; }
  void Report(const GameManager& gm, nlohmann::json& out) const override;

 private:
  void Slide(const eng::ObjectRef& down, const eng::ObjectRef& up);
  static void Place(const eng::ObjectRef& group, float y);
};

}  // namespace game
