#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/ui/text.hpp"

namespace fw {

// The whole number with a "," between groups of three digits from 1,000 up
// (and from -1,000 down): "999", "1,500", "-12,000".
std::string groupDigits(std::int64_t value);

// Counts a text label's whole number from one value to another, linearly
// over a duration, up or down, and calls back once when it has shown the
// final value.
//
// It counts in real time by default: end panels are shown while the game may
// be paused (the time scale is 0 while an ad countdown runs), and a panel's
// count still takes the duration it was given. useScaledTime makes it follow
// the game clock instead. It counts only while its object is active.
class NumberCounter : public Behaviour {
  FW_COMPONENT(NumberCounter)

 public:
  Ref<Text> label;          // none: the text label on this object
  bool grouping = true;     // "1,500" rather than "1500"
  bool useScaledTime = false;

  // The counter of that label: the one on its object, added when there is none.
  static NumberCounter& on(Text& label);

  // Shows from at once, counts to to over seconds (from the next frame on)
  // and then calls onDone. A new count replaces a running one, whose onDone
  // is then never called. A duration of 0 or less shows to on the next frame.
  void countTo(std::int64_t from, std::int64_t to, double seconds, std::function<void()> onDone = {});
  // Ends a running count where it stands, without calling back.
  void stop();
  bool running() const { return running_; }
  std::int64_t current() const { return current_; }

  void Update() override;
  void reflect(Reflection& r) override;

 private:
  Text* target();
  void show(std::int64_t value);

  std::int64_t from_ = 0;
  std::int64_t to_ = 0;
  std::int64_t current_ = 0;
  double duration_ = 0.0;  // seconds
  double elapsed_ = 0.0;   // seconds
  std::uint64_t startFrame_ = 0;
  bool running_ = false;
  std::function<void()> onDone_;
};

}  // namespace fw
