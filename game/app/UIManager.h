// The panels over a running endless, projectile or level game: the pause panel with restart and the
// auto-shoot switch, the results (game-over) panel with its restart, the in-game AI button (also the M key),
// the admin switch and its panels. It keeps the two AI labels and icons in step with
// GameManager::autoShoot and blocks shooting while a panel is open. It lives on the controller's object.
//
//   pausePanel     its first child's animator (anim) opens it; continue, restart, the AI switch, and the
//                  admin switch when the scene has GameManager::admin set
//   gameOverPanel  the results; the animator of its first child's first child (anim2) opens it; restart
//   AI off         autoShoot false, both labels "自动关", both icons spautoicon[1]: after every restart and
//                  every game over
//
// A session part: the end of a session turns the AI off and closes what this manager opened for it.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "game/core/SessionPart.h"

#include <array>
#include <cstdint>
#include <string>

namespace eng {
class Text;
class UiAnimator;
class UiImage;
}  // namespace eng

namespace game {

class UIManager : public eng::Component, public SessionPart {
 public:
  static constexpr const char* kAiOn = "自动开";
  static constexpr const char* kAiOff = "自动关";
  static constexpr const char* kGiveBackShooting = "GiveBackShooting";
  static constexpr std::int32_t kAdminGold = 100000;

  eng::ObjectRef pausePanel, gameOverPanel;
  eng::Ref<eng::UiAnimator> adminAnim;
  eng::Ref<eng::Text> outText, outText2;  // the pause panel's and the in-game button's AI labels
  eng::Ref<eng::UiImage> aiSprite, aiSprite2;
  std::array<std::string, 2> spautoicon{"UI/AutoOn", "UI/AutoOff"};  // [0] AI on, [1] AI off
  eng::Ref<eng::Text> adminopenText;
  eng::ObjectRef adminPanelObj, adminPanelObj2;  // endless and projectile; level mode
  eng::Ref<eng::UiAnimator> anim, anim2;
  eng::Ref<eng::Text> adminFpsText;  // the admin panel's frame-rate switch: "帧率:开" or "帧率:关"

  // The scene-load step: finds the two panels' animators, labels the AI off.
  void OnSceneLoaded();
  void Update() override;

  // ---- buttons ----
  void ShowPause();
  void ClosePause();
  void ReSetLevel();
  void AutoShoot();
  void OutOpenAI();
  void OnReStartGame();
  void AdminMode();
  void OpenAdminPanel();
  void CloseAdminPanel();
  // The admin panel's switches: the revive and rescue offers on demand, the end of the game now, ten more of
  // every prop, the frame-rate line shown or hidden. The offers and the end act only in an endless or
  // projectile game that goes on.
  void AdminTestRevive();
  void AdminTestRescue();
  void AdminEndGame();
  void AdminAddProps();
  void AdminToggleFps();

  // ---- called by the game over and the exits ----
  void OnGameOver();
  void OutCloseAI();
  void OutClosePanel();
  // The two AI labels and icons as the switch stands: a run started with the auto player shows it on.
  void ShowAi(bool on);

  bool pauseOpen() const;
  bool gameOverOpen() const;
  bool adminPanelOpen() const;

  // ---- session part ----
  void OnSessionEnd(GameManager& gm) override;
  const char* ReportSection() const override { return "ui"; }
  void Report(const GameManager& gm, nlohmann::json& out) const override;

 private:
  // A game whose launcher is the player's: not ending, no revive pending.
  static bool PlayGoesOn(const GameManager& gm);
  // An endless or projectile game that goes on with no card offer open: where the admin's offers and end act.
  static bool EndlessPlayGoesOn(const GameManager& gm);
  void AiOff();
  void HidePause();
  // Shooting comes back 0.1 s after a panel closes, if play still goes on then.
  void GiveBackShootingSoon();
  static void ShowInGameHud(bool on);
  static void Click();
  static void EndSceneTrial();
};

}  // namespace game
