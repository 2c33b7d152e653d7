/*
 * Plays the service from a log of requests. Add appends each one and either completes it at once
 * with code 0 or queues its log index, and Answer later completes the oldest queued request of the
 * given op. Queued indices stay right only while the log is appended to, not erased from or
 * reordered.
 */
#include "ScriptedService.h"

#include <algorithm>

namespace game::test {

void ScriptedService::Add(std::string op, std::string detail, std::function<void(int)> done) {
  s_->log.push_back({std::move(op), std::move(detail), std::move(done)});
  const std::size_t i = s_->log.size() - 1;
  // A text that went out is answered only when the test says: it plays the frames itself.
  if (s_->answerAtOnce && s_->log[i].op != "send") {
    if (auto& d = s_->log[i].done) d(0);
    return;
  }
  s_->unanswered.push_back(i);
}

bool ScriptedService::Script::Answer(const std::string& op, int code) {
  auto it = std::find_if(unanswered.begin(), unanswered.end(), [&](std::size_t i) { return log[i].op == op; });
  if (it == unanswered.end()) return false;
  const std::size_t i = *it;
  // Removed before the callback runs, so a callback that itself calls Answer cannot complete this
  // request twice.
  unanswered.erase(it);
  if (log[i].done) log[i].done(code);
  return true;
}

int ScriptedService::Script::Count(const std::string& op) const {
  return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const Request& r) { return r.op == op; }));
}

std::vector<std::string> ScriptedService::Script::Sent() const {
  std::vector<std::string> out;
  for (const Request& r : log) {
    if (r.op == "send") out.push_back(r.detail);
  }
  return out;
}

void ScriptedService::Script::Frame(std::uint64_t id, std::vector<BattleFrameItem> items) {
  if (frames) frames(BattleFrame{id, TickTime(id), std::move(items)});
}

}  // namespace game::test
