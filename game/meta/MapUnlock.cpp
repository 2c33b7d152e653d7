/*
 * Answers how far a scene's unlock condition has come, what it needs and how it reads on screen.
 * KindOf checks the condition number before a counter is read, boosted or described. No progress
 * is kept here: it lives in Prefs, so conditions of one kind share a counter, and a boost for one
 * moves the others too.
 */
#include "game/meta/MapUnlock.h"

#include "game/meta/Keys.h"
#include "game/meta/Prefs.h"

#include <fmt/format.h>

#include <array>

namespace game {

namespace {

// Indexed by the numeric value of MAPUNLOCK_TYPE, so the order must follow the enum.
constexpr std::array<const char*, 6> kTexts = {"累计消耗{0}个局内道具解锁", "关卡模式通过第{0}关后解锁", "累计消费{0}金币后解锁",
                                               "无尽模式最高分达到{0}解锁", "累计得分达到\n{0}解锁",     "连续登陆游戏{0}天解锁"};

}  // namespace

void MapUnlock::SetTypes(const std::vector<int>& kinds) {
  MAPUNLOCK_TYPE* fields[] = {&map1Type, &map2Type, &map3Type, &map4Type, &map5Type, &map6Type};
  for (std::size_t i = 0; i < 6 && i < kinds.size(); ++i) {
    // A number outside 0 ... 5, like a missing entry, leaves the field's kind as it was.
    if (kinds[i] >= 0 && kinds[i] <= 5) *fields[i] = static_cast<MAPUNLOCK_TYPE>(kinds[i]);
  }
}

bool MapUnlock::KindOf(int k, MAPUNLOCK_TYPE* kind) const {
  if (k < 1 || k > 6 || k > static_cast<int>(values.size())) return false;
  const MAPUNLOCK_TYPE kinds[] = {map1Type, map2Type, map3Type, map4Type, map5Type, map6Type};
  *kind = kinds[k - 1];
  return true;
}

int MapUnlock::Amount(int k) const { return k >= 1 && k <= static_cast<int>(values.size()) ? values[static_cast<std::size_t>(k - 1)] : 0; }

int MapUnlock::GetValueNeed(int scene) const { return Amount(scene - 1); }

int MapUnlock::GetValueCurrent(int scene) const {
  MAPUNLOCK_TYPE kind;
  if (!KindOf(scene - 1, &kind)) return 0;
  switch (kind) {
    case MAPUNLOCK_TYPE::消耗道具: return Prefs::GetInt(keys::usedao);
    // With "mlevel" 12 and "addlevel" 3 this gives 14.
    case MAPUNLOCK_TYPE::到达关卡: return Prefs::GetInt(keys::mlevel) + Prefs::GetInt(keys::addlevel) - 1;
    case MAPUNLOCK_TYPE::消耗金币: return Prefs::GetInt(keys::usegold);
    case MAPUNLOCK_TYPE::最高得分: return Prefs::GetInt(keys::bestsource);
    case MAPUNLOCK_TYPE::累计得分:
    case MAPUNLOCK_TYPE::登录天数: return Prefs::GetInt(keys::totolsource);
  }
  return 0;
}

void MapUnlock::AddCurrentValue(int k) {
  MAPUNLOCK_TYPE kind;
  if (!KindOf(k, &kind)) return;
  // Rounded down: 5000 gives 500, 99 gives 9, and below 10 the boost adds 0.
  const int tenth = Amount(k) / 10;
  switch (kind) {
    case MAPUNLOCK_TYPE::消耗道具: Prefs::Add(keys::usedao, tenth); break;
    case MAPUNLOCK_TYPE::到达关卡: Prefs::Add(keys::addlevel, tenth); break;
    case MAPUNLOCK_TYPE::消耗金币: Prefs::Add(keys::usegold, tenth); break;
    case MAPUNLOCK_TYPE::最高得分: break;  // the best score is played for, not bought
    case MAPUNLOCK_TYPE::累计得分:
    case MAPUNLOCK_TYPE::登录天数: Prefs::Add(keys::totolsource, tenth); break;
  }
}

std::string MapUnlock::GetMapUnlockInfo(int k) const {
  MAPUNLOCK_TYPE kind;
  if (!KindOf(k, &kind)) return "null";
  // The pattern is picked at run time, so fmt cannot check it while compiling.
  return fmt::format(fmt::runtime(kTexts[static_cast<std::size_t>(kind)]), Amount(k));
}

}  // namespace game
