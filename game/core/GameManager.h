// The controller of the play scene: the state of the current session (score, counters, flags), the mode
// flags that select endless, projectile, level and match behaviour, and the references to the scene's
// objects (launcher, pools, panels, texts, templates). There is one per process; every other component
// reaches it through `instance` (eng::ProcessInstance), which waking and the scene-load step set and the
// controller's destruction clears.
//
// Its work is split over several files: the session lifecycle (GameManager.cpp), the merged cube and the
// value rules (GameManagerCube.cpp), the launcher (GameManagerLauncher.cpp), the next cube and the value
// pools (GameManagerPools.cpp), scoring (GameManagerScore.cpp) and the board clears (GameManagerClear.cpp).
// Those files do not grow for later subsystems: a subsystem is a component in its own folder that takes
// part through `hooks` (SessionPart.h); each place the controller calls the parts is marked with a comment
// naming the hook (docs/architecture.md, "How the core calls a subsystem").
#pragma once

#include "engine/physics/RaycastHit.h"
#include "engine/runtime/ProcessInstance.h"
#include "engine/runtime/Handle.h"
#include "engine/time/Routine.h"
#include "game/core/SessionHooks.h"
#include "game/core/SessionLog.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Camera;
class Look;
class Rigidbody;
class Text;
class Transform;
}  // namespace eng

namespace game {

class CellBox;
class CellBoxSame;
class ModeManager;
class UIManager;
class PropManager;
class LevelData;
class FPSDisplay;
class ShopManager;
class HighLightTarget;
class ListPosition;
class RotateSelectGet;
class TargetCell;
class PropLauncher;
class ClearCard;
class OpeningSkills;

// Cube template quality, chosen by the frame rate during the first seconds of a session.
enum class CubeQuality { VeryLow, Low, Mid, High };

class GameManager : public eng::ProcessInstance<GameManager> {
 public:

  // ---- settings and session numbers ----
  bool admin = false;
  bool sync = false;
  std::int32_t waterCount = 0;
  std::int32_t waterCamSize = 27;
  std::int32_t jumpRate = 30;
  std::int32_t continuousAdd = 10;
  float aIAimTime = 1.0f;
  float matchTime = 120.0f;
  float sameCamSize = 27.0f, sameCamyPos = 39.9f;
  float coldtime = 0.3f;
  float sizeRatio = 0.18f;
  float jinengcoldTime = 1.0f;
  float baseSize = 2.5f;
  float small = 1.0f;  // 0.8 with the shrink skill
  float turnTime = 15.0f;
  float toleranceRate = 0.1f;
  float levelAimBox = 2048.0f;
  float lvTime = 0.0f;
  float tanli = 1.0f;
  float jiacheng = 1.0f;
  float flashRedLineNum = 0.0f;
  float currenLeftTime = 0.0f;
  float axisX = 0.0f;
  float currentcoidtime = 0.0f;
  float camsizef = 23.0f;
  float waterUpPower = 0.0f;
  float currentTurnTime = 0.0f;
  float totolTime = 0.0f;
  float stopCheckTime = 10.0f;
  float lowerFPS = 200.0f;
  float conRate = 0.0f;
  float jiachengSource = 0.0f;

  // ---- managers ----
  eng::Ref<ModeManager> modeManager;
  eng::Ref<UIManager> uIManager;
  eng::ObjectRef waterFrie;
  eng::Ref<PropManager> propManager;
  // The props' other parts: the bomb and universal-cube buttons, the clear card, the opening skills.
  eng::Ref<PropLauncher> propLauncher;
  eng::Ref<ClearCard> clearCard;
  eng::Ref<OpeningSkills> openingSkills;
  const LevelData* levelData = nullptr;
  eng::Ref<FPSDisplay> fPS;
  eng::Ref<ShopManager> shopManager;
  eng::Ref<HighLightTarget> highLightTarget;
  eng::Ref<RotateSelectGet> selectGet;
  eng::ObjectRef mapManager;

