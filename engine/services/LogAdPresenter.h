// An AdPresenter with no picture: it writes each step to the log. Headless runs and tests use it, and the
// local ad network falls back to it when no UI panel has been attached.
#pragma once

#include "engine/services/AdPresenter.h"

namespace eng {

class LogAdPresenter : public AdPresenter {
 public:
  void Open(AdKind kind, const std::string& placement) override;
  void ShowCountdown(int secondsLeft) override;
  void ShowCloseButton(bool rewardEarned) override;
  void Hide() override;
};

}  // namespace eng
