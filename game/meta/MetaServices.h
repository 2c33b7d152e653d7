// What the progression managers (the scene screen, the shop, the wheel) ask of the rooms above theirs:
// sounds and haptics, the colour theme, rewarded videos, the effects, the gold labels, and the few steps
// of the menu and the session they take part in. This room may not include those rooms, so the scene
// gives each manager an implementation that calls them (MetaServicesLink, in game/scene); every
// operation here does nothing, which is what a manager without one gets (a test of its rules, a tool).
#pragma once

#include "engine/runtime/Handle.h"

#include <memory>

namespace game {

class MetaServices {
 public:
  virtual ~MetaServices() = default;

  // The one do-nothing instance, for managers the scene gave none.
  static const std::shared_ptr<MetaServices>& None();

  // ---- sound and touch ----
  virtual void Click() {}      // the click of a button
  virtual void Success() {}    // the success jingle
  virtual void Haptic(int /*strength*/) {}  // one pulse, 1 light ... 3 strong (nothing while switched off)

  // ---- looks ----
  virtual void Theme(int /*scene*/) {}  // the colour theme of a scene
  virtual void Particles() {}           // the celebration burst
  // Five coins fly from `from` to `to` (UI objects) under `parent`.
  virtual void FlyGold(eng::ObjectRef /*from*/, eng::ObjectRef /*to*/, eng::ObjectRef /*parent*/) {}
  // The menu's and the level HUD's gold labels show the stored gold.
  virtual void ShowGold() {}
  // The prop counters show the stored props.
  virtual void ShowProps() {}

  // ---- rewarded videos ----
  // Asks for the video of a feature's event index; its reward comes through the ads' routing table, and
  // a video that ends without it through the table's no-reward route.
  virtual void RewardedVideo(int /*index*/) {}
  // The last request found no video to show (read a moment after it).
  virtual bool NoVideo() const { return true; }

  // ---- the menu and the session ----
  // The loaded cube and the next-cube preview go (the scene screen looks at the island).
  virtual void ClearLauncher() {}
  // The menu fades its canvas by itself (on) or leaves it to the scene screen (off).
  virtual void MenuFading(bool /*on*/) {}
  // An endless game starts, as its menu button starts it (a scene trial).
  virtual void StartEndless() {}
  // The shop's preview model turns with the finger while on; `model` is the object it turns.
  virtual void PreviewTurning(bool /*on*/, eng::ObjectRef /*model*/) {}
};

}  // namespace game
