/*
 * Builds the main menu's UI under one "menuui" group: the gold counter and switches, the title,
 * the side entries, and the four groups of mode buttons. Presses reach the managers through small
 * handlers that look the manager up at the moment of the press, so a manager that is absent makes
 * the button do nothing. Along the way, references to the created texts, groups and dots are
 * stored in the managers that update them later. The managers and the in-game HUD must therefore
 * exist before Build runs, and the buttons must be built before MakeBeauty is wired, since it
 * takes their container from the menu's references.
 */
#include "game/scene/MenuLayout.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PanelBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/app/AudioManager.h"
#include "game/app/MakeBeauty.h"
#include "game/app/MenuManager.h"
#include "game/app/ModeManager.h"
#include "game/app/SwitchIcon.h"
#include "game/core/GameManager.h"
#include "game/meta/Keys.h"
#include "game/meta/LuckyRoll.h"
#include "game/meta/MapManager.h"
#include "game/meta/Prefs.h"
#include "game/meta/ShopManager.h"
#include "game/scene/LayoutAnchors.h"
#include "game/scene/PanelStyle.h"

#include <functional>
#include <string>

namespace game {

namespace {

using eng::GameObject;
using eng::ui::PanelBuilder;
using eng::ui::Place;
using Colour = PanelStyle::Button;

using namespace anchors;
constexpr glm::vec2 kButton{760.0f, 150.0f};
// Smaller than kButton, so that going back stands out less than starting a mode.
constexpr glm::vec2 kBackButton{460.0f, 120.0f};

// Without an audio manager the press is silent and the rest of the handler still runs.
void Click() {
  if (AudioManager::instance) AudioManager::instance->OnClickBtn();
}

// Turns a manager and one of its methods into a button handler. The reference is resolved on each
// press, so an empty one is accepted here: neither the click nor the method then runs. With
// `click` set, the sound is played before the method is called.
template <class Manager>
std::function<void()> On(eng::Ref<Manager> manager, void (Manager::*fn)(), bool click = false) {
  return [manager, fn, click] {
    if (Manager* m = manager.Get()) {
      if (click) Click();
      (m->*fn)();
    }
  };
}

// A start button of the menu: its click, then the mode switch's start of mode i.
std::function<void()> Start(eng::Ref<ModeManager> mode, int i) {
  // The menu passes 1 for the endless mode, 2 for the water mode and 3 for the two-player match.
  // The number goes to NewStartBtn unchanged.
  return [mode, i] {
    if (ModeManager* m = mode.Get()) {
      Click();
      m->NewStartBtn(i);
    }
  };
}

// The gold counter, top left; the sound and vibration switches, top right.
void BuildTop(PanelBuilder& ui, GameManager& gm, AudioManager* audio) {
  PanelBuilder gold =
      ui.AddPanel("goldCounter", {kTopLeft, {70.0f, -56.0f}, {320.0f, 96.0f}}, PanelStyle::Sliced("UI/ProgressFrame", 46.0f));
  gold.AddImage("goldIcon", {{0.0f, 0.5f}, {-40.0f, 2.0f}, {124.0f, 124.0f}}, {.sprite = "UI/Coin"});
  // The text opens with the saved gold, so the counter is right before anything updates it; later
  // changes go through gm.goldText.
  gm.goldText = gold.AddText("goldText", std::to_string(Prefs::GetInt(keys::gold)), {{0.5f, 0.5f}, {36.0f, 2.0f}, {230.0f, 80.0f}},
                             PanelStyle::Rimmed(52.0f, PanelStyle::kRim));

  // `audio` may be null. A press then changes no setting but still refreshes the icon.
  const eng::Ref<AudioManager> sound(audio);
  // One row for each switch: object name, preference key, the sprites for on and off, offset from
  // the right edge, and the AudioManager method that a press calls.
  struct Switch {
    const char* name;
    IntKey key;
    const char* on;
    const char* off;
    float x;
    void (AudioManager::*press)();
  };
  // The offsets are 146 apart and the buttons 128 wide, which leaves a gap of 18 between the
  // switches.
  const Switch switches[] = {{"menuSoundBtn", keys::music, "Menu/SoundOn", "Menu/SoundOff", -186.0f, &AudioManager::SetMusic},
                             {"menuHapticBtn", keys::haptic, "Menu/VibrateOn", "Menu/VibrateOff", -40.0f,
                              &AudioManager::SetHaptic}};
  for (const Switch& s : switches) {
    // The button is made with an empty handler, because the real one needs the SwitchIcon, which
    // can be added only once the button's object exists.
    eng::Ref<eng::Button> b = PanelStyle::Round(ui, s.name, s.on, {kTopRight, {s.x, -40.0f}, {128.0f, 128.0f}}, [] {});
    GameObject& o = b.Get()->gameObject();
    auto& icon = o.AddComponent<SwitchIcon>();
    icon.key = s.key;
    icon.on = s.on;
    icon.off = s.off;
    icon.image = eng::Ref<eng::UiImage>(o.GetComponent<eng::UiImage>());
    // The button was created with the "on" sprite whatever the saved setting is, so the icon is
    // refreshed once before the menu is seen.
    icon.Refresh();
    // Removes the empty placeholder handler, leaving the listener below as the button's one
    // action.
    b.Get()->onClick.clear();
    // The setting changes first and the icon refreshes after it; the other way round the icon
    // would show the state before the press. `press` is copied out of the row because the table is
    // local to this function.
    b.Get()->AddListener([sound, press = s.press, ref = eng::Ref<SwitchIcon>(&icon)] {
      if (AudioManager* a = sound.Get()) (a->*press)();
      if (SwitchIcon* i = ref.Get()) i->Refresh();
    });
  }
}

// A round entry at the side with its caption; `dot` (may be null) gets an attention dot at its corner.
GameObject& Entry(PanelBuilder& ui, const char* name, const char* button, const char* sprite, const char* caption,
                  glm::vec2 anchor, glm::vec2 offset, std::function<void()> press, eng::ObjectRef* dot) {
  PanelBuilder entry = ui.AddGroup(name, {anchor, offset, {180.0f, 226.0f}});
  PanelStyle::Round(entry, button, sprite, {kTop, {0.0f, 0.0f}, {170.0f, 170.0f}}, std::move(press));
  entry.AddText(std::string(name) + "Text", caption, {kBottom, {0.0f, 0.0f}, {180.0f, 60.0f}}, PanelStyle::Rimmed(42.0f, PanelStyle::kRim));
  if (dot) {
    // Added after the button and caption so that it draws over them.
    eng::Ref<eng::UiImage> d = entry.AddImage(std::string(name) + "Dot", {kTopRight, {-6.0f, -4.0f}, {52.0f, 52.0f}},
                                              {.sprite = "Menu/Dot"});
    *dot = d.Object();
    // Hidden at first. The reference written through `dot` lets the manager that owns it show the
    // dot when there is something to see.
    dot->Get()->SetActive(false);
  }
  return entry.root();
}

// The entries into the skin shop, the lucky wheel and the scene screen: their managers' own screens.
void BuildEntries(PanelBuilder& ui, GameManager& gm, ModeManager& mode) {
  // The map manager is reached through its object and may be missing. The scenes entry is still
  // built then, without a dot and with a press that does nothing.
  MapManager* map = nullptr;
  if (GameObject* o = gm.mapManager.Get()) map = o->GetComponent<MapManager>();
  // Read once here, so the wheel's manager must have set its instance before the menu is built;
  // otherwise the entry has no dot and its press does nothing.
  LuckyRoll* wheel = LuckyRoll::instance;
  // The shop entry has no attention dot, hence the null.
  GameObject& shop = Entry(ui, "pifuObj", "ShopBtn", "Menu/Shop", "皮肤", kTopLeft, {40.0f, -730.0f},
                           On(gm.shopManager, &ShopManager::OnGetInShop), nullptr);
  GameObject& roll = Entry(ui, "zhuanpanObj", "WheelBtn", "Menu/Wheel", "转盘", kTopLeft, {40.0f, -980.0f},
                           On(eng::Ref<LuckyRoll>(wheel), &LuckyRoll::OnClickLuckyRoll), wheel ? &wheel->shake : nullptr);
  Entry(ui, "mapObj", "ScenesBtn", "Menu/Scenes", "场景", kTopRight, {-40.0f, -730.0f},
        On(eng::Ref<MapManager>(map), &MapManager::OnGetInMapPanel), map ? &map->shake : nullptr);
  // The managers' markers were decided at their load, before these dots were made.
  if (wheel) wheel->RefreshMarker();
  // Must come after the entries are made, since the marker is shown on the dot that Entry has just
  // stored in `shake`.
  if (map) map->DealIfShake();
  // The shop and the wheel show once they are unlocked (ModeManager::CheckIFUnlockSkinMode).
  shop.SetActive(false);
  // The scenes entry is not hidden and no reference to it is kept, as it needs no unlocking.
  roll.SetActive(false);
  mode.pifuObj = shop.ref();
  mode.zhuanpanObj = roll.ref();
}

// One of the four button groups: its top edge is its local Y in the container.
PanelBuilder Group(PanelBuilder& box, const char* name) {
  // The groups share the same place and size, so they lie on top of one another and are meant to
  // be shown one at a time.
  PanelBuilder g = box.AddGroup(name, {kBottom, {0.0f, 0.0f}, {1080.0f, 520.0f}});
  // Anchoring the top edge to the container makes the 520 units hang down from its line instead of
  // rising from it. A button at -20 in the group is then 20 below that line.
  g.root().GetComponent<eng::RectTransform>()->Anchor(kBottom, kTop);
  return g;
}

// A sticker over the top right corner of a mode button ("第3关", "50连发"); returns its text.
eng::Ref<eng::Text> Tag(const eng::Ref<eng::Button>& button, const char* name, const char* text, unsigned colour) {
  // The sticker is built as a child of the button, so it moves and hides with it.
  GameObject& o = button.Get()->gameObject();
  PanelBuilder b(o.world(), o);
  PanelBuilder sticker = b.AddPanel(std::string(name) + "Tag", {kTopRight, {-30.0f, 34.0f}, {190.0f, 70.0f}},
                                    PanelStyle::Sliced("UI/Panel", 32.0f, PanelStyle::Hex(colour)));
  sticker.root().transform().SetLocalEulerAngles({0.0f, 0.0f, -6.0f});
  // The text is a child of the tilted panel and tilts with it. It takes `name` itself while the
  // panel takes `name` plus "Tag", so the two can be told apart.
  return sticker.AddText(name, text, Place::Fill(), PanelStyle::Rimmed(38.0f, PanelStyle::Hex(0x7A1020)));
}

// Builds the four groups and hands their roots to the MenuManager at the end. Moves between groups
// call MenuManager methods; the buttons that start a mode call the ModeManager.
void BuildButtons(PanelBuilder& ui, ModeManager& mode, MenuManager& menu) {
  const eng::Ref<ModeManager> m(&mode);
  const eng::Ref<MenuManager> g(&menu);
  // The container has no height: it is just a line at kButtonsY from which the groups hang, so
  // moving it shifts the whole set together.
  PanelBuilder box = ui.AddGroup("menuButtons", {kBottom, {0.0f, MenuLayout::kButtonsY}, {1080.0f, 0.0f}});

  // The buttons are 170 apart and 150 high, which leaves gaps of 20: offsets -20, -190 and -360.
  PanelBuilder main = Group(box, "mainBtns");
  PanelStyle::Pill(main, "BaseBtn", "经典模式", {kTop, {0.0f, -20.0f}, kButton}, Colour::Green,
                   On(g, &MenuManager::OnClickBase), "BaseText", "Menu/Endless", "BaseIcon");
  eng::Ref<eng::Button> level = PanelStyle::Pill(main, "LevelModeBtn", "闯关模式", {kTop, {0.0f, -190.0f}, kButton},
                                                 Colour::Orange, On(g, &MenuManager::OnClickLevel), "LevelModeText",
                                                 "Menu/Level", "LevelModeIcon");
  // Starts empty; the ModeManager keeps the reference so that it can write the current level. The
  // water tag further down has a fixed text, so its reference is dropped.
  mode.levelText = Tag(level, "levelModeLevel", "", 0xFF4D5E);
  PanelStyle::Pill(main, "NetBtn", "在线对战", {kTop, {0.0f, -360.0f}, kButton}, Colour::Blue,
                   On(g, &MenuManager::OnClickNet), "NetText", "Menu/Online", "NetIcon");

  PanelBuilder base = Group(box, "chooseBaseBtn");
  PanelStyle::Pill(base, "EndlessBtn", "无尽模式", {kTop, {0.0f, -20.0f}, kButton}, Colour::Green, Start(m, 1), "EndlessText",
                   "Menu/Endless", "EndlessIcon");
  eng::Ref<eng::Button> water = PanelStyle::Pill(base, "WaterBtn", "喷射模式", {kTop, {0.0f, -190.0f}, kButton}, Colour::Blue,
                                                 Start(m, 2), "WaterText", "Menu/Water", "WaterIcon");
  Tag(water, "waterTag", "50连发", 0xFF4D5E);
  PanelStyle::Pill(base, "BackBaseBtn", "返回", {kTop, {0.0f, -375.0f}, kBackButton}, Colour::Grey,
                   On(g, &MenuManager::OnBackBase), "BackBaseText", "Menu/Back", "BackBaseIcon");

  PanelBuilder levels = Group(box, "chooseLevelBtn");
  // A second level text, separate from the sticker on the main button: this one belongs to the
  // MenuManager, the sticker's to the ModeManager.
  menu.levelText = levels.AddText("levelText", "", {kTop, {0.0f, -16.0f}, {700.0f, 96.0f}}, PanelStyle::Rimmed(70.0f, PanelStyle::kRim));
  // `click` is passed as true because this handler goes through On and not Start, which plays the
  // click itself.
  PanelStyle::Pill(levels, "StartLevelBtn", "开始闯关", {kTop, {0.0f, -130.0f}, kButton}, Colour::Orange,
                   On(m, &ModeManager::OnClickLevelMode, true), "StartLevelText", "Menu/Level", "StartLevelIcon");
  PanelStyle::Pill(levels, "BackLevelBtn", "返回", {kTop, {0.0f, -330.0f}, kBackButton}, Colour::Grey,
                   On(g, &MenuManager::OnBackLevel), "BackLevelText", "Menu/Back", "BackLevelIcon");

  PanelBuilder net = Group(box, "chooseNetBtn");
  PanelStyle::Pill(net, "MatchBtn", "双人对战", {kTop, {0.0f, -20.0f}, kButton}, Colour::Blue, Start(m, 3), "MatchText",
                   "Menu/Online", "MatchIcon");
  // The same-scene match has its own ModeManager method and no number for NewStartBtn, so it uses
  // On with the click turned on.
  PanelStyle::Pill(net, "SameSceneBtn", "同屏对战", {kTop, {0.0f, -190.0f}, kButton}, Colour::Orange,
                   On(m, &ModeManager::OnClickSameSceneMatch, true), "SameSceneText", "Menu/Online", "SameSceneIcon");
  PanelStyle::Pill(net, "BackNetBtn", "返回", {kTop, {0.0f, -375.0f}, kBackButton}, Colour::Grey,
                   On(g, &MenuManager::OnBackNet), "BackNetText", "Menu/Back", "BackNetIcon");

  menu.mainBtns = main.root().ref();
  menu.chooseBaseBtn = base.root().ref();
  menu.chooseLevelBtn = levels.root().ref();
  menu.chooseNetBtn = net.root().ref();
}

}  // namespace

// Expects mode.ingameUI, gm.shopManager, gm.mapManager and LuckyRoll::instance to be set already.
// They are read while building, so setting them later would leave the draw order, entries or
// layout links without them.
GameObject& MenuLayout::Build(eng::World& w, GameObject& canvas, GameManager& gm, ModeManager& mode, MenuManager& menu,
                              AudioManager* audio) {
  PanelBuilder root(w, canvas);
  PanelBuilder ui = root.AddGroup("menuui", Place::Fill());
  auto& group = ui.root().AddComponent<eng::CanvasGroup>();
  // The group on the menu's root lets the ModeManager treat the whole menu as one, without going
  // through its parts.
  mode.menuui = eng::Ref<eng::CanvasGroup>(&group);
  // Just above the in-game HUD: the game's panels, the skill panel and the ads draw over the menu.
  if (GameObject* hud = mode.ingameUI.Get()) {
    // If the HUD is child 3 of the canvas, the menu becomes child 4 and the panels after it move
    // up by one. Without a HUD, the menu stays where AddGroup put it.
    ui.root().transform().SetSiblingIndex(hud->transform().GetSiblingIndex() + 1);
  }

  BuildTop(ui, gm, audio);
  eng::Ref<eng::UiImage> title = ui.AddImage("title", {kTop, {0.0f, -190.0f}, {940.0f, 470.0f}}, {.sprite = "Menu/Title"});
  BuildEntries(ui, gm, mode);
  BuildButtons(ui, mode, menu);
  // On 9:16 screens the title gives the buttons a little room.
  auto& beauty = ui.root().AddComponent<MakeBeauty>();
  beauty.title = title.Object();
  // All four groups share one parent, so the container is found through mainBtns; this is why
  // BuildButtons has to run first.
  if (GameObject* box = menu.mainBtns.Get()) beauty.btns = box->transform().parent()->gameObject().ref();
  // Without a shop manager, shopList stays unset.
  if (ShopManager* shop = gm.shopManager.Get()) beauty.shopList = shop->shopPanel;
  return ui.root();
}

}  // namespace game
