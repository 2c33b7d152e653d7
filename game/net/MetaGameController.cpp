#include "game/net/MetaGameController.h"

#include "engine/runtime/Random.h"
#include "game/core/CellBox.h"
#include "game/net/OnlyId.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr int kDraws = 64;

// The value a coordinate has once written with two decimals.
float TwoDecimals(float v) { return std::round(v * 100.0f) / 100.0f; }

std::string IdAt(int index) {
  std::string id(kOnlyIdLength, '0');
  for (int i = kOnlyIdLength - 1; i >= 0; --i) {
    id[static_cast<std::size_t>(i)] = kOnlyIdAlphabet[static_cast<std::size_t>(index % 36)];
    index /= 36;
  }
  return id;
}

}  // namespace

std::string MetaGameController::GetRandomOnlyID(eng::Random& random, const OnlyIdInUse& inUse) {
  std::string id;
  for (int i = 0; i < kDraws; ++i) {
    id = CellBox::Str(random);
    if (!inUse(id)) return id;
  }
  const int last = OnlyIdIndex(id);
  for (int step = 1; step < kOnlyIdCount; ++step) {
    std::string next = IdAt((last + step) % kOnlyIdCount);
    if (!inUse(next)) return next;
  }
  return {};
}

RandomInitData MetaGameController::GetRandomInitData(eng::Random& random, const OnlyIdInUse& inUse) {
  RandomInitData data;
  const int count = random.Range(2, 4);
  const auto taken = [&](std::string_view id) {
    const auto same = [&](const CubeRecord& r) { return r.onlyID == id; };
    return inUse(id) || std::any_of(data.send.cubes.begin(), data.send.cubes.end(), same);
  };
  for (int i = 0; i < count; ++i) {
    CubeRecord r;
    r.value = str[static_cast<std::size_t>(random.Range(0, static_cast<int>(str.size()) - 1))];
    r.onlyID = GetRandomOnlyID(random, taken);
    const float a = TwoDecimals(random.Range(-5.0f, 5.0f));
    const float b = TwoDecimals(random.Range(-1.0f, 1.0f));
    r.rotation = glm::quat(0.0f, 0.0f, 0.0f, 0.0f);
    r.position = {a, b, 0.0f};
    data.send.cubes.push_back(r);
    r.position = {-a, -b, 0.0f};
    data.own.cubes.push_back(r);
  }
  return data;
}

}  // namespace game
