// Scoring: the points of one merge with the combo rule, the running and best scores in the settings store,
// the hand-over of points to scene building, the prop fly-in a big merge asks for, the multiplier pulse,
// the floating score text and the continuous-merge rate.
//
// The combo window is the audio manager's: the merge sound, played just before the merge is scored,
// reopens it, and `continuousTime` still tells what the last frame saw, so a merge is a combo merge when
// the one before it came less than a window earlier.
#include "game/core/GameManager.h"

#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFormat.h"
#include "game/app/AudioManager.h"
#include "game/core/FloatValue.h"
#include "game/meta/Keys.h"
#include "game/meta/MapManager.h"
#include "game/meta/Prefs.h"
#include "game/props/PropManager.h"

#include <fmt/format.h>

namespace game {

namespace {

eng::Routine JumpTexttRoutine(eng::ObjectRef target) {
  if (eng::GameObject* o = target.Get()) eng::tween::Scale(o->transform(), 1.18f, 0.15f);
  co_await eng::WaitSeconds{0.15f};
  if (eng::GameObject* o = target.Get()) eng::tween::Scale(o->transform(), 1.0f, 0.05f);
}
}  // namespace

void GameManager::DealSourceCurrent(int size) {
  if (levelMode) return;

  float m = 1.0f;
  const AudioManager* audio = AudioManager::instance;
  if (audio && audio->continuousTime) {
    if (!getin) {
      SetActiveOf(lianxuObj, true);
      getin = true;
    }
    lianxuCount += 1;
    continuousCount += 1;
    m = 1.0f + static_cast<float>(continuousAdd) / 100.0f + 0.005f * static_cast<float>(lianxuCount);
    jiachengSource += m * static_cast<float>(size) - static_cast<float>(size);
    JumpTextt();
    SetTextOf(lianxuText, fmt::format("{0}", lianxuCount));
    SetTextOf(addBeiSourceText, eng::TextFormat::Format("得分 x{0} 倍", eng::TextFormat::Fixed(m, 2)));
    if (lianxuCount == 1) mixashootCount += 1;
  } else {
    lianxuCount = 0;
    getin = false;
    SetActiveOf(lianxuObj, false);
  }

  // Single-precision products, truncated toward zero; the two orders are kept as they are written.
  const float fsize = static_cast<float>(size);
  const auto points = static_cast<std::int32_t>(m * fsize * jiacheng);
  const std::int32_t current = Prefs::Add(keys::currentsource, points);

  const auto buildPoints = static_cast<std::int32_t>(jiacheng * m * fsize);
  if (eng::GameObject* o = mapManager.Get()) {
    if (MapManager* map = o->GetComponent<MapManager>()) map->InGameDealSource(buildPoints);
  }

  const IntKey best = waterMode ? keys::bestsourceHD : keys::bestsource;
  std::int32_t stored = Prefs::GetInt(best);
  if (stored < current) {
    Prefs::SetInt(best, current);
    stored = current;
  }
  currentSource = current;
  if (matchMode) {
    SetTextOf(currentSelfSourceText, fmt::format("{0}", currentSource));
  } else {
    SetTextOf(currentSourceText, fmt::format("{0}<size=30>分</size>", currentSource));
  }
  bestSource = stored;
  SetTextOf(bestSourceText, waterMode ? fmt::format("<color=#FF0000>最佳:{0}</color>", bestSource)
                                      : fmt::format("<color=#FFE900>最佳:{0}</color>", bestSource));

  // A big merge asks for the prop offer that flies in; 1024 and 2048 at once, smaller ones after 0.8 s and
  // only when larger than the one already waiting.
  if (size < 128 || matchMode || oneSceneMode || autoShoot) return;
  if (const PropManager* props = propManager.Get(); props && props->on2048) return;
  float delay = 0.0f;
  if (size != 1024 && size != 2048) {
    if (currentFlySize >= size) return;
    delay = 0.8f;
  }
  currentFlySize = size;
  CancelInvoke(kShowFlyPropPanel);
  Invoke(kShowFlyPropPanel, delay, [this] { ShowFlyPropPanel(); });
}

void GameManager::JumpTextt() {
  if (!jumpTextObj.Get()) return;
  StartRoutine(JumpTexttRoutine(jumpTextObj));
}

void GameManager::ShowFlyPropPanel() {
  if (PropManager* props = propManager.Get()) props->TriggerFlyIn(currentFlySize);
  currentFlySize = 0;
}

void GameManager::ShowFloatValue(int value, eng::Transform& cube) {
  eng::GameObject* parent = floatValueTransform.Get();
  if (!parent || floatValuePrefab.empty()) return;
  eng::GameObject* copy = world().Instantiate(floatValuePrefab, &parent->transform());
  if (!copy) return;

  glm::vec3 screen(0.0f);
  if (const eng::Camera* c = cam.Get()) screen = c->WorldToScreenPoint(cube.position());
  copy->transform().SetPosition(glm::vec3(screen.x, screen.y + 30.0f, 0.0f));

  FloatValue* fv = copy->GetComponentInChildren<FloatValue>();
  if (!fv) return;
  if (jiacheng > 1.0f) {
    const float v = static_cast<float>(value);
    fv->SetValue(v, v * 0.2f);
  } else {
    fv->SetValue(value);
  }
}

void GameManager::DealConRate() {
  conRate = static_cast<float>(continuousCount) /
            static_cast<float>(continuousCount + shootCount - mixashootCount) * 100.0f;
}

}  // namespace game
