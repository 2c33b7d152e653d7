/*
 * Runs the skin shop on top of the stored preferences: gold, ownership and the skin in use live in
 * Prefs, while the object itself keeps just the current selection and whether the panel is open.
 * Every selection passes through Select, which updates the preview and then has ShowState and
 * ShowItems rebuild the button, prices and ticks from the store. Code that changes gold or
 * ownership therefore has to call these refreshers afterwards, as nothing here watches the store.
 * OnSceneLoaded must run first, since it lays down the defaults that the other methods read.
 */
#include "game/meta/ShopManager.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFormat.h"
#include "engine/ui/UiBox.h"
#include "engine/ui/UiImage.h"
#include "game/content/ContentLibrary.h"
#include "game/meta/Keys.h"
#include "game/meta/MapManager.h"
#include "game/meta/MetaServices.h"
#include "game/meta/Prefs.h"

#include <spdlog/spdlog.h>

#include <string>

namespace game {

namespace {

// Scene handles may be unset or their object gone; the null test makes such a part of the panel be
// skipped.
void Show(const eng::ObjectRef& o, bool on) {
  if (eng::GameObject* g = o.Get()) g->SetActive(on);
}

void Say(const eng::Ref<eng::Text>& label, const std::string& text) {
  if (eng::Text* t = label.Get()) t->SetText(text);
}

}  // namespace

// Starts with the None service, and fills both tables in one loop so that path and names share
// their indices.
ShopManager::ShopManager() : services(MetaServices::None()) {
  for (const SkinInfo& skin : ContentLibrary::Skins()) {
    path.push_back(skin.prefix);
    names.push_back(skin.name);
  }
}

// The services field is public and may be set to null, so callers go through here and need no null
// test of their own.
MetaServices& ShopManager::Services() const { return services ? *services : *MetaServices::None(); }

// Skin 1 counts as owned without a look at the store, so there is always a skin to fall back to.
bool ShopManager::Owned(int skin) const { return skin == 1 || Prefs::GetInt(keys::skin, skin) == 1; }

// The price table is scene data and may be shorter than the skin table; a skin outside it gets 0
// instead of a read past the end.
int ShopManager::Price(int skin) const {
  return skin >= 1 && skin <= static_cast<int>(needGold.size()) ? needGold[static_cast<std::size_t>(skin - 1)] : 0;
}

void ShopManager::OnSceneLoaded() {
  const int count = static_cast<int>(names.size());
  // The presence of this key marks a store already set up, so the defaults are written once and
  // later loads keep what was bought.
  if (!Prefs::HasKey(keys::currentbox)) {
    Prefs::SetInt(keys::currentbox, 1);
    Prefs::SetInt(keys::skin, 1, 1);
    for (int n = 2; n <= count + 1; ++n) Prefs::SetInt(keys::skin, n, 0);
  }
  const int inUse = Prefs::GetInt(keys::currentbox);
  if (inUse < 1 || inUse > count || !Owned(inUse)) {
    spdlog::warn("shop: stored skin {} is not an owned skin, back to skin 1", inUse);
    Prefs::SetInt(keys::currentbox, 1);
  }
  OnClickItemInit(Prefs::GetInt(keys::currentbox));
}

// ---- open and close ----

void ShopManager::OnGetInShop() {
  // Returns before open_ is set, so a refused opening leaves no trace.
  if (const MapManager* map = mapManager.Get(); map && map->tiyanNow) return;
  open_ = true;
  if (eng::GameObject* panel = shopPanel.Get()) {
    panel->SetActive(true);
    // Ends a closing slide still under way, which would otherwise pull the panel's Y against the
    // opening one.
    eng::tween::Kill(shopPanel);
    eng::tween::LocalMoveY(panel->transform(), 0.0f, kOpenSeconds).SetLink(shopPanel);
  }
  Services().PreviewTurning(true, previewModel);
  Services().Click();
  Show(shopBack, true);
  ShowGold();
  // Selects the skin in use again, dropping whatever was being looked at when the shop was last
  // closed.
  OnClickItem(Prefs::GetInt(keys::currentbox));
}

void ShopManager::OnBack() {
  open_ = false;
  Services().Haptic(1);
  Services().PreviewTurning(false, previewModel);
  if (eng::GameObject* panel = shopPanel.Get()) {
    eng::tween::Kill(shopPanel);
    // Parked below the screen, and out of the way of the layout, the pointer and the report.
    eng::tween::LocalMoveY(panel->transform(), kClosedY, kCloseSeconds)
        .SetLink(shopPanel)
        .OnComplete([self = eng::Ref<ShopManager>(this)] {
          // This runs when the slide ends, by which time the shop may be gone or open again. Hence
          // the weak look-up through the handle and the open() test, which keeps a reopened panel
          // from being hidden.
          ShopManager* shop = self.Get();
          eng::GameObject* o = shop ? shop->shopPanel.Get() : nullptr;
          if (o && !shop->open()) o->SetActive(false);
        });
  }
  Services().Click();
  Show(shopBack, false);
}

// ---- choosing ----

void ShopManager::OnClickItemInit(int index) { Select(index); }

void ShopManager::OnClickItem(int index) {
  Select(index);
  Services().Click();
  Services().Haptic(1);
}

void ShopManager::Select(int index) {
  // Guards the index - 1 look-ups below; an index out of range leaves the previous selection and
  // display untouched.
  if (index < 1 || index > static_cast<int>(path.size())) return;
  currentSelect = index;
  for (std::size_t i = 0; i < itemOutLineList.size(); ++i) {
    if (eng::UiImage* outline = itemOutLineList[i].Get()) outline->gameObject().SetActive(static_cast<int>(i) == index - 1);
  }
  if (eng::UiBox* preview = targetMesh.Get()) preview->SetSprite(path[static_cast<std::size_t>(index - 1)] + "2");
  if (static_cast<std::size_t>(index) <= names.size()) Say(nameText, names[static_cast<std::size_t>(index - 1)]);
  ShowState();
  ShowItems();
}

// Hides all three button states before showing one, so two never overlap. With 499 gold a price of
// 500 is red, with 500 it is plain.
void ShopManager::ShowState() {
  for (const eng::ObjectRef& state : btnObjs) Show(state, false);
  const int n = currentSelect;
  if (Owned(n)) {
    Show(btnObjs[Prefs::GetInt(keys::currentbox) == n ? 1 : 0], true);
    return;
  }
  const int price = Price(n);
  Say(needGoldText, Prefs::GetInt(keys::gold) < price ? eng::TextFormat::Format("购买\n<color=red>{0}</color>", price)
                                                        : eng::TextFormat::Format("购买\n{0}", price));
  Show(btnObjs[2], true);
}

void ShopManager::ShowItems() {
  const int inUse = Prefs::GetInt(keys::currentbox);
  for (std::size_t i = 0; i < itemPriceList.size(); ++i) {
    const int skin = static_cast<int>(i) + 1;
    Say(itemPriceList[i], Owned(skin) ? "" : std::to_string(Price(skin)));
    // The badge (coin and amount) goes once the skin is owned.
    if (eng::Text* t = itemPriceList[i].Get(); t && t->transform().parent()) t->transform().parent()->gameObject().SetActive(!Owned(skin));
  }
  for (std::size_t i = 0; i < itemUseList.size(); ++i) Show(itemUseList[i], static_cast<int>(i) + 1 == inUse);
}

void ShopManager::ShowGold() { Say(shopGoldText, std::to_string(Prefs::GetInt(keys::gold))); }

// ---- the action button ----

void ShopManager::OnUseBox() {
  Services().Click();
  Services().Haptic(1);
  const int n = currentSelect;
  // One button serves two actions: an owned skin is put to use, any other is bought if the gold
  // reaches its price.
  if (Owned(n)) {
    Prefs::SetInt(keys::currentbox, n);
    ShowState();
    ShowItems();
    return;
  }
  const int price = Price(n);
  if (Prefs::GetInt(keys::gold) < price) return;
  {
    // The gold, its count as spent and the skin go together: a kill loses all of them or none.
    Prefs::Transaction purchase;
    // With 800 gold and a price of 500, gold becomes 300 and the spent count grows by 500. The
    // block ends before the refreshers run.
    Prefs::Add(keys::gold, -price);
    Prefs::Add(keys::usegold, price);
    Prefs::SetInt(keys::skin, n, 1);
  }
  ShowGold();
  Services().ShowGold();
  ShowState();
  ShowItems();
}

// ---- gold by video ----

void ShopManager::Add500GoldByAd() {
  // Just asks for the video; the gold is added in AdBackToAddGold.
  Services().Click();
  Services().Haptic(1);
  Services().RewardedVideo(kGoldVideo);
}

// The panel may have been closed meanwhile, so the button is redrawn only while open; the next
// opening redraws it anyway.
void ShopManager::AdBackToAddGold() {
  Services().FlyGold(flyStartpos, golfTarget, flyparent);
  Prefs::Add(keys::gold, adGiveGold);
  ShowGold();
  Services().ShowGold();
  if (open_) ShowState();  // a price in red may be affordable now
}

}  // namespace game
