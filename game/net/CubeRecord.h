// One cube as the match texts carry it, and the rules a record must keep.
//
// A board record reads "{value}#{onlyID}#{x}^{y}^{z}#{qx}^{qy}^{qz}^{qw}" and an opening layout record
// "{value},{onlyID},{x}^{y}^{z},{qx}^{qy}^{qz}^{qw}"; each is followed by "=". The pose is the one the
// reader should show: the packer has already mirrored it (MirrorMapping.h). The rotation keeps the four
// components exactly as written, rounded to two decimals and so not of unit length; TargetRotation makes
// the rotation to apply.
#pragma once

#include "game/net/PositionBox.h"
#include "game/net/TextError.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

inline constexpr float kRotationLimit = 1.01f;  // largest rotation component a reader takes

struct CubeRecord {
  std::int32_t value = 2;  // the cube's `id`: 2, 4, 8, ... 65536
  std::string onlyID;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // (w, x, y, z) as glm orders them

  bool operator==(const CubeRecord&) const = default;
};

enum class RecordForm {
  kBoard,   // fields split by "#", every number with two decimals
  kLayout,  // fields split by ",", and a zero height or rotation component written as "0"
};

// A power of two from 2 to 65536.
bool IsCubeValue(std::int32_t value);

// The rotation to apply: the written components normalised, or no rotation when they are too short to name
// one (length below 0.5, such as the all-zero rotation of an opening layout).
glm::quat TargetRotation(const glm::quat& written);

// The first rule the record breaks, checked in the order value, identifier, position, rotation.
std::optional<TextError> CheckCubeRecord(const CubeRecord& record, const PositionBox& accepted);

// One record without its "=".
ReadResult<CubeRecord> ReadCubeRecord(std::string_view entry, RecordForm form, const PositionBox& accepted);
// Appends the record and its "="; its numbers must be finite.
void WriteCubeRecord(const CubeRecord& record, RecordForm form, std::string& out);

}  // namespace game
