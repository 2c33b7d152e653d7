/*
 * Builds the skin shop's objects under a canvas and stores references to the parts that change
 * later in ShopManager's fields. Build makes the backdrop, then the panel and its card, and fills
 * the card from top to bottom through the helpers; the video button comes last. Presses travel the
 * other way, from the buttons into ShopManager's methods. Skins are numbered from 1 in names and
 * callbacks but from 0 in the shop's lists, and ShopManager's paths decide how many there are.
 * Backdrop and panel are both left inactive.
 */
#include "game/scene/ShopPanelLayout.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBox.h"
#include "engine/ui/UiImage.h"
#include "game/app/RotateModel.h"
#include "game/meta/ShopManager.h"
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
constexpr int kColumns = 3;
// Slot and gap make a step of 298, so the three columns stand at x = -298, 0 and 298 and span 866
// of the card's 1000.
constexpr float kSlot = 270.0f, kGap = 28.0f;

// The top of the card: the gold on hand (its coin is where the video's coins land) and the close button.
void BuildTop(PanelBuilder& card, ShopManager& shop) {
  PanelBuilder gold = card.AddPanel("shopGold", {{0.0f, 1.0f}, {60.0f, -130.0f}, {330.0f, 96.0f}},
                                    PanelStyle::Sliced("UI/ProgressFrame", 46.0f));
  shop.golfTarget = gold.AddImage("golfTarget", {{0.0f, 0.5f}, {-40.0f, 2.0f}, {124.0f, 124.0f}}, {.sprite = "UI/Coin"}).Object();
  // Built empty: the amount has to be written through this reference, as does the skin's name
  // below.
  shop.shopGoldText = gold.AddText("shopGoldText", "", {kCentre, {36.0f, 2.0f}, {230.0f, 80.0f}}, PanelStyle::Rimmed(52.0f, PanelStyle::kRim));
  PanelStyle::Round(card, "OnBack", "UI/Close", {{1.0f, 1.0f}, {34.0f, 34.0f}, {120.0f, 120.0f}}, LiveCall(shop, &ShopManager::OnBack));
}

// The preview: the turning cube on a soft glow, its name under it, the action button under that.
void BuildPreview(PanelBuilder& card, ShopManager& shop) {
  card.AddImage("previewGlow", {kTop, {0.0f, -220.0f}, {640.0f, 640.0f}}, {.colour = {1.0f, 0.93f, 0.6f, 0.75f}, .sprite = "Meta/Rays"});
  card.AddImage("previewShadow", {kTop, {0.0f, -640.0f}, {360.0f, 90.0f}}, {.colour = {0.16f, 0.12f, 0.35f, 0.35f}, .sprite = "Fx/Glow"});
  // Two objects share the work: "targetMesh" has the place on the card and the UiBox, while its
  // child "previewModel" holds only the angles. Turning the child leaves the layout of the box
  // alone.
  GameObject& o = card.AddGroup("targetMesh", {kTop, {0.0f, -200.0f}, {520.0f, 520.0f}}).root();
  auto& box = o.AddComponent<eng::UiBox>();
  GameObject& pose = card.root().world().CreateObject("previewModel", &o.transform());
  pose.transform().SetLocalEulerAngles({ShopPanelLayout::kPreviewPitch, ShopPanelLayout::kPreviewYaw, 0.0f});
  // Ties the box to the child's angles; without this, turning "previewModel" would not reach the
  // box.
  box.pose = pose.ref();
  shop.targetMesh = eng::Ref<eng::UiBox>(&box);
  shop.previewModel = pose.ref();

  shop.nameText = card.AddText("nameText", "", {kTop, {0.0f, -740.0f}, {700.0f, 90.0f}}, PanelStyle::Ink(64.0f));
  // The three state buttons share this one place, so no more than one of them should be active at
  // a time.
  const Place action{kTop, {0.0f, -850.0f}, {460.0f, 150.0f}};
  // All three states call OnUseBox and none passes which one was pressed, so the method has to
  // tell from the shop's own state. The index in btnObjs is the state: 0 use, 1 in use, 2 buy.
  shop.btnObjs[0] = PanelStyle::Pill(card, "btnObjs0", "使用", action, Colour::Green, LiveCall(shop, &ShopManager::OnUseBox), "useText").Object();
  shop.btnObjs[1] = PanelStyle::Pill(card, "btnObjs1", "使用中", action, Colour::Grey, LiveCall(shop, &ShopManager::OnUseBox), "inUseText").Object();
  eng::Ref<eng::Button> buy = PanelStyle::Pill(card, "btnObjs2", "购买", action, Colour::Orange, LiveCall(shop, &ShopManager::OnUseBox),
                                               "needGoldText", "UI/Coin");
  shop.btnObjs[2] = buy.Object();
  // Pill hands back the button, not its label, so the price text is found among the button's
  // direct children. A label nested deeper would be missed and needGoldText left unset.
  for (eng::Transform* t : buy.Get()->gameObject().transform().children()) {
    if (eng::Text* text = t->gameObject().GetComponent<eng::Text>()) {
      shop.needGoldText = eng::Ref<eng::Text>(text);
      text->fontSize = 46.0f;
      text->lineSpacing = 0.9f;
    }
  }
  // Hidden until the shop picks the state that fits the selected skin.
  for (const eng::ObjectRef& state : shop.btnObjs) state.Get()->SetActive(false);
}

