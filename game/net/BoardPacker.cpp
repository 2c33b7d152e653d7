/*
 * Turns a board into packs that the other side's reader accepts. Pack first looks for a split in
 * progress and, if there is one, returns its next stored piece; otherwise Collect filters and
 * mirrors the cubes into records_, which go out whole or are cut up by BuildSplit. The split
 * counters and the stored pieces carry over between calls, so calls must come in sending order.
 */
#include "game/net/BoardPacker.h"

#include "game/net/MirrorMapping.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Written numbers are rounded to two decimals, which may carry a value up to 0.005 past a limit; the
// packer keeps this much inside the reader's limits so that what it writes is always taken.
constexpr float kRoundingSlack = 0.01f;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const glm::quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

bool RotationInRange(const glm::quat& q) {
  const float limit = kRotationLimit - kRoundingSlack;
  return std::abs(q.x) <= limit && std::abs(q.y) <= limit && std::abs(q.z) <= limit && std::abs(q.w) <= limit;
}

}  // namespace

const BoardPack& BoardPacker::Pack(std::span<const BoardCube> cubes, const BoardSpace& space) {
  childCount_ = static_cast<std::int32_t>(cubes.size());
  // While a split is going out the given cubes are merely counted; changes on the board wait for
  // the next Collect.
  if (haveNotSendData_) return NextPiece();
  Collect(cubes, space);
  if (records_.size() <= static_cast<std::size_t>(partMaxCount)) {
    whole_.packIndex = 0;
    whole_.cubes.clear();
    for (const CubeRecord& r : records_) whole_.cubes.push_back(r);
    return whole_;
  }
  BuildSplit();
  return NextPiece();
}

// Clearing the flag is enough to drop an unfinished split: the old pieces stay in memory, but the
// next Pack collects afresh.
void BoardPacker::Reset() {
  childCount_ = beginPackCount_ = sendPackCount_ = 0;
  haveNotSendData_ = false;
  skippedCubes_ = 0;
}

void BoardPacker::Collect(std::span<const BoardCube> cubes, const BoardSpace& space) {
  // A negative widening shrinks the box, leaving room for the rounding of written numbers.
  const PositionBox own = space.OwnBox().Widened(-kRoundingSlack);
  const std::size_t most = static_cast<std::size_t>(kMaxPackIndex * partMaxCount);
  records_.clear();
  seen_.reset();
  for (const BoardCube& c : cubes) {
    const int idIndex = OnlyIdIndex(c.onlyID);
    // The order matters: a negative idIndex must be ruled out before it is used as a bit position
    // in seen_.
    const bool fits = IsCubeValue(c.id) && idIndex >= 0 && !seen_.test(static_cast<std::size_t>(idIndex)) &&
                      Finite(c.localPosition) && Finite(c.localRotation) && own.Contains(c.localPosition) &&
                      records_.size() < most;
    const glm::quat rotation = MirrorRotation(c.localRotation);
    if (!fits || !RotationInRange(rotation)) {
      ++skippedCubes_;
      continue;
    }
    // Marked only once the cube is accepted, so a rejected cube does not block a later one with
    // the same identifier.
    seen_.set(static_cast<std::size_t>(idIndex));
    CubeRecord& r = records_.emplace_back();
    r.value = c.id;
    r.onlyID.assign(c.onlyID);
    r.position = MirrorPosition(c.localPosition, space.mirror);
    r.rotation = rotation;
  }
}

void BoardPacker::BuildSplit() {
  const std::size_t n = records_.size();
  // Rounds up: 30 cubes give (30 + 13) / 14 = 3 pieces, of 14, 14 and 2 cubes, with pack indices
  // 3, 2 and 1.
  const std::size_t pieces = (n + partMaxCount - 1) / partMaxCount;
  beginPackCount_ = sendPackCount_ = static_cast<std::int32_t>(pieces);
  haveNotSendData_ = true;
  needSendDataList_.resize(pieces);
  for (std::size_t k = 0; k < pieces; ++k) {
    BoardPack& piece = needSendDataList_[k];
    piece.packIndex = static_cast<std::int32_t>(pieces - k);
    piece.cubes.clear();
    const std::size_t start = k * partMaxCount;
    const std::size_t end = std::min(n, start + partMaxCount);
    for (std::size_t i = start; i < end; ++i) piece.cubes.push_back(records_[i]);
  }
}

// With three pieces, c runs 3, 2, 1 and picks list entries 0, 1, 2. The flag drops as the last
// piece is returned, so the following Pack reads the board again.
const BoardPack& BoardPacker::NextPiece() {
  const std::int32_t c = sendPackCount_;
  sendPackCount_ = c - 1;
  if (sendPackCount_ <= 0) haveNotSendData_ = false;
  return needSendDataList_[static_cast<std::size_t>(beginPackCount_ - c)];
}

}  // namespace game
