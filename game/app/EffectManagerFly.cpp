/*
 * Launches award items as tweened UI objects and counts them home. Both ShowAwardEffect variants
 * pass their timing to Fly, which records a Flight, instantiates the items and gives each its own
 * scatter-then-fly sequence; a finished sequence calls Land, and the last landing runs the
 * flight's callback. Sequences know their flight by id, not by pointer, because StopAll may have
 * dropped it in the meantime.
 */
#include "game/app/EffectManagerFly.h"

#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiAnimator.h"
#include "game/app/FlyCounter.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace game {

EffectManagerFly& EffectManagerFly::Instance(eng::World& world) {
  // An instance that belongs to another world, or is already destroyed, doesn't count, so a new
  // one is made.
  if (instance && &instance->world() == &world && !instance->destroyed()) return *instance;
  return world.CreateObject("EffectManager").AddComponent<EffectManagerFly>();
}

void EffectManagerFly::ShowAwardEffect(eng::ObjectRef targetCell, glm::vec3 start, glm::vec3 target,
                                       eng::Transform& parent, std::string_view path, int siblingIndex, int count,
                                       std::function<void()> callback) {
  Fly(kIcons, targetCell, start, target, parent, path, siblingIndex, count, std::move(callback));
}

void EffectManagerFly::ShowAwardEffectGold(eng::ObjectRef targetCell, glm::vec3 start, glm::vec3 target,
                                           eng::Transform& parent, std::string_view path, int siblingIndex, int count,
                                           std::function<void()> callback) {
  Fly(kGold, targetCell, start, target, parent, path, siblingIndex, count, std::move(callback));
}

bool EffectManagerFly::CanFly() const {
  const eng::GameObject* camera = world().FindWithTag("MainCamera");
  const eng::GameObject* root = world().FindWithTag("UIRoot");
  return camera && camera->GetComponent<eng::Camera>() && root && root->GetComponent<eng::Canvas>();
}

float EffectManagerFly::ScatterScale() const {
  const eng::GameObject* root = world().FindWithTag("UIRoot");
  const eng::Canvas* canvas = root ? root->GetComponent<eng::Canvas>() : nullptr;
  // UI positions are in pixels, so canvas units must be scaled: 5 * 40 = 200 units reach 300
  // pixels at a scale factor of 1.5.
  return kScatter * kScatterUnit * (canvas ? canvas->scaleFactor() : 1.0f);
}

glm::vec3 EffectManagerFly::InsideUnitSphere() {
  eng::Random& r = world().random();
  // Rejection sampling: a point drawn outside the sphere is thrown away and drawn again. After 32
  // misses the offset is zero and the item scatters to its start point.
  for (int i = 0; i < 32; ++i) {
    const glm::vec3 p = r.Vector(-1.0f, 1.0f);
    if (glm::dot(p, p) <= 1.0f) return p;
  }
  return glm::vec3(0.0f);
}

void EffectManagerFly::Fly(const Timing& timing, eng::ObjectRef targetCell, glm::vec3 start, glm::vec3 target,
                           eng::Transform& parent, std::string_view path, int siblingIndex, int count,
                           std::function<void()> callback) {
  if (!CanFly()) return;
  if (count <= 0) {
    if (callback) callback();
    return;
  }
  Flight& flight = flights_.emplace_back();
  flight.id = nextId_++;
  flight.targetCell = targetCell;
  flight.left = count;
  flight.callback = std::move(callback);
  const std::uint64_t id = flight.id;
  const float scatter = ScatterScale();

  int made = 0;
  for (int i = 0; i < count; ++i) {
    eng::GameObject* item = world().Instantiate(path, &parent);
    if (!item) continue;
    ++made;
    if (siblingIndex != -1) item->transform().SetSiblingIndex(siblingIndex);
    item->transform().SetPosition(start);
    if (eng::UiAnimator* anim = item->GetComponentInChildren<eng::UiAnimator>()) anim->SetTrigger("jump");
    flight.items.push_back(item->ref());

    eng::Random& r = world().random();
    const float d = r.Range(timing.scatterMin, timing.scatterMax);
    const float fly = r.Range(timing.flyMin, timing.flyMax);
    glm::vec3 spot = start + InsideUnitSphere() * scatter;
    spot.z = start.z;
    const eng::ObjectRef ref = item->ref();
    auto seq = eng::tween::NewSequence(world());
    // The second move begins at d, just as the first ends: with d 0.5 and fly 1.0 the item lands
    // after 1.5 s.
    seq.Insert(0.0f, eng::tween::Move(item->transform(), spot, d).SetEase(eng::Ease::OutSine))
        .Insert(d, eng::tween::Move(item->transform(), target, fly).SetEase(eng::Ease::InOutSine))
        .SetLink(ref)
        .OnComplete([self = eng::Ref<EffectManagerFly>(this), id, ref] {
          if (EffectManagerFly* owner = self.Get()) owner->Land(id, ref);
        });
  }
  // Items whose template is missing land at once; with none made the callback runs now.
  flight.left = made;
  if (made == 0) {
    std::function<void()> done = std::move(flight.callback);
    flights_.pop_back();
    if (done) done();
  }
}

void EffectManagerFly::Land(std::uint64_t id, eng::ObjectRef item) {
  auto it = std::find_if(flights_.begin(), flights_.end(), [id](const Flight& f) { return f.id == id; });
  // StopAll has already ended a flight whose id isn't found, so neither its counter nor its
  // callback is touched.
  if (it == flights_.end()) return;
  if (eng::GameObject* cell = it->targetCell.Get()) {
    if (FlyCounter* counter = cell->GetComponent<FlyCounter>()) counter->Reflash();
  }
  if (eng::GameObject* o = item.Get()) world().Destroy(o);
  if (--it->left > 0) return;
  // The callback is moved out before the erase destroys its flight, and runs last, so it may start
  // a new flight or call StopAll itself.
  std::function<void()> done = std::move(it->callback);
  flights_.erase(it);
  if (done) done();
}

void EffectManagerFly::StopAll() {
  // With flights_ emptied first, a Land reached during the destruction finds nothing to finish;
  // the callbacks are dropped, unrun, with the local list.
  std::list<Flight> ending;
  ending.swap(flights_);
  for (const Flight& f : ending) {
    for (const eng::ObjectRef& item : f.items) {
      if (eng::GameObject* o = item.Get()) world().Destroy(o);
    }
  }
}

int EffectManagerFly::flyingItems() const {
  int n = 0;
  // `left` counts the items still in the air; `items` keeps the references of landed ones too, so
  // its size would be too high.
  for (const Flight& f : flights_) n += f.left;
  return n;
}

}  // namespace game
