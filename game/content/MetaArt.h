// The pictures of the scene screen, the skin shop and the lucky wheel:
//
//   "Meta/Wheel"         the wheel's face: eight 45-degree segments in alternating colours, their edges at
//                        0, 45, 90 ... degrees, in a gold rim set with lights (twice the texture size)
//   "Meta/WheelPointer"  the pointer over the wheel's top, its tip down
//   "Meta/WheelHub"      the gold cap in the wheel's middle
//   "Meta/ArrowLeft", "Meta/ArrowRight"   the scene screen's browse buttons
//   "Meta/Dot"           a page marker (white; tinted by its state)
//   "Meta/Disc"          the state circle (white; tinted by the state colour)
//   "Meta/Ring"          the ring around it that fills with the build share
//   "Meta/Outline"       the glowing outline of the selected skin's button
//   "Meta/Ticket"        the scene trial card
//   "Meta/Rays"          the sunburst behind a prize
//
// The white pictures are made to be tinted by the image's colour.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"
#include "game/content/Canvas.h"
#include "game/content/CubeFaces.h"

namespace game {

class MetaArt {
 public:
  explicit MetaArt(const CubeFaces& faces) : faces_(faces) {}

  static const std::vector<std::string>& Paths();
  // The picture at `path`; an empty image when the path is not one of these.
  eng::Image Paint(std::string_view path) const;

 private:
  Canvas Wheel() const;
  Canvas Pointer() const;
  Canvas Hub() const;
  Canvas Arrow(bool right) const;
  Canvas Dot() const;
  Canvas Disc() const;
  Canvas Ring() const;
  Canvas Outline() const;
  Canvas Ticket() const;
  Canvas Rays() const;

  const CubeFaces& faces_;
};

}  // namespace game
