// Shared pieces of the match-text tests: the lanes the boards use (the two-scene lane from the repository's
// scene settings), a decimal-comma locale switch, and a small model of a board receiver that applies what
// PackAssembler decides to a registry of mirrors, to show what a receiver ends up showing.
#pragma once

#include "game/net/BoardMessage.h"
#include "game/net/BoardSpace.h"
#include "game/net/PackAssembler.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace game::test {

// The own lane of data/scene.json, as the scene settings give it.
PositionBox TwoSceneLane();
// The shared board of the same-scene match: the lane between the two launchers, symmetric about the
// board's mirror line z = -17.44.
PositionBox SharedLane();
BoardSpace TwoSceneSpace();
BoardSpace SharedSpace();

// Switches the C and the C++ global locale to one that writes decimal commas for as long as it lives, and
// back to "C" after. ok() is false when no such locale is installed.
class DecimalCommaLocale {
 public:
  DecimalCommaLocale();
  ~DecimalCommaLocale();
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;
  bool ok() const { return !name_.empty(); }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

struct Mirror {
  std::int32_t value = 0;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool asked = false;
  bool operator==(const Mirror&) const = default;
};

// A two-scene receiver with board mirroring, reduced to what the texts decide: the opponent's score and
// loss, and a registry of mirror cubes by identifier.
class ReceiverModel {
 public:
  explicit ReceiverModel(const PositionBox& accepted) : accepted_(accepted) {}

  // Reads the text whole; a refused text changes nothing but ends a split in progress.
  std::optional<TextError> OnText(std::string_view text);

  std::int32_t score = 0;
  bool lose = false;
  std::map<std::string, Mirror> registry;
  PackAssembler assembler;
  int sweeps = 0;

 private:
  PositionBox accepted_;
};

// The text of a board message holding `pack`.
std::string BoardText(const BoardPack& pack, std::int32_t score = 0, bool lose = false);

}  // namespace game::test
