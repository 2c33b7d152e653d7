/*
 * Passes requests from the progression managers on to sound, haptics, effects, ads, the mode
 * switch and the launcher. The link keeps no manager of its own: targets are looked up at the
 * moment of the call, mostly through static instances, and a request whose instance is missing is
 * quietly dropped. NoVideo is the one call that answers, and it treats a missing ad script as
 * having no video.
 */
#include "game/scene/MetaServicesLink.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/app/AdFunctionScript.h"
#include "game/app/AudioManager.h"
#include "game/app/EffectManager.h"
#include "game/app/EffectManagerFly.h"
#include "game/app/ModeManager.h"
#include "game/app/RotateModel.h"
#include "game/core/GameManager.h"
#include "game/meta/Keys.h"
#include "game/meta/Prefs.h"
#include "game/props/PropManager.h"

#include <string>

namespace game {

namespace {

// A missing label is skipped, so ShowGold can still write one counter when the other is absent.
void SetText(const eng::Ref<eng::Text>& label, const std::string& text) {
  if (eng::Text* t = label.Get()) t->SetText(text);
}

}  // namespace

void MetaServicesLink::Click() {
  if (AudioManager::instance) AudioManager::instance->OnClickBtn();
}

void MetaServicesLink::Success() {
  if (AudioManager::instance) AudioManager::instance->OnSuccess();
}

void MetaServicesLink::Haptic(int strength) {
  if (ModeManager::instance) ModeManager::instance->HapTic(strength);
}

void MetaServicesLink::Theme(int scene) {
  if (EffectManager::instance) EffectManager::instance->RandomOneColor(scene);
}

void MetaServicesLink::Particles() {
  if (EffectManager::instance) EffectManager::instance->ShowPart();
}

// Needs all three objects, or nothing flies. The layout pass has to come before the two positions
// are read, since a panel opened or moved in this frame could otherwise give places from before
// its layout.
void MetaServicesLink::FlyGold(eng::ObjectRef from, eng::ObjectRef to, eng::ObjectRef parent) {
  eng::GameObject* start = from.Get();
  eng::GameObject* target = to.Get();
  eng::GameObject* under = parent.Get();
  if (!start || !target || !under) return;
  eng::World& world = under->world();
  eng::UiSystem::Of(world).Layout();  // UI positions are screen pixels once laid out
  EffectManagerFly::Instance(world).ShowAwardEffectGold({}, start->transform().position(), target->transform().position(),
                                                        under->transform(), "Fly/flygold", -1, 5);
}

// Shows the amount saved in Prefs, so a caller that changes the gold must store it before calling.
// The menu's counter and the one in level mode are written together and cannot drift apart.
void MetaServicesLink::ShowGold() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  const std::string gold = std::to_string(Prefs::GetInt(keys::gold));
  SetText(gm->goldText, gold);
  SetText(gm->goldTextInLevel, gold);
}

void MetaServicesLink::ShowProps() {
  GameManager* gm = GameManager::instance;
  if (PropManager* props = gm ? gm->propManager.Get() : nullptr) props->ReflashText();
}

// Returns nothing, so a caller cannot tell from here that no video was requested; NoVideo gives
// that answer.
void MetaServicesLink::RewardedVideo(int index) {
  if (AdFunctionScript::Instance) AdFunctionScript::Instance->ShowExpressRewardAd(index);
}

// The missing script is tested first, which keeps neterror from being read through a null pointer.
bool MetaServicesLink::NoVideo() const { return !AdFunctionScript::Instance || AdFunctionScript::Instance->neterror; }

// Removes the current box and whatever hangs under nextPosition, while the nextPosition object
// itself stays.
void MetaServicesLink::ClearLauncher() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  if (eng::GameObject* box = gm->BoxNow.Get()) box->world().Destroy(box);
  if (eng::GameObject* next = gm->nextPosition.Get()) {
    for (eng::Transform* t : next->transform().children()) next->world().Destroy(&t->gameObject());
  }
}

void MetaServicesLink::MenuFading(bool on) {
  if (ModeManager::instance) ModeManager::instance->outDealCan = on;
}

// The endless entry itself: a trial's start is not a press of the menu's button, which a trial blocks.
void MetaServicesLink::StartEndless() {
  if (ModeManager::instance) ModeManager::instance->OnClickStartNormal();
}

// Turning off still hands over `model` but leaves the stored angles alone; they are taken again
// only when turning goes on with a live model.
void MetaServicesLink::PreviewTurning(bool on, eng::ObjectRef model) {
  RotateModel* turn = RotateModel::instance;
  if (!turn) return;
  turn->canroatae = on;
  turn->model = model;
  // A drag turns from the angles the model shows now.
  if (eng::GameObject* m = model.Get(); m && on) {
    // All three values start from the same reading: a model standing at y = 30 sets both
    // lastAngles.y and upy to 30. Without this, angles left from the previous model would carry
    // over to the new one.
    turn->lastAngles = m->transform().localEulerAngles();
    turn->upx = turn->lastAngles.x;
    turn->upy = turn->lastAngles.y;
  }
}

}  // namespace game
