// The places where later subsystems plug into a session (SessionPart): each hook is called where and when
// the session needs it, claims stop at the first part that takes them, and the start of play does not
// wait for a part that does not exist (the third finished game once never started).
#include "GameFixture.h"

#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "game/app/UIManager.h"
#include "game/core/GameOver.h"
#include "game/core/RedLineWatch.h"
#include "game/core/SessionPart.h"
#include "game/level/HighLightTarget.h"
#include "game/core/WaterMode.h"
#include "game/props/ClearCard.h"
#include "game/props/OpeningSkills.h"
#include "game/props/PropLauncher.h"
#include "game/props/PropManager.h"
#include "game/scene/GameScene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace game::test {
namespace {

// Writes down every hook call; claims what it is told to claim.
class RecordingPart : public eng::Component, public SessionPart {
 public:
  std::vector<std::string> calls;
  bool claimStart = false, claimVolley = false, claimRedLine = false;

  bool TakesOverStart(GameManager&) override { return Note("TakesOverStart"), claimStart; }
  bool StartVolley(GameManager&) override { return Note("StartVolley"), claimVolley; }
  bool VolleyShot(GameManager&) override { return Note("VolleyShot"), false; }
  void RedLineStep(GameManager&) override { Note("RedLineStep"); }
  void ModeStep(GameManager&) override { Note("ModeStep"); }
  bool OnRedLine(GameManager&) override { return Note("OnRedLine"), claimRedLine; }
  void OnTargetMade(GameManager&, int size, eng::Transform&) override { Note("OnTargetMade " + std::to_string(size)); }
  void OnCubeLoaded(GameManager&) override { Note("OnCubeLoaded"); }
  void OnLauncherReady(GameManager&) override { Note("OnLauncherReady"); }
  void OnSessionEnd(GameManager&) override { Note("OnSessionEnd"); }
  const char* ReportSection() const override { return "recorder"; }
  void Report(const GameManager&, nlohmann::json& out) const override { out["calls"] = calls.size(); }

  int Count(const std::string& name) const {
    int n = 0;
    for (const std::string& c : calls) n += c == name ? 1 : 0;
    return n;
  }
  // Calls other than the per-frame ones, in order.
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const std::string& c : calls) {
      if (c != "RedLineStep" && c != "ModeStep") out.push_back(c);
    }
    return out;
  }

 private:
  void Note(std::string c) { calls.push_back(std::move(c)); }
};

// The hooks as a later subsystem finds them in a controller of its own: the scene's parts (the red line,
// the game over, the props and their skill panel, the in-game UI) are taken out, so claims and counts are
// the recorders' alone.
void RemoveSceneParts(GameFixture& g) {
  GameManager& gm = g.gm();
  eng::GameObject& owner = gm.gameObject();
  if (auto* p = owner.GetComponent<RedLineWatch>()) gm.hooks.Remove(*p);
  if (auto* p = owner.GetComponent<GameOver>()) gm.hooks.Remove(*p);
  if (auto* p = owner.GetComponent<UIManager>()) gm.hooks.Remove(*p);
  if (PropManager* p = gm.propManager.Get()) gm.hooks.Remove(*p);
  if (PropLauncher* p = gm.propLauncher.Get()) gm.hooks.Remove(*p);
  if (ClearCard* p = gm.clearCard.Get()) gm.hooks.Remove(*p);
  if (OpeningSkills* p = gm.openingSkills.Get()) gm.hooks.Remove(*p);
}

RecordingPart& AddPart(GameFixture& g, const char* name = "Recorder") {
  RemoveSceneParts(g);
  auto& part = g.world().CreateObject(name).AddComponent<RecordingPart>();
  g.gm().hooks.Add(part);
  return part;
}

TEST(StartOfPlay, FromTheThirdFinishedGameOnPlayStartsWithoutASkillPanel) {
  for (int finished : {3, 4, 9}) {
    SCOPED_TRACE(finished);
    GameFixture g;
    RemoveSceneParts(g);  // no skill panel to take the start over
    g.store().SetInt("jiesuo5", finished);
    g.StartEndless();  // fails unless the first cube comes
    g.Shoot();
    EXPECT_EQ(g.gm().shootCount, 1);
  }
}

