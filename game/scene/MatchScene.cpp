/*
 * Sets up the world side of the online matches: the spawn templates for the two kinds of match
 * cube, the scene roots with their markers, and the components that run a match. Templates and
 * objects come first, because the wiring after them reads references that BuildScenes has stored
 * in the GameManager and finds enemyCellPool by name. Lane sizes come from SceneSettings, while
 * kTwoSceneMirror and kSameSceneMirror decide where the opponent's side lies. The components then
 * receive references to one another, and the score, turn and net parts join the GameManager's
 * hooks.
 */
#include "game/scene/MatchScene.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Look.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/app/ModeManager.h"
#include "game/core/GameManager.h"
#include "game/net/CellBoxSame.h"
#include "game/net/CellBoxSync.h"
#include "game/net/EnemyCurrentCell.h"
#include "game/net/MetaGameController.h"
#include "game/net/NetMain.h"
#include "game/net/ScoreMatch.h"
#include "game/net/TurnMatch.h"
#include "game/scene/GameScene.h"

#include <algorithm>
#include <chrono>

namespace game {

namespace {

using eng::GameObject;
using eng::Transform;
using eng::World;

// Half a turn about the vertical axis takes a child's local (x, y, z) to (-x, y, -z). Under a root
// at z -92, a child at x 1, z 5 therefore lands at x -1, z -97, facing the own lane.
constexpr glm::vec3 kHalfTurn{0.0f, 180.0f, 0.0f};

// Position and angles are in the parent's space, so the same lane coordinates give a mirrored
// place under a turned root. Scale is left for the caller to set.
GameObject& Make(World& w, const char* name, Transform* parent, glm::vec3 pos, glm::vec3 euler = glm::vec3(0.0f)) {
  GameObject& o = w.CreateObject(name, parent);
  o.transform().SetLocalPosition(pos);
  o.transform().SetLocalEulerAngles(euler);
  return o;
}

// The lambdas capture the settings by value because a template runs whenever a cube is spawned,
// possibly long after the caller's settings object is gone.
void RegisterTemplates(World& w, const SceneSettings& s) {
  w.RegisterTemplate(MatchScene::kMirrorCube, [s](World& world, Transform* parent) -> GameObject& {
    GameObject& o = world.CreateObject(MatchScene::kMirrorCube, parent);
    const GameScene::CubeBody body = GameScene::AddCubeBody(o, s);
    o.AddComponent<eng::Look>().material = "Cube_High";
    // Display only: moved by code, touching nothing of the own lane, seen by no ray of the auto-aim player.
    body.rb->SetIsKinematic(true);
    body.trigger->SetEnabled(false);
    o.SetLayer(world.LayerFromName(CellBoxSync::kLayer));
    o.AddComponent<CellBoxSync>();
    return o;
  });
  w.RegisterTemplate(MatchScene::kSameCube, [s](World& world, Transform* parent) -> GameObject& {
    GameObject& o = world.CreateObject(MatchScene::kSameCube, parent);
    // The body and trigger stay as AddCubeBody made them, unlike the mirror cube's, since this
    // cube takes part in the shared board's physics.
    GameScene::AddCubeBody(o, s);
    o.AddComponent<eng::Look>().material = "Cube_High";
    o.SetTag("2");
    o.AddComponent<CellBoxSame>();
    return o;
  });
}

PositionBox TwoSceneLane(const SceneSettings& s) {
  return {{-s.lane.halfWidth, 0.0f, s.lane.farZ}, {s.lane.halfWidth, s.lane.lidHeight, s.lane.backZ}};
}

// The shared board: the own lane from its back wall to the opponent's, the own back wall mirrored.
PositionBox SharedLane(const SceneSettings& s) {
  // Mirroring takes z to kSameSceneMirror - z. With a mirror of -30 and backZ 3 the box would run
  // from -33 to 3, centred on -15, which is half the mirror value and where oneSceneInitPos
  // stands.
  return {{-s.lane.halfWidth, 0.0f, kSameSceneMirror - s.lane.backZ}, {s.lane.halfWidth, s.lane.lidHeight, s.lane.backZ}};
}

// The opponent's lane and the shared board are left inactive, and the mode switch gets references
// to both so that it can show them.
void BuildScenes(World& w, const SceneSettings& s, GameManager& gm, ModeManager& mode) {
  const auto& l = s.lane;
  GameObject& self = Make(w, MatchScene::kSelfScene, nullptr, glm::vec3(0.0f));
  GameObject& enemy = Make(w, MatchScene::kEnemyScene, nullptr, {0.0f, 0.0f, kTwoSceneMirror}, kHalfTurn);
  // The pad takes the own lane's launch position unchanged; the parent's half turn does the
  // mirroring.
  Make(w, "enemyLaunchPool", &enemy.transform(), l.launchPool).AddComponent<eng::Look>().material = "PoolLow";
  enemy.SetActive(false);

  GameObject& both = Make(w, MatchScene::kBothScene, nullptr, glm::vec3(0.0f));
  const float t = l.wallThickness;
  const float far = kSameSceneMirror - l.backZ;
  // The larger height is used so that no gap opens under the lid when the wall setting is lower:
  // heights 1 and 3 give 3, and a centre at 1.5 puts the foot at y 0.
  const float wallTop = std::max(l.wallHeight, l.lidHeight);
  // `far` is the inner face, so the centre lies half a thickness beyond it: far -33 with thickness
  // 1 gives centre -33.5, and the wall takes nothing from the lane.
  GameObject& wall = Make(w, "WallOpponent", &both.transform(), {0.0f, wallTop * 0.5f, far - t * 0.5f});
  auto& box = wall.AddComponent<eng::BoxCollider>();
  // One thickness is added on each side to close the corners: half width 4 and thickness 1 give a
  // width of 10, from -5 to 5.
  box.SetSize({2.0f * l.halfWidth + 2.0f * t, wallTop, t});
  eng::PhysicsMaterial wallMat;
  wallMat.friction = s.physics.wallFriction;
  wallMat.bounciness = s.physics.wallBounciness;
  box.SetMaterial(wallMat);
  // This root is not turned, so the pad's z is mirrored by hand.
  GameObject& pad = Make(w, "opponentLaunchPool", &both.transform(),
                         {l.launchPool.x, l.launchPool.y, kSameSceneMirror - l.launchPool.z});
  pad.transform().SetLocalScale({s.look.padSize, 0.06f, s.look.padSize});
  pad.AddComponent<eng::Look>().material = "PoolHigh";
  both.SetActive(false);

  mode.selfScene = self.ref();
  mode.enemyScene = enemy.ref();
  mode.bothScene = both.ref();
  // Without an object called "red", the mode switch's redline keeps its previous value.
  if (eng::GameObject* red = w.Find("red")) mode.redline = red->ref();

  GameObject& pool = Make(w, "enemyCellPool", nullptr, {0.0f, 0.0f, kTwoSceneMirror}, kHalfTurn);
  GameObject& board = Make(w, "netCellTransform", nullptr, glm::vec3(0.0f));
  GameObject& pivot = Make(w, "firePointSame", nullptr, {0.0f, l.launcherHeight, l.launcherZ});
  // Subtracting the launcher height puts the guide just above the floor whatever that height is:
  // at 1.2 the local y is -1.15, so the world y is 0.05. As a child it turns with the pivot.
  GameObject& aim = Make(w, "aimLineSame", &pivot.transform(), {0.0f, -l.launcherHeight + 0.05f, -8.0f});
  aim.transform().SetLocalScale({0.3f, 0.02f, 14.0f});
  aim.AddComponent<eng::Look>().material = "AimLine";
  aim.SetActive(false);
  // The layout's first coordinate runs across the lane, its second along it; both sides' markers sit at the
  // board's centre, so opposite signs are the same point seen from the two ends.
  GameObject& marker = Make(w, "oneSceneInitPos", nullptr, {0.0f, 1.5f, kSameSceneMirror * 0.5f}, {90.0f, 0.0f, 0.0f});

  // These are template names, not objects, and must match the names registered above for spawning
  // to find them.
  gm.cellBoxPrefabAsync = MatchScene::kMirrorCube;
  gm.cellBoxOneScenePrefab = MatchScene::kSameCube;
  gm.netCellTransform = board.ref();
  gm.shootPoolSame = board.ref();
  gm.firePointSame = pivot.ref();
  gm.aimLineSame = aim.ref();
  gm.oneSceneInitPos = marker.ref();
  (void)pool;
}

}  // namespace

// The GameManager's shootPool must be set before this call, as its value is copied into the match
// controller here.
NetMain& MatchScene::Build(World& w, const SceneSettings& s, GameManager& gm, ModeManager& mode) {
  RegisterTemplates(w, s);
  BuildScenes(w, s, gm, mode);

  GameObject& metaObject = w.CreateObject("MetaGameController");
  auto& registry = metaObject.AddComponent<EnemyCurrentCell>();
  // The controller gets both boxes at construction, one for each kind of match.
  auto& meta = metaObject.AddComponent<MetaGameController>(TwoSceneLane(s), SharedLane(s));
  meta.gameManager = eng::Ref<GameManager>(&gm);
  meta.enemyCurrentCell = eng::Ref<EnemyCurrentCell>(&registry);
  meta.enemyCellPool = w.Find("enemyCellPool")->ref();
  meta.myCellPool = gm.shootPool;
  meta.netCellTransform = gm.netCellTransform;

  auto& score = w.CreateObject("ScoreMatch").AddComponent<ScoreMatch>();
  auto& turn = w.CreateObject("TurnMatch").AddComponent<TurnMatch>();
  turn.game = eng::Ref<MetaGameController>(&meta);
  turn.turnEndSeconds = s.battle.turnEndSeconds;

  auto& net = w.CreateObject("NetMain").AddComponent<NetMain>();
  net.modeManager = eng::Ref<ModeManager>(&mode);
  net.game = eng::Ref<MetaGameController>(&meta);
  net.scoreMatch = eng::Ref<ScoreMatch>(&score);
  net.turnMatch = eng::Ref<TurnMatch>(&turn);
  net.gameCenter = s.battle.gameCenter;
  net.GameCenteName = s.battle.gameCenterName;
  net.service.address = s.battle.address;
  net.service.embeddedServer = s.battle.embeddedServer;
  // Seconds become whole milliseconds and the cast drops the fraction: 1.5 gives 1500, while
  // anything under 0.001 gives 0.
  net.service.probe = std::chrono::milliseconds(static_cast<int>(s.battle.probeSeconds * 1000.0f));
  net.service.development = {s.battle.gameId, s.battle.secretKey};
  // Two distances from the middle give four offsets symmetric about zero: near 200 and far 900
  // yield -900, -200, 200 and 900.
  net.ll = -s.battle.plateFar;
  net.lr = -s.battle.plateNear;
  net.rl = s.battle.plateNear;
  net.rr = s.battle.plateFar;
  mode.netMain = eng::Ref<NetMain>(&net);

  gm.hooks.Add(score);
  gm.hooks.Add(turn);
  gm.hooks.Add(net);
  return net;
}

}  // namespace game
