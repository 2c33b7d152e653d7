// The rewarded-video controller. A feature asks the facade (AdFunctionScript) for a video with an event
// index; when a video is ready it is shown with the game's sound muted, and when it has been watched to its
// reward point and closed, the reward operation of that index (AdRewardTable) is called 0.4 s later, after
// the post-ad step (time scale 1, the prop manager's clean-up, the sound back). Closing early, a failed
// play or no video at all pay nothing; a video that was shown and ends without its reward (closed early, a
// failed play, its pending reward taken by a newer request) takes its index's no-reward route.
//
//   idle (currentEventIndex 0) -> shown (index kept, sound muted) -> started -> rewarded (canreward) ->
//   ended (over) -> closed -> paid 0.4 s later -> idle
//
// A request while a video is in flight finds none ready (the shown one is used up), so at most one reward is
// pending. The first video is loaded 4 s after the scene loads; after every close the next one is loaded.
#pragma once

#include "engine/runtime/ProcessInstance.h"

#include <memory>
#include <string>

namespace eng {
class AdMediation;
struct AdError;
}  // namespace eng

namespace game {

class ATCallbackListener;

class vidoeScenes : public eng::ProcessInstance<vidoeScenes> {
 public:
  static constexpr float kFirstLoadDelay = 4.0f;
  static constexpr float kRewardDelay = 0.4f;
  static constexpr const char* kLoadVideo = "loadVideo";
  static constexpr const char* kDispatch = "GET_REWARD_BYADOVER";

  // The rewarded placement issued by the ad network (a setting; the scene sets it).
  static inline std::string mPlacementId_rewardvideo_all;
  // The listener registered with the network, made by the first load.
  static inline ATCallbackListener* callbackListener = nullptr;

  bool netError = false;      // the last request found no ready video
  int currentEventIndex = 0;  // the request in flight; 0 when none
  bool over = false;          // the video reached its end (or was closed): the reward may be paid

  // The network's rewarded videos (the facade's network).
  eng::AdMediation* rewardedVideo() const;

  vidoeScenes();
  ~vidoeScenes() override;

  void Start() override;
  void OnDestroy() override;

  void loadVideo();
  // Shows a ready video for `index` (sound muted), or sets netError and starts a load.
  void showVideo(int index);

  // The listener's events.
  void onRewardedVideoAdLoadFail(const eng::AdError& error);
  void onRewardedVideoAdPlayStart();
  void onRewardedVideoAdPlayEnd();
  void onRewardedVideoAdPlayFail(const eng::AdError& error);
  void onRewardedVideoAdClosed();

  // The post-ad step of a video watched to its reward point.
  void ON_FINSHED_AD();
  // Pays the reward of currentEventIndex if the video ended; then the index is 0.
  void GET_REWARD_BYADOVER();

  // The request in flight in the facade's log (-1: none).
  int requestId = -1;

 private:
  void Settle(const char* outcome, const char* reward = "");
  // The no-reward route of currentEventIndex.
  void Lose();

  std::unique_ptr<ATCallbackListener> listener_;
};

}  // namespace game
