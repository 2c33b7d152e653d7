/*
 * Assembles the whole playable scene in one pass and returns its controller. Templates come first,
 * then the managers, the lane, launcher, camera and canvas, then the controller's settings and
 * references, and after that the screens and feature parts that read those references. Parts that
 * take part in a session are added to the controller's hooks, whose order is the order they are
 * asked in. The load steps of the controller, the effects and the mode manager run last, because
 * they expect a finished scene. StartEndless and StartWater then work on the returned controller.
 */
#include "game/scene/GameScene.h"

#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Look.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/PanelBuilder.h"
#include "engine/ui/UiFactory.h"
#include "game/app/AdFunctionScript.h"
#include "game/app/AdSdkInitialiser.h"
#include "game/app/AdVideoPanel.h"
#include "game/app/AnalyticsForwarder.h"
#include "game/app/AudioManager.h"
#include "game/app/DesSelf.h"
#include "game/app/Device.h"
#include "game/app/EffectManager.h"
#include "game/app/ModeManager.h"
#include "game/app/UIManager.h"
#include "game/app/WhichIsBatter.h"
#include "game/app/interstitialScenes.h"
#include "game/app/vidoeScenes.h"
#include "game/core/AutoAimPlayer.h"
#include "game/core/CellBox.h"
#include "game/core/GameManager.h"
#include "game/core/GameOver.h"
#include "game/core/RedLineWatch.h"
#include "game/core/Wobble.h"
#include "game/level/HighLightTarget.h"
#include "game/meta/ShopManager.h"
#include "game/net/NetMain.h"
#include "game/props/PropManager.h"
#include "game/scene/AdPanelLayout.h"
#include "game/scene/EffectsLayout.h"
#include "game/scene/HudLayout.h"
#include "game/scene/LaneFraming.h"
#include "game/scene/InGamePanels.h"
#include "game/scene/LaneLook.h"
#include "game/scene/LevelScene.h"
#include "game/scene/LoadOrder.h"
#include "game/scene/MatchPanels.h"
#include "game/scene/MatchScene.h"
#include "game/scene/MenuScene.h"
#include "game/scene/MetaScene.h"
#include "game/scene/PropScene.h"
#include "game/scene/WaterLayout.h"

#include <algorithm>

