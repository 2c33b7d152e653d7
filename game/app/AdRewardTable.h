// Which reward operation a watched rewarded video pays, by the event index the feature asked with. The ad
// controller never grants anything itself: each feature owns its reward operation, reached through the
// scene's single instances (the controller and its prop manager, shop and scene-screen references, and
// the lucky wheel). An index not in the table pays nothing. An owner that is not in the scene is skipped.
//
// A route may also name what its feature does when the video it asked for ends without the reward (closed
// before its end, failed to play, or its pending reward taken by a newer request): the no-reward route,
// through which a feature waiting for its video (a boost in flight) gives its button back.
#pragma once

#include <span>

namespace game {

class AdRewardTable {
 public:
  struct Route {
    int index;
    const char* reward;  // "Owner.Operation", for logs and reports
    // Calls the operation; false when its owner is not in the scene.
    bool (*pay)();
    // The no-reward route: null when the feature has nothing to undo.
    bool (*lose)() = nullptr;
  };

  static std::span<const Route> Routes();
  // The route of `index`, or null for an index the table does not know.
  static const Route* Find(int index);
};

}  // namespace game
