/*
 * Decodes a level's integer cube code in three steps: a range and power-of-two test below 10000, a
 * switch on fixed codes, then a split into thousands and remainder.
 */
#include "game/level/CubeCode.h"

namespace game {

namespace {

// v & (v - 1) clears the lowest set bit: 8 & 7 is 0, 12 & 11 leaves 8. Zero would pass that test,
// hence v > 0.
bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Sealed cubes (and their bound form) show 8 to 64; bound numbered cubes are 2 to 64.
bool IsSealedValue(int v) { return v == 8 || v == 16 || v == 32 || v == 64; }
bool IsBoundValue(int v) { return IsPowerOfTwo(v) && v >= 2 && v <= 64; }

}  // namespace

std::optional<CubeCode> CubeCode::Of(int code) {
  if (code < kObstacleFrom) {
    if (!IsPowerOfTwo(code) || code < 2 || code > kMaxCubeValue) return std::nullopt;
    return CubeCode{code, CubeKind::CellBox, code, false};
  }
  switch (code) {
    case 10001: return CubeCode{code, CubeKind::AddStepBox, 0, false};
    case 10002: return CubeCode{code, CubeKind::WenHaoBox, 0, false};
    case 10003: return CubeCode{code, CubeKind::CellIceBox, 0, false};
    case 10004: return CubeCode{code, CubeKind::XuanWoBox, 0, false};
    case 43000: return CubeCode{code, CubeKind::CellIceBox, 0, true};
    default: break;
  }
  // 20016 splits into 20 and 16. 43000 must be caught by the switch above, since family 43 matches
  // nothing here.
  const int family = code / 1000;
  const int value = code % 1000;
  if (family == 20 && IsSealedValue(value)) return CubeCode{code, CubeKind::KunBnagBox, value, false};
  if (family == 40 && IsBoundValue(value)) return CubeCode{code, CubeKind::CellBox, value, true};
  if (family == 50 && IsSealedValue(value)) return CubeCode{code, CubeKind::KunBnagBox, value, true};
  return CubeCode{code, CubeKind::Empty, 0, false};
}

}  // namespace game
