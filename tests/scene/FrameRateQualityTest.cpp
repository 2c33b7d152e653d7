// The cube template the first seconds of a session choose by frame rate, through the real scene: a meter
// that has not measured anything yet is no reading at all, while a measured slow rate still lowers it.
#include "GameFixture.h"

#include "engine/runtime/GameObject.h"
#include "game/app/FPSDisplay.h"
#include "game/scene/GameScene.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

TEST(FrameRateQuality, AMeterWithNoFrameMeasuredIsNotReadAsZero) {
  struct Case {
    const char* what;
    float firstFrame;   // seconds of the session's first frame
    bool meterRuns;     // the meter's object stays active
    float frameTime;    // seconds of every later frame
    const char* expected;
  };
  const Case cases[] = {
      // The quality check comes due in the first frame, before the meter (created after the controller)
      // has sampled it.
      {"long first frame", 0.2f, true, 1.0f / 64.0f, GameScene::kCubeHigh},
      {"meter never runs", 1.0f / 64.0f, false, 1.0f / 64.0f, GameScene::kCubeHigh},
      {"measured 30 fps", 1.0f / 64.0f, true, 1.0f / 30.0f, GameScene::kCubeMid},
      {"measured 20 fps", 0.2f, true, 1.0f / 20.0f, GameScene::kCubeLow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFixture g;
    if (!c.meterRuns) g.gm().fPS->gameObject().SetActive(false);
    GameScene::StartEndless(g.gm());
    g.world().Step(c.firstFrame);
    EXPECT_EQ(g.gm().cellBoxPrefab, GameScene::kCubeHigh) << "after the first frame";
    g.world().StepSeconds(4.0f, c.frameTime);
    EXPECT_EQ(g.gm().cellBoxPrefab, c.expected);
    EXPECT_GT(g.gm().lowerFPS, 0.0f);
  }
}

}  // namespace
}  // namespace game::test
