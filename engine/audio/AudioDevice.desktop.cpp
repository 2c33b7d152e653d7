// The desktop opens its sound output at once.
#include "engine/audio/AudioDevice.h"

namespace eng {

void AudioDevice::StartOutput() { OpenOutput(); }
void AudioDevice::StopWaiting() {}
void AudioDevice::OpenAtGesture() {}

}  // namespace eng
