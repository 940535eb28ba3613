#include "game/level/timer_warning.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/reflection.hpp"
#include "game/level/game_play.hpp"
#include "game/level/timer_test.hpp"

namespace fareway {

bool TimerWarning::shownAt(float secondsLeft) {
  if (secondsLeft > kUrgentSeconds || secondsLeft <= 0.0f) return true;
  // Each blink shows first, then hides: on for the first half of its period as the time runs down.
  const float period = 1.0f / kBlinksPerSecond;
  return std::fmod(secondsLeft, period) > period * 0.5f;
}

bool TimerWarning::levelOver() const {
  const GamePlay* game = GamePlay::Instance.get();
  if (game == nullptr) return false;
  const auto up = [](const fw::Ref<fw::GameObject>& panel) { return panel && panel->activeInHierarchy(); };
  return up(game->levelCompletePanel) || up(game->levelFailPanel);
}

void TimerWarning::LateUpdate() {
  const TimerTest* t = timer.get();
  fw::Text* text = label.get();
  if (t == nullptr || text == nullptr) return;
  const float left = t->timer;
  fw::Color color = left <= kWarningSeconds ? warningColor : normalColor;
  const bool over = levelOver();
  if (!over && !shownAt(left)) color.a = 0.0f;
  text->color = color;

  const int whole = static_cast<int>(std::ceil(left));
  if (whole != lastWholeSecond_) {
    // A tick for each second that starts within the last ten, none at the time-up itself.
    if (lastWholeSecond_ >= 0 && !over && left > 0.0f && left <= kUrgentSeconds) {
      if (fw::AudioSource* sound = tick.get()) sound->play();
    }
    lastWholeSecond_ = whole;
  }
}

void TimerWarning::reflect(fw::Reflection& r) {
  r.field("timer", timer);
  r.field("label", label);
  r.field("tick", tick);
  r.field("normalColor", normalColor);
  r.field("warningColor", warningColor);
}

}  // namespace fareway
