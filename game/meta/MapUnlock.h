// The unlock conditions of the building game's scenes: condition k (1 ... 6) belongs to scene k + 1, has a
// kind (what is counted) and an amount needed. The counters are the settings store's own; a 10 % boost of
// condition k adds a tenth of its amount to the counter its kind reads (nothing for the best score).
//
//   kind                  counts                          boost raises   text
//   0 消耗道具 props used   "usedao"                        "usedao"       "累计消耗{0}个局内道具解锁"
//   1 到达关卡 level        "mlevel" + "addlevel" - 1       "addlevel"     "关卡模式通过第{0}关后解锁"
//   2 消耗金币 gold spent   "usegold"                       "usegold"      "累计消费{0}金币后解锁"
//   3 最高得分 best score   "bestsource"                    nothing        "无尽模式最高分达到{0}解锁"
//   4 累计得分 total score  "totolsource"                   "totolsource"  "累计得分达到\n{0}解锁"
//   5 登录天数 login days   "totolsource" (no day count)    "totolsource"  "连续登陆游戏{0}天解锁"
//
// A condition number outside 1 ... 6 (or beyond `values`) gives the text "null", a current value of 0
// and no boost.
#pragma once

#include "engine/runtime/Component.h"

#include <string>
#include <vector>

namespace game {

enum class MAPUNLOCK_TYPE {
  消耗道具 = 0,
  到达关卡 = 1,
  消耗金币 = 2,
  最高得分 = 3,
  累计得分 = 4,
  登录天数 = 5,
};

class MapUnlock : public eng::Component {
 public:
  std::vector<int> values;  // amount needed by condition k at index k - 1
  MAPUNLOCK_TYPE map1Type = MAPUNLOCK_TYPE::累计得分;
  MAPUNLOCK_TYPE map2Type = MAPUNLOCK_TYPE::累计得分;
  MAPUNLOCK_TYPE map3Type = MAPUNLOCK_TYPE::累计得分;
  MAPUNLOCK_TYPE map4Type = MAPUNLOCK_TYPE::累计得分;
  MAPUNLOCK_TYPE map5Type = MAPUNLOCK_TYPE::累计得分;
  MAPUNLOCK_TYPE map6Type = MAPUNLOCK_TYPE::累计得分;

  // The kinds from their numbers (scene data): kinds[k - 1] for condition k.
  void SetTypes(const std::vector<int>& kinds);

  // The amount scene `scene` (2 ... 7) needs: values[scene - 2]; 0 for any other scene.
  int GetValueNeed(int scene) const;
  // The counter of scene `scene`'s condition (condition scene - 1).
  int GetValueCurrent(int scene) const;
  // The 10 % boost of condition k.
  void AddCurrentValue(int k);
  // The screen text of condition k, its amount in place of "{0}".
  std::string GetMapUnlockInfo(int k) const;

 private:
  // The kind of condition k, false when k is outside 1 ... 6 or has no amount.
  bool KindOf(int k, MAPUNLOCK_TYPE* kind) const;
  int Amount(int k) const;
};

}  // namespace game
