/*
 * Each presenter call becomes one spdlog line; no state is kept, so nothing here depends on call
 * order.
 */
#include "engine/services/LogAdPresenter.h"

#include <spdlog/spdlog.h>

namespace eng {

void LogAdPresenter::Open(AdKind kind, const std::string& placement) {
  spdlog::info("ad: {} ad for {} on screen", AdKindName(kind), placement);
}
// Debug level sits below spdlog's default of info, so countdown lines appear only once the level
// is lowered.
void LogAdPresenter::ShowCountdown(int secondsLeft) { spdlog::debug("ad: {} s left", secondsLeft); }
void LogAdPresenter::ShowCloseButton(bool rewardEarned) {
  spdlog::info("ad: close button shown{}", rewardEarned ? " (reward earned)" : "");
}
void LogAdPresenter::Hide() { spdlog::info("ad: closed"); }

}  // namespace eng
