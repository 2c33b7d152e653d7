// SDL2's game-controller rumble. The controller subsystem is initialised here (SDL counts subsystem
// users, so the window layer's own SDL_Init is unaffected) and released with the object.
#include "engine/services/DesktopHaptics.h"

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

namespace eng {

namespace {

struct Rumble {
  Uint16 low;   // low-frequency (heavy) motor
  Uint16 high;  // high-frequency (light) motor
  Uint32 ms;
};

// A key-press tick is short: a few tens of milliseconds, stronger pulses a little longer and heavier.
Rumble RumbleFor(HapticStrength strength) {
  switch (strength) {
    case HapticStrength::kLight: return {0x0000, 0x6000, 30};
    case HapticStrength::kMedium: return {0x4000, 0x9000, 40};
    case HapticStrength::kStrong: return {0x9000, 0xC000, 60};
  }
  return {0, 0x6000, 30};
}

}  // namespace

struct DesktopHaptics::Impl {
  bool sdl = false;
  SDL_GameController* controller = nullptr;
  bool rumbling = false;

  // Keeps the open controller if it is still attached, else opens the first one that can rumble.
  SDL_GameController* Controller() {
    if (controller && SDL_GameControllerGetAttached(controller)) return controller;
    if (controller) {
      SDL_GameControllerClose(controller);
      controller = nullptr;
    }
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (!SDL_IsGameController(i)) continue;
      SDL_GameController* candidate = SDL_GameControllerOpen(i);
      if (!candidate) continue;
      if (SDL_GameControllerHasRumble(candidate)) {
        spdlog::info("haptics: rumble on {}", SDL_GameControllerName(candidate) ? SDL_GameControllerName(candidate) : "a controller");
        return controller = candidate;
      }
      SDL_GameControllerClose(candidate);
    }
    return nullptr;
  }
};

DesktopHaptics::DesktopHaptics() : impl_(std::make_unique<Impl>()) {
  impl_->sdl = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!impl_->sdl) spdlog::info("haptics: no controller support ({}); pulses go to the log", SDL_GetError());
}

DesktopHaptics::~DesktopHaptics() {
  if (impl_->controller) SDL_GameControllerClose(impl_->controller);
  if (impl_->sdl) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DesktopHaptics::Pulse(HapticStrength strength) {
  SDL_GameController* controller = impl_->sdl ? impl_->Controller() : nullptr;
  const Rumble r = RumbleFor(strength);
  impl_->rumbling = controller && SDL_GameControllerRumble(controller, r.low, r.high, r.ms) == 0;
  if (!impl_->rumbling) spdlog::debug("haptics: pulse (strength {})", static_cast<int>(strength));
}

bool DesktopHaptics::rumbling() const { return impl_->rumbling; }

}  // namespace eng
