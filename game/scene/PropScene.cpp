/*
 * Supplies the scene with two spawnable templates, the bomb and the universal cube, and wires the
 * prop components to the game and prop managers. RegisterTemplates only stores recipes, which run
 * when an object is instantiated by name; Build puts the components on the prop manager's own
 * object, copies the settings, lays out the panels and HUD, and then adds the hooks. The
 * controller is given the templates' names, not objects.
 */
#include "game/scene/PropScene.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Look.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/PanelBuilder.h"
#include "game/app/DesSelf.h"
#include "game/core/CellBox.h"
#include "game/core/GameManager.h"
#include "game/props/BombCheck.h"
#include "game/props/CellBomb.h"
#include "game/props/ClearCard.h"
#include "game/props/OpeningSkills.h"
#include "game/props/PropLauncher.h"
#include "game/props/PropManager.h"
#include "game/scene/CardPanelLayout.h"
#include "game/scene/GameScene.h"
#include "game/scene/PoolOfferLayout.h"
#include "game/scene/PropHudLayout.h"
#include "game/scene/SkillPanelLayout.h"

namespace game {

namespace {

using eng::GameObject;
using eng::Transform;
using eng::World;

GameObject& MakeBomb(World& w, Transform* parent, const SceneSettings& s) {
  GameObject& o = w.CreateObject(PropScene::kBomb, parent);
  o.SetTag(CellBomb::kLabel);
  // A 2-cube's size in the world at the bomb's scale.
  const float box = GameManager::DealSize(2, 2.5f, s.session.sizeRatio) / PropLauncher::kBombScale;
  // The boxes are divided by the bomb's scale in advance because the object itself grows: a 2-cube
  // of size 1 at the header's scale of 4 gets a box of 0.25, which is 1 again once grown. The
  // trigger is larger than the solid box by triggerMargin, as a share of its size.
  const GameScene::CubeBody body = GameScene::AddCubeBody(o, s);
  body.solid->SetSize(glm::vec3(box));
  body.trigger->SetSize(glm::vec3(box * (1.0f + s.physics.triggerMargin)));

  GameObject& look = w.CreateObject("bombLook", &o.transform());
  look.transform().SetLocalScale(box);
  auto& face = look.AddComponent<eng::Look>();
  face.material = "Cube_High";
  face.texture = "Cube/Bomb";

  GameObject& fx = w.CreateObject("bombParticle", &o.transform());
  fx.AddComponent<eng::Look>().material = GameScene::kExplosion;
  fx.AddComponent<DesSelf>();
  fx.SetActive(false);

  GameObject& range = w.CreateObject("checkRange", &o.transform());
  range.SetTag("Untagged");
  auto& trigger = range.AddComponent<eng::BoxCollider>();
  trigger.SetIsTrigger(true);
  range.AddComponent<BombCheck>();
  // The range starts inactive and its box gets no size here; blastSize is handed to CellBomb
  // below.
  range.SetActive(false);

  auto& bomb = o.AddComponent<CellBomb>();
  bomb.meshRenderer = eng::Ref<eng::Look>(&face);
  bomb.bombParticle = fx.ref();
  bomb.checkRange = range.ref();
  bomb.blastSize = s.props.blastSize;
  return o;
}

}  // namespace

void PropScene::RegisterTemplates(World& w, const SceneSettings& s) {
  // The settings are captured by value, because the recipe runs later, when the caller's reference
  // may no longer be valid.
  w.RegisterTemplate(kBomb, [s](World& world, Transform* parent) -> GameObject& { return MakeBomb(world, parent, s); });
  w.RegisterTemplate(kWanCube, [](World& world, Transform* parent) -> GameObject& {
    // The universal cube is a numbered cube in disguise, so the kCubeHigh template must be
    // registered before the first one is made. Its tag and id both say 2 and have to be changed
    // together.
    GameObject* o = world.Instantiate(GameScene::kCubeHigh, parent);
    o->SetName(kWanCube);
    o->SetTag("2");
    if (CellBox* c = o->GetComponent<CellBox>()) c->id = 2;
    if (eng::Look* look = o->GetComponent<eng::Look>()) look->texture = "Cube/Wan";
    return *o;
  });
}

void PropScene::Build(World& w, GameObject& canvas, GameObject& ingameUI, GameManager& gm, PropManager& props,
                      const SceneSettings& s) {
  GameObject& o = props.gameObject();
  auto& launcher = o.AddComponent<PropLauncher>();
  auto& clearCard = o.AddComponent<ClearCard>();
  auto& skills = o.AddComponent<OpeningSkills>();
  gm.propLauncher = eng::Ref<PropLauncher>(&launcher);
  gm.clearCard = eng::Ref<ClearCard>(&clearCard);
  gm.openingSkills = eng::Ref<OpeningSkills>(&skills);
  gm.bombPrefab = kBomb;
  gm.wanPrefab = kWanCube;

  props.adminFirstPresses = s.props.adminFirstPresses;
  props.adminSecondPresses = s.props.adminSecondPresses;
  props.freeGiveCount = s.props.freeGiveCount;
  props.fulladTime = s.props.fulladTime;
  // The running value starts out equal to the configured one.
  props.currentFulladTime = s.props.fulladTime;
  props.onlyOneTime = s.props.onlyOneTime;

  eng::ui::PanelBuilder panels(w, canvas);
  eng::ui::PanelBuilder hud(w, ingameUI);
  CardPanelLayout::Build(panels, props);
  PoolOfferLayout::Build(panels, props);
  SkillPanelLayout::Build(panels, gm);
  // Last of the four layouts, because it adds the fly layer to the canvas after the panels, and
  // icons have to fly over every panel.
  PropHudLayout::Build(panels, hud, gm, props);

  gm.hooks.Add(launcher);
  gm.hooks.Add(clearCard);
  gm.hooks.Add(skills);
}

}  // namespace game