TEST(StartOfPlay, APartThatTakesTheStartOverHandsPlayOn) {
  GameFixture g;
  RecordingPart& skills = AddPart(g, "Skills");
  skills.claimStart = true;

  // Before the third finished game the part is not asked.
  g.StartEndless();
  EXPECT_EQ(skills.Count("TakesOverStart"), 0);

  g.store().SetInt("jiesuo5", 3);
  GameScene::StartEndless(g.gm());
  EXPECT_EQ(skills.Count("TakesOverStart"), 1);
  g.StepSeconds(2.0f);
  EXPECT_FALSE(g.gm().BoxNow) << "play waits for the part";
  g.gm().StartPlay();  // the panel closes
  EXPECT_TRUE(g.WaitForLauncher(0.6f));

  // Level mode never waits for it.
  g.gm().levelMode = true;
  g.gm().stepCount = 5;
  g.gm().ResetLevel(false, true);
  EXPECT_EQ(skills.Count("TakesOverStart"), 1);
  EXPECT_TRUE(g.WaitForLauncher(0.6f));
}

TEST(StartOfPlay, TheProjectileModeAsksForItsVolleyAndStartsAsEndlessWithoutOne) {
  GameFixture g;
  // The scene's own volley part out of the way: this one stands in for it.
  g.gm().hooks.Remove(*g.world().Find("WaterMode")->GetComponent<WaterMode>());
  RecordingPart& volley = AddPart(g, "Volley");
  g.gm().waterMode = true;
  g.gm().ResetLevel(false, true);
  EXPECT_EQ(volley.Count("StartVolley"), 1);
  EXPECT_TRUE(g.WaitForLauncher(0.6f));  // no part ran a volley: the first cube comes as in endless play

  volley.claimVolley = true;
  g.gm().ResetLevel(false, true);
  EXPECT_FALSE(g.gm().nextTextObj->activeSelf());
  g.StepSeconds(1.0f);
  EXPECT_FALSE(g.gm().BoxNow) << "the volley loads the launcher itself";
  g.gm().ReleaseToShoot(true);
  EXPECT_EQ(volley.Count("VolleyShot"), 1);
}

TEST(SessionHooks, AreCalledWhereTheSessionNeedsThem) {
  GameFixture g;
  RecordingPart& part = AddPart(g);
  auto& gm = g.gm();

  // A start: the launcher is loaded (the rescue may swap the cube), then becomes ready (the auto player
  // may aim). Every frame the red-line step, then the mode step.
  GameScene::StartEndless(gm);
  ASSERT_TRUE(g.WaitForLauncher());
  EXPECT_EQ(part.Events(), (std::vector<std::string>{"OnSessionEnd", "OnCubeLoaded", "OnLauncherReady"}));
  const int frames = part.Count("ModeStep");
  EXPECT_GT(frames, 30);
  EXPECT_EQ(part.Count("RedLineStep"), frames);
  for (std::size_t i = 0; i + 1 < part.calls.size(); ++i) {
    if (part.calls[i] == "ModeStep") {
      EXPECT_NE(part.calls[i + 1], "ModeStep") << "one mode step a frame";
    }
  }
  g.StepFrames(1);
  ASSERT_GE(part.calls.size(), 2u);
  EXPECT_EQ(part.calls[part.calls.size() - 2], "RedLineStep");
  EXPECT_EQ(part.calls.back(), "ModeStep");

  // During the volley the pointer and the red-line step rest; the mode step goes on.
  gm.startwater = true;
  const int redBefore = part.Count("RedLineStep"), modeBefore = part.Count("ModeStep");
  g.StepFrames(10);
  EXPECT_EQ(part.Count("RedLineStep"), redBefore);
  EXPECT_EQ(part.Count("ModeStep"), modeBefore + 10);
  gm.startwater = false;

  // A settled cube on the red line.
  part.calls.clear();
  const float redZ = gm.flashRedLine->transform().position().z;
  g.PlaceCube(2, {0, 0, redZ});
  ASSERT_TRUE(g.StepUntil([&] { return part.Count("OnRedLine") == 1; }, 1.0f));

  // Level mode: every cube made counts for the targets.
  gm.levelMode = true;
  CellBox& source = g.PlaceCube(2, {6, 0, -30});
  gm.CreatNewCube(16, source.transform(), false);
  EXPECT_EQ(part.Count("OnTargetMade 16"), 1);
  gm.levelMode = false;
  gm.CreatNewCube(32, source.transform(), false);
  EXPECT_EQ(part.Count("OnTargetMade 32"), 0);

  // A restart and leaving to the menu end the session.
  part.calls.clear();
  gm.ResetLevel(false, false);
  gm.ClearSceneWhenBackToMenu();
  EXPECT_EQ(part.Count("OnSessionEnd"), 2);
}

