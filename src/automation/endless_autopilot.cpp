/*
 * Plays the endless road one step per update: it waits for the engine button, presses it, then
 * keeps the pilot on the lane until enough chunks are passed. Progress is read from the saved coin
 * count, not from the road. Done and Failed are final, and update must be called once per frame
 * because it adds that frame's time to its wait.
 */
#include "automation/endless_autopilot.hpp"

#include "engine/core/runtime.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_module.hpp"
#include "game/endless/trigger_exit.hpp"
#include "game/guide/chunk_route.hpp"
#include "game/level/game_play.hpp"
#include "game/state/progress.hpp"

namespace fareway {

namespace {

constexpr double kNoControllerSeconds = 5.0;  // seconds without a gameplay controller before giving up

bool onScreen(const fw::Ref<fw::GameObject>& o) { return o && o->activeInHierarchy(); }

}  // namespace

EndlessPlayer::EndlessPlayer(fw::Runtime& runtime, int chunks)
    : runtime_(runtime), pilot_(runtime), chunks_(chunks) {
  // The saved count may hold coins from earlier play, so progress is measured from this value.
  startCoins_ = runtime_.prefs().getInt(keys::endlessCoin, 0);
}

int EndlessPlayer::passed() const {
  // Whole chunks only: if a chunk gave 5 coins, 12 new coins would count as 2.
  return (runtime_.prefs().getInt(keys::endlessCoin, 0) - startCoins_) / TriggerExit::kCoinsPerChunk;
}

bool EndlessPlayer::press(const fw::Ref<fw::GameObject>& button) {
  fw::GameObject* o = button.get();
  auto* b = o != nullptr ? o->getComponent<fw::Button>() : nullptr;
  if (b == nullptr) return false;
  // The press goes through the UI module when there is one, and straight to the button otherwise.
  if (auto* ui = runtime_.module<fw::UiModule>()) return ui->pressButton(*b);
  return b->press();
}

void EndlessPlayer::fail(std::string why) {
  failure_ = std::move(why);
  phase_ = Phase::Failed;
  pilot_.halt();
  // This last update lets the pilot act on the halt, since update() returns at once in a final
  // phase and would not reach the pilot again.
  pilot_.update();
}

void EndlessPlayer::steerAlongRoad() {
  fw::Scene* scene = runtime_.activeScene();
  fw::GameObject* bus = Autopilot::bus();
  if (scene == nullptr || bus == nullptr) return;
  // Every new chunk is a new root of the scene: lay the lane out again then.
  if (scene->roots().size() == rootsSeen_) return;
  rootsSeen_ = scene->roots().size();
  // The speed used unless laneAhead writes another.
  float cruise = 40.0f;
  std::vector<fw::Vec3> path = ChunkRoute::laneAhead(*scene, bus->transform().position(), &cruise);
  // Fewer than two points make no path, so the pilot is left with the one it has.
  if (path.size() >= 2) pilot_.follow(std::move(path), cruise, 0.0f);
}

bool EndlessPlayer::update() {
  if (phase_ == Phase::Done || phase_ == Phase::Failed) return true;
  waited_ += runtime_.time().unscaledDeltaTime();
  GamePlay* game = GamePlay::Instance.get();
  if (game == nullptr) {
    if (waited_ > kNoControllerSeconds) fail("the gameplay scene has no controller");
    // True just when the wait above has run out; until then the run goes on without a controller.
    return phase_ == Phase::Failed;
  }
  if (onScreen(game->levelFailPanel)) {
    fail("the level failed after " + std::to_string(passed()) + " chunks");
    return true;
  }
  fw::GameObject* bus = Autopilot::bus();
  if (bus != nullptr && bus->transform().position().y < kFallenBelow) {
    fail("the bus fell off the road after " + std::to_string(passed()) + " chunks");
    return true;
  }
  // Tested after the fail panel and the fall, so a run that reaches its count in the frame it
  // fails in ends as failed.
  if (passed() >= chunks_) {
    phase_ = Phase::Done;
    pilot_.halt();
    pilot_.update();
    return true;
  }
  switch (phase_) {
    case Phase::Starting:
      // Held at zero while the button is hidden, so the press comes kReaction seconds after it
      // appears.
      if (!onScreen(game->EngineBtn)) {
        waited_ = 0.0;
      } else if (waited_ >= kReaction) {
        if (!press(game->EngineBtn)) {
          fail("the engine button does not take a press");
          return true;
        }
        phase_ = Phase::Driving;
        waited_ = 0.0;
      }
      pilot_.update();
      break;
    case Phase::Driving:
      steerAlongRoad();
      if (!pilot_.update()) {
        fail("the bus is stuck after " + std::to_string(passed()) + " chunks");
        return true;
      }
      break;
    case Phase::Done:
    case Phase::Failed:
      break;
  }
  return phase_ == Phase::Failed;
}

}  // namespace fareway
