// The game's sound around a full-screen ad. An ad that opens while the music switch is on mutes the game
// and leaves a mark ("fcn" = 1); the end of the ad restores the sound only where that mark says the ad
// muted it, so a player who switched the sound off keeps it off through any number of ads. A mark left by
// an app killed during an ad is repaired at the next start (AudioManager).
#pragma once

namespace game {

class AdAudio {
 public:
  // An ad opens: if "music" is 1, then "fcn" = 1, "music" = 0 and the audio is re-applied (all muted).
  static void MuteForAd();
  // An ad ends: if "fcn" is 1, then "fcn" = 0, "music" = 1 and the audio is re-applied; otherwise nothing.
  static void RestoreAfterAd();
};

}  // namespace game
