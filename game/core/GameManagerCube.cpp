// The merged cube and the value rules: making a numbered cube (the one way, for loads, merges and placed
// cubes), creating the cube of a merge with its hop, removing a cube with a short shrink, the merge flash,
// and value -> exponent -> display size.
#include "game/core/GameManager.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Look.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"
#include "game/app/AudioManager.h"
#include "game/app/ModeManager.h"
#include "game/core/CellBox.h"
#include "game/core/Wobble.h"

#include <algorithm>

namespace game {

int GameManager::MathfDeal(int v) {
  // An exact match on the sixteen powers, not a logarithm: 3 or 131072 are "other numbers".
  for (int k = 1; k <= 16; ++k) {
    if (v == (1 << k)) return k;
  }
  return 17;
}

float GameManager::DealSize(int v, float base, float ratio) {
  const float n = static_cast<float>(std::min(MathfDeal(v), 16));
  return base + base * (ratio * n - base * ratio);
}

void GameManager::DoBig(eng::GameObject& object, float size) { eng::tween::Scale(object.transform(), size, 0.35f); }

void GameManager::DoBigFast(eng::GameObject& object, float size) { eng::tween::Scale(object.transform(), size, 0.0f); }

void GameManager::DoSmallDestroy(eng::GameObject& cube, float t) {
  cube.SetTag("Die");
  // A grow still running would fight the shrink; the shrink decides.
  eng::tween::Kill(cube.ref());
  eng::tween::Scale(cube.transform(), 0.1f, t);
}

void GameManager::OutShowParticales(eng::Transform& pos) {
  eng::GameObject* pool = effectPool.Get();
  if (!pool || flashPartical.empty()) return;
  if (eng::GameObject* fx = world().Instantiate(flashPartical, &pool->transform())) {
    fx->transform().SetLocalPosition(pos.localPosition());
  }
}

void GameManager::AddRandomRotate(eng::Rigidbody& body) {
  body.AddTorque(world().random().Vector(-1000, 999), eng::ForceMode::Impulse);
}

CellBox* GameManager::MakeCube(int value, eng::Transform& parent) {
  eng::GameObject* cube = world().Instantiate(cellBoxPrefab, &parent);
  if (!cube) return nullptr;
  CellBox* box = cube->GetComponent<CellBox>();
  if (!box || !cube->GetComponent<eng::Rigidbody>()) {
    world().Destroy(cube);
    return nullptr;
  }
  const std::string label = std::to_string(value);
  cube->SetTag(label);
  box->id = value;
  if (eng::Look* look = cube->GetComponent<eng::Look>()) look->texture = pifupath + label;
  return box;
}

CellBox* GameManager::SpawnInScene(int size, const glm::vec3& pos) {
  eng::GameObject* pool = shootPool.Get();
  if (!pool) return nullptr;
  CellBox* box = MakeCube(size, pool->transform());
  if (!box) return nullptr;
  eng::GameObject& cube = box->gameObject();
  cube.transform().SetLocalPosition(pos);
  cube.transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  allCellBoxList.emplace_back(box);
  DoBig(cube, DealSize(size));
  box->newbone = false;
  box->inscene = true;
  box->canCheck = true;
  return box;
}

void GameManager::InitKunBnagCellBox(const glm::vec3& position, int size) {
  if (CellBox* box = SpawnInScene(size, position)) box->InitKunBang(1);
}

void GameManager::CreatNewCube(int value, eng::Transform& pos, bool jump) {
  if (ModeManager::instance) ModeManager::instance->HapTic(1);
  if (AudioManager::instance) AudioManager::instance->OnMIX();

  eng::GameObject* pool = shootPool.Get();
  if (!pool) return;
  CellBox* box = MakeCube(value, pool->transform());
  if (!box) return;
  eng::GameObject* cube = &box->gameObject();
  eng::Rigidbody* body = cube->GetComponent<eng::Rigidbody>();
  if (Wobble* w = cube->GetComponent<Wobble>()) w->SetEnabled(true);

  box->newbone = false;
  box->canover = true;

  DoBig(*cube, DealSize(value));
  AddRandomRotate(*body);

  // Both cubes live under the shooting pool, so the source's local position is the place in that frame.
  cube->transform().SetLocalPosition(pos.localPosition());
  cube->transform().SetRotation(pos.rotation());
  box->canCheck = true;

  if (eng::GameObject* fxPool = effectPool.Get(); fxPool && !flashPartical.empty()) {
    if (eng::GameObject* fx = world().Instantiate(flashPartical, &fxPool->transform())) {
      fx->transform().SetLocalPosition(pos.localPosition() + glm::vec3(0.0f, 2.0f, 0.0f));
    }
  }

  // Partner search: the first equal cube at least 4 units farther up the lane; empty entries are dropped.
  glm::vec3 d(0.0f);
  const float newZ = cube->transform().localPosition().z;
  for (auto it = allCellBoxList.begin(); it != allCellBoxList.end();) {
    CellBox* c = it->Get();
    if (!c) {
      it = allCellBoxList.erase(it);
      continue;
    }
    if (c->id == value && c->transform().localPosition().z <= newZ - 4.0f) {
      d = c->transform().position() - pos.position();
      break;
    }
    ++it;
  }
  allCellBoxList.emplace_back(box);

  if (jump) {
    eng::Random& r = world().random();
    const glm::vec3 forward = cube->transform().forward();
    if (d != glm::vec3(0.0f) && r.Range(0, 99) < jumpRate) {
      body->AddForce(1100.0f * forward);
      eng::Ref<eng::Rigidbody> hopBody(body);
      InvokeRealtime(kAimedHop, 0.1f, [hopBody, d] {
        if (eng::Rigidbody* b = hopBody.Get()) b->AddForce(80.0f * d);
      });
    } else {
      const float h = static_cast<float>(r.Range(1300, 1699));
      const float k = static_cast<float>(r.Range(700, 1199));
      body->AddForce(tanli * h * forward - k * pool->transform().forward());
    }
  }

  if (value > currentMax) {
    currentMax = value;
    SetCamSize(currentMax);
  }
  iscold = true;
  sessionLog.AddMerge(world().clock().time, value, cube->transform().position());

  DealSourceCurrent(value);
  if (levelMode) DealIfTargetSize(value, cube->transform());
  ShowFloatValue(value, cube->transform());
}

}  // namespace game