namespace game {

namespace {

using eng::GameObject;
using eng::Transform;
using eng::World;

// The position is local: under a parent it is an offset from that parent, and with a null parent
// it is the place in the world.
GameObject& MakeObject(World& w, const char* name, Transform* parent, glm::vec3 pos = glm::vec3(0.0f)) {
  GameObject& o = w.CreateObject(name, parent);
  o.transform().SetLocalPosition(pos);
  return o;
}

// A static solid box of the lane.
GameObject& MakeSolid(World& w, const char* name, Transform* parent, glm::vec3 center, glm::vec3 size,
                      const eng::PhysicsMaterial& material, const char* look) {
  GameObject& o = MakeObject(w, name, parent, center);
  auto& box = o.AddComponent<eng::BoxCollider>();
  box.SetSize(size);
  box.SetMaterial(material);
  // A null look gives a box that collides but is not drawn, as used for the back wall and the lid.
  if (look) o.AddComponent<eng::Look>().material = look;
  return o;
}

// The quality word picks the look, so "High" gives "Cube_High". Body and colliders are the same at
// each quality level; the templates add Wobble for High and Mid and leave it out for Low and
// VeryLow.
GameObject& MakeCube(World& w, Transform* parent, const SceneSettings& s, const char* quality, bool wobble) {
  GameObject& o = w.CreateObject("CellBox", parent);
  o.SetTag("2");
  GameScene::AddCubeBody(o, s);
  o.AddComponent<eng::Look>().material = std::string("Cube_") + quality;
  if (wobble) o.AddComponent<Wobble>();
  o.AddComponent<CellBox>().typeItems = {LevelScene::kKunBangItem};
  return o;
}

eng::LocalAdBehaviour Behaviour(const SceneSettings::Ads::Local& l) {
  return {.loadSeconds = l.loadSeconds, .showSeconds = l.showSeconds, .noAdReady = l.noAdReady,
          .failLoad = l.failLoad, .failPlay = l.failPlay};
}

// The ads: the facade with its two controllers and the initialiser on one object, the local test network
// (whose presentations are the video panel on the canvas), and the ids the network issued.
AdFunctionScript& BuildAds(World& w, GameObject& canvas, const SceneSettings::Ads& a) {
  // Network and panel need each other, so the panel is built first, the network is given its
  // address, and the panel then gets the network's address. The facade ends up owning the network.
  GameObject& o = w.CreateObject("AdManager");
  auto& facade = o.AddComponent<AdFunctionScript>();
  o.AddComponent<vidoeScenes>();
  o.AddComponent<interstitialScenes>();
  auto& init = o.AddComponent<AdSdkInitialiser>();
  init.appId = a.appId;
  init.appKey = a.appKey;
  init.customPlacement = a.customPlacement;
  // The placement ids are static members, so they are shared by the whole process: building
  // another scene overwrites them for every world.
  vidoeScenes::mPlacementId_rewardvideo_all = a.rewardedPlacement;
  interstitialScenes::mPlacementId_interstitial_all = a.interstitialPlacement;
  AdVideoPanel& panel = AdPanelLayout::Build(w, canvas);
  auto network = std::make_unique<eng::LocalAdNetwork>(
      eng::LocalAdNetworkOptions{.rewarded = Behaviour(a.rewarded), .interstitial = Behaviour(a.interstitial)}, &panel);
  // Must come before the move below, after which `network` is empty and get() would yield null.
  // The panel holds a plain pointer without ownership, so the network has to live as long as the
  // panel uses it.
  panel.SetNetwork(network.get());
  facade.UseNetwork(std::move(network));
  return facade;
}

// One name serves as both the object's name and its look, so a look must exist under each effect
// template's name.
GameObject& MakeEffect(World& w, Transform* parent, const char* name) {
  GameObject& o = w.CreateObject(name, parent);
  o.AddComponent<eng::Look>().material = name;
  o.AddComponent<DesSelf>();
  return o;
}

void RegisterTemplates(World& w, const SceneSettings& s) {
  // The cube factories capture the settings by value. They run whenever a cube is spawned, which
  // can be long after Build's caller has dropped its own settings; a later change to those does
  // not reach new cubes.
  w.RegisterTemplate(GameScene::kCubeHigh, [s](World& world, Transform* parent) -> GameObject& {
    return MakeCube(world, parent, s, "High", true);
  });
  w.RegisterTemplate(GameScene::kCubeMid, [s](World& world, Transform* parent) -> GameObject& {
    return MakeCube(world, parent, s, "Mid", true);
  });
  w.RegisterTemplate(GameScene::kCubeLow, [s](World& world, Transform* parent) -> GameObject& {
    return MakeCube(world, parent, s, "Low", false);
  });
  w.RegisterTemplate(GameScene::kCubeVeryLow, [s](World& world, Transform* parent) -> GameObject& {
    return MakeCube(world, parent, s, "VeryLow", false);
  });
  // The preview has a look and nothing else: without body or collider it cannot touch the cubes in
  // play.
  w.RegisterTemplate(GameScene::kCubePreview, [](World& world, Transform* parent) -> GameObject& {
    GameObject& o = world.CreateObject("NextCube", parent);
    o.AddComponent<eng::Look>().material = "Cube_Preview";
    return o;
  });
  w.RegisterTemplate(GameScene::kFlash, [](World& world, Transform* parent) -> GameObject& {
    return MakeEffect(world, parent, GameScene::kFlash);
  });
  w.RegisterTemplate(GameScene::kExplosion, [](World& world, Transform* parent) -> GameObject& {
    return MakeEffect(world, parent, GameScene::kExplosion);
  });
}

}  // namespace

GameScene::CubeBody GameScene::AddCubeBody(GameObject& o, const SceneSettings& s) {
  const auto& p = s.physics;
  auto& body = o.AddComponent<eng::Rigidbody>();
  body.SetMass(p.cubeMass);
  body.SetDrag(p.cubeDrag);
  body.SetAngularDrag(p.cubeAngularDrag);
  body.SetMaxAngularVelocity(p.cubeMaxAngularVelocity);
  // When the setting is off, the body keeps its default collision mode.
  if (p.continuous) body.SetCollisionDetectionMode(eng::CollisionDetectionMode::Continuous);
  eng::PhysicsMaterial m;
  m.friction = p.cubeFriction;
  m.bounciness = p.cubeBounciness;
  // Two boxes on one object: the solid one carries friction and bounce and does the pushing, the
  // trigger reports contact without pushing.
  auto& solid = o.AddComponent<eng::BoxCollider>();
  solid.SetMaterial(m);
  auto& trigger = o.AddComponent<eng::BoxCollider>();
  trigger.SetIsTrigger(true);
  // The margin is added to the full edge, so half of it lies on each side: 0.1 gives an edge of
  // 1.1, reaching 0.05 further out per face than a unit box.
  trigger.SetSize(glm::vec3(1.0f + p.triggerMargin));
  // The pointers refer to components owned by the object and are valid as long as it keeps them.
  return {&body, &solid, &trigger};
}

// The order of the steps below matters: many of them read references that an earlier step put on
// the controller, and the load steps at the end need all of it in place.
GameManager& GameScene::Build(World& w, const SceneSettings& s) {
  eng::PhysicsSettings physics;
  physics.solverIterations = s.physics.solverIterations;
  // A world that already has physics keeps it as it is, and the solver iterations from the
  // settings are then not applied.
  if (!w.GetSystem<eng::PhysicsWorld>()) w.AddSystem<eng::PhysicsWorld>(physics);
  eng::TweenSystem::Of(w);
  eng::InputSystem::Of(w);
  RegisterTemplates(w, s);
  LevelScene::RegisterTemplates(w, s);
  PropScene::RegisterTemplates(w, s);

  const auto& l = s.lane;
  // The lane runs towards smaller z, so `backZ` must be the larger value. With backZ 4 and farZ
  // -20 the length is 24 and the middle lies at -8.
  const float laneLength = l.backZ - l.farZ;
  const float laneMidZ = (l.backZ + l.farZ) * 0.5f;
  const float t = l.wallThickness;

  // Managers. The UI manager lives on the controller's object.
  GameObject& gmObject = MakeObject(w, "GameManager", nullptr);
  auto& gm = gmObject.AddComponent<GameManager>();
  auto& ui = gmObject.AddComponent<UIManager>();
  auto& redLineWatch = gmObject.AddComponent<RedLineWatch>();
  auto& gameOver = gmObject.AddComponent<GameOver>();
  auto& device = MakeObject(w, "Device", nullptr).AddComponent<Device>();
  device.screenWidth = s.screenWidth;
  device.screenHeight = s.screenHeight;
  auto& mode = MakeObject(w, "ModeManager", nullptr).AddComponent<ModeManager>();
  auto& audio = MakeObject(w, "AudioManager", nullptr).AddComponent<AudioManager>();
  auto& analytics = MakeObject(w, "Analytics", nullptr).AddComponent<AnalyticsForwarder>();
  auto& effects = MakeObject(w, "EffectManager", nullptr).AddComponent<EffectManager>();
  // The level HUD's variant with the universal-cube button.
  MakeObject(w, "WhichIsBatter", nullptr).AddComponent<WhichIsBatter>().whichOnes = whichOne::chooseOne;
  auto& props = MakeObject(w, "PropManager", nullptr).AddComponent<PropManager>();
  auto& shop = MakeObject(w, "ShopManager", nullptr).AddComponent<ShopManager>();
  auto& tip = MakeObject(w, "HighLightTarget", nullptr).AddComponent<HighLightTarget>();

  // The lane.
  eng::PhysicsMaterial floorMat;
  floorMat.friction = s.physics.floorFriction;
  eng::PhysicsMaterial wallMat;
  wallMat.friction = s.physics.wallFriction;
  wallMat.bounciness = s.physics.wallBounciness;
  GameObject& lane = MakeObject(w, "Lane", nullptr);
  // Sunk by half its thickness, so the upper face is at y 0, the level the other heights are
  // measured from. It is widened by one thickness on each side to run under the walls.
  GameObject& ground = MakeSolid(w, "Ground", &lane.transform(), {0.0f, -t * 0.5f, laneMidZ},
                                 {2.0f * l.halfWidth + 2.0f * t, t, laneLength + 2.0f * t}, floorMat, "Floor");
  ground.SetTag("Ground");
  // The walls reach up to the lid, so the lane is a closed box; only their lower part is drawn.
  const float wallTop = std::max(l.wallHeight, l.lidHeight);
  const float wallY = wallTop * 0.5f;
  // Each wall is shifted outwards by half its thickness, which keeps its inner face exactly on the
  // lane's edge: with half width 3 and thickness 1 this wall is centred at -3.5 and spans -4 to
  // -3.
  MakeSolid(w, "WallLeft", &lane.transform(), {-l.halfWidth - t * 0.5f, wallY, laneMidZ},
            {t, wallTop, laneLength + 2.0f * t}, wallMat, "Wall");
  MakeSolid(w, "WallRight", &lane.transform(), {l.halfWidth + t * 0.5f, wallY, laneMidZ},
            {t, wallTop, laneLength + 2.0f * t}, wallMat, "Wall");
  MakeSolid(w, "WallFar", &lane.transform(), {0.0f, wallY, l.farZ - t * 0.5f},
            {2.0f * l.halfWidth + 2.0f * t, wallTop, t}, wallMat, "Wall");
  MakeSolid(w, "WallBack", &lane.transform(), {0.0f, wallY, l.backZ + t * 0.5f},
            {2.0f * l.halfWidth + 2.0f * t, wallTop, t}, wallMat, nullptr);
  // Raised by half its thickness, so the underside is at `lidHeight`, where the walls' tops are at
  // least as high.
  MakeSolid(w, "Lid", &lane.transform(), {0.0f, l.lidHeight + t * 0.5f, laneMidZ},
            {2.0f * l.halfWidth + 2.0f * t, t, laneLength + 2.0f * t}, wallMat, nullptr);
  // Centred at half its height, so the trigger stands on the floor and ends at `redLineHeight`.
  GameObject& red = MakeObject(w, "red", &lane.transform(), {0.0f, l.redLineHeight * 0.5f, l.redLineZ});
  red.SetTag("red");
  auto& redBox = red.AddComponent<eng::BoxCollider>();
  redBox.SetIsTrigger(true);
  redBox.SetSize({2.0f * l.halfWidth, l.redLineHeight, l.redLineDepth});
  red.AddComponent<eng::Look>().material = "RedLine";
  // The line's flash, a glowing band over it whose alpha the red-line watch raises and lowers (0 at rest).
  GameObject& flash = MakeObject(w, "flashRedLine", &red.transform(), {0.0f, 0.06f - l.redLineHeight * 0.5f, 0.0f});
  flash.transform().SetLocalScale({2.0f * l.halfWidth, 0.05f, 1.1f});
  flash.AddComponent<eng::Look>().material = kRedLineFlash;

  // The launcher: its pivot turns, the holder carries the waiting cube, the aim guide points up the lane.
  GameObject& firePoint = MakeObject(w, "firePoint", nullptr, {0.0f, l.launcherHeight, l.launcherZ});
  GameObject& firePoint2 = MakeObject(w, "firePoint2", &firePoint.transform());
  // As a child of the pivot the guide turns with the aim. Its local y takes the launcher's height
  // off again, leaving it 0.05 above the floor; it is centred 8 units ahead of the pivot.
  GameObject& aimLine = MakeObject(w, "aimLine", &firePoint.transform(), {0.0f, -l.launcherHeight + 0.05f, -8.0f});
  aimLine.transform().SetLocalScale({0.3f, 0.02f, 14.0f});
  aimLine.AddComponent<eng::Look>().material = "AimLine";
  aimLine.SetActive(false);
  GameObject& launchPool = LaneLook::MakeLaunchPad(w, s);
  auto& poolLook = *launchPool.GetComponent<eng::Look>();
  // The pad starts with the controller's first pool material, so `matsPool` must not be empty and
  // the pad must carry a Look.
  poolLook.material = gm.matsPool[0];

  GameObject& shootPool = MakeObject(w, "shootPool", nullptr);
  GameObject& effectPool = MakeObject(w, "effectPool", nullptr);
  GameObject& nextPosition = MakeObject(w, "nextPosition", nullptr, l.nextPosition);

  // Camera: behind the launcher, high up, looking up the lane (its far end at the top of the screen).
  const LaneLook::Bands hud{HudLayout::kTopBand, HudLayout::kBottomBand};
  // Gets the same HUD bands that LaneFraming receives further down, so the first view and later
  // reframings leave the same room for the HUD.
  eng::Camera& cam = LaneLook::MakeCamera(w, s, eng::Screen::Size(), hud);

  // The UI: one canvas for the HUD and every panel.
  GameObject& canvas = eng::ui::CreateCanvas(w, "Canvas");
  canvas.SetTag("UIRoot");

  // Wire the controller.
  const auto& g = s.session;
  // The session's tuning values are copied over one by one; a new setting has no effect on the
  // controller until it gets a line here.
  gm.admin = g.admin;
  gm.sync = g.sync;
  gm.waterCamSize = g.waterCamSize;
  gm.jumpRate = g.jumpRate;
  gm.continuousAdd = g.continuousAdd;
  gm.aIAimTime = g.aIAimTime;
  gm.matchTime = g.matchTime;
  gm.sameCamSize = g.sameCamSize;
  gm.sameCamyPos = g.sameCamyPos;
  gm.coldtime = g.coldtime;
  gm.sizeRatio = g.sizeRatio;
  gm.jinengcoldTime = g.jinengcoldTime;
  gm.turnTime = g.turnTime;
  gm.toleranceRate = g.toleranceRate;
  gm.levelAimBox = g.levelAimBox;

  gm.modeManager = eng::Ref<ModeManager>(&mode);
  gm.uIManager = eng::Ref<UIManager>(&ui);
  gm.propManager = eng::Ref<PropManager>(&props);
  gm.shopManager = eng::Ref<ShopManager>(&shop);
  gm.highLightTarget = eng::Ref<HighLightTarget>(&tip);

  // These fields hold template names, not objects. They are the same constants RegisterTemplates
  // used, and a name without a registered template could not be spawned.
  gm.flashPartical = kFlash;
  gm.bombParticale = kExplosion;
  gm.cellBoxPrefab_High = kCubeHigh;
  gm.cellBoxPrefab_Mid = kCubeMid;
  gm.cellBoxPrefab_Low = kCubeLow;
  gm.cellBoxPrefab_VeryLow = kCubeVeryLow;
  gm.cellBoxPrefab2 = kCubePreview;
  gm.aimLine = aimLine.ref();
  gm.firePoint = firePoint.ref();
  gm.firePoint2 = firePoint2.ref();
  gm.shootPool = shootPool.ref();
  gm.effectPool = effectPool.ref();
  gm.nextPosition = nextPosition.ref();
  // EffectsLayout::Build copies this reference, so it has to be set before that call.
  gm.cam = eng::Ref<eng::Camera>(&cam);
  gm.poolMat = eng::Ref<eng::Look>(&poolLook);
  gm.flashRedLine = flash.ref();
  mode.redline = red.ref();
  WaterLayout::Build(w, gm, s);
  gm.inGame = false;  // the menu starts sessions
  eng::GameObject& ingameUI = HudLayout::Build(w, canvas, gm, &audio);
  mode.ingameUI = ingameUI.ref();

  // The in-game UI's panels and buttons over the HUD; the ads' full-screen video over everything.
  eng::ui::PanelBuilder panels(w, canvas);
  // `panels` adds to the canvas itself, `ingame` to the HUD's root; what is built with the second
  // is hidden whenever that root is switched off.
  eng::ui::PanelBuilder ingame(w, ingameUI);
  InGamePanels::Build(panels, ingame, gm, ui, &props);
  // The online matches: their objects and components, then their screens over the HUD.
  NetMain& net = MatchScene::Build(w, s, gm, mode);
  // Needs the NetMain that MatchScene has just returned, so the match objects come before their
  // screens.
  MatchPanels::Build(panels, gm, net, mode);
  AdFunctionScript& ads = BuildAds(w, canvas, s.ads);
  EffectsLayout::Build(w, canvas, gm, effects, s);

  // The session parts, in the order the controller asks them.
  gm.hooks.Add(redLineWatch);
  gm.hooks.Add(gameOver);
  gm.hooks.Add(props);
  gm.hooks.Add(ui);

  // Session parts.
  gm.hooks.Add(ads);
  // Hooks are asked in the order they are added, so moving one of these lines changes the order in
  // which the parts see a session event.
  gm.hooks.Add(analytics);
  gm.hooks.Add(MakeObject(w, "AutoAimAI", nullptr).AddComponent<AutoAimPlayer>());
  gm.hooks.Add(effects);
  LevelScene::Build(w, canvas, gm, s);
  // The props' panels and HUD pieces (the level HUD's universal-cube button among them), and their parts.
  PropScene::Build(w, canvas, ingameUI, gm, props, s);

  MetaScene::Build(w, canvas, gm, s.meta);
  LoadOrder::Build(w, gm);  // first-run values, sound, HUD texts: before the controller's load step
  // Framed for the screen the scene is shown on (its class is known now) at a session's first camera size,
  // and again whenever the screen changes shape; the menu's camera rig stands where it sees that lane from
  // farther out.
  auto& framing = MakeObject(w, "LaneFraming", nullptr).AddComponent<LaneFraming>();
  // The framing object needs camera, controller, settings and bands before its first Frame call
  // just below.
  framing.camera = eng::Ref<eng::Camera>(&cam);
  framing.gm = eng::Ref<GameManager>(&gm);
  framing.settings = s;
  framing.bands = hud;
  framing.Frame(eng::Screen::Size());
  MenuScene::Build(w, canvas, gm, mode, s, red);
  // Runs once the builders above are done, since the load step may use any reference or hook they
  // set. The effects and then the mode manager follow, so the menu state is applied last.
  gm.OnSceneLoaded();
  effects.OnSceneLoaded();
  mode.OnSceneLoaded();  // the menu: no HUD, the rig's camera, the colour theme, the unlock notices
  return gm;
}

// Does nothing if the controller has no mode manager. The camera move is skipped after the start
// entry has been called, because that call is what sets the move going.
void GameScene::StartEndless(GameManager& gm) {
  ModeManager* mode = gm.modeManager.Get();
  if (!mode) return;
  mode->OnClickStartNormal();
  mode->SkipCameraMove();
}

// Works like StartEndless but enters through the button handler of the projectile mode; the order
// of the two calls matters here too.
void GameScene::StartWater(GameManager& gm) {
  ModeManager* mode = gm.modeManager.Get();
  if (!mode) return;
  mode->OnClickStart50();
  mode->SkipCameraMove();
}

}  // namespace game
