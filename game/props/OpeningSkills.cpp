/*
 * Runs the skill choice at the start of a game: a delayed call opens the panel, and a card press
 * or the close button leaves it. A free choice starts play at once and then sets the skill's
 * values on the controller, while a paid one waits for SkillAdBack to do the same. The flag
 * `panelOpen_` gates the presses and `videoPending_` gates the reward, so a late or repeated call
 * finds its flag down and returns. OnSessionEnd clears both flags along with every delayed call,
 * so no choice reaches into the next game.
 */
#include "game/props/OpeningSkills.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/UiAnimator.h"
#include "game/app/AdFunctionScript.h"
#include "game/app/AudioManager.h"
#include "game/app/EffectManagerFly.h"
#include "game/app/ModeManager.h"
#include "game/core/GameManager.h"
#include "game/meta/Prefs.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

void SetActive(const eng::ObjectRef& object, bool on) {
  if (eng::GameObject* o = object.Get()) o->SetActive(on);
}

// Reads the object's own switch, so an icon under a hidden parent still counts as shown; an empty
// handle counts as hidden.
bool Shown(const eng::ObjectRef& object) {
  const eng::GameObject* o = object.Get();
  return o && o->activeSelf();
}

// The in-game HUD: the panel takes its place while open.
void ShowHud(bool on) {
  if (ModeManager* mode = ModeManager::instance) SetActive(mode->ingameUI, on);
}

void ClickAndPulse() {
  if (AudioManager::instance) AudioManager::instance->OnClickBtn();
  if (ModeManager::instance) ModeManager::instance->HapTic(1);
}

// Null for a type outside 1 to 3. The callers in this file dereference the result unchecked, so
// they must stay within that range.
const eng::ObjectRef* CardOf(const GameManager& gm, int type) {
  switch (type) {
    case 1: return &gm.sk_1;
    case 2: return &gm.sk_2;
    case 3: return &gm.sk_3;
    default: return nullptr;
  }
}

void HideCards(GameManager& gm) {
  for (int t = 1; t <= 3; ++t) SetActive(*CardOf(gm, t), false);
}

}  // namespace

// ---- the panel ----

bool OpeningSkills::TakesOverStart(GameManager& gm) {
  // The controller is looked up again when the call runs, 0.501 s later, so the call does nothing
  // if it is gone by then.
  const eng::Ref<GameManager> ref(&gm);
  Invoke(kShowChooseSkillPanel, kPanelDelay, [this, ref] {
    if (GameManager* g = ref.Get()) ShowChooseSkillPanel(*g);
  });
  return true;
}

void OpeningSkills::ShowChooseSkillPanel(GameManager& gm) {
  ShowHud(false);
  const eng::Ref<GameManager> ref(&gm);
  // `canShoot` keeps its old value until this call runs 0.02 s after the panel opens; both ways
  // out of the panel set it to true again.
  Invoke(kSetCantShoot, 0.02f, [ref] {
    if (GameManager* g = ref.Get()) g->canShoot = false;
  });
  SetActive(gm.skillPanel, true);
  if (eng::GameObject* a = gm.skillPanelAnim.Get()) {
    if (auto* anim = a->GetComponent<eng::UiAnimator>()) anim->SetTrigger("open");
  }
  HideCards(gm);
  for (const eng::ObjectRef& icon : gm.skillIcons) SetActive(icon, false);
  // OnChooseSkill tests the same key, so the buttons shown here match what a press will do: free
  // at 0, a video otherwise.
  const bool free = Prefs::GetInt(keys::freesk) == 0;
  for (const eng::ObjectRef& b : gm.noadbtns) SetActive(b, free);
  for (const eng::ObjectRef& b : gm.haveadbtns) SetActive(b, !free);
  // The upper bound is part of the draw: with `jiesuo5` at 4 the card is 1 or 2, at 5 it is 1, 2
  // or 3.
  cardShown_ = world().random().Range(1, Prefs::GetInt(keys::jiesuo5) > 4 ? 3 : 2);
  SetActive(*CardOf(gm, cardShown_), true);
  panelOpen_ = true;
}

// Puts the screen back but neither starts play nor touches `canShoot`; that is left to the
// callers.
void OpeningSkills::ClosePanel(GameManager& gm) {
  HideCards(gm);
  SetActive(gm.skillPanel, false);
  SetActive(gm.tioaofu, false);
  ShowHud(true);
  panelOpen_ = false;
  cardShown_ = 0;
}

