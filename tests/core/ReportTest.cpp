// The --report json of a game in progress tells the truth about it: the log of loads agrees with the pools,
// merges are logged where they happened, cubes carry their pose and flags, the audio section follows the
// sound switch, and every session field and part section is there.
#include "GameFixture.h"

#include "engine/runtime/GameObject.h"
#include "game/app/AudioManager.h"
#include "game/core/SessionFields.h"
#include "game/core/SessionPart.h"
#include "game/meta/Prefs.h"
#include "game/scene/SessionReport.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include <string>

namespace game::test {
namespace {

class LevelPart : public eng::Component, public SessionPart {
 public:
  const char* ReportSection() const override { return "level"; }
  void Report(const GameManager& gm, nlohmann::json& out) const override { out["steps"] = gm.stepCount; }
};

nlohmann::json ReportOf(GameFixture& g) { return SessionReport::Build(g.world(), g.gm(), &g.store(), "endless"); }

TEST(Report, TheLogOfLoadsAgreesWithThePoolsAndTheMergesWithTheBoard) {
  GameFixture g;
  g.StartEndless();
  auto& gm = g.gm();
  for (int i = 0; i < 4; ++i) {
    eng::GameObject* before = gm.BoxNow.Get();
    g.Shoot(i * 60.0f - 90.0f);
    ASSERT_TRUE(g.StepUntil([&] { return gm.BoxNow.Get() != before && gm.canShoot; }, 3.0f));
  }
  gm.ChangeToMidPool();
  eng::GameObject* before = gm.BoxNow.Get();
  g.Shoot();
  ASSERT_TRUE(g.StepUntil([&] { return gm.BoxNow.Get() != before; }, 3.0f));

  const nlohmann::json r = ReportOf(g);
  const auto& loads = r["log"]["loads"];
  ASSERT_EQ(loads.size(), 6u);
  for (const auto& l : loads) {
    const std::string pool = l["pool"];
    const auto& list = pool == "strListMid" ? gm.strListMid : gm.strListLow;
    EXPECT_EQ(std::to_string(l["value"].get<int>()), list.at(l["position"].get<std::size_t>())) << l.dump();
  }
  EXPECT_EQ(loads.back()["pool"], "strListMid");
  EXPECT_EQ(loads.back()["value"], gm.cellBoxNow->id);

  // A merge is logged with the value and the place of the cube made.
  CellBox& a = g.PlaceCube(32, {-6, 0, -30});
  g.PlaceCube(32, {-6, 0, -33.5f});
  const glm::vec3 at = a.transform().position();
  ASSERT_TRUE(g.StepUntil([&] { return g.CountValue(64) == 1; }, 1.0f));
  const nlohmann::json after = ReportOf(g);
  const auto& merges = after["log"]["merges"];
  ASSERT_EQ(merges.size(), 1u);
  EXPECT_EQ(merges[0]["value"], 64);
  const auto& p = merges[0]["position"];
  EXPECT_LT(glm::distance(glm::vec3(p[0], p[1], p[2]), at), 0.5f);
  EXPECT_NEAR(merges[0]["t"].get<double>(), g.world().clock().time, 0.1);

  // A new session starts a new log.
  gm.ClearSceneWhenBackToMenu();
  g.StartEndless();
  EXPECT_EQ(ReportOf(g)["log"]["loads"].size(), 1u);
  EXPECT_TRUE(ReportOf(g)["log"]["merges"].empty());
}

TEST(Report, CubesCarryTheirPoseAndFlags) {
  GameFixture g;
  g.StartEndless();
  CellBox& locked = g.PlaceCube(16, {5, 0, -30});
  locked.locked = true;
  const nlohmann::json r = ReportOf(g);
  ASSERT_EQ(r["cubes"].size(), 2u);
  const auto& waiting = r["cubes"][0];
  EXPECT_EQ(waiting["waiting"], true);
  EXPECT_EQ(waiting["newbone"], true);
  EXPECT_EQ(waiting["canCheck"], false);
  EXPECT_EQ(waiting["layer"], "Default");
  EXPECT_NEAR(waiting["rotation"][0].get<double>(), 270.0, 1e-3);  // (-90, 0, 0), read back in [0, 360)
  const auto& placed = r["cubes"][1];
  EXPECT_EQ(placed["value"], 16);
  EXPECT_EQ(placed["locked"], true);
  EXPECT_EQ(placed["canover"], true);
  EXPECT_EQ(placed["wobble"]["enabled"], true);
}

TEST(Report, TheAudioStateTheTimeScaleTheFieldsAndThePartsSections) {
  GameFixture g;
  g.StartEndless();
  g.store().SetInt("music", 0);
  AudioManager::instance->InitMusicAndSound();
  g.world().clock().timeScale = 0.0f;
  auto& part = g.world().CreateObject("Level").AddComponent<LevelPart>();
  g.gm().hooks.Add(part);
  g.gm().stepCount = 7;

  const nlohmann::json r = ReportOf(g);
  EXPECT_EQ(r["audio"]["musicMuted"], true);
  EXPECT_EQ(r["audio"]["effectsMuted"], true);
  ASSERT_FALSE(r["audio"]["lastOneShots"].empty());
  EXPECT_EQ(r["audio"]["lastOneShots"].back()["clip"], "createbox");  // the first load
  EXPECT_EQ(r["timeScale"], 0.0);
  for (const SessionFields::Field& f : SessionFields::All()) EXPECT_TRUE(r["session"].contains(f.name)) << f.name;
  EXPECT_EQ(r["level"]["steps"], 7);
}

}  // namespace
}  // namespace game::test