  // ---- scene objects (objects and transforms by handle, templates by name) ----
  eng::ObjectRef parLv, tarLv;
  eng::ObjectRef BombNow, WanNow;
  eng::ObjectRef getBtn, levelEndObj, levelWanBtn, levelSuccessOtherbtn;
  eng::ObjectRef stepposs, tipCloseBtn;
  std::string kunBnagBoxPrefab, xuanWoBoxPrefab, wenHaoBoxPrefab, addStepBoxPrefab, cellIcePrefab;
  eng::ObjectRef jumpTextObj, lianxuObj;
  eng::ObjectRef adminBtn;
  std::string flashPartical;
  eng::ObjectRef tioaofu, skillPanel, sk_1, sk_2, sk_3;
  eng::ObjectRef tipTextButtom;
  std::string floatValuePrefab;
  std::string cellBoxPrefabAsync;
  std::string cellBoxPrefab_High, cellBoxPrefab_Mid, cellBoxPrefab_Low, cellBoxPrefab_VeryLow;
  std::string cellBoxPrefab2;
  std::string cellBoxOneScenePrefab;
  std::string bombPrefab, wanPrefab, bombParticale;
  eng::ObjectRef aimLine;
  eng::ObjectRef winPanel, losePanel, pingPanel;
  eng::ObjectRef quitBtn;
  eng::ObjectRef nextTextObj;
  eng::ObjectRef aimLineSame, winp, losep, enemyAimLine, levelAimTip, overTurnBtn;
  eng::ObjectRef levelSuccessPanel, levelFailedPanel, levelFailedPanelReal;
  std::string targetCell;
  eng::ObjectRef highSoc;
  eng::ObjectRef flygs, flygt, flygp;
  eng::ObjectRef skillFlyStartp, skillFlyEndp, flyParent, levFlyParent;
  eng::ObjectRef initFirePoint;
  eng::ObjectRef firePoint, firePoint2;
  eng::ObjectRef shootPool, effectPool;
  eng::ObjectRef floatValueTransform;
  eng::ObjectRef nextPosition;
  eng::ObjectRef oneSceneInitPos, firePointSame, shootPoolSame, netCellTransform;
  eng::ObjectRef AimContenct;
  eng::Ref<eng::Text> levelEndText, btnsSHowText;
  eng::Ref<eng::Text> addBeiSourceText, lianxuText;
  eng::Ref<eng::Text> lianxiaoJText, gameOverSText, gameOverShootCountText;
  eng::Ref<eng::Text> currentSourceText, bestSourceText;
  eng::Ref<eng::Text> currentSelfSourceText, currentEnemySourceText, whoIsBetterText, daoJishiText, winTextTip,
      loseTextTip, winTextSource, loseTextSource, pingTextSource;
  eng::Ref<eng::Text> buttomText;
  eng::Ref<eng::Text> whosTurnText, levelAimText;
  eng::Ref<eng::Text> levelText, stepText, levelStepGoldText, levelGoldText, levelAllGoldText;
  eng::Ref<eng::Text> goldText, goldTextInLevel;
  eng::Ref<eng::Camera> cam;
  eng::Ref<eng::Text> shootCountText;

  // ---- flags ----
  bool maybeFull = false;
  bool thisFullTurnOver = false;
  bool onover = false;
  bool jiujiTime = false;
  bool skb_jiacheng = false, skb_tanli = false, skb_small = false;
  bool fullOver = false;
  bool overrrr = false;
  bool holdon = false, su = false;
  bool levelMode = false, waterMode = false, matchMode = false;
  bool lose = false, enemylose = false, selfquit = false, enemyquit = false;
  bool matchgameOver = false;
  bool iscold = false;
  bool autoShoot = false;
  bool canShoot = false;
  bool inGame = true;
  bool startwater = false;
  bool myturn = false, initMyturn = false, receivedTurn = false, showTurnTip = false, shouldReceive = false;
  bool oneSceneMode = false;
  bool oneWin = false;
  bool ov = false;
  bool upRedNum = false;
  bool cannnnn = false;
  bool getin = false;
  bool currentBoxisBomb = false, currentBoxisWan = false;
  bool changecam = true;
  bool aiplay = false;
  bool canskill = true;
  bool skillColding = false;
  bool shootOver = false, allstop = false, notimeShoot = false;
  bool levelsuccess = false, levelfailed = false;
  bool allBoxStop = false;
  bool stopCheckCell = false;
  bool jumpnum = false;
  bool lockToSuccess = false;

  // ---- collections and current objects ----
  std::vector<eng::Ref<CellBox>> allCellBoxList;
  std::vector<eng::Ref<CellBoxSame>> allCellBoxListSame;
  std::vector<eng::ObjectRef> okTargetList;
  eng::Ref<eng::Rigidbody> rb;
  eng::ObjectRef BoxNow;
  std::string cellBoxPrefab;
  eng::Ref<ListPosition> listPosition;
  std::vector<eng::ObjectRef> haveadbtns, noadbtns;

