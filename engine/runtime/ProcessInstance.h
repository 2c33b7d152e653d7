// A component of which the process has one at a time, reachable from anywhere as T::instance.
//
// A process runs one game world, so a scene's managers are found through a static field instead of being
// passed around. This base keeps that field in one place: `instance` is set when the component wakes (and
// whenever the component calls BindInstance again, e.g. at its scene-load step) and cleared when it is
// destroyed, but only if it still points at this component, so tearing down an older world never unsets
// the manager of a newer one. A component that overrides Awake or OnDestroy calls this base's too.
//
//   class AudioManager : public eng::ProcessInstance<AudioManager> { ... };
//   if (AudioManager* audio = AudioManager::instance) audio->OnMIX();
#pragma once

#include "engine/runtime/Component.h"

namespace eng {

template <class T>
class ProcessInstance : public Component {
 public:
  static inline T* instance = nullptr;

  ~ProcessInstance() override { ReleaseInstance(); }

  void Awake() override { BindInstance(); }
  void OnDestroy() override { ReleaseInstance(); }

 protected:
  ProcessInstance() = default;

  void BindInstance() { instance = static_cast<T*>(this); }
  void ReleaseInstance() {
    if (instance == this) instance = nullptr;
  }
};

}  // namespace eng
