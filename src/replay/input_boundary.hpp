#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/input_sink.hpp"
#include "replay/replay_events.hpp"

namespace fw {
class Runtime;
class Selectable;
}  // namespace fw

namespace fareway::replay {

class Recorder;

// Where the outside hands the game what it takes: the devices' keys,
// pointers and axes, the window's focus, size and closing, the controls the
// headless autopilot presses, and the frame time. The runners report here
// instead of to the runtime; it routes each value as the game expects (the
// ads see keys and pointers before the game does: input_routing.hpp) and,
// with a recorder, records it on the way. A replay feeds the
// recorded values back through the same doors.
class InputBoundary final : public fw::InputSink {
 public:
  // tickSeconds: a frame lasts a whole number of these (the recorder's, when
  // recording). recorder may be null: nothing is recorded.
  InputBoundary(fw::Runtime& runtime, Recorder* recorder, double tickSeconds);
  InputBoundary(const InputBoundary&) = delete;
  InputBoundary& operator=(const InputBoundary&) = delete;
  ~InputBoundary() override;

  void reportKeyDown(std::string_view key) override;
  void reportKeyUp(std::string_view key) override;
  void reportPointerDown(fw::PointerId pointer, const fw::Vec2& position) override;
  void reportPointerMove(fw::PointerId pointer, const fw::Vec2& position) override;
  void reportPointerUp(fw::PointerId pointer, const fw::Vec2& position) override;
  void setAxis(std::string_view name, float value) override;

  // The window went to the background (every key, pointer and axis is let
  // go of, since their releases will never come) or came back.
  void focus(bool focused);
  // The window's drawable size in pixels and its pixels per window unit.
  void screen(int width, int height, float density);
  void quit();
  // A control pressed as a pointer would, wherever it is on the screen; false
  // when it does not take presses.
  bool press(fw::Selectable& control);
  // A recorded event, through the door it came in by (a load's steps go to
  // the runtime for the frame to come). False for a press of a control that
  // is not there. The frame's clock readings and SDK answers are left to the
  // SdkBoundary.
  bool apply(const Event& event);

  // One frame of about `seconds`: whole ticks, the rest carried to the next.
  // The checkpoint taken after it, as frameOfTicks.
  std::optional<Checkpoint> frame(double seconds);
  // One frame of exactly that many ticks; the checkpoint taken after it,
  // when a second of the run's real time was completed in it.
  std::optional<Checkpoint> frameOfTicks(std::int64_t ticks);

  double tickSeconds() const { return tickSeconds_; }

 private:
  void record(const Event& event);
  void flushMove();

  fw::Runtime& runtime_;
  Recorder* recorder_;
  double tickSeconds_;
  double carry_ = 0.0;           // seconds of real time not yet handed to a frame
  std::int64_t lastSecond_ = 0;  // of the last checkpoint
  // A pointer's move not yet recorded: the input keeps only the last of a
  // pointer's moves between two of its other events, and so does the recording.
  std::optional<Pointer> pendingMove_;
};

// The recorded form of a control's place in the scenes, and back: null when
// nothing is there.
Press pressOf(const fw::Selectable& control);
fw::Selectable* controlAt(fw::Runtime& runtime, const Press& press);

}  // namespace fareway::replay