  // ---- counters ----
  std::int32_t currentSource = 0;
  std::int32_t currentEnemySorce = 0;
  std::int32_t oneSource = 0;
  std::int32_t stepCount = 0;
  std::int32_t geiveCounts = 0;
  std::int32_t btnGolds = 0;
  std::int32_t fullIndex = 0;
  std::int32_t fullcount = 0;
  std::int32_t giveg = 0;
  std::int32_t skchooseinx = 0;
  std::int32_t life = 1;
  std::int32_t mixashootCount = 0;
  std::int32_t currentMax = 0;
  std::int32_t bestSource = 0;
  std::int32_t shootCount = 0;
  std::int32_t continuousCount = 0;
  std::int32_t nextIndex = 0;
  std::int32_t currentMaxSame = 0;
  std::int32_t currentFlySize = 0;
  std::int32_t times = 1;
  std::int32_t passlevel = 0;
  std::int32_t stepgold = 0;
  std::int32_t lianxuCount = 0;

  eng::Ref<CellBox> cellBoxNow;
  eng::Ref<CellBox> cellBoxSelect;
  eng::Ref<CellBoxSame> cellBoxSameNow;
  glm::vec3 startPos{0.0f}, nowPos{0.0f};
  eng::RaycastHit hit;
  std::string pifupath;
  // Same-scene match widgets (turn panel, time fills, result animators), taken by that match.
  eng::ObjectRef turnCanvasGroup, myTimeFillAmont, enemyTimeFillAmont, winanim, loseanim;
  eng::ObjectRef flashRedLine;
  eng::ObjectRef skillPanelAnim;
  std::vector<eng::ObjectRef> skillIcons;
  eng::RoutineHandle volleyRoutine;
  std::vector<std::string> excString;
  std::vector<eng::Ref<TargetCell>> targetCellList;
  float checkFPSTimer = 0.1f;
  std::vector<eng::ObjectRef> spawnPos;  // column bases of level building: entry i is column i + 1
  eng::Ref<eng::Look> poolMat;
  std::vector<std::string> matsPool{"PoolLow", "PoolMid", "PoolHigh"};
  std::vector<std::string> strList{"2", "4", "8", "16", "32", "64"};
  std::vector<std::string> strListLow{"4", "2", "4", "8", "16", "32"};
  std::vector<std::string> strListMid{"8", "4", "8", "16", "32", "64"};
  std::vector<std::string> strListHigh{"16", "8", "16", "32", "64", "128"};
  std::vector<std::string> strListCurrent{"4", "2", "4", "8", "16", "32"};
  bool dealBtnGold = false;
  eng::ObjectRef aa;  // level-end animator

  // ---- later subsystems and the session's record ----
  // The session parts (level work, props, skills, volley, game over, auto-aim, matches); the scene adds them.
  SessionHooks hooks;
  // Every load and merge of the current session, for reports and bug reports.
  SessionLog sessionLog;

  // ---- engine steps (waking and destruction keep `instance`: eng::ProcessInstance) ----
  // The scene-load step: run once by the scene builder after it has wired every reference.
  void OnSceneLoaded();
  void Update() override;

  // ---- session lifecycle ----
  void StartInit();
  // The start of play once the session is set up: the projectile volley, or the first cube 0.5 s later and
  // the quit button 1 s later. StartInit calls it, or the part that took the start over when it hands on.
  void StartPlay();
  // The projectile mode's opening volley, run by the part that claims it (its handle in volleyRoutine);
  // false when no part runs volleys.
  bool RandomInitShoot();
  // Play starts once (the opening skill panel's way in): nothing when a cube waits or is in play, or the
  // volley or the first load is already under way.
  void SkillAdBackSpickd();
  // 0.3 s after an opening skill was chosen through a rewarded video, by name: with no video to show (the
  // ad facade's neterror), play starts without the skill.
  void CaeckAdErrorWaterMode();
  static constexpr const char* kCaeckAdErrorWaterMode = "CaeckAdErrorWaterMode";
  void ResetDefaultValue();
  void SpawnCubeByData();
  void AutoCellBox();
  void SetCamSize(int max);
  float DeviceCamSize() const;
  void ResetLevel(bool gameover, bool outin);
  void ClearSceneWhenBackToMenu();
  void SetQuitBtn();
  void LinkLoadRandomBox();
  void ShowTeachOne();
  eng::GameObject* GetOneOkTarget() const;
  void SetOver();
  // Rewards of rewarded videos: more steps after a failed level and the level-end multiplier's gold (the
  // level results' work).
  void More5StepsAdBack();
  void AdBackAddGold();

