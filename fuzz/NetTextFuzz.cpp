// Fuzzes the readers of the match texts the other player sends, and the reassembly of split boards: each
// input is a run of texts (split at newlines, which no text contains), every one offered to the score,
// board, turn and opening-layout readers. A text a reader takes must keep every rule (finite positions in
// the board's box, values, identifiers, counts, rotation components), must write back to a text that reads
// again to the same text, and its pack goes through a PackAssembler and a registry of mirrors as a receiver
// would apply it: a new mirror starts where the opponent's own board has the cube, every mirror takes its
// target from the record and follows it for a few physics steps, and no pose may become non-finite.
#include "game/net/BoardMessage.h"
#include "game/net/BoardSpace.h"
#include "game/net/FollowStep.h"
#include "game/net/MirrorMapping.h"
#include "game/net/OnlyId.h"
#include "game/net/OpeningLayout.h"
#include "game/net/PackAssembler.h"
#include "game/net/ScoreMessage.h"
#include "game/net/TurnMessage.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

namespace {

using namespace game;

// The lane of data/scene.json; the fuzzer needs no file.
const PositionBox kLane{{-10.0f, 0.0f, -46.0f}, {10.0f, 24.0f, -2.0f}};
const BoardSpace kTwoScene{kLane, kTwoSceneMirror};
const BoardSpace kShared{{{-10.0f, 0.0f, -32.88f}, {10.0f, 24.0f, -2.0f}}, kSameSceneMirror};
const PositionBox kMarker{{-15.0f, -11.0f, -10.0f}, {15.0f, 11.0f, 10.0f}};

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "net text fuzz: %s in \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

void Expect(bool ok, const char* what, std::string_view text) {
  if (!ok) Fail(what, text);
}

bool Finite(const glm::quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

void CheckRecords(const CubeRecords& cubes, const PositionBox& box, std::string_view text) {
  Expect(cubes.size() <= CubeRecords::kCapacity, "too many records", text);
  for (std::size_t i = 0; i < cubes.size(); ++i) {
    const CubeRecord& r = cubes[i];
    Expect(IsCubeValue(r.value), "bad value taken", text);
    Expect(IsOnlyId(r.onlyID), "bad identifier taken", text);
    Expect(std::isfinite(r.position.x) && std::isfinite(r.position.y) && std::isfinite(r.position.z),
           "non-finite position taken", text);
    Expect(box.Contains(r.position), "position outside the box taken", text);
    Expect(Finite(r.rotation), "non-finite rotation taken", text);
    for (int k = 0; k < 4; ++k) Expect(std::abs(r.rotation[k]) <= kRotationLimit, "rotation component too big", text);
    const glm::quat q = TargetRotation(r.rotation);
    Expect(Finite(q) && std::abs(glm::dot(q, q) - 1.0f) < 1e-4f, "rotation to apply not a unit", text);
    for (std::size_t j = 0; j < i; ++j) Expect(cubes[j].onlyID != r.onlyID, "identifier repeated", text);
  }
}

// Written and read again (in a box a hair wider, since rounding may land on its edge), a value writes the
// same text once more.
template <class Message, class... Box>
void CheckRewrite(const Message& m, std::string_view text, const Box&... box) {
  std::string once;
  m.Write(once);
  const auto again = Message::Read(once, box.Widened(0.01f)...);
  Expect(again.ok(), "written text refused", text);
  std::string twice;
  again->Write(twice);
  Expect(twice == once, "written text not stable", text);
}

struct Mirror {
  glm::vec3 position{0.0f}, target{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}, targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool asked = false;
};

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Receiver {
  explicit Receiver(float mirrorConstant) : mirror(mirrorConstant) {}
  float mirror;
  PackAssembler assembler;
  std::map<std::string, Mirror> registry;

  void Apply(const BoardPack& pack, std::string_view text) {
    const PackAssembler::Step step = assembler.Take(pack.packIndex);
    if (PackAssembler::ClearsMarks(step)) {
      for (auto& [id, m] : registry) m.asked = false;
    }
    if (PackAssembler::Applies(step)) {
      for (const CubeRecord& r : pack.cubes) {
        auto [it, added] = registry.try_emplace(r.onlyID);
        Mirror& m = it->second;
        if (added) {
          // Placed at the opponent's own coordinates in a container at the mirror line, turned half a turn:
          // the same point as the record's.
          m.position = MirrorPosition(MirrorPosition(r.position, mirror), mirror);
          m.rotation = TargetRotation(r.rotation);
        }
        m.target = r.position;
        m.targetRotation = TargetRotation(r.rotation);
        m.asked = true;
      }
    }
    if (PackAssembler::Sweeps(step)) std::erase_if(registry, [](const auto& e) { return !e.second.asked; });
    if (assembler.passcount() < 0 || assembler.passcount() >= kMaxPackIndex) std::abort();
    for (auto& [id, m] : registry) {
      for (int k = 0; k < 3; ++k) {
        m.position = FollowStep::Position(m.position, m.target);
        m.rotation = FollowStep::Rotation(m.rotation, m.targetRotation);
      }
      Expect(Finite(m.position) && Finite(m.rotation), "a mirror's pose became non-finite", text);
    }
  }
};

void OneText(std::string_view text, Receiver& twoScene, Receiver& shared) {
  if (const auto s = ScoreMessage::Read(text)) CheckRewrite(*s, text);

  if (const auto b = BoardMessage::Read(text, kTwoScene.PeerBox())) {
    Expect(b->pack.packIndex <= kMaxPackIndex, "pack index too big", text);
    CheckRecords(b->pack.cubes, kTwoScene.PeerBox(), text);
    CheckRewrite(*b, text, kTwoScene.PeerBox());
    twoScene.Apply(b->pack, text);
  } else {
    twoScene.assembler.Drop();
  }

  if (const auto t = TurnMessage::Read(text, kShared.PeerBox())) {
    CheckRecords(t->pack.cubes, kShared.PeerBox(), text);
    CheckRewrite(*t, text, kShared.PeerBox());
    shared.Apply(t->pack, text);
  } else {
    shared.assembler.Drop();
  }

  if (const auto l = OpeningLayout::Read(text, kMarker)) {
    Expect(!l->cubes.empty(), "empty layout taken", text);
    CheckRecords(l->cubes, kMarker, text);
    CheckRewrite(*l, text, kMarker);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Receiver twoScene(kTwoSceneMirror), shared(kSameSceneMirror);
  std::size_t start = 0;
  for (int texts = 0; texts < 64 && start <= input.size(); ++texts) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    OneText(input.substr(start, end - start), twoScene, shared);
    start = end + 1;
  }
  return 0;
}
