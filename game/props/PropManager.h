// Prop counters and the offers that slide in during endless and projectile play, with the pacing of the
// full-screen ads. Its work is split over three files: the counters, the per-game reset, the per-frame step,
// the closing operations, the admin gesture and the report (PropManager.cpp); the card panel's revive and
// rescue offers (PropManagerCards.cpp); the merge offer, the launch-pool offer, the rewards of their videos
// and of the props' videos (PropManagerOffers.cpp).
//
//   merge offer   a merge of 128 or more (128 and 256 once a game, 512 always; TriggerFlyIn): the panel
//                 slides down to 340 with "恭喜达成了{0}", a bomb or a universal cube, the button's 6 s
//                 countdown, and ends by itself (FlyOut, 6 s in all); left alone it gives one prop a game
//                 for free (`freeGiveCount`), its video (2) gives two. The very first one ever gives a
//                 universal cube without a video and shows how to use it (TeachWan).
//   pool offer    the first 1024 merge offers the middle launch pool, a 2048 with it the high pool, for the
//                 video 2048; the decline button shows 3.2 s late (ShowBtn); declined, the next 1024 (or
//                 2048) offers it again
//   revive card   the first red-line crossing of a game: 6.6 s to take the video 888, else the game ends
//   rescue card   a crowded lane late in a good game: 7.6 s to take the video 6 (five universal cubes in a
//                 row), else it closes at 8.35 s and play goes on
//   ads           a full-screen ad falls due after `fulladTime` s of play (`onfullYime`) and shows at the end
//                 of the next merge offer, unless an offer video was taken lately (`valuePlayerIndex`: the
//                 two next offer ends skip it) or a pool offer is open; the offer then says an ad follows
//                 (`thisTimeShowText`)
//
// The card panel rests at local height `devicePos` (above the screen: 1400, 1600 or 1500 by screen class)
// and shows at 310; the merge-offer panel shows at 340. Both show the offer's action (its picture and
// amount, the button with its video mark and countdown, the note that an ad follows), which moves to the
// panel that opens (DockOffer).
//
// While the red line has been crossed or the game is over, no merge, pool or rescue offer opens. A session
// part: a restart, a mode start or leaving to the menu stops every sequence of an offer, puts the panels
// away and drops a reward still to come for the old game.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/time/Routine.h"
#include "game/core/SessionPart.h"
#include "game/meta/Keys.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Text;
class UiImage;
}  // namespace eng

namespace game {

class PropManager : public eng::Component, public SessionPart {
 public:
  // Event indices of the offers' rewarded videos.
  static constexpr int kMergeVideo = 2;
  static constexpr int kRescueVideo = 6;
  static constexpr int kReviveVideo = 888;
  static constexpr int kPoolVideo = 2048;
  static constexpr float kReviveSeconds = 6.6f;
  static constexpr float kRescueSeconds = 7.6f;
  static constexpr float kButtonSeconds = 6.0f;
  static constexpr float kCardShownY = 310.0f;
  static constexpr float kFlyInShownY = 340.0f;
  static constexpr float kShowBtnDelay = 3.2f;
  // Names of the sequences and delayed calls, as the report lists them.
  static constexpr const char* kFlyOut = "FlyOut";
  static constexpr const char* kFlyOutCard = "FlyOutCard";
  static constexpr const char* kFlyOutCardAlive = "FlyOutCardAlive";
  static constexpr const char* kNetError = "NetError";
  static constexpr const char* kShowBtn = "ShowBtn";
  static constexpr const char* kTeachWan = "TeachWan";
  // How long after its video closed the revive's reward may still come (the ads pay 0.4 s after a close).
  static constexpr float kRewardGrace = 0.6f;
  static constexpr const char* kTeachWanTip = "想要更快的合成吗，试着使用一个万能方块。";

  // ---- offers ----
  std::vector<std::string> propSprite{"SkillPrefab/Bomb", "SkillPrefab/Wan", "SkillPrefab/Alive"};
  bool onlyOneTime = true;
  bool flyinnow = false;    // a merge offer is in progress
  bool fullovernow = false;  // the rescue offer is open
  bool over = false;         // the revive offer is open
  bool onfullYime = false;   // a full-screen ad is due
  bool shownow = false;      // the merge offer's button countdown runs
  std::int32_t freeGiveCount = 1;
  eng::ObjectRef flyInPanel, cardPanel;
  eng::Ref<eng::Text> achieveText, achieveCountTextDown, achieveCountText, btnText;
  eng::Ref<eng::UiImage> propIcon, propIcon2;
  eng::ObjectRef tippos;
  eng::ObjectRef adiconBomb, adiconWan, adiconWan2, adIcon248;
  eng::Ref<eng::Text> currentBombText, currentWanText, currentWanText2, current248Text;
  float devicePos = 1500.0f;  // local height of the panels out of view
  bool noad = false;          // the first, video-free merge offer is shown
  bool aready128 = false, aready256 = false;
  std::int32_t freeGive = 0;
  std::int32_t c = 0;  // the offered prop: 0 bomb, 1 universal cube
  eng::ObjectRef btn;
  eng::ObjectRef bombTrans, wanTrans, card248Trans, flyParent, startpos;
  std::int32_t sizeee = 0;
  eng::ObjectRef adimg, adimg2;  // button marks: with a video, without
  eng::ObjectRef t1, t2;         // card titles: rescue, revive
  eng::Ref<eng::UiImage> fillc, btnFillc;
  float fillt = 0.0f;
  float ft = 7.6f;
  bool on2048 = false;  // the launch-pool offer is open
  eng::ObjectRef upgradePoolPanel;
  eng::ObjectRef poolAnim;  // carries the launch-pool offer's animator (trigger "open")
  eng::ObjectRef late2NoThkbtn;
  std::int32_t valuePlayerIndex = 0;
  std::array<eng::ObjectRef, 2> poolObjs;
  std::int32_t currentLevel = 0;
  bool get20488 = false, get40966 = false;
  eng::ObjectRef thisTimeShowText;
  float fulladTime = 300.0f;
  float currentFulladTime = 300.0f;
  // The admin gesture: presses of the first control that arm it, then of the second that fill the stock.
  std::int32_t admindex = 0;
  bool leok = false, reok = false;
  std::int32_t adminFirstPresses = 5, adminSecondPresses = 5;
  bool ck = false;  // the first universal cube has been handed out in this run of the app
  // Where the offer's action sits: its group, and the place for it on each panel.
  eng::ObjectRef offerAction, cardSlot, flySlot;
  // The HUD's prop buttons (bomb, universal cube, clear card): shown outside level mode.
  eng::ObjectRef propButtons;