  // ---- the props' operations (the props' parts do the work: PropLauncher, ClearCard, OpeningSkills) ----
  // The bomb button, and the bomb put on the launcher.
  void ChangeBoxToBomb();
  void LoadBomb();
  // The universal-cube button (ChangeBoxToWanNeng1, below, is the same press made for the player); the
  // rescue's series of `count` (jiuji true); the series' next cube; the universal cube put on the launcher.
  void ChangeBoxToWanNeng(bool jiuji, int count);
  void ChangeBoxToWanNeng2();
  void LoadWan();
  // The clear-card button, and its sweep of the 2, 4 and 8 cubes.
  void Clean248Card();
  void DestroyPart248();
  // The opening skills: the banner of the game that unlocks them, the panel, a card's button, the reward of
  // the paid choice's video (688), the panel's close button, the skill's icon flying to the HUD.
  void ShowFirstUnlockSkill();
  void ShowChooseSkillPanel();
  void OnChooseSkill(int type);
  void SkillAdBack();
  void CloseSkillPanel();
  void FlySkillIcon(int type);
  // A tip of the tip bubble at `at` (a HUD element, or a cube seen through the camera when `worldsp`).
  void OutSetTip(eng::Transform& at, const std::string& text, bool worldsp);

  // ---- cubes and the merge ----
  // The one way a numbered cube is made: a copy of the current template under `parent` with its label, value
  // and face. Null (and nothing left behind) when the template cannot be built or lacks its body or cube.
  CellBox* MakeCube(int value, eng::Transform& parent);
  void CreatNewCube(int value, eng::Transform& pos, bool jump);
  void DoSmallDestroy(eng::GameObject& cube, float t);
  void OutShowParticales(eng::Transform& pos);
  static int MathfDeal(int v);
  float DealSize(int v) const { return DealSize(v, baseSize, sizeRatio); }
  static float DealSize(int v, float base, float ratio);
  void DoBig(eng::GameObject& object, float size);
  void DoBigFast(eng::GameObject& object, float size);
  void AddRandomRotate(eng::Rigidbody& body);
  // Points of a merge (GameManagerScore.cpp).
  void DealSourceCurrent(int value);
  // Scoring's helpers (GameManagerScore.cpp): the multiplier pulse, the prop fly-in asked for by a big
  // merge, the floating score text over a merged cube, the continuous-merge rate at each launch.
  void JumpTextt();
  void ShowFlyPropPanel();
  void ShowFloatValue(int value, eng::Transform& cube);
  void DealConRate();
  static constexpr const char* kShowFlyPropPanel = "ShowFlyPropPanel";
  // Level targets: a cube of `value` was made, or an item of that code collected (a session part's work).
  void DealIfTargetSize(int value, eng::Transform& cube);
  // A numbered cube placed in the level's layout: under the shooting pool at the local position `pos`,
  // turned (-90, 0, 0), listed, growing to its size over 0.35 s, wearing the skin's face, settled and
  // reacting to contacts (inscene). Null when the template cannot be built.
  CellBox* SpawnInScene(int size, const glm::vec3& pos);
  // A bound numbered cube (a freed sealed cube of codes 500xx, or the builder's codes 400xx): a placed cube
  // of `size` carrying a binding of kind 1.
  void InitKunBnagCellBox(const glm::vec3& position, int size);
  // Level mode: `stepText` shows `stepCount` followed by a small "步".
  void ShowStepCount();
  // Level mode: the out-of-steps check is armed (0.5 s after the shot that used the last step).
  void AllStop() { allBoxStop = true; }
  static constexpr const char* kAllStop = "AllStop";
  // The red line was crossed by a settled cube (a session part's work).
  void OnGameOver();
  // The game ends for good: the records, the results, or the demo's restart (a session part's work).
  void RealOver();
  // The revive was granted: the danger zone is cleared and play goes on (a session part's work).
  void Alive();
  // Presses the universal-cube button for the player: a universal cube from the stock on the launcher (a
  // session part's work).
  void ChangeBoxToWanNeng1();
  // Red line flashing and the rescue check, once a frame (a session part's work).
  void DealFullOver();
  // The rescue offer opens, 0.2 s after the crowding check fired, by name: the red line flashes.
  void TriggrtFull();
  // The revive offer opens without a crossing (the test aid).
  void TriggrtLife();
  // Test aid: at the next resume, the revive offer for testType 1, the rescue offer for any other.
  void TestCard(int testType);
  static constexpr const char* kTriggrtFull = "TriggrtFull";
  static constexpr const char* kTriggrtLife = "TriggrtLife";

