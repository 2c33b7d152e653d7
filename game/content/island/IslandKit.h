// The workbench the islands are built with: it collects pieces into the ground or into the building part
// being made, keeps a seeded stream of numbers (the same island every time), and knows how to make the
// things every island has — land with a shore, trees, bushes, rocks, flowers, houses, towers, fences,
// lamps — in the paints of the island's theme. Positions given to the kit are in the island's frame,
// also inside a part: the kit moves them into the part's own frame.
#pragma once

#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/content/island/IslandLayout.h"
#include "game/content/island/IslandPalette.h"

namespace game {

class IslandKit {
 public:
  // The lane and its rails, kept clear of anything standing above the ground.
  static constexpr float kLaneHalfWidth = 11.6f;
  static constexpr float kLaneNear = -0.5f;
  static constexpr float kLaneFar = -47.6f;
  // The ground's top, just below the lane's floor.
  static constexpr float kGround = -0.02f;

  IslandKit(int scene, std::string theme);

  // ---- randomness: a stream seeded by the scene ----
  float Random(float from, float to);
  int RandomInt(int from, int to);  // both ends included
  std::uint32_t Seed() { return static_cast<std::uint32_t>(RandomInt(0, 1 << 30)); }

  // ---- where pieces go ----
  // The next building part: what `build` adds goes into part `name`, which pops from `origin` (on the
  // ground under it).
  void Part(std::string name, glm::vec3 origin, const std::function<void()>& build);
  IslandPiece& Add(IslandShape shape, glm::vec3 centre, glm::vec3 size, int paint, glm::vec3 rotation = {});
  // The same, resting on the ground: `base` is the middle of the piece's bottom.
  IslandPiece& Stand(IslandShape shape, glm::vec3 base, glm::vec3 size, int paint, glm::vec3 rotation = {});

  // ---- land ----
  // One lobe of land (an ellipse of radii `radius` round `centre`, x and z), with a shore of `shore` around
  // it and surf beyond; lobes overlap into a coast. `top` paints the land, `shorePaint` the beach.
  void Land(glm::vec2 centre, glm::vec2 radius, int top = paint::Grass, int shorePaint = paint::Sand, float shore = 1.4f);
  // The usual island: a rounded plot round the lane, wider beyond its far end, with two lobes at the back;
  // `shrink` pulls every lobe's edge in (room for a cloud bank). It reaches no further than 19.8 from the
  // middle, so islands 40 apart never touch.
  void StandardLand(int top = paint::Grass, int shorePaint = paint::Sand, float shore = 1.4f, float shrink = 0.0f);
  // Points along the coast, `spacing` apart: on the edge of every lobe of land, except where another lobe
  // covers it, each with the way out to sea.
  struct CoastPoint {
    glm::vec2 at, out;
  };
  std::vector<CoastPoint> Coast(float spacing) const;
  // A flat patch lying on the ground (a path, a pond, a plaza): an ellipse, or a box when `round` is false.
  void Patch(glm::vec2 centre, glm::vec2 size, int paint, float lift = 0.004f, bool round = true, float yaw = 0.0f);

  // ---- nature ----
  void Tree(glm::vec3 base, float height, int crown = paint::Leaf);
  void Pine(glm::vec3 base, float height, bool snowy = false);
  void Palm(glm::vec3 base, float height, float lean);
  void Bush(glm::vec3 base, float radius, int paint = paint::LeafLight);
  void Rock(glm::vec3 base, float size, int paint = paint::Rock);
  void Flowers(glm::vec3 centre, float radius, int count);
  // A dark disc on the ground under a thing of the ground's decoration, for the toy's contact shadow
  // (building parts get the renderer's soft shadow instead, so inside a part this adds nothing).
  void Shade(glm::vec3 base, float radius);

  // ---- buildings ----
  enum class RoofKind { Gable, Pyramid, Flat, Dome, Pagoda, Cone };
  struct House {
    float width = 3.0f, depth = 2.6f, height = 2.2f;
    float yaw = 0.0f;
    int wall = paint::Wall, roof = paint::Roof;
    RoofKind roofKind = RoofKind::Gable;
    float roofHeight = 1.4f;
    bool chimney = false;
    int windows = 2;  // on the front (+Z) face, beside the door
  };
  void MakeHouse(glm::vec3 base, const House& house);
  // A building part that is one house.
  void HousePart(std::string name, glm::vec3 base, const House& house) {
    Part(std::move(name), base, [&] { MakeHouse(base, house); });
  }
  // A round tower with a pointed roof.
  void Tower(glm::vec3 base, float radius, float height, int wall, int roof, float roofHeight);
  // A fence from `a` to `b` on the ground: posts `spacing` apart with two rails.
  struct FenceStyle {
    float height = 0.9f;
    float spacing = 1.1f;
    int post = paint::Fence, rail = paint::Fence;
    bool roundPosts = false;
    bool pointedPosts = true;
    int cap = -1;  // a paint for a round cap on each post (snow, a knob), or none
  };
  void Fence(glm::vec3 a, glm::vec3 b, const FenceStyle& style);
  // The fence parts, first in the build order: `count` runs side by side across the lane's far end at
  // `z`, from x `from` to `to`, named "Fence1" ... .
  void FenceParts(int count, const FenceStyle& style, float z = -49.4f, float from = -11.2f, float to = 11.2f);
  void Lamp(glm::vec3 base, float height = 2.2f, int light = paint::Window);

  // The finished plan; `fence` is how many first parts are the fence.
  IslandLayout Finish(int fence);

  int scene() const { return layout_.scene; }

 private:
  IslandLayout layout_;
  std::uint64_t state_;
  int part_ = -1;  // index of the part being made, -1: the ground
};

}  // namespace game