  // ---- engine steps ----
  void Start() override;
  void Update() override;

  // ---- counters and per-game state ----
  void ReflashText();
  void ResetAready();

  // ---- the merge and launch-pool offers ----
  void TriggerFlyIn(int size);
  void ShowInfo(int size);
  // The offer button: takes the merge offer in progress, else the open card offer.
  void OnClickDoubleGet();
  void TeachWan();
  void ShowBtn();
  void OnClickOkIGetUpGradePool();
  void OnClickNoTnks();

  // ---- the card offers ----
  void TriggerLife();
  void TriggerFullOver();
  // The card's close mark: the countdown is cut short and the offer ends as when it runs out.
  void OnClickGiveUp();
  bool reviveVideoPending() const { return reviveVideo_; }

  // ---- rewards of rewarded videos (the ad controller calls them when a video was watched) ----
  void AdBack();               // 2: two of the merge offer's prop
  void AdBack2();              // 6: the rescue's five universal cubes
  void AdBackBomb();           // 55: one bomb
  void AdBackWan();            // 66: one universal cube
  void AdBack248Card();        // 248: one clear card
  void AdBack888();            // 888: the revive
  void OnUpGradePoolAdBack();  // 2048: the upgraded launch pool

  // ---- closing operations ----
  // The revive offer opens: any merge offer or rescue card goes at once.
  void OutSetNoShow();
  // Game over: the launch-pool offer closes.
  void GameOverClosePoolPanel();
  // The final end and the menu: a running merge offer ends at once.
  void StopAllCon();
  // After every completed rewarded video and every closed interstitial: the merge offer closes and the
  // offer flags clear (a card whose countdown still runs stays).
  void OnCloseAdCheckNoBug();

  // The admin gesture: t 1 is the first hidden control, any other value the second.
  void OutAdminAddThinks(int t);

  // What runs now (for tests and the report).
  bool flyingOut() const;
  bool cardCountingDown() const;

  // ---- session part ----
  void OnSessionEnd(GameManager& gm) override;
  const char* ReportSection() const override { return "props"; }
  void Report(const GameManager& gm, nlohmann::json& out) const override;

 private:
  // An endless or projectile game in play with no offer of the red line open: where the test key acts.
  bool TestKeyActs(const GameManager& gm) const;
  // No offer may open: the red line has been crossed (a revive is being decided) or the game is over.
  static bool GameDecided(const GameManager& gm);
  static void Show(const eng::ObjectRef& object, bool on);
  static bool Shown(const eng::ObjectRef& object);
  static void Write(const eng::Ref<eng::Text>& label, std::string text);
  // Puts a panel at local height `y` at once, stopping its slide.
  static void MoveYNow(const eng::ObjectRef& panel, float y);
  void CountDownCard(float dt);
  void CountDownAds(float dt);
  void PutCardAway();
  void PutFlyInAway();
  void SlideCard(float y, float seconds);
  void SlideFlyIn(float y, float seconds);
  void DockOffer(const eng::ObjectRef& slot);
  void StopOfferSequences();
  eng::Routine FlyOut();
  eng::Routine FlyOutCard();
  eng::Routine FlyOutCardAlive();
  eng::Routine NetError();
  void GiveFirstWan();
  // Adds `n` to a stock (kept within 0 ... 2^31-1) and flies `n` of its icon from `startpos` to `to`.
  void GiveStock(IntKey stock, int n, const char* icon, const eng::ObjectRef& to);
  void EndGame();
  nlohmann::json ButtonsReport(const GameManager& gm) const;

  eng::RoutineHandle flyOut_, flyOutCard_, flyOutCardAlive_, netError_;
  bool reviveVideo_ = false;  // the revive's video was asked for and its reward has not come
  bool rescueVideo_ = false;  // the rescue's video likewise
  int rewardKind_ = -1;       // the prop the merge offer's video pays (c at its press); -1: c
};

}  // namespace game
