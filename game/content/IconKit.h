// Reusable drawing pieces for icons, obstacle faces and UI sprites: round badges, coins, stars, the
// bomb, the padlock, rope and chains, and the soft drop shadow that lifts an icon off the screen.
#pragma once

#include "game/content/Canvas.h"
#include "game/content/Shapes.h"

namespace game {

class IconKit {
 public:
  // A shadowed copy of `layer`: the layer's silhouette blurred and offset downwards, under the layer.
  static Canvas WithShadow(const Canvas& layer, float opacity = 0.35f);

  // A glossy round badge of radius r in `color`, with a white rim.
  static void Badge(Canvas& c, float cx, float cy, float r, const Rgba& color);
  // A gold coin with an embossed star and a shine.
  static void Coin(Canvas& c, float cx, float cy, float r);
  // A plump five-pointed star with an outline and a highlight.
  static void Star(Canvas& c, float cx, float cy, float r, const Rgba& color);
  // A round black bomb with a fuse and a spark.
  static void Bomb(Canvas& c, float cx, float cy, float r);
  // A gold padlock whose body is w wide.
  static void Padlock(Canvas& c, float cx, float cy, float w);
  // A twisted rope band from a to b, `width` thick.
  static void Rope(Canvas& c, sdf::Vec a, sdf::Vec b, float width);
  // A chain of oval links from a to b.
  static void Chain(Canvas& c, sdf::Vec a, sdf::Vec b, float linkLength, const Rgba& color);
  // A four-pointed sparkle.
  static void Sparkle(Canvas& c, float cx, float cy, float r, const Rgba& color = {1, 1, 1, 1});
  // A bold arrow from a to b (shaft width w).
  static void Arrow(Canvas& c, sdf::Vec a, sdf::Vec b, float w, const Rgba& color);
};

}  // namespace game