void OpeningSkills::OnChooseSkill(GameManager& gm, int type) {
  // Only a card on the open panel can be taken.
  if (!panelOpen_) return;
  gm.canShoot = true;
  ClickAndPulse();
  ClosePanel(gm);
  // Stored before the video is asked for, because SkillAdBack has no type argument and reads the
  // choice from here.
  gm.skchooseinx = type;
  if (Prefs::GetInt(keys::freesk) != 0) {
    // Raised before the request, so a reward that comes during the call itself is already accepted
    // by SkillAdBack.
    videoPending_ = true;
    if (AdFunctionScript::Instance) AdFunctionScript::Instance->ShowExpressRewardAd(kVideo);
    const eng::Ref<GameManager> ref(&gm);
    // Scheduled even when there is no ad controller, so a choice whose video can't be asked for
    // still gets its check.
    Invoke(GameManager::kCaeckAdErrorWaterMode, kVideoCheck, [ref] {
      if (GameManager* g = ref.Get()) g->CaeckAdErrorWaterMode();
    });
    return;
  }
  // The first skill ever is free.
  gm.SkillAdBackSpickd();
  ApplySkill(gm, type);
  FlySkillIcon(gm, type);
  // Written only once a skill is taken: closing the panel leaves the key at 0, and the free choice
  // is still there in a later game.
  Prefs::SetInt(keys::freesk, 1);
}

void OpeningSkills::SkillAdBack(GameManager& gm) {
  // The video of this game's choice: a reward that arrives after a restart finds nothing to do.
  if (!videoPending_) return;
  // Lowered first, so a second reward for the same video applies nothing.
  videoPending_ = false;
  gm.SkillAdBackSpickd();
  ApplySkill(gm, gm.skchooseinx);
  FlySkillIcon(gm, gm.skchooseinx);
}

void OpeningSkills::CloseSkillPanel(GameManager& gm) {
  if (!panelOpen_) return;
  gm.canShoot = true;
  ClickAndPulse();
  ClosePanel(gm);
  gm.SkillAdBackSpickd();
}

// Types 1 and 2 assign fixed values, but type 3 multiplies `baseSize`: a second call in the same
// game would take 1.0 to 0.8 and then to 0.64. Call it once for each skill taken.
void OpeningSkills::ApplySkill(GameManager& gm, int type) {
  switch (type) {
    case 3:
      gm.skb_small = true;
      gm.small = 0.8f;
      gm.baseSize *= 0.8f;
      break;
    case 2:
      gm.skb_tanli = true;
      gm.tanli = 1.05f;
      break;
    case 1:
      gm.skb_jiacheng = true;
      gm.jiacheng = 1.2f;
      break;
    default:
      break;
  }
}

// ---- the skill's icon ----

void OpeningSkills::FlySkillIcon(GameManager& gm, int type) {
  if (type < 1 || type > 3) return;
  // One flight is tracked at a time; a new one replaces a flight still in its delay.
  StopRoutine(flyIcon_);
  flyIcon_ = StartRoutine(FlyIcon(eng::Ref<GameManager>(&gm), type));
}

eng::Routine OpeningSkills::FlyIcon(eng::Ref<GameManager> ref, int type) {
  co_await eng::WaitSeconds{kIconDelay};
  GameManager* gm = ref.Get();
  if (!gm) co_return;
  const auto i = static_cast<std::size_t>(type - 1);
  // The HUD icon goes on before the end points are checked, so a scene without them loses only the
  // flight. Type 3 lights index 2, if the list is that long.
  if (i < gm->skillIcons.size()) SetActive(gm->skillIcons[i], true);
  eng::GameObject* from = gm->skillFlyStartp.Get();
  eng::GameObject* to = gm->skillFlyEndp.Get();
  eng::GameObject* parent = gm->flyParent.Get();
  if (!from || !to || !parent) co_return;
  EffectManagerFly::Instance(world()).ShowAwardEffect({}, from->transform().position(), to->transform().position(),
                                                      parent->transform(), kFlyIcons[i], -1, 1);
}

// ---- session part ----

void OpeningSkills::OnSessionEnd(GameManager& gm) {
  // Without a name this drops all delayed calls of the component: the panel's opening, the
  // shooting block and the video check.
  CancelInvoke();
  StopRoutine(flyIcon_);
  videoPending_ = false;
  // Unlike ClosePanel, this leaves the HUD as it is.
  if (panelOpen_) {
    HideCards(gm);
    SetActive(gm.skillPanel, false);
    SetActive(gm.tioaofu, false);
    panelOpen_ = false;
    cardShown_ = 0;
  }
  // The new game starts without a skill.
  for (const eng::ObjectRef& icon : gm.skillIcons) SetActive(icon, false);
}

// `panelDue` is true between the taken-over start and the panel's opening, which tells a game
// still waiting for its panel from one without any.
void OpeningSkills::Report(const GameManager& gm, nlohmann::json& out) const {
  nlohmann::json icons = nlohmann::json::array();
  for (const eng::ObjectRef& icon : gm.skillIcons) icons.push_back(Shown(icon));
  out = {{"panelOpen", panelOpen_},
         {"cardShown", cardShown_},
         {"banner", Shown(gm.tioaofu)},
         {"skchooseinx", gm.skchooseinx},
         {"videoPending", videoPending_},
         {"panelDue", IsInvoking(kShowChooseSkillPanel)},
         {"skb_jiacheng", gm.skb_jiacheng},
         {"skb_tanli", gm.skb_tanli},
         {"skb_small", gm.skb_small},
         {"jiacheng", gm.jiacheng},
         {"tanli", gm.tanli},
         {"baseSize", gm.baseSize},
         {"small", gm.small},
         {"icons", icons}};
}

}  // namespace game
