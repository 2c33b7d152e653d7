/*
 * Gives the text tests their lanes, a locale with decimal commas and a model of a board receiver.
 * The lanes come from the repository's scene settings, the shared one cut from the two-scene lane.
 * The model reads a text, lets the assembler judge its pack index, then clears marks, applies
 * records and sweeps in that order, so a mirror survives a sweep only if a record named it since
 * the marks were last cleared.
 */
#include "NetFixture.h"

#include "game/scene/SceneSettings.h"

#include <clocale>
#include <cstdlib>
#include <locale>
#include <stdexcept>

namespace game::test {

namespace {

SceneSettings RepoSettings() {
  const char* dir = std::getenv("CUBESHOT_SOURCE_DIR");
  std::string error;
  const auto s = SceneSettings::LoadFile(std::string(dir ? dir : ".") + "/data/scene.json", error);
  if (!s) throw std::runtime_error("scene settings: " + error);
  return *s;
}

}  // namespace

PositionBox TwoSceneLane() {
  static const SceneSettings s = RepoSettings();
  return {{-s.lane.halfWidth, 0.0f, s.lane.farZ}, {s.lane.halfWidth, s.lane.lidHeight, s.lane.backZ}};
}

PositionBox SharedLane() {
  const PositionBox lane = TwoSceneLane();
  // Mirroring sends z to C - z, so this end is the image of the other: with C = -34.88 and a back
  // end at -2 it lies at -32.88, and the middle is -17.44.
  return {{lane.min.x, lane.min.y, kSameSceneMirror - lane.max.z}, lane.max};
}

BoardSpace TwoSceneSpace() { return {TwoSceneLane(), kTwoSceneMirror}; }
BoardSpace SharedSpace() { return {SharedLane(), kSameSceneMirror}; }

DecimalCommaLocale::DecimalCommaLocale() {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
    if (!std::setlocale(LC_ALL, name)) continue;
    try {
      std::locale::global(std::locale(name));
    } catch (const std::runtime_error&) {
      std::setlocale(LC_ALL, "C");
      continue;
    }
    name_ = name;
    return;
  }
}

DecimalCommaLocale::~DecimalCommaLocale() {
  if (!ok()) return;
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, "C");
}

std::optional<TextError> ReceiverModel::OnText(std::string_view text) {
  const auto m = BoardMessage::Read(text, accepted_);
  if (!m) {
    assembler.Drop();
    return m.error();
  }
  score = m->score;
  lose = m->lose;
  const PackAssembler::Step step = assembler.Take(m->pack.packIndex);
  if (PackAssembler::ClearsMarks(step)) {
    for (auto& [id, mirror] : registry) mirror.asked = false;
  }
  if (PackAssembler::Applies(step)) {
    for (const CubeRecord& r : m->pack.cubes) {
      // try_emplace sets the value only for a new identifier; a known mirror keeps its value and
      // takes the new position and rotation.
      auto [it, created] = registry.try_emplace(r.onlyID, Mirror{r.value});
      it->second.position = r.position;
      it->second.rotation = TargetRotation(r.rotation);
      it->second.asked = true;
    }
  }
  if (PackAssembler::Sweeps(step)) {
    ++sweeps;
    std::erase_if(registry, [](const auto& entry) { return !entry.second.asked; });
  }
  return std::nullopt;
}

std::string BoardText(const BoardPack& pack, std::int32_t score, bool lose) {
  std::string text;
  BoardMessage{score, lose, pack}.Write(text);
  return text;
}

}  // namespace game::test
