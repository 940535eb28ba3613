#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/ui/text.hpp"

namespace fareway {

class TimerTest;

// The level clock's warnings on the heads-up display: the time label turns
// to the warning colour once 30 seconds are left, and from 10 seconds on it
// blinks twice a second and ticks at every whole second, until the time is
// up. Once the level has ended (its complete or fail panel is up) the clock
// stops ticking and blinking, though the timer itself counts on. It sits
// with the timer on the level time display, so it never wakes in endless
// mode either, and looks after the timer has counted.
class TimerWarning : public fw::Behaviour {
  FW_COMPONENT(TimerWarning)

 public:
  static constexpr float kWarningSeconds = 30.0f;  // seconds left when the colour changes
  static constexpr float kUrgentSeconds = 10.0f;   // seconds left when it starts to blink and tick
  static constexpr float kBlinksPerSecond = 2.0f;

  fw::Ref<TimerTest> timer;
  fw::Ref<fw::Text> label;  // the time label
  fw::Ref<fw::AudioSource> tick;
  fw::Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  fw::Color warningColor{1.0f, 0.45f, 0.15f, 1.0f};

  void LateUpdate() override;
  void reflect(fw::Reflection& r) override;

  // Whether the label shows at that many seconds left (false in the off half of a blink).
  static bool shownAt(float secondsLeft);

 private:
  bool levelOver() const;

  int lastWholeSecond_ = -1;  // the whole seconds left when it last looked
};

}  // namespace fareway
