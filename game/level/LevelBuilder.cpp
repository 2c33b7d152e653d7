/*
 * Turns a level's texts into scene objects and controller state. SpawnCubeByData picks the table
 * entry and hands its texts to BuildLevel, which parses them, sorts the codes into columns, spawns
 * the cubes from the base up, then creates the targets and sets the exclusions. RealSpawnInPos
 * sends codes above 9999 to SpawnDifferentBox and plain values to the controller.
 */
#include "game/level/LevelBuilder.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/Obstacle.h"
#include "game/level/CubeCode.h"
#include "game/level/LevelData.h"
#include "game/level/LevelRecord.h"
#include "game/level/ListPosition.h"
#include "game/level/TargetCell.h"
#include "game/meta/Keys.h"
#include "game/meta/Prefs.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <functional>

namespace game {

// With 20 levels, a stored 0 plays 1 and 25 plays 20; an empty table gives 0.
int LevelBuilder::LevelNumber(int mlevel, int count) { return count <= 0 ? 0 : std::clamp(mlevel, 1, count); }

void LevelBuilder::SpawnCubeByData(GameManager& gm) {
  const int count = gm.levelData ? static_cast<int>(gm.levelData->levelData.size()) : 0;
  const int stored = Prefs::GetInt(keys::mlevel);
  // Without a table the title still shows the stored number.
  const int number = count > 0 ? LevelNumber(stored, count) : stored;
  if (eng::Text* title = gm.levelText.Get()) title->SetText(fmt::format("第{0}关", number));
  if (count == 0) {
    spdlog::info("数据不存在");
    return;
  }
  if (number != stored) spdlog::warn("level {} is not in the table of {} levels; playing level {}", stored, count, number);
  const LvData& lv = gm.levelData->levelData[static_cast<std::size_t>(number - 1)];
  LevelError error;
  const auto record = LevelRecord::Parse(lv, error);
  // The table was checked whole when it was loaded; a record that fails here was put in by hand.
  if (!record) {
    spdlog::error("level {}: {}", number, error.Text());
    return;
  }
  BuildLevel(gm, lv.e_cubedata, lv.e_aim, record->steps);
}

void LevelBuilder::BuildLevel(GameManager& gm, const std::string& data, const std::string& aim, int step) {
  // These are reset before the parse, so a rejected record leaves the new step count with no
  // targets and no exclusions.
  gm.excString.clear();
  gm.targetCellList.clear();
  gm.stepCount = step;
  gm.ShowStepCount();

  LevelError error;
  // The arguments go back into text form so that the same parser checks them, whether they come
  // from the table or from another caller.
  const auto record = LevelRecord::Parse(LvData{data, aim, std::to_string(step), ""}, error);
  if (!record) {
    spdlog::error("level not built: {}", error.Text());
    return;
  }

  ListPosition* lists = gm.listPosition.Get();
  if (lists) {
    // c.column - 1 indexes listP below, so it needs kColumns entries. Lists already of that size
    // are not emptied: codes left in them would be sorted and spawned again with the new ones.
    if (lists->listP.size() != ListPosition::kColumns) lists->ClearAll();
    for (const LevelCube& c : record->cubes) lists->listP[static_cast<std::size_t>(c.column - 1)].size.push_back(c.code.code);
    for (std::size_t i = 0; i < lists->listP.size(); ++i) {
      std::vector<std::int32_t>& column = lists->listP[i].size;
      // 10003, 64 and 2 stack in that order from the base, so obstacles lie under numbered cubes.
      std::sort(column.begin(), column.end(), std::greater<>());
      const eng::GameObject* base = i < gm.spawnPos.size() ? gm.spawnPos[i].Get() : nullptr;
      if (!base) {
        if (!column.empty()) spdlog::error("level column {} has no base; its {} cubes are left out", i + 1, column.size());
        continue;
      }
      for (std::size_t j = 0; j < column.size(); ++j) {
        // j counts from 0 and DealHight from 1: the third cube passes 3 and stands 4.5 above the
        // base.
        const glm::vec3 pos = base->transform().localPosition() +
                              glm::vec3(0.0f, ListPosition::DealHight(static_cast<int>(j) + 1), 0.0f);
        RealSpawnInPos(gm, column[j], pos);
      }
    }
  }

  eng::GameObject* container = gm.AimContenct.Get();
  for (const LevelTarget& t : record->targets) {
    eng::GameObject* o = container ? gm.world().Instantiate(gm.targetCell, &container->transform()) : nullptr;
    TargetCell* cell = o ? o->GetComponent<TargetCell>() : nullptr;
    if (cell) {
      cell->Init(t.value, t.count);
      gm.targetCellList.emplace_back(cell);
    }
  }
  // Needs the finished list, because the row is centred by its length.
  LayOutTargets(gm);
  gm.excString = record->Exclusions();
}

void LevelBuilder::LayOutTargets(GameManager& gm) {
  // The cells stand in one row, centred in their container, in the level's order.
  const std::size_t n = gm.targetCellList.size();
  for (std::size_t i = 0; i < n; ++i) {
    TargetCell* cell = gm.targetCellList[i].Get();
    eng::RectTransform* rt = cell ? cell->gameObject().GetComponent<eng::RectTransform>() : nullptr;
    if (!rt) continue;
    const float pitch = rt->sizeDelta.x + 24.0f;
    // Three cells 100 wide have a pitch of 124 and stand at -124, 0 and 124. With no cells the
    // loop is skipped, so n - 1 can't wrap.
    rt->SetAnchoredPosition({(static_cast<float>(i) - 0.5f * static_cast<float>(n - 1)) * pitch, 0.0f});
  }
}

void LevelBuilder::RealSpawnInPos(GameManager& gm, int size, const glm::vec3& position) {
  if (size > 9999) {
    SpawnDifferentBox(gm, size, position);
    return;
  }
  gm.SpawnInScene(size, position);
}

void LevelBuilder::SpawnDifferentBox(GameManager& gm, int id, const glm::vec3& position) {
  const auto code = CubeCode::Of(id);
  if (!code) return;
  const std::string* prefab = nullptr;
  switch (code->kind) {
    case CubeKind::CellBox:
      if (code->haveKunBang) gm.InitKunBnagCellBox(position, code->value);
      return;
    // The caller has already counted this slot in the height, so a gap stays under the cubes
    // above.
    case CubeKind::Empty: return;
    case CubeKind::AddStepBox: prefab = &gm.addStepBoxPrefab; break;
    case CubeKind::WenHaoBox: prefab = &gm.wenHaoBoxPrefab; break;
    case CubeKind::CellIceBox: prefab = &gm.cellIcePrefab; break;
    case CubeKind::XuanWoBox: prefab = &gm.xuanWoBoxPrefab; break;
    case CubeKind::KunBnagBox: prefab = &gm.kunBnagBoxPrefab; break;
  }
  eng::GameObject* pool = gm.shootPool.Get();
  if (!pool || !prefab) return;
  eng::GameObject* o = gm.world().Instantiate(*prefab, &pool->transform());
  if (!o) return;
  o->transform().SetLocalPosition(position);
  o->transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  Obstacle* obstacle = o->GetComponent<Obstacle>();
  if (!obstacle) return;
  // 50016 gets InitBox(16) and then the binding; 43000 gets the binding alone.
  if (code->kind == CubeKind::KunBnagBox) obstacle->InitBox(code->value);
  if (code->haveKunBang) obstacle->InitKunBang(1);
}

}  // namespace game
