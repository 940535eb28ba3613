#pragma once

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/ui/call_list.hpp"

namespace fw {
class AudioClip;
class AudioSource;
class Text;
}  // namespace fw

namespace fareway {

// Counts rewarded ads watched toward a target, kept in the preference store
// under its own key. Whatever grants the reward calls Rewarded(); once the
// target is reached the counter hides itself each time it is enabled.
class RewardedCounter : public fw::Behaviour {
  FW_COMPONENT(RewardedCounter)
 public:
  std::string _CountKey;  // preference-store key of the count
  fw::Ref<fw::Text> _WatchedCountText;
  fw::Ref<fw::Text> _TotalCountText;
  int _WatchCount = 0;
  int _TotalCount = 0;  // the target
  fw::Ref<fw::AudioClip> _RewardSound;   // played when the target is reached
  fw::Ref<fw::AudioClip> _CounterSound;  // played for each count below the target
  fw::CallList _OnRewarded;              // fired when the target is reached
  fw::Ref<fw::AudioSource> _aS;          // taken from this object when not set

  void reflect(fw::Reflection& r) override;
  // Works through its operations, callbacks and sequences only, never per frame.
  bool receivesFrameUpdates() const override { return false; }

  void OnEnable() override;

  void ShowRewarded();
  void Rewarded();
  void Destroyit();

 private:
  void play(fw::AudioClip* clip);
};

}  // namespace fareway
