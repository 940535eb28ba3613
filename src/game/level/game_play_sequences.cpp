/*
 * Holds the pause, level-complete and level-fail flows. Each public call starts a sequence that
 * asks for an interstitial, waits one frame, then shows its panel and deactivates the bus. The two
 * level-end calls first set levelEnded, turn off the driving buttons and enable the chase camera,
 * so these take effect before the panel appears. Completion also pays the reward and applies the
 * unlock rule, and both endings animate the three numbers on their panel.
 */
#include "engine/core/runtime.hpp"
#include "engine/core/shown.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/store/preference_store.hpp"
#include "engine/ui/number_counter.hpp"
#include "engine/ui/text.hpp"
#include "game/level/game_play.hpp"
#include "game/level/gameplay_ads.hpp"
#include "game/level/player_collision_control.hpp"
#include "game/level/truck_load.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "game/state/progress.hpp"
#include "game/transport/bus_controls.hpp"

namespace fareway {

namespace {

using Selection = MainMenuControllerOrvantaQX_Ridemark;

}  // namespace

void GamePlay::enableChaseCamera() {
  if (TruckLoad* load = TruckLoad::Instance.get()) bus::setRenderingCameraEnabled(load->Cam.get(), true);
}

void GamePlay::takeBusAway() {
  if (PlayerCollisionControl* handler = PlayerCollisionControl::Instance.get()) {
    if (fw::GameObject* bus = handler->Player.get()) bus->setActive(false);
  }
}

void GamePlay::countFinished() {
  if (fw::AudioSource* sound = CoinCount.get()) sound->play();
}

void GamePlay::countOn(const fw::Ref<fw::Text>& label, int from, int to) {
  fw::Text* text = label.get();
  if (text == nullptr) return;
  // The callback runs only when the count is over, so it holds a Ref and checks it instead of
  // relying on a bare this pointer.
  fw::Ref<GamePlay> self(this);
  fw::NumberCounter::on(*text).countTo(from, to, kCounterSeconds, [self] {
    if (GamePlay* controller = self.get()) controller->countFinished();
  });
}

void GamePlay::Pause() {
  countCall(__func__);
  StartSequence(loadPaused());
}

void GamePlay::LevelComplete() {
  countCall(__func__);
  // Set before the sequence starts, so the level's clock stops at the request and not when the
  // panel appears.
  levelEnded = true;
  bus::setMobileButtonsEnabled(&gameObject(), false);
  enableChaseCamera();
  StartSequence(loadComplete());
}

// Leaves the call count to the other overload, so a fail without a reason is counted once.
void GamePlay::LevelFail() { LevelFail(FailReason::Unsaid); }

void GamePlay::LevelFail(FailReason reason) {
  countCall(__func__);
  levelEnded = true;
  bus::setMobileButtonsEnabled(&gameObject(), false);
  enableChaseCamera();
  StartSequence(loadFail(reason));
}

fw::Sequence GamePlay::loadPaused() {
  gameplay_ads::showLoadingInterstitial();
  // A wait of 0 resumes on the next frame even while the ad countdown holds the time scale at 0.
  co_await fw::Wait(0);
  setShown(pausePanel, true);
  // Resume makes the bus active again.
  takeBusAway();
  enableChaseCamera();
}

// Needs the wait between paying the reward and showing the panel, so the batch is a local of the
// sequence and stays open across it.
fw::Sequence GamePlay::loadComplete() {
  gameplay_ads::showLoadingInterstitial();
  // The reward is read back at once but reaches the disk with the unlock, at
  // the end of the next step: a kill in between keeps neither.
  fw::PreferenceStore::Batch reward(prefs());
  // Adds to the stored balance through a capped sum; a missing balance counts as 0.
  prefs().setInt(keys::coins, Progress::addCapped(prefs().getInt(keys::coins, 0), Progress::kLevelReward));
  co_await fw::Wait(0);
  setShown(levelCompletePanel, true);
  if (GamePlay* controller = Instance.get()) setShown(controller->TarvoCamera, true);
  takeBusAway();
  if (Selection::mode == 1 || Selection::mode == 2) {
    log().info("Mode " + std::to_string(Selection::mode));
    Progress::applyUnlockRule(prefs(), Selection::mode, Selection::levelNo);
  }
  // Must come after the unlock rule, so that coins and unlock are written together. In modes other
  // than 1 and 2 it writes the coins alone.
  reward.commit();
  countOn(LevelUpEarnig, 0, kEarning);
  countOn(LevelUpTimer, 0, kTimer);
  countOn(LevelUpNetEarning, 0, kNetEarning);
}

// Takes the reason by value, so the sequence has its own copy when it resumes after the wait.
fw::Sequence GamePlay::loadFail(FailReason reason) {
  gameplay_ads::showLoadingInterstitial();
  // Undoes, in the same frame, the pause that the ad countdown sets at its start.
  runtime().time().setTimeScale(1.0);
  co_await fw::Wait(0);
  setShown(levelFailPanel, true);
  // Unsaid gives an empty line, which also clears any text already in the label.
  if (fw::Text* line = LevelFReason.get()) line->setText(std::string(failReasonLine(reason)));
  if (GamePlay* controller = Instance.get()) setShown(controller->TarvoCamera, true);
  takeBusAway();
  // Counts the other way from loadComplete: the earning runs from 600 down to 0, as if the pay
  // were lost. Each label that is set plays the coin sound when its own count ends.
  countOn(LevelFEarnig, kEarning, 0);
  countOn(LevelFTimer, kTimer, 0);
  countOn(LevelFNetEarning, kNetEarning, 0);
}

}  // namespace fareway