  // ---- launcher ----
  void DealControl();
  bool TouchReasonablePlace() const;
  bool TouchReasonablePlaceMobile() const;
  void ReleaseToShoot(bool init);
  void LinkReleaseToShoot() { ReleaseToShoot(false); }
  // The same-scene match's launch (a session part's work).
  void ReleaseToShootSame();
  void SetCanShoot();
  void SetCantShoot();
  void CanSkill();
  float MaxBoxAngle(float yaw) const;

  // ---- the auto player's switches (its aim and timed launch are the AutoAimPlayer part's) ----
  // The auto player was switched on: the first-shot hint goes, a numbered cube waiting now is launched, the
  // aim guide is hidden.
  void AutoShootPrepare();
  // The demo: the auto player at a twentieth of its pace, restarting by itself whenever a game ends.
  void StartAIPlay();
  void StopAIPlay();
  static constexpr const char* kStartAIPlay = "StartAIPlay";
  // Pure parts of the launcher rules.
  static float AimYaw(float axisXPixels);
  static float ClampAxisX(float dragPixels);
  static float MaxBoxAngleFor(int value, float yaw);
  static float LaunchForce(int value);

  // ---- next cube and pools ----
  void LoadRandomBox(bool waterbox);
  int DealWitchCubeToGive();
  std::string DealWitchCubeToGiveExclude(int level, int timesNow, const std::vector<std::string>& exclude);
  void ChangeToMidPool();
  void ChangeToHighPool();
  void SetPiFuPath();
  static int PoolPositionFor(int currentMaxValue, int a);

  // ---- board clears ----
  // At most one runs: a new one stops the one under way.
  void DestroyPart(bool back, float t);
  bool sweeping() const;
  // What a cube blown away by a clear leaves: the explosion effect (bombParticale, scale 2) at `position`
  // under the effect pool, and a light pulse on iPhones.
  void ShowExplosionAt(const glm::vec3& position);
  void HapticOnIPhone();

  // ---- template quality and camera, pure parts ----
  static CubeQuality QualityFor(float fps);
  static float CamBase(int max);
  const std::string& TemplateFor(CubeQuality q) const;

  // The one place a delayed call by name or a timed sequence of the controller is started, so tests and
  // other parts can ask for them by the same names.
  static constexpr const char* kLinkLoadRandomBox = "LinkLoadRandomBox";
  static constexpr const char* kSetQuitBtn = "SetQuitBtn";
  static constexpr const char* kCanSkill = "CanSkill";
  static constexpr const char* kSetOver = "SetOver";
  static constexpr const char* kAimedHop = "AimedHop";

 private:
  // Every restart, mode start and exit to the menu: the session's delayed calls and timed sequences end,
  // and so does the work the session parts started for it.
  void StopSessionWork();
  // The score, best score and shot-counter lines of a new session, by mode.
  void ShowSessionTexts();
  eng::Routine SetCanShootRoutine();
  eng::Routine ShowTeachOneRoutine();
  eng::Routine DestroyPartRoutine(bool back, float t);
  eng::Routine DelayedHop(eng::Ref<eng::Rigidbody> body, glm::vec3 d);
  void ApplyAim(float yaw);
  void OnPress(const glm::vec3& pos);
  void OnRelease();
  void ShowAimLine(bool on);
  void SetTextOf(const eng::Ref<eng::Text>& label, std::string text);
  void SetActiveOf(const eng::ObjectRef& object, bool on);
  void DestroyChildren(const eng::ObjectRef& parent);
  void UpdateCamera();
  void UpdateWobble();
  const std::vector<std::string>& LaunchPool() const;
  const char* LaunchPoolName() const;

  bool sceneLoaded_ = false;
  bool playStarted_ = false;  // StartPlay has run in this session
  eng::RoutineHandle sweepRoutine_;
};

}  // namespace game
