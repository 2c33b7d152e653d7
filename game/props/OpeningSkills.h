// The opening skills: from the third finished game on, every endless or projectile game opens with a panel
// that offers one skill for the whole game, and play starts only when the panel is left.
//
//   type 1  bonus ("加成")    `jiacheng` 1.2: every merge scores a fifth more      card sk_1, HUD icon 0
//   type 2  elastic ("弹力")  `tanli` 1.05: merged cubes jump 5 % harder           card sk_2, HUD icon 1
//   type 3  shrink ("缩小")   `baseSize` x 0.8 (`small` 0.8): smaller cubes          card sk_3, HUD icon 2
//
// The panel (ShowChooseSkillPanel, 0.501 s after the start, the start being taken over through the
// TakesOverStart hook) hides the HUD, blocks shooting and shows one card at random: sk_1 or sk_2, or any of
// the three once "jiesuo5" is above 4. The first skill ever taken is free ("freesk" then 1) and applies at
// once; later ones cost the rewarded video 688, whose reward (SkillAdBack) starts play with the skill. A
// video closed early, failed or not available starts play without it: the ads' no-reward route, or the
// check 0.3 s after the choice (CaeckAdErrorWaterMode). Closing the panel starts play without a skill.
// Play starts once per game (the controller's SkillAdBackSpickd); the skill's icon flies to the HUD 0.4 s
// after it is taken (FlySkillIcon).
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/time/Routine.h"
#include "game/core/SessionPart.h"

#include <array>

namespace game {

class GameManager;

class OpeningSkills : public eng::Component, public SessionPart {
 public:
  static constexpr int kVideo = 688;
  static constexpr float kPanelDelay = 0.501f;
  static constexpr float kVideoCheck = 0.3f;
  static constexpr float kIconDelay = 0.4f;
  static constexpr const char* kShowChooseSkillPanel = "ShowChooseSkillPanel";
  static constexpr const char* kSetCantShoot = "SetCantShoot";
  // Fly icons of the three skills, by type - 1.
  static constexpr std::array<const char*, 3> kFlyIcons{"SkillPrefab/jiacheng", "SkillPrefab/tanli",
                                                        "SkillPrefab/suoxiao"};

  void ShowChooseSkillPanel(GameManager& gm);
  void OnChooseSkill(GameManager& gm, int type);
  // The reward of video 688, or the free first choice: play starts, then the skill applies.
  void SkillAdBack(GameManager& gm);
  void CloseSkillPanel(GameManager& gm);
  void FlySkillIcon(GameManager& gm, int type);

  bool panelOpen() const { return panelOpen_; }
  int cardShown() const { return cardShown_; }
  bool videoPending() const { return videoPending_; }

  // ---- session part ----
  bool TakesOverStart(GameManager& gm) override;
  void OnSessionEnd(GameManager& gm) override;
  // The skills' part of the props' report section.
  void Report(const GameManager& gm, nlohmann::json& out) const override;

 private:
  void ClosePanel(GameManager& gm);
  static void ApplySkill(GameManager& gm, int type);
  eng::Routine FlyIcon(eng::Ref<GameManager> gm, int type);

  bool panelOpen_ = false;
  int cardShown_ = 0;         // the type of the card on the panel, 0 while none
  bool videoPending_ = false; // the paid choice's video was asked for and has paid nothing yet
  eng::RoutineHandle flyIcon_;
};

}  // namespace game
