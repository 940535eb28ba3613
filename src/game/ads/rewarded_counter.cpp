/*
 * Keeps the watched count in step between the field, the preference store and the text on screen.
 * OnEnable reloads the count from the store, so the store outweighs whatever value the field had.
 * Rewarded raises it, saves it and refreshes the text, then chooses between the step sound and the
 * reward.
 */
#include "game/ads/rewarded_counter.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/reflection.hpp"
#include "engine/media/audio_clip.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/store/preference_store.hpp"
#include "engine/ui/text.hpp"
#include "game/state/progress.hpp"

namespace fareway {

void RewardedCounter::reflect(fw::Reflection& r) {
  r.field("_CountKey", _CountKey);
  r.field("_WatchedCountText", _WatchedCountText);
  r.field("_TotalCountText", _TotalCountText);
  r.field("_WatchCount", _WatchCount);
  r.field("_TotalCount", _TotalCount);
  r.field("_RewardSound", _RewardSound);
  r.field("_CounterSound", _CounterSound);
  r.field("_OnRewarded", _OnRewarded);
  r.field("_aS", _aS);
  r.operation("ShowRewarded", &RewardedCounter::ShowRewarded);
  r.operation("Rewarded", &RewardedCounter::Rewarded);
  r.operation("Destroyit", &RewardedCounter::Destroyit);
}

void RewardedCounter::OnEnable() {
  // A player that is already set is kept; the object's own is only the fallback.
  if (!_aS) _aS = gameObject().getComponent<fw::AudioSource>();
  _WatchCount = prefs().getInt(_CountKey, 0);
  if (fw::Text* text = _WatchedCountText.get()) text->setText(std::to_string(_WatchCount));
  if (fw::Text* text = _TotalCountText.get()) text->setText(std::to_string(_TotalCount));
  // With the default target of 0 the object hides on its first enable, since 0 >= 0.
  if (_WatchCount >= _TotalCount) gameObject().setActive(false);
}

void RewardedCounter::ShowRewarded() {
  countCall(__func__);
  // Asks for no ad: the placement that shows the rewarded ad calls Rewarded().
}

void RewardedCounter::Rewarded() {
  countCall(__func__);
  _WatchCount = Progress::addCapped(_WatchCount, 1);
  prefs().setInt(_CountKey, _WatchCount);
  // Saved before the sounds and the _OnRewarded calls, so whatever those calls start already finds
  // the new count in the store.
  prefs().save();
  if (fw::Text* text = _WatchedCountText.get()) text->setText(std::to_string(_WatchCount));
  // With a target of 3, counts 1 and 2 play the counter sound, and count 3 takes the other branch
  // and fires _OnRewarded.
  if (_WatchCount < _TotalCount) {
    play(_CounterSound.get());
  } else {
    play(_RewardSound.get());
    if (!_OnRewarded.empty()) _OnRewarded.invoke(log());
  }
}

void RewardedCounter::Destroyit() {
  countCall(__func__);
  // Only deactivates the object; the stored count stays as it is.
  gameObject().setActive(false);
}

void RewardedCounter::play(fw::AudioClip* clip) {
  // Without a sound player the count still goes on; the scene is told.
  fw::AudioSource* player = _aS.get();
  if (player == nullptr) {
    log().error("AudioSource  is Empty");
    return;
  }
  player->playOneShot(clip, 1.0f);
}

}  // namespace fareway
