/*
 * Registers the spawnable pieces of level mode by name, builds its fixed objects once per scene
 * and hands both to the GameManager. RegisterTemplates stores factories under the names that Build
 * then writes into the manager's prefab fields, so spawning depends on both having run. Build puts
 * the LevelTable on the manager's own object, and LoadTable and UseTable look it up there to fill
 * it. StartLevel then passes control to the ModeManager.
 */
#include "game/scene/LevelScene.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Look.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Text.h"
#include "game/app/ModeManager.h"
#include "game/core/GameManager.h"
#include "game/level/HighLightTarget.h"
#include "game/level/LevelResults.h"
#include "game/level/LevelTable.h"
#include "game/level/LevelWork.h"
#include "game/level/ListPosition.h"
#include "game/meta/Keys.h"
#include "game/meta/Prefs.h"
#include "game/props/AddStepBox.h"
#include "game/props/CellIceBox.h"
#include "game/props/KunBangItem.h"
#include "game/props/KunBnagBox.h"
#include "game/props/WenHaoBox.h"
#include "game/props/XuanWoBox.h"
#include "game/scene/GameScene.h"
#include "game/scene/LevelHudLayout.h"
#include "game/scene/LevelPanels.h"

#include <algorithm>
#include <filesystem>

namespace game {

namespace {

using eng::GameObject;
using eng::Transform;
using eng::World;

// An obstacle cube: a body, the obstacle look wearing `face`, the label, and the obstacle's component.
template <class T>
T& MakeObstacle(World& w, Transform* parent, const SceneSettings& s, const char* name, const char* tag,
                const char* face) {
  GameObject& o = w.CreateObject(name, parent);
  o.SetTag(tag);
  // The body goes on before the look and the obstacle's component, so a caller that gets the
  // component back can already collect the colliders, as the vortex template does.
  GameScene::AddCubeBody(o, s);
  auto& look = o.AddComponent<eng::Look>();
  look.material = XuanWoBox::kSolidMaterial;
  look.texture = face;
  return o.AddComponent<T>();
}

}  // namespace

// The factories copy the settings they need and use the world passed to them, so they hold no
// reference to this call's arguments and can run long after it has returned.
void LevelScene::RegisterTemplates(World& w, const SceneSettings& s) {
  // Ice and sealed cubes get the binding by template name, so it does not matter that the binding
  // itself is registered further down.
  const std::vector<std::string> bindings{kKunBangItem};
  w.RegisterTemplate(kAddStepBox, [s](World& world, Transform* parent) -> GameObject& {
    auto& box = MakeObstacle<AddStepBox>(world, parent, s, kAddStepBox, "8", "Obstacle/AddStep8");
    // These are the two later faces; the starting face, AddStep8, is not in the list, so index 0
    // is already AddStep4.
    box.texs = {"Obstacle/AddStep4", "Obstacle/AddStep2"};
    return box.gameObject();
  });
  w.RegisterTemplate(kWenHaoBox, [s](World& world, Transform* parent) -> GameObject& {
    return MakeObstacle<WenHaoBox>(world, parent, s, kWenHaoBox, "WenHao", "Obstacle/WenHao").gameObject();
  });
  w.RegisterTemplate(kCellIceBox, [s, bindings](World& world, Transform* parent) -> GameObject& {
    auto& ice = MakeObstacle<CellIceBox>(world, parent, s, kCellIceBox, "Ice", "Obstacle/Ice");
    ice.typeItems = bindings;
    return ice.gameObject();
  });
  w.RegisterTemplate(kXuanWoBox, [s](World& world, Transform* parent) -> GameObject& {
    auto& vortex = MakeObstacle<XuanWoBox>(world, parent, s, kXuanWoBox, "XuanWo", "Obstacle/XuanWo");
    // Gathers the colliders that AddCubeBody has put on the cube, the solid one and the trigger
    // alike, so the vortex can reach them without a search.
    for (eng::BoxCollider* c : vortex.gameObject().GetComponents<eng::BoxCollider>()) {
      vortex.colliders.emplace_back(c);
    }
    return vortex.gameObject();
  });
  w.RegisterTemplate(kKunBnagBox, [s, bindings](World& world, Transform* parent) -> GameObject& {
    auto& sealed = MakeObstacle<KunBnagBox>(world, parent, s, kKunBnagBox, "8", "Obstacle/KunBnag8");
    // Unlike the add-steps list, this one includes the starting face: index i is the face for 8
    // doubled i times, so index 0 is 8 and index 3 is 64.
    sealed.tex = {"Obstacle/KunBnag8", "Obstacle/KunBnag16", "Obstacle/KunBnag32", "Obstacle/KunBnag64"};
    sealed.typeItems = bindings;
    return sealed.gameObject();
  });
  // The binding: a decoration until its component is enabled, then a loose binding with its own body.
  w.RegisterTemplate(kKunBangItem, [s](World& world, Transform* parent) -> GameObject& {
    // Built by hand rather than through MakeObstacle, because the returned body parts are needed
    // below and the binding wears its own material and gets no tag.
    GameObject& o = world.CreateObject(kKunBangItem, parent);
    auto& look = o.AddComponent<eng::Look>();
    look.material = "Binding";
    look.texture = "Obstacle/KunBang";
    const GameScene::CubeBody body = GameScene::AddCubeBody(o, s);
    // Body and colliders start off, so a binding worn by a cube neither moves by physics nor adds
    // contacts of its own.
    body.rb->SetEnabled(false);
    body.solid->SetEnabled(false);
    body.trigger->SetEnabled(false);
    auto& item = o.AddComponent<KunBangItem>();
    // The item keeps handles to the parts switched off above; the colliders are stored solid
    // first, trigger second.
    item.rb = eng::Ref<eng::Rigidbody>(body.rb);
    item.colliders = {eng::Ref<eng::BoxCollider>(body.solid), eng::Ref<eng::BoxCollider>(body.trigger)};
    item.SetEnabled(false);
    return o;
  });
  LevelHudLayout::RegisterTargetCell(w, kTargetCell);
}

void LevelScene::Build(World& w, GameObject& canvas, GameManager& gm, const SceneSettings& s) {
  // These fields hold names, not objects, and must match the names used in RegisterTemplates.
  gm.addStepBoxPrefab = kAddStepBox;
  gm.wenHaoBoxPrefab = kWenHaoBox;
  gm.cellIcePrefab = kCellIceBox;
  gm.xuanWoBoxPrefab = kXuanWoBox;
  gm.kunBnagBoxPrefab = kKunBnagBox;
  gm.targetCell = kTargetCell;

  // The column bases, in the shooting pool's space (the pool stands at the origin).
  GameObject& columns = w.CreateObject("LevelColumns");
  // Cleared first so the list holds just the bases made below, in the order of the settings: index
  // 0 is the object named spawnPos1.
  gm.spawnPos.clear();
  for (std::size_t i = 0; i < s.level.columns.size(); ++i) {
    GameObject& base = w.CreateObject("spawnPos" + std::to_string(i + 1), &columns.transform());
    base.transform().SetLocalPosition(s.level.columns[i]);
    gm.spawnPos.push_back(base.ref());
  }
  auto& lists = w.CreateObject("ListPosition").AddComponent<ListPosition>();
  lists.ClearAll();
  gm.listPosition = eng::Ref<ListPosition>(&lists);
  // Added to the manager's own object because LoadTable and UseTable search for it there.
  gm.gameObject().AddComponent<LevelTable>();

  LevelHudLayout::Build(w, canvas, gm);
  GameObject& parts = w.CreateObject("LevelMode");
  auto& results = parts.AddComponent<LevelResults>();
  auto& work = parts.AddComponent<LevelWork>();
  work.results = eng::Ref<LevelResults>(&results);
  // Read after the HUD has been built; without a tip bubble the link is skipped and the rest goes
  // on.
  if (HighLightTarget* tip = gm.highLightTarget.Get()) tip->level = eng::Ref<LevelWork>(&work);
  LevelPanels::Build(w, canvas, gm, results);
  // The parts join the hooks last, when they are linked to each other and the panels exist, so no
  // hook reaches a half-wired level.
  gm.hooks.Add(work);
  gm.hooks.Add(results);
}

// The room for a stack is measured from the highest base, since that column has the least space
// under the lid. With a lid at 10 and bases at 1 and 2.5 the limit is 7.5 for every column. The
// settings must hold at least one column, because the first is read before the loop.
LevelRules LevelScene::RulesFor(const SceneSettings& s, const GameManager& gm) {
  float highestBase = s.level.columns.front().y;
  for (const glm::vec3& c : s.level.columns) highestBase = std::max(highestBase, c.y);
  return LevelRules{s.lane.lidHeight - highestBase, gm.strList};
}

// Reuses the table component on the manager's object and adds one if it is absent, so loading
// again replaces no component.
LevelLoad LevelScene::LoadTable(GameManager& gm, const SceneSettings& s, const std::string& path) {
  LevelTable* table = gm.gameObject().GetComponent<LevelTable>();
  if (!table) table = &gm.gameObject().AddComponent<LevelTable>();
  return table->Load(gm, path, RulesFor(s, gm));
}

// Takes the table by value and moves it on, so a caller that hands over a temporary pays for no
// copy. No RulesFor limits are passed here, unlike in LoadTable.
void LevelScene::UseTable(GameManager& gm, LevelData table) {
  LevelTable* t = gm.gameObject().GetComponent<LevelTable>();
  if (!t) t = &gm.gameObject().AddComponent<LevelTable>();
  t->Use(gm, std::move(table));
}

// Swaps the file name of the default settings path, so a settings file at x/data/scene.json gives
// x/data/levels.json.
std::string LevelScene::DefaultTableFile(const std::string& dataDir) {
  // Next to the scene settings a program reads by default.
  return (std::filesystem::path(SceneSettings::DefaultFile(dataDir)).parent_path() / "levels.json").string();
}

// Without a live ModeManager this returns and nothing is started.
void LevelScene::StartLevel(GameManager& gm) {
  ModeManager* mode = gm.modeManager.Get();
  if (!mode) return;
  mode->StartLevel();
  mode->SkipCameraMove();
}

}  // namespace game
