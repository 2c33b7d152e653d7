/*
 * Turns one cube record into text and back, with the fields in the same order both ways. Reading
 * splits the entry, parses its numbers and then runs CheckCubeRecord, returning the first problem
 * met, so a record that comes back has passed every rule. Writing checks nothing and relies on its
 * caller for valid contents. The rotation stays as written in both directions; TargetRotation is a
 * separate step for whoever applies it.
 */
#include "game/net/CubeRecord.h"

#include "game/net/OnlyId.h"
#include "game/net/WireText.h"

#include <glm/geometric.hpp>

#include <array>
#include <cmath>

namespace game {

namespace {

char FieldSeparator(RecordForm form) { return form == RecordForm::kBoard ? '#' : ','; }

// The "^"-separated numbers of a position or rotation.
std::optional<TextError> ReadReals(std::string_view text, std::span<float> out) {
  // Four slots bound the size of `out`. The split sees only as many as `out` has: three for a
  // position, four for a rotation.
  std::array<std::string_view, 4> parts;
  const std::span<std::string_view> fields(parts.data(), out.size());
  if (!wire::SplitExact(text, '^', fields)) return TextError::kFields;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto v = wire::ReadReal(fields[i]);
    if (!v) return TextError::kReal;
    out[i] = *v;
  }
  return std::nullopt;
}

// The layout writes its zeros as a bare "0". What is zero is decided after rounding to two decimals, so a
// value that is written as "0.00" is written "0" instead, and a text read and written again stays the same.
void AppendNumber(std::string& out, float v, bool shortZero) {
  // `out` already holds the earlier fields, so only the part from here on may be compared and cut.
  // For example -0.004 rounds to zero and ends as "0" in a layout.
  const std::size_t start = out.size();
  wire::AppendFixed2(out, v);
  if (!shortZero) return;
  const std::string_view written(out.data() + start, out.size() - start);
  if (written == "0.00" || written == "-0.00") {
    out.resize(start);
    out.push_back('0');
  }
}

}  // namespace

// A power of two has one set bit, which value & (value - 1) clears: 64 & 63 is 0, while 96 & 95
// leaves 64. The range test keeps out 1, zero and negatives.
bool IsCubeValue(std::int32_t value) { return value >= 2 && value <= 65536 && (value & (value - 1)) == 0; }

glm::quat TargetRotation(const glm::quat& written) {
  const float length = std::sqrt(glm::dot(written, written));
  // Written as a negated comparison so that a NaN length, which fails every comparison, also gives
  // no rotation instead of spreading into the pose.
  if (!(length >= 0.5f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return written / length;
}

std::optional<TextError> CheckCubeRecord(const CubeRecord& r, const PositionBox& accepted) {
  if (!IsCubeValue(r.value)) return TextError::kCubeValue;
  if (!IsOnlyId(r.onlyID)) return TextError::kOnlyId;
  if (!accepted.Contains(r.position)) return TextError::kPosition;
  for (int i = 0; i < 4; ++i) {
    // Negated for the same reason: NaN is refused. The limit holds for each component, not for the
    // length.
    if (!(std::abs(r.rotation[i]) <= kRotationLimit)) return TextError::kRotation;
  }
  return std::nullopt;
}

ReadResult<CubeRecord> ReadCubeRecord(std::string_view entry, RecordForm form, const PositionBox& accepted) {
  std::array<std::string_view, 4> fields;
  if (!wire::SplitExact(entry, FieldSeparator(form), fields)) return TextError::kFields;
  CubeRecord r;
  const auto value = wire::ReadInt(fields[0]);
  if (!value) return TextError::kInteger;
  r.value = *value;
  r.onlyID.assign(fields[1]);
  std::array<float, 3> p{};
  std::array<float, 4> q{};
  if (const auto problem = ReadReals(fields[2], p)) return *problem;
  if (const auto problem = ReadReals(fields[3], q)) return *problem;
  r.position = {p[0], p[1], p[2]};
  // The text has w last, but this glm constructor takes it first.
  r.rotation = glm::quat(q[3], q[0], q[1], q[2]);
  if (const auto problem = CheckCubeRecord(r, accepted)) return *problem;
  return r;
}

void WriteCubeRecord(const CubeRecord& r, RecordForm form, std::string& out) {
  const char sep = FieldSeparator(form);
  const bool layout = form == RecordForm::kLayout;
  wire::AppendInt(out, r.value);
  out.push_back(sep);
  out.append(r.onlyID);
  out.push_back(sep);
  wire::AppendFixed2(out, r.position.x);
  out.push_back('^');
  wire::AppendFixed2(out, r.position.y);
  out.push_back('^');
  AppendNumber(out, r.position.z, layout);
  out.push_back(sep);
  // Taken by name, so the order in the text does not depend on how glm stores a quaternion.
  const float q[4] = {r.rotation.x, r.rotation.y, r.rotation.z, r.rotation.w};
  for (int i = 0; i < 4; ++i) {
    if (i) out.push_back('^');
    AppendNumber(out, q[i], layout);
  }
  out.push_back('=');
}

}  // namespace game
