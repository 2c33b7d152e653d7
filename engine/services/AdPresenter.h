// The full-screen panel of the local test ad network. The UI layer draws it; the network only says what it
// should show. A presentation runs Open, ShowCountdown (once per whole second left), ShowCloseButton when
// the countdown is over, and Hide when the player closes it (or it breaks off).
#pragma once

#include <string>

#include "engine/services/AdListener.h"

namespace eng {

class AdPresenter {
 public:
  virtual ~AdPresenter() = default;

  virtual void Open(AdKind kind, const std::string& placement) = 0;
  virtual void ShowCountdown(int secondsLeft) = 0;
  // rewardEarned: the rewarded video was watched to its end, so closing now pays.
  virtual void ShowCloseButton(bool rewardEarned) = 0;
  virtual void Hide() = 0;
};

}  // namespace eng