// Skin n's button: its slot, its face, its name, its price (a coin and the amount) or the tick of the one in
// use, and the outline shown while it is selected.
void BuildItem(PanelBuilder& grid, ShopManager& shop, int n) {
  // n counts from 1, i from 0. For n = 5, i is 4: column 1 and row 1, so x = 0 and y = -298.
  const int i = n - 1;
  const float x = (static_cast<float>(i % kColumns) - 1.0f) * (kSlot + kGap);
  // The division is done on integers, before the cast, to give the whole row number; dividing
  // floats would put each button at its own height.
  const float y = -static_cast<float>(i / kColumns) * (kSlot + kGap);
  // The press handler keeps a reference to the shop and checks it, so a press after the shop is
  // gone does nothing.
  eng::Ref<eng::Button> b = grid.AddButton("OnClickItem" + std::to_string(n), "", {kTop, {x, y}, {kSlot, kSlot}},
                                           PanelStyle::Sliced("UI/Panel", 60.0f), {},
                                           [ref = eng::Ref<ShopManager>(&shop), n] {
                                             if (ShopManager* s = ref.Get()) s->OnClickItem(n);
                                           });
  // Wraps the button's own object, so the parts added below become its children and move and hide
  // with it.
  PanelBuilder slot(grid.root().world(), b.Get()->gameObject());
  const std::size_t k = static_cast<std::size_t>(i);
  // The face picture's name is the skin's path with "2" added; a new skin needs a picture under
  // that name.
  slot.AddImage("itemFace", {kTop, {0.0f, -26.0f}, {150.0f, 150.0f}}, {.sprite = shop.path[k] + "2"});
  // names is indexed alongside path, so it must have at least as many entries.
  slot.AddText("itemName", shop.names[k], {kBottom, {0.0f, 50.0f}, {250.0f, 50.0f}}, PanelStyle::Ink(36.0f));
  PanelBuilder price = slot.AddGroup("itemPrice", {kBottom, {0.0f, 6.0f}, {250.0f, 46.0f}});
  price.AddImage("itemPriceCoin", {{0.0f, 0.5f}, {44.0f, 0.0f}, {44.0f, 44.0f}}, {.sprite = "UI/Coin"});
  TextStyle amount = PanelStyle::Ink(34.0f, PanelStyle::Hex(0xC07A10));
  // The three lists get one entry a call. Skin n is found at n - 1 because the calls run in order
  // from 1 and the lists start empty.
  shop.itemPriceList.push_back(price.AddText("itemPriceText", "", {kCentre, {24.0f, 0.0f}, {160.0f, 46.0f}}, amount));
  shop.itemUseList.push_back(slot.AddImage("itemInUse", {{1.0f, 1.0f}, {10.0f, 10.0f}, {80.0f, 80.0f}}, {.sprite = "UI/Tick"}).Object());
  shop.itemOutLineList.push_back(slot.AddImage("itemOutLine", Place::Fill(-12.0f), {.sprite = "Meta/Outline"}));
}

void BuildItems(PanelBuilder& card, ShopManager& shop) {
  // Sized for two rows, 866 by 568. A seventh skin would start a third row at y = -596, below this
  // area.
  PanelBuilder grid = card.AddGroup("shopItems", {kTop, {0.0f, -1050.0f}, {3.0f * kSlot + 2.0f * kGap, 2.0f * kSlot + kGap}});
  for (int n = 1; n <= static_cast<int>(shop.path.size()); ++n) BuildItem(grid, shop, n);
}

void BuildVideo(PanelBuilder& card, ShopManager& shop) {
  // The amount is read once, while building; a later change of adGiveGold would not reach this
  // label.
  eng::Ref<eng::Button> video = PanelStyle::Pill(card, "Add500GoldByAd", "金币+" + std::to_string(shop.adGiveGold),
                                                 {{1.0f, 1.0f}, {-60.0f, -125.0f}, {380.0f, 110.0f}}, Colour::Blue,
                                                 LiveCall(shop, &ShopManager::Add500GoldByAd), "Add500Text", "UI/Video");
  // The button doubles as the start of the flying coins, which end at golfTarget.
  shop.flyStartpos = video.Object();
}

}  // namespace

// The shop must outlive no button: the item buttons check their reference to it. Its path, names
// and adGiveGold must be filled in before this call, since they are read here.
void ShopPanelLayout::Build(eng::World& w, PanelBuilder& canvas, ShopManager& shop) {
  PanelBuilder back = PanelStyle::Backdrop(canvas, "shopBack");
  shop.shopBack = back.root().ref();
  back.root().SetActive(false);
  PanelBuilder panel = canvas.AddGroup("shopPanel", Place::Fill());
  shop.shopPanel = panel.root().ref();
  // The panel is also the parent for the flying coins, so they share its space with the card.
  shop.flyparent = panel.root().ref();
  PanelBuilder card = PanelStyle::Card(panel, "shopCard", {kCentre, {0.0f, -10.0f}, {1000.0f, 1760.0f}});
  PanelStyle::Ribbon(card, "shopTitle", "皮肤商店", 620.0f);
  BuildTop(card, shop);
  BuildPreview(card, shop);
  BuildItems(card, shop);
  BuildVideo(card, shop);
  // Moves the panel's root, so the card and everything on it shift together; opening has to both
  // activate the panel and bring it up from kClosedY.
  panel.root().transform().SetLocalPosition({0.0f, ShopManager::kClosedY, 0.0f});
  panel.root().SetActive(false);
  // The preview turns with the finger while the shop is open (RotateModel is the process's one).
  if (!RotateModel::instance) w.CreateObject("RotateModel").AddComponent<RotateModel>();
}

}  // namespace game
