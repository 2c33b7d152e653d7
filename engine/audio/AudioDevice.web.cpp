// The page opens its sound output at the player's first gesture: creating Web Audio's context inside the
// gesture's event is what lets it start playing (a context made earlier stays suspended, and browsers warn
// about it). touchend, not touchstart: browsers count a touch as a gesture only once it ends.
#include "engine/audio/AudioDevice.h"

#include <emscripten/html5.h>

namespace eng {

namespace {

AudioDevice* gWaiting = nullptr;  // the device waiting for the gesture (one game, one device)

EM_BOOL OnGesture(int, const void*, void*) {
  AudioDevice::OpenAtGesture();
  return EM_FALSE;  // the game still gets the event
}

}  // namespace

void AudioDevice::OpenAtGesture() {
  if (gWaiting == nullptr) return;
  AudioDevice* device = gWaiting;
  gWaiting = nullptr;
  device->OpenOutput();
}

void AudioDevice::StartOutput() {
  if (gWaiting == nullptr) {
    // On the document, where SDL listens for nothing, so nothing of SDL's is replaced.
    emscripten_set_touchend_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE,
                                     [](int type, const EmscriptenTouchEvent* e, void* u) { return OnGesture(type, e, u); });
    emscripten_set_mousedown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE,
                                      [](int type, const EmscriptenMouseEvent* e, void* u) { return OnGesture(type, e, u); });
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE,
                                    [](int type, const EmscriptenKeyboardEvent* e, void* u) { return OnGesture(type, e, u); });
  }
  gWaiting = this;
}

void AudioDevice::StopWaiting() {
  if (gWaiting == this) gWaiting = nullptr;
}

}  // namespace eng
