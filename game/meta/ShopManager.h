// The skin shop; the cube spawner reads the skin texture paths from it. Skins are numbered 1 ... the
// number of names: skin n's face texture prefix is path[n - 1] (a cube's face is the prefix plus its value,
// the shop's preview the prefix plus "2"), its name names[n - 1] and its price needGold[n - 1]. Skin 1 is
// owned from the start. Owned is "skin" + n = 1; the skin in use is "currentbox".
//
// The panel: a turning preview cube of the selected skin, a button per skin (its face, its outline when
// selected, its price or a tick for the one in use), the skin's name, one action button in three states
// (use, in use, buy for gold: the price in red while the gold does not reach it), and a video button that
// adds `adGiveGold` gold with a flight of coins. A purchase spends the gold, counts it as spent and owns
// the skin in one store transaction; the player then taps again to use it. A skin in use applies to the
// cubes of the next game. The shop does not open during a scene trial.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Text;
class UiBox;
class UiImage;
}  // namespace eng

namespace game {

class MapManager;
class MetaServices;

class ShopManager : public eng::Component {
 public:
  static constexpr float kOpenSeconds = 0.25f, kCloseSeconds = 0.2f;
  static constexpr float kClosedY = -2000.0f;
  static constexpr int kGoldVideo = 3;  // the rewarded video of the gold button

  ShopManager();  // the skin table of the content library

  std::vector<std::string> path;   // texture prefix of skin n at index n - 1
  std::vector<std::string> names;  // display name of skin n at index n - 1
  std::vector<int> needGold;       // price of skin n at index n - 1 (scene data)
  int adGiveGold = 500;            // gold of the shop's rewarded video (scene data)

  // ---- panel ----
  eng::ObjectRef shopPanel, shopBack;  // the panel (local Y 0 open, kClosedY closed) and its backdrop
  eng::Ref<eng::UiBox> targetMesh;     // the preview cube
  eng::ObjectRef previewModel;         // what the finger turns (the preview's pose)
  eng::Ref<eng::Text> nameText, needGoldText;
  eng::ObjectRef golfTarget, flyparent, flyStartpos;  // the coins' flight: target, parent, start
  std::array<eng::ObjectRef, 3> btnObjs;  // the action button's states: [0] use, [1] in use, [2] buy
  std::vector<eng::Ref<eng::UiImage>> itemOutLineList;  // skin n's button outline at n - 1
  std::vector<eng::Ref<eng::Text>> itemPriceList;       // skin n's price badge (empty once owned)
  std::vector<eng::ObjectRef> itemUseList;              // skin n's tick while in use
  eng::Ref<eng::Text> shopGoldText;                     // the gold shown on the panel
  eng::Ref<MapManager> mapManager;                      // for its trial
  std::shared_ptr<MetaServices> services;

  int currentSelect = 1;  // the selected skin, 1-based

  // If "currentbox" is absent: "currentbox" = 1, "skin1" = 1, "skin2" ... "skin" + (skins + 1) = 0. A
  // stored skin in use that is not an owned skin goes back to skin 1, logged. Then the skin in use is
  // selected without a sound.
  void OnSceneLoaded();

  // ---- buttons ----
  void OnGetInShop();
  void OnBack();
  void OnClickItem(int index);
  void OnClickItemInit(int index);
  void OnUseBox();
  void Add500GoldByAd();
  // Reward of the shop's gold video.
  void AdBackToAddGold();

  bool Owned(int skin) const;
  int Price(int skin) const;
  bool open() const { return open_; }

 private:
  MetaServices& Services() const;
  void Select(int index);
  void ShowState();
  void ShowItems();
  void ShowGold();

  bool open_ = false;
};

}  // namespace game
