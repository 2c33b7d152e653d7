// How an image is partly shown: the fill of a bar, a cooldown ring or a timer. The UI's filled images
// (UiImage) carry one; the renderer's sprite batch draws it.
#pragma once

namespace eng {

// How an image is partly shown (a cooldown ring, a progress bar, a timer).
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

struct ImageFill {
  FillMethod method = FillMethod::Horizontal;
  float amount = 1.0f;  // 0 … 1
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90 (the pivot corner): 0 bottom-left,
  // 1 top-left, 2 top-right, 3 bottom-right. Radial180 (the pivot edge) and Radial360 (where the sweep
  // starts): 0 bottom, 1 left, 2 top, 3 right.
  int origin = 0;
  bool clockwise = true;
};

}  // namespace eng
