// How a numbered cube meets obstacles, through the real scene and real contacts: one obstacle interface, one
// table of cases. The order of the checks matters (the cube's own state first, then its value against the
// obstacle's label, then the label-blind sealed cube), so each case names the state, the labels and what
// must happen to both sides.
#include "GameFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/runtime/GameObject.h"
#include "game/props/AddStepBox.h"
#include "game/props/CellIceBox.h"
#include "game/props/KunBnagBox.h"
#include "game/props/WenHaoBox.h"
#include "game/props/XuanWoBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>

namespace game::test {
namespace {

// A real obstacle class that also counts the touches that reached it (into a counter the test owns: a
// touch may remove the obstacle) and keeps the case's label once its own start-up has set its own.
template <class Base>
class Counted : public Base {
 public:
  int* hits = nullptr;
  std::string label;
  void Start() override {
    Base::Start();
    this->gameObject().SetTag(label);
  }
  void OnGetHitted() override {
    ++*hits;
    Base::OnGetHitted();
  }
};

enum class Kind { AddSteps, Ice, QuestionMark, Vortex, Sealed };

struct Case {
  const char* name;
  Kind kind;
  const char* label;                  // the obstacle's label
  std::function<void(CellBox&, GameManager&)> setUp;  // the hitting 8-cube's state
  bool hit;                           // the obstacle's reaction ran
  bool hitterRemoved;
  bool doubled;                       // a 16 was made at the hitter's place
};

void Acting(CellBox&, GameManager&) {}

template <class T>
void Count(eng::GameObject& o, const char* label, int& hits) {
  auto& c = o.AddComponent<Counted<T>>();
  c.hits = &hits;
  c.label = label;
  o.SetTag(label);
  // The question-mark cube turns into a 2, so a 16 can only come from the cube's own merge.
  if constexpr (std::is_same_v<T, WenHaoBox>) c.strList = {"2"};
}

void AddObstacle(GameFixture& g, Kind kind, const char* label, glm::vec3 pos, int& hits) {
  eng::GameObject& o = g.world().CreateObject("Obstacle", &g.gm().shootPool->transform());
  o.transform().SetLocalScale(GameManager::DealSize(8, 2.5f, 0.18f));
  o.transform().SetLocalPosition(pos);
  o.AddComponent<eng::BoxCollider>();
  switch (kind) {
    case Kind::AddSteps: Count<AddStepBox>(o, label, hits); break;
    case Kind::Ice: Count<CellIceBox>(o, label, hits); break;
    case Kind::QuestionMark: Count<WenHaoBox>(o, label, hits); break;
    case Kind::Vortex: Count<XuanWoBox>(o, label, hits); break;
    case Kind::Sealed: Count<KunBnagBox>(o, label, hits); break;
  }
}

TEST(ObstacleRule, EachObstacleMeetsTheCubeAsItsRuleSays) {
  const Case cases[] = {
      {"add-steps showing the cube's value", Kind::AddSteps, "8", Acting, true, true, true},
      {"add-steps showing another value", Kind::AddSteps, "4", Acting, false, false, false},
      {"question-mark", Kind::QuestionMark, "WenHao", Acting, true, false, false},
      {"vortex", Kind::Vortex, "XuanWo", Acting, true, true, false},
      {"sealed of another value", Kind::Sealed, "32", Acting, true, true, false},
      {"sealed of the cube's value: sealed, not merged", Kind::Sealed, "8", Acting, true, true, false},
      {"ice", Kind::Ice, "Ice", Acting, true, true, false},
      {"ice takes a cube that cannot act", Kind::Ice, "Ice", [](CellBox& c, GameManager&) { c.canCheck = false; },
       true, true, false},
      {"ice takes the universal cube", Kind::Ice, "Ice", [](CellBox& c, GameManager&) { c.iamWan = true; }, true,
       true, false},
      {"a cube that cannot act passes a vortex", Kind::Vortex, "XuanWo",
       [](CellBox& c, GameManager&) { c.canCheck = false; }, false, false, false},
      {"a dying cube passes a sealed cube", Kind::Sealed, "32", [](CellBox& c, GameManager&) { c.die = true; },
       false, false, false},
      {"the universal cube passes a sealed cube", Kind::Sealed, "32",
       [](CellBox& c, GameManager&) { c.iamWan = true; }, false, false, false},
      {"nothing during the merge cooldown", Kind::AddSteps, "8",
       [](CellBox&, GameManager& gm) {
         gm.coldtime = gm.currentcoidtime = 100.0f;
         gm.iscold = true;
       },
       false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture g;
    g.gm().inGame = true;
    g.gm().ResetDefaultValue();
    const float size = g.gm().DealSize(8);
    CellBox& cube = g.PlaceCube(8, {0, 0, -30});
    c.setUp(cube, g.gm());
    // Solid boxes just apart, the cube's slightly larger trigger volume reaching into the obstacle.
    int hits = 0;
    AddObstacle(g, c.kind, c.label, {0, size * 0.5f, -30.0f - size - 0.05f}, hits);
    const eng::ObjectRef hitter(cube.gameObject());
    g.StepSeconds(0.5f);
    EXPECT_EQ(hits > 0, c.hit) << hits << " hits";
    EXPECT_EQ(!hitter.Get(), c.hitterRemoved);
    EXPECT_EQ(g.CountValue(16), c.doubled ? 1 : 0);
  }
}

TEST(ObstacleRule, ATouchThatEndsTheCubesActingCountsOnce) {
  // Merging into the add-steps cube and being sealed stop the cube at once, so the obstacle sees one touch
  // although the contact lasts; the ice counts its first contact only.
  for (Kind kind : {Kind::AddSteps, Kind::Sealed, Kind::Ice}) {
    GameFixture g;
    g.gm().inGame = true;
    g.gm().ResetDefaultValue();
    const float size = g.gm().DealSize(8);
    g.PlaceCube(8, {0, 0, -30});
    const char* label = kind == Kind::Ice ? "Ice" : "8";
    int hits = 0;
    AddObstacle(g, kind, label, {0, size * 0.5f, -30.0f - size - 0.05f}, hits);
    g.StepSeconds(0.5f);
    EXPECT_EQ(hits, 1) << static_cast<int>(kind);
  }
}

}  // namespace
}  // namespace game::test
