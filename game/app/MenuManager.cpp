/*
 * Switches the main menu between four button groups by sliding one down to downpos and another up
 * to uppos. OnSceneLoaded sets the resting places, and the click and back handlers each name a
 * pair for Slide. No current page is stored: group() works it out from the groups' heights, and
 * Report adds whether a slide is running and where the visible buttons are.
 */
#include "game/app/MenuManager.h"

#include "engine/runtime/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/app/AudioManager.h"
#include "game/app/ModeManager.h"
#include "game/meta/Keys.h"
#include "game/meta/Prefs.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace game {

namespace {

// Half a unit of slack absorbs rounding in the position; an empty reference counts as not being
// there.
bool At(const eng::ObjectRef& group, float y) {
  const eng::GameObject* o = group.Get();
  return o && std::abs(o->transform().localPosition().y - y) < 0.5f;
}

}  // namespace

void MenuManager::OnSceneLoaded() {
  Place(mainBtns, uppos);
  for (const eng::ObjectRef* group : {&chooseBaseBtn, &chooseLevelBtn, &chooseNetBtn}) Place(*group, downpos);
}

void MenuManager::Place(const eng::ObjectRef& group, float y) {
  eng::GameObject* o = group.Get();
  if (!o) return;
  // A slide still running would go on writing the position and undo the placement.
  eng::tween::Kill(o->ref());
  glm::vec3 p = o->transform().localPosition();
  p.y = y;
  o->transform().SetLocalPosition(p);
}

// Feedback and movement don't depend on each other: a missing manager or group skips just its own
// step.
void MenuManager::Slide(const eng::ObjectRef& down, const eng::ObjectRef& up) {
  if (ModeManager* mode = ModeManager::instance) mode->HapTic(1);
  if (AudioManager* audio = AudioManager::instance) audio->OnClickBtn();
  if (eng::GameObject* o = down.Get()) eng::tween::LocalMoveY(o->transform(), downpos, speed);
  if (eng::GameObject* o = up.Get()) eng::tween::LocalMoveY(o->transform(), uppos, speed);
}

void MenuManager::OnClickBase() { Slide(mainBtns, chooseBaseBtn); }

void MenuManager::OnClickLevel() {
  ShowLevel();
  Slide(mainBtns, chooseLevelBtn);
}

// Reads the stored level afresh when the level page opens and at session end, so the label follows
// a level that has changed since.
void MenuManager::ShowLevel() {
  if (eng::Text* t = levelText.Get()) t->SetText(fmt::format("[第{0}关]", Prefs::GetInt(keys::mlevel)));
}

void MenuManager::OnSessionEnd(GameManager& /*gm*/) { ShowLevel(); }

void MenuManager::OnClickNet() { Slide(mainBtns, chooseNetBtn); }
void MenuManager::OnBackBase() { Slide(chooseBaseBtn, mainBtns); }
void MenuManager::OnBackLevel() { Slide(chooseLevelBtn, mainBtns); }
void MenuManager::OnBackNet() { Slide(chooseNetBtn, mainBtns); }

// Midway through a slide no group may be within reach of uppos, and the result is then empty;
// Report's `sliding` flag explains that case.
std::string MenuManager::group() const {
  if (At(mainBtns, uppos)) return "main";
  if (At(chooseBaseBtn, uppos)) return "base";
  if (At(chooseLevelBtn, uppos)) return "level";
  if (At(chooseNetBtn, uppos)) return "net";
  return "";
}

void MenuManager::Report(const GameManager& /*gm*/, nlohmann::json& out) const {
  const eng::Text* level = levelText.Get();
  bool sliding = false;
  for (const eng::ObjectRef* g : {&mainBtns, &chooseBaseBtn, &chooseLevelBtn, &chooseNetBtn}) {
    sliding = sliding || (g->Get() && eng::tween::IsTweening(*g));
  }
  // Where the menu's buttons are on the screen (pixels, origin bottom left), for players from outside that
  // tap by position.
  nlohmann::json buttons = nlohmann::json::object();
  const ModeManager* mode = ModeManager::instance;
  eng::GameObject* menu = mode && mode->menuui ? &mode->menuui->gameObject() : nullptr;
  const glm::vec2 screen(eng::Screen::Size());
  if (menu && menu->activeInHierarchy()) {
    // Layout runs before any ScreenCenter is read, so that the reported points match the current
    // arrangement.
    eng::UiSystem::Of(menu->world()).Layout();
    std::vector<eng::Button*> found;
    menu->GetComponentsInChildren(found);
    for (const eng::Button* b : found) {
      const auto* rect = b->gameObject().GetComponent<eng::RectTransform>();
      if (!rect) continue;
      const glm::vec2 at = rect->ScreenCenter();
      // Slide moves groups without deactivating them, so buttons of a lowered group are left out
      // by position, when their centre is off the screen.
      if (at.x < 0.0f || at.y < 0.0f || at.x > screen.x || at.y > screen.y) continue;
      // Keyed by object name: of two buttons with the same name, the one found later replaces the
      // earlier.
      buttons[b->gameObject().name()] = {at.x, at.y};
    }
  }
  out = {{"group", group()},
         {"sliding", sliding},
         {"levelText", level ? level->text : std::string()},
         {"screen", {screen.x, screen.y}},
         {"buttons", buttons}};
}

}  // namespace game
