/*
 * Keeps the list of parts and sends each controller call through one walk, Each, which asks live
 * parts in order and stops at the first that returns true. Hooks with a result pass the part's
 * answer on; hooks without one answer false, so no part can end their walk early. Because a part
 * may add or remove parts from inside a hook, entries are only blanked during a walk and erased by
 * Compact when none is running.
 */
#include "game/core/SessionHooks.h"

#include "engine/runtime/World.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace game {

void SessionHooks::Add(eng::Component& owner, SessionPart& part) {
  const bool known = std::any_of(parts_.begin(), parts_.end(), [&](const Entry& e) { return e.part == &part; });
  if (!known) parts_.push_back({eng::Ref<eng::Component>(&owner), &part});
  Compact();
}

// Blanks the entry instead of erasing it, so the indexes of a walk in progress keep their meaning;
// Compact then erases it if no walk is running.
void SessionHooks::Remove(const SessionPart& part) {
  for (Entry& e : parts_) {
    if (e.part == &part) e.part = nullptr;
  }
  Compact();
}

void SessionHooks::Compact() {
  if (walking_ > 0) return;  // entries go once no hook is being walked
  std::erase_if(parts_, [](const Entry& e) { return !e.part || !e.owner.Get(); });
}

// Walks the live parts in the order they were added, by index: a hook may add parts (they are called in
// the same walk) or remove them (they are skipped) while it runs. No allocation per call.
template <class Fn>
bool SessionHooks::Each(Fn&& fn) {
  // A depth, not a flag: a hook may set off another hook, and only the end of the outermost walk
  // may shift entries.
  ++walking_;
  bool claimed = false;
  for (std::size_t i = 0; i < parts_.size() && !claimed; ++i) {
    // Copied out before the call, because an Add inside fn can reallocate parts_.
    SessionPart* p = parts_[i].part;
    if (p && parts_[i].owner.Get()) claimed = fn(*p);
  }
  --walking_;
  Compact();
  return claimed;
}

bool SessionHooks::TakesOverStart(GameManager& gm) {
  return Each([&](SessionPart& p) { return p.TakesOverStart(gm); });
}
bool SessionHooks::StartVolley(GameManager& gm) {
  return Each([&](SessionPart& p) { return p.StartVolley(gm); });
}
bool SessionHooks::VolleyShot(GameManager& gm) {
  return Each([&](SessionPart& p) { return p.VolleyShot(gm); });
}
bool SessionHooks::ReleaseToShootSame(GameManager& gm) {
  return Each([&](SessionPart& p) { return p.ReleaseToShootSame(gm); });
}
void SessionHooks::RedLineStep(GameManager& gm) {
  Each([&](SessionPart& p) { return p.RedLineStep(gm), false; });
}
void SessionHooks::ModeStep(GameManager& gm) {
  Each([&](SessionPart& p) { return p.ModeStep(gm), false; });
}
bool SessionHooks::OnRedLine(GameManager& gm) {
  return Each([&](SessionPart& p) { return p.OnRedLine(gm); });
}
bool SessionHooks::OnFinalEnd(GameManager& gm) {
  return Each([&](SessionPart& p) { return p.OnFinalEnd(gm); });
}
bool SessionHooks::OnRevive(GameManager& gm) {
  return Each([&](SessionPart& p) { return p.OnRevive(gm); });
}
void SessionHooks::OnTargetMade(GameManager& gm, int size, eng::Transform& where) {
  Each([&](SessionPart& p) { return p.OnTargetMade(gm, size, where), false; });
}
bool SessionHooks::ChangeBoxToWanNeng1(GameManager& gm) {
  return Each([&](SessionPart& p) { return p.ChangeBoxToWanNeng1(gm); });
}
bool SessionHooks::More5StepsAdBack(GameManager& gm) {
  return Each([&](SessionPart& p) { return p.More5StepsAdBack(gm); });
}
bool SessionHooks::AdBackAddGold(GameManager& gm) {
  return Each([&](SessionPart& p) { return p.AdBackAddGold(gm); });
}
void SessionHooks::OnCubeLoaded(GameManager& gm) {
  Each([&](SessionPart& p) { return p.OnCubeLoaded(gm), false; });
}
void SessionHooks::OnLauncherReady(GameManager& gm) {
  Each([&](SessionPart& p) { return p.OnLauncherReady(gm), false; });
}
void SessionHooks::OnSessionEnd(GameManager& gm) {
  Each([&](SessionPart& p) { return p.OnSessionEnd(gm), false; });
}

// Walks parts_ itself and leaves dead entries in place, as it is const. A section name already in
// the report, whether from another part or put there by the caller, is kept, and the later one is
// dropped with a warning.
void SessionHooks::Report(const GameManager& gm, nlohmann::json& report) const {
  for (const Entry& e : parts_) {
    if (!e.part || !e.owner.Get()) continue;
    const char* name = e.part->ReportSection();
    if (!name) continue;
    if (report.contains(name)) {
      spdlog::warn("session part report section \"{}\" is taken; left out", name);
      continue;
    }
    nlohmann::json section = nlohmann::json::object();
    e.part->Report(gm, section);
    report[name] = std::move(section);
  }
}

}  // namespace game
