/*
 * Counts a label from one whole number to another over a given time. countTo stores the range and
 * shows the first value; Update then adds up frame time, shows the value in proportion and
 * finishes on the exact end value before making the callback. Everything shown passes through
 * show(), which records the value even when there is no text to write it to.
 */
#include "engine/ui/number_counter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"

namespace fw {

std::string groupDigits(std::int64_t value) {
  const bool negative = value < 0;
  // In unsigned arithmetic, so that the most negative value has a magnitude too.
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (negative) out.push_back('-');
  for (std::size_t i = 0; i < digits.size(); ++i) {
    out.push_back(digits[i]);
    // Counts the digits still to come: in 1234567 six are left after the 1 and three after the 4,
    // which gives 1,234,567.
    const std::size_t left = digits.size() - i - 1;
    if (left > 0 && left % 3 == 0) out.push_back(',');
  }
  return out;
}

NumberCounter& NumberCounter::on(Text& label) {
  GameObject& object = label.gameObject();
  for (NumberCounter* c : object.getComponents<NumberCounter>()) {
    // A counter without a label is accepted as well, because target() falls back on a Text of the
    // same object.
    if (!c->label || c->label.get() == &label) return *c;
  }
  NumberCounter& added = object.addComponent<NumberCounter>();
  added.label.reset(&label);
  return added;
}

void NumberCounter::countTo(std::int64_t from, std::int64_t to, double seconds, std::function<void()> onDone) {
  from_ = from;
  to_ = to;
  duration_ = std::max(0.0, seconds);  // NaN counts as 0 too
  elapsed_ = 0.0;
  running_ = true;
  // Starting over replaces a count still under way, whose callback is then dropped without being
  // called.
  onDone_ = std::move(onDone);
  // The frame that starts the count shows the first value, whichever phase it starts in.
  Runtime* r = runtimePtr();
  startFrame_ = r != nullptr ? r->time().frameCount() : 0;
  show(from);
}

// Leaves the label at the value last shown, and the callback is not made.
void NumberCounter::stop() {
  running_ = false;
  onDone_ = nullptr;
}

void NumberCounter::Update() {
  if (!running_ || time().frameCount() == startFrame_) return;
  elapsed_ += useScaledTime ? time().deltaTime() : time().unscaledDeltaTime();
  // A duration of whole frames must end on its last frame, not one later.
  if (elapsed_ >= duration_ - 1e-9) {
    running_ = false;
    show(to_);
    // Moved out and cleared before the call, because a countTo made inside it stores a new onDone_
    // that clearing afterwards would wipe out.
    std::function<void()> done = std::move(onDone_);
    onDone_ = nullptr;
    if (done) done();  // may start the next count
    return;
  }
  // Taken in floating point because the difference of two 64-bit integers can overflow. From 100
  // to 200, a quarter of the way through, the step is 25 and 125 is shown.
  const long double span = static_cast<long double>(to_) - static_cast<long double>(from_);
  const long double step = std::round(span * static_cast<long double>(elapsed_ / duration_));
  show(from_ + static_cast<std::int64_t>(step));
}

Text* NumberCounter::target() {
  if (label) return label.get();
  return gameObject().getComponent<Text>();
}

void NumberCounter::show(std::int64_t value) {
  current_ = value;
  if (Text* t = target()) t->setText(grouping ? groupDigits(value) : std::to_string(value));
}

// The callback, the start frame and the value last shown are not declared here.
void NumberCounter::reflect(Reflection& r) {
  r.field("label", label);
  r.field("grouping", grouping);
  r.field("useScaledTime", useScaledTime);
  r.field("from", from_);
  r.field("to", to_);
  r.field("duration", duration_);
  r.field("elapsed", elapsed_);
  r.field("running", running_);
  r.operation("stop", &NumberCounter::stop);
}

}  // namespace fw
