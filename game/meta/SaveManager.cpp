/*
 * Fills in first-run settings and keeps the stored count of played minutes. OnSceneLoaded must run
 * before Update counts, since it restores maxTime from the stored total.
 */
#include "game/meta/SaveManager.h"

#include "game/meta/Keys.h"
#include "game/meta/Prefs.h"

namespace game {

void SaveManager::OnSceneLoaded() {
  using namespace keys;
  if (!Prefs::HasKey(totolTime)) {
    Prefs::SetInt(totolTime, 0);
    Prefs::SetInt(jiesuopf, 0);
    Prefs::SetInt(jiesuozhuan, 0);
  }
  if (Prefs::GetInt(totolTime) >= kMinutesForMaxTime) maxTime = true;

  // The music key stands for the whole group: a key added inside this block is not written on an
  // install that already has music, so a later addition needs its own guard.
  if (!Prefs::HasKey(music)) {
    Prefs::SetInt(music, 1);
    Prefs::SetInt(sound, 1);
    Prefs::SetInt(bomb, 0);
    Prefs::SetInt(wan, 0);
    Prefs::SetInt(inlevel, 1);
    Prefs::SetInt(tshcgd, 1);
    Prefs::SetInt(wcmb1, 1);
    Prefs::SetInt(wcmb2, 1);
    Prefs::SetInt(sybs, 1);
    Prefs::SetInt(wanyd, 1);
    Prefs::SetInt(shootwan, 1);
  }

  Prefs::SetIfAbsent(haptic, 1);
  Prefs::SetIfAbsent(mlevel, 1);
  Prefs::SetIfAbsent(gold, 100);

  if (!Prefs::HasKey(usegold)) {
    Prefs::SetInt(usegold, 0);
    Prefs::SetInt(addlevel, 0);
  }

  Prefs::SetIfAbsent(usedao, 0);
  Prefs::SetIfAbsent(iospj, 0);
  Prefs::SetIfAbsent(jiesuo5, 0);
  Prefs::SetIfAbsent(card248, 0);
  Prefs::SetIfAbsent(freesk, 0);
  Prefs::SetIfAbsent(playwjone, 0);
  Prefs::SetIfAbsent(currentMap, 1);
  Prefs::SetIfAbsent(tiyan, 0);

  // Index 1 of freeUnlockMap guards all three families, 1 to 6.
  if (!Prefs::HasKey(freeUnlockMap, 1)) {
    for (int n = 1; n <= 6; ++n) Prefs::SetInt(freeUnlockMap, n, 0);
    for (int n = 1; n <= 6; ++n) Prefs::SetInt(adUnlockMap, n, 0);
    for (int n = 1; n <= 6; ++n) Prefs::SetInt(adBuildMap, n, 0);
  }
}

void SaveManager::Update() {
  if (maxTime) return;
  currenttime += time().deltaTime;
  if (currenttime < 60.0f) return;
  currenttime = 0.0f;
  // Add returns the new total, so going from 29 to 30 sets maxTime at once, and the early return
  // above then ends the counting.
  if (Prefs::Add(keys::totolTime, 1) >= kMinutesForMaxTime) maxTime = true;
}

}  // namespace game