TEST(SessionHooks, AClaimStopsAtTheFirstPartThatTakesIt) {
  GameFixture g;
  RecordingPart& match = AddPart(g, "Match");
  RecordingPart& gameOver = AddPart(g, "GameOver");
  g.gm().OnGameOver();
  EXPECT_EQ(match.Count("OnRedLine"), 1);
  EXPECT_EQ(gameOver.Count("OnRedLine"), 1);  // unclaimed: every part is asked
  match.claimRedLine = true;
  g.gm().OnGameOver();
  EXPECT_EQ(match.Count("OnRedLine"), 2);
  EXPECT_EQ(gameOver.Count("OnRedLine"), 1);
}

TEST(SessionHooks, APartWhoseObjectIsGoneIsSkipped) {
  GameFixture g;
  RemoveSceneParts(g);
  const std::size_t sceneParts = g.gm().hooks.size();  // the scene's own that claim nothing
  RecordingPart& gone = AddPart(g, "Gone");
  RecordingPart& stays = AddPart(g, "Stays");
  g.gm().hooks.Add(stays);  // twice: still one entry
  EXPECT_EQ(g.gm().hooks.size(), sceneParts + 2);
  g.world().Destroy(gone.gameObject());
  g.gm().OnGameOver();
  EXPECT_EQ(stays.Count("OnRedLine"), 1);
  EXPECT_EQ(g.gm().hooks.size(), sceneParts + 1);
  nlohmann::json report = nlohmann::json::object();
  g.gm().hooks.Report(g.gm(), report);
  EXPECT_EQ(report["recorder"]["calls"], 1);
}

TEST(FirstMergeTip, LocksTheLauncherUntilItsCloseGivesItBack) {
  // With a cube of the waiting value in the pool the tip points at it; with none, at the waiting cube.
  for (bool equalCube : {true, false}) {
    SCOPED_TRACE(equalCube);
    GameFixture g;
    auto& gm = g.gm();
    g.store().SetInt("inlevel", 1);
    g.store().SetInt("tshcgd", 0);
    g.store().SetInt("mlevel", 1);
    gm.levelMode = true;
    gm.stepCount = 10;
    gm.ResetLevel(false, true);
    ASSERT_TRUE(g.WaitForLauncher());
    gm.stepCount = 10;
    g.StepSeconds(0.3f);  // past the first load's tip moment
    eng::GameObject* first = gm.BoxNow.Get();
    g.Shoot(-400.0f);  // the level's first shot, far to the side: the tip is due at the next load
    ASSERT_TRUE(gm.cannnnn);
    ASSERT_TRUE(g.StepUntil([&] { return gm.BoxNow.Get() != first; }, 3.0f));
    g.world().Destroy(*first);  // the shot cube is of the waiting value too
    eng::GameObject* target = equalCube ? &g.PlaceCube(gm.cellBoxNow->id, {5, 0, -30}).gameObject() : gm.BoxNow.Get();
    g.StepSeconds(0.3f);
    HighLightTarget& tip = *gm.highLightTarget.Get();
    ASSERT_TRUE(tip.showing());
    EXPECT_EQ(tip.tip(), "去撞击相同数字的方块，会合成一个更大的方块。");
    EXPECT_EQ(g.Key("tshcgd"), 1);
    const glm::vec3 at = gm.cam->WorldToScreenPoint(target->transform().position());
    EXPECT_NEAR(tip.panel->transform().position().x, at.x, 1.0f);
    EXPECT_NEAR(tip.panel->transform().position().y, at.y, 1.0f);
    const int shots = gm.shootCount;
    g.Shoot();
    EXPECT_EQ(gm.shootCount, shots) << "no shot while the tip is open";
    tip.OnClose();
    EXPECT_TRUE(gm.canShoot);
    g.Shoot();
    EXPECT_EQ(gm.shootCount, shots + 1);
  }
}

}  // namespace
}  // namespace game::test
