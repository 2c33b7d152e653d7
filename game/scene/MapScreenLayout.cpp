/*
 * Builds the widgets of the scene screen and stores handles to them in MapManager's fields,
 * through which the manager fills in texts, bars and visibility later. Build registers the page
 * marker template, makes one invisible group for the whole screen, and adds the top, the middle
 * and the info card to it in turn. Presses travel the other way, through LiveCall into
 * MapManager's methods. Several widgets share one place on the card and start inactive, so the
 * screen relies on the manager to switch on those that fit the scene shown.
 */
#include "game/scene/MapScreenLayout.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PanelBuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimations.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/meta/MapManager.h"
#include "game/scene/LayoutAnchors.h"
#include "game/scene/LiveCall.h"
#include "game/scene/PanelStyle.h"

#include <functional>
#include <string>

namespace game {

namespace {

using eng::GameObject;
using eng::ui::PanelBuilder;
using eng::ui::Place;
using eng::ui::TextStyle;
using Colour = PanelStyle::Button;

using namespace anchors;
const glm::vec4 kMarkerOn = PanelStyle::Hex(0xFFC21A);
const glm::vec4 kMarkerOff{1.0f, 1.0f, 1.0f, 0.8f};

// Reads the handle without a null check, so it is meant for a button that has just been created.
eng::ObjectRef ObjectOf(const eng::Ref<eng::Button>& b) { return b.Get()->gameObject().ref(); }

// A page marker: a dot, gold and larger for the scene shown.
eng::UiAnimation Marker(bool on) {
  // The animation keeps just the on flag and finds its image on the object it is played on, so one
  // animation can serve any marker.
  return [on](GameObject& o) {
    auto* dot = o.GetComponent<eng::UiImage>();
    eng::Sequence seq = eng::tween::NewSequence(o.world());
    // Scale and colour are both inserted at time 0, so they run side by side and the change takes
    // 0.2 seconds in total. A marker without an image still changes size.
    seq.Insert(0.0f, eng::tween::Scale(o.transform(), on ? 1.35f : 1.0f, 0.2f).SetEase(eng::Ease::OutBack));
    if (dot) seq.Insert(0.0f, eng::ui::ColorTo(*dot, on ? kMarkerOn : kMarkerOff, 0.2f));
    // Ties the sequence to the marker's object, so it does not outlive it.
    seq.SetLink(o.ref());
    return eng::Tween(seq);
  };
}

// Markers are not placed by the code that spawns them: the template derives the position from the
// number of children the parent already has. Other children under the same parent would therefore
// shift the row.
void RegisterMarker(eng::World& w) {
  w.RegisterTemplate(MapScreenLayout::kPoint, [](eng::World& world, eng::Transform* parent) -> GameObject& {
    // Each new marker goes right of the ones before it.
    const float index = parent ? static_cast<float>(parent->children().size()) : 0.0f;
    // Wraps the parent itself instead of adding a group, so the dot becomes a direct child and is
    // counted when the next marker is made. Without a parent a new one is created and the index is
    // 0.
    PanelBuilder row(world, parent ? parent->gameObject() : world.CreateObject("pointParent"));
    // The offset is the centre of the marker's slot less half the dot's width of 40. With slots of
    // 58, index 0 gives 29 - 20 = 9 and index 1 gives 87 - 20 = 67.
    eng::Ref<eng::UiImage> dot = row.AddImage(
        "point", {kLeft, {(index + 0.5f) * MapScreenLayout::kPointSpacing - 20.0f, 0.0f}, {40.0f, 40.0f}},
        {.colour = kMarkerOff, .sprite = "Meta/Dot"});
    GameObject& o = dot.Get()->gameObject();
    // The bool show picks between the two animations: true grows the dot and turns it gold, false
    // takes it back.
    o.AddComponent<eng::UiAnimator>().AddBool("show", Marker(true), Marker(false));
    return o;
  });
}

void BuildTop(PanelBuilder& screen, MapManager& map) {
  PanelBuilder ribbon = screen.AddPanel("mapNameRibbon", {kTop, {0.0f, -70.0f}, {700.0f, 200.0f}},
                                        PanelStyle::Sliced("UI/Ribbon", 60.0f));
  map.map_nameText = ribbon.AddText("map_nameText", "", {kCentre, {0.0f, 12.0f}, {540.0f, 120.0f}},
                                    PanelStyle::Rimmed(72.0f, PanelStyle::Hex(0xB8323C)));
  // One slot per scene name, so a full row fills the group exactly and stays centred under the
  // ribbon; 5 names give 290. The names must be in place before Build, or the width comes out as
  // 0.
  const float width = static_cast<float>(map.mapNameStr.size()) * MapScreenLayout::kPointSpacing;
  PanelBuilder points = screen.AddGroup("pointParent", {kTop, {0.0f, -330.0f}, {width, 60.0f}});
  // The group is left empty here. Markers are spawned under it later from the template named in
  // pointPrefab.
  map.pointParent = points.root().ref();
  map.pointPrefab = MapScreenLayout::kPoint;
}

void BuildMiddle(PanelBuilder& screen, MapManager& map) {
  // Leaving is always at hand, whichever scene is shown.
  PanelStyle::Round(screen, "OnGetOutMapPanel", "UI/Close", {{0.0f, 1.0f}, {36.0f, -70.0f}, {130.0f, 130.0f}},
                    LiveCall(map, &MapManager::OnGetOutMapPanel));
  // The arrows mirror each other, 30 in from their edges at the same height, and are kept as
  // objects so that they can be shown or hidden at the ends of the list.
  map.left_Arrow = ObjectOf(PanelStyle::Round(screen, "left_Arrow", "Meta/ArrowLeft", {kLeft, {30.0f, 260.0f}, {150.0f, 150.0f}},
                                              LiveCall(map, &MapManager::Click_Lastmap)));
  map.right_Arrow = ObjectOf(PanelStyle::Round(screen, "right_Arrow", "Meta/ArrowRight", {kRight, {-30.0f, 260.0f}, {150.0f, 150.0f}},
                                               LiveCall(map, &MapManager::Click_Nextmap)));
  eng::Ref<eng::UiImage> lock = screen.AddImage("locker", {kCentre, {0.0f, 330.0f}, {260.0f, 260.0f}}, {.sprite = "UI/Lock"});
  map.locker = lock.Object();
  // Hidden until the manager finds the scene shown to be locked.
  map.locker.Get()->SetActive(false);
}

// The state circle at the card's left: a tinted disc, the ring that fills with the build share, the text.
void BuildCircle(PanelBuilder& card, MapManager& map) {
  const Place at{{0.0f, 1.0f}, {60.0f, -50.0f}, {320.0f, 320.0f}};
  PanelBuilder circle = card.AddGroup("stateCircle", at);
  // The parts are added from back to front: disc, pale track, filling ring, then the text.
  map.circelImg = circle.AddImage("circelImg", {kCentre, {0.0f, 0.0f}, {290.0f, 290.0f}}, {.sprite = "Meta/Disc"});
  // The track is the faint full ring that shows how much is still to be filled. It does not change
  // later, so its handle is dropped.
  eng::Ref<eng::UiImage> track = circle.AddImage("buildRing", Place::Fill(), {.colour = {1, 1, 1, 0.35f}, .sprite = "Meta/Ring"});
  (void)track;
  // Starts empty, and lies exactly over the track because both fill the same group.
  map.fillBuildAmount = circle.AddFill("fillBuildAmount", Place::Fill(), {.colour = PanelStyle::Hex(0xFFD84A), .sprite = "Meta/Ring"},
                                       eng::FillMethod::Radial360, 0.0f, 2);
  map.fillBuildAmount.Get()->fillClockwise = true;
  TextStyle info = PanelStyle::Rimmed(44.0f, PanelStyle::kRim, 0.06f);
  // Wrapping keeps a longer text inside the 240 wide square within the ring.
  info.wrap = true;
  map.map_infoText = circle.AddText("map_infoText", "", {kCentre, {0.0f, 0.0f}, {240.0f, 240.0f}}, info);
}

// A bar: its frame, the fill that follows the fraction, the numbers over it.
eng::ObjectRef Bar(PanelBuilder& card, const char* name, const char* fill, eng::Ref<eng::UiImage>& fillField,
                   const char* numbers, eng::Ref<eng::Text>& numbersField, glm::vec4 colour, PanelBuilder* out) {
  // Both bars are made with this same place, and the completion tip uses it too, so no more than
  // one of the three should be active at a time.
  PanelBuilder bar = card.AddGroup(name, {{1.0f, 1.0f}, {-50.0f, -40.0f}, {560.0f, 330.0f}});
  PanelBuilder frame = bar.AddPanel(std::string(name) + "Frame", {kBottom, {0.0f, 30.0f}, {560.0f, 86.0f}},
                                    PanelStyle::Sliced("UI/ProgressFrame", 40.0f));
  fillField = frame.AddFill(fill, Place::Fill(6.0f), {.colour = colour, .sprite = "UI/ProgressFill"}, eng::FillMethod::Horizontal, 0.0f);
  numbersField = frame.AddText(numbers, "", {kCentre, {0.0f, 2.0f}, {520.0f, 70.0f}}, PanelStyle::Rimmed(42.0f, PanelStyle::kRim, 0.08f));
  // Hands back the whole group rather than the frame, so the caller can put captions above it: the
  // frame takes up just the part from 30 to 116 of the group's height of 330.
  if (out) *out = bar;
  return bar.root().ref();
}

void BuildBars(PanelBuilder& card, MapManager& map) {
  // A copy of the card serves as a starting value; Bar replaces it with the bar's own group, so
  // the captions below land in the bar and are hidden along with it.
  PanelBuilder unlock(card);
  map.unlockProgressBar = Bar(card, "unlockProgressBar", "progressImg", map.progressImg, "unlockPorgressText",
                              map.unlockPorgressText, PanelStyle::Hex(0x6FB6FF), &unlock);
  unlock.AddText("unlockCaption", "解锁进度", {kTop, {0.0f, -40.0f}, {560.0f, 70.0f}}, PanelStyle::Ink(46.0f));
  unlock.AddText("unlockHint", "达成条件后即可解锁", {kTop, {0.0f, -120.0f}, {560.0f, 60.0f}}, PanelStyle::Ink(36.0f, PanelStyle::kSoftInk));
  PanelBuilder build(card);
  map.buildProgressBar = Bar(card, "buildProgressBar", "buildProgressImg", map.buildProgressImg, "buildValuText",
                             map.buildValuText, PanelStyle::Hex(0x4CD964), &build);
  // The task text gets 190 of height and wraps, where the unlock bar has two single lines instead.
  TextStyle task = PanelStyle::Ink(38.0f);
  task.wrap = true;
  map.buildTipText = build.AddText("buildTipText", "", {kTop, {0.0f, 0.0f}, {560.0f, 190.0f}}, task);
  // Both bars start hidden because which one applies depends on the scene that is shown.
  map.unlockProgressBar.Get()->SetActive(false);
  map.buildProgressBar.Get()->SetActive(false);

  PanelBuilder done = card.AddGroup("completeTip", {{1.0f, 1.0f}, {-50.0f, -40.0f}, {560.0f, 330.0f}});
  done.AddImage("completeStar", {kTop, {0.0f, -10.0f}, {150.0f, 150.0f}}, {.sprite = "UI/Star"});
  done.AddText("completeText", "场景已全部建成", {kTop, {0.0f, -180.0f}, {560.0f, 70.0f}}, PanelStyle::Ink(48.0f));
  done.AddText("completeHint", "在这里畅玩，尽情欣赏吧！", {kTop, {0.0f, -255.0f}, {560.0f, 60.0f}}, PanelStyle::Ink(36.0f, PanelStyle::kSoftInk));
  map.completeTip = done.root().ref();
  done.root().SetActive(false);
}

void BuildButtons(PanelBuilder& card, MapManager& map) {
  const float y = 46.0f, h = 140.0f;
  // The video icon is chosen from unlockwAd at this moment; a later change of the flag does not
  // alter the button by itself.
  map.unlockItBtn = ObjectOf(PanelStyle::Pill(card, "unlockItBtn", "立即解锁", {kBottom, {0.0f, y}, {520.0f, h}}, Colour::Green,
                                              LiveCall(map, &MapManager::UnlockItNow), "unlockItText",
                                              map.unlockwAd ? "UI/Video" : ""));
  // Takes the same place as the unlock button, so the two are alternatives and must not be active
  // together.
  map.addBuildBtn = ObjectOf(PanelStyle::Pill(card, "addBuildBtn", "建造+10%", {kBottom, {0.0f, y}, {520.0f, h}}, Colour::Orange,
                                              LiveCall(map, &MapManager::OnClickAddBuildBtn), "addBuildText", "UI/Video"));
  // The trial and boost buttons form a pair: 420 wide and centred at -225 and 225, they leave a
  // gap of 30 between them.
  map.tiyanBtn = ObjectOf(PanelStyle::Pill(card, "tiyanBtn", "体验一局", {kBottom, {-225.0f, y}, {420.0f, h}}, Colour::Blue,
                                           LiveCall(map, &MapManager::OnClickTIYAN), "tiyanText", "Meta/Ticket"));
  eng::Ref<eng::Button> boost = PanelStyle::Pill(card, "addUnlockBtn", "解锁+10%", {kBottom, {225.0f, y}, {420.0f, h}},
                                                 Colour::Green, LiveCall(map, &MapManager::OnClickAddUnlockBtn), "addUnlockText");
  map.addUnlockBtn = ObjectOf(boost);
  // Wraps the boost button's own object, so the tag and the video icon become its children and
  // move and hide with it.
  PanelBuilder on(card.root().world(), boost.Get()->gameObject());
  // [0] today's free boost: a "免费" tag; [1] the second one: a video.
  PanelBuilder tag = on.AddPanel("addUnlckShow0", {{1.0f, 1.0f}, {10.0f, 22.0f}, {130.0f, 64.0f}},
                                 PanelStyle::Sliced("UI/ButtonOrange", 30.0f));
  tag.AddText("addUnlckShow0Text", "免费", {kCentre, {0.0f, 3.0f}, {120.0f, 56.0f}}, PanelStyle::Rimmed(34.0f, PanelStyle::Hex(0xC0601A)));
  map.addUnlckShow[0] = tag.root().ref();
  map.addUnlckShow[1] = on.AddImage("addUnlckShow1", {{1.0f, 1.0f}, {6.0f, 22.0f}, {84.0f, 84.0f}}, {.sprite = "UI/Video"}).Object();
  // Hidden one by one, so that opening the info panel brings up no button until the manager has
  // picked the right ones.
  for (const eng::ObjectRef& o : {map.unlockItBtn, map.addBuildBtn, map.tiyanBtn, map.addUnlockBtn}) o.Get()->SetActive(false);
}

void BuildInfo(PanelBuilder& screen, MapManager& map) {
  PanelBuilder info = screen.AddGroup("infoPanel", {kBottom, {0.0f, 290.0f}, {1000.0f, 620.0f}});
  map.infoPanel = info.root().ref();
  // The pop-in plays on the trigger show, which is separate from activating the panel; the manager
  // reaches it through infoAnim.
  auto& pop = info.root().AddComponent<eng::UiAnimator>();
  pop.AddTrigger("show", eng::ui::anim::PopIn(0.3f, 0.85f));
  map.infoAnim = eng::Ref<eng::UiAnimator>(&pop);
  PanelBuilder card = PanelStyle::Card(info, "infoCard", Place::Fill());
  BuildCircle(card, map);
  BuildBars(card, map);
  BuildButtons(card, map);
  // Switching this panel on later shows just those children that are active themselves, so the
  // bars and buttons keep their own state.
  info.root().SetActive(false);

  // Back and use share one place under the card. Back starts active and use starts hidden, so
  // showing one calls for hiding the other.
  map.backBtn = ObjectOf(PanelStyle::Pill(screen, "backBtn", "返回", {kBottom, {0.0f, 100.0f}, {520.0f, 150.0f}}, Colour::Orange,
                                          LiveCall(map, &MapManager::OnGetOutMapPanel), "backText"));
  map.chooseBtn = ObjectOf(PanelStyle::Pill(screen, "chooseBtn", "使用场景", {kBottom, {0.0f, 100.0f}, {520.0f, 150.0f}},
                                            Colour::Green, LiveCall(map, &MapManager::OnClickChoose), "chooseText", "UI/Tick"));
  map.chooseBtn.Get()->SetActive(false);
}

}  // namespace

// Expects the manager's scene names and its unlockwAd flag to be set already, since the layout
// reads both while building.
void MapScreenLayout::Build(eng::World& w, PanelBuilder& canvas, MapManager& map) {
  RegisterMarker(w);
  PanelBuilder screen = canvas.AddGroup("mapInfoCanvas", Place::Fill());
  auto& group = screen.root().AddComponent<eng::CanvasGroup>();
  // At alpha 0 the screen would still catch presses meant for the menu below, so input and
  // raycasts are switched off as well. Whoever fades it in has to turn all three back.
  group.alpha = 0.0f;
  group.interactable = false;
  group.blocksRaycasts = false;
  map.mapInfo_canvs = eng::Ref<eng::CanvasGroup>(&group);
  BuildTop(screen, map);
  BuildMiddle(screen, map);
  BuildInfo(screen, map);
}

}  // namespace game
