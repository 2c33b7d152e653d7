// What one cube code of a level's cube list places, decoded once so the builder, the checker and the
// loader read codes the same way.
//
//   2 .. 8192 (a power of two)   a numbered cube of that value             CellBox
//   10001                        an add-steps cube                          AddStepBox
//   10002                        a question-mark cube                       WenHaoBox
//   10003                        an ice cube                                CellIceBox
//   10004                        a vortex cube                              XuanWoBox
//   20008 20016 20032 20064      a sealed cube showing 8, 16, 32 or 64      KunBnagBox
//   40002 ... 40064              a bound numbered cube of 2 ... 64          CellBox with a binding
//   43000                        an ice cube carrying a binding             CellIceBox with a binding
//   50008 50016 50032 50064      a sealed cube of 8 ... 64 with a binding   KunBnagBox with a binding
//   any other code of 10000 or more: nothing; the slot stays empty but still takes its place in the stack
//
// Every other code (0, negatives, 3, 9999, ...) is not a code: Of() gives nothing.
#pragma once

#include <optional>

namespace game {

enum class CubeKind {
  CellBox,     // a numbered cube, `value`
  AddStepBox,  // shows 8, then 4, then 2
  WenHaoBox,   // turns into a random cube when hit
  CellIceBox,  // three lives
  XuanWoBox,   // swallows a cube, then lets cubes pass for a while
  KunBnagBox,  // opens into a cube of `value` when hit
  Empty,       // an unlisted code of 10000 or more: an empty slot
};

struct CubeCode {
  int code = 0;
  CubeKind kind = CubeKind::Empty;
  int value = 0;             // CellBox and KunBnagBox: the cube value; 0 for the other kinds
  bool haveKunBang = false;  // carries a binding of kind 1 (freed as a loose binding, counted by -1 targets)

  static constexpr int kObstacleFrom = 10000;  // codes from here on are obstacles or empty slots
  static constexpr int kMaxCubeValue = 8192;   // the largest numbered cube a level may place

  // The decoded code, or nothing when `code` is neither a cube value nor 10000 or more.
  static std::optional<CubeCode> Of(int code);
};

}  // namespace game
