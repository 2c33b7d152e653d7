/*
 * Turns the match code's requests into changes on scene objects and calls to the audio and mode
 * managers, holding no state of its own. Each call resolves its handle or manager instance at that
 * moment and does nothing when it is gone, so callers need no checks of their own.
 */
#include "game/net/MatchUi.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"
#include "game/app/AudioManager.h"
#include "game/app/ModeManager.h"

namespace game {

void MatchUi::SetText(const eng::Ref<eng::Text>& label, std::string_view text) {
  if (eng::Text* t = label.Get()) t->SetText(text);
}

void MatchUi::Show(const eng::ObjectRef& object, bool on) {
  if (eng::GameObject* o = object.Get()) o->SetActive(on);
}

void MatchUi::OpenPanel(const eng::ObjectRef& panel) {
  eng::GameObject* p = panel.Get();
  if (!p) return;
  p->SetActive(true);
  // A panel without children animates itself. The panel is activated first, so the trigger is set
  // on an object that is already switched on.
  eng::GameObject* target = p->transform().children().empty() ? p : &p->transform().children().front()->gameObject();
  if (auto* anim = target->GetComponent<eng::UiAnimator>()) anim->SetTrigger("open");
}

void MatchUi::Fire(const eng::ObjectRef& animated, std::string_view trigger) {
  eng::GameObject* o = animated.Get();
  if (!o) return;
  o->SetActive(true);
  if (auto* anim = o->GetComponent<eng::UiAnimator>()) anim->SetTrigger(trigger);
}

void MatchUi::Success() {
  if (AudioManager::instance) AudioManager::instance->OnSuccess();
}

void MatchUi::Failure() {
  if (AudioManager::instance) AudioManager::instance->OnGameOver();
}

void MatchUi::Click() {
  if (AudioManager::instance) AudioManager::instance->OnClickBtn();
}

void MatchUi::Vibrate() {
  if (ModeManager::instance) ModeManager::instance->HapTic(2);
}

}  // namespace game
