// How the islands' looks are drawn (IslandRow makes them): "Island/<n>/Ground" is scene n's ground mesh,
// "Island/<n>/Part/<i>" its building part i, both with the palette the look names as its texture (the
// coloured one, or the grey twin of an unbuilt part). The meshes are the content library's, made on the
// first draw and shared by a part and its twin.
#pragma once

namespace eng {
class GameObject;
class Look;
}  // namespace eng

namespace game {

class IslandLook {
 public:
  // Gives `object` the renderer of an island look; false (nothing done) for any other look.
  static bool Dress(eng::GameObject& object, const eng::Look& look);
};

}  // namespace game
