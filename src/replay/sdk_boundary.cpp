/*
 * Stands between the SDKs and the outside world, in one of three modes that decide what now(),
 * release() and delivered() do. Recording passes real readings and deliveries on to the recorder.
 * Playing serves them from the lists play() fills for one frame, so play() must run before each
 * replayed frame. Differences are noted and collected through takeMismatch().
 */
#include "replay/sdk_boundary.hpp"

#include <chrono>

#include "engine/core/runtime.hpp"
#include "replay/recorder.hpp"
#include "sdk/ads/mobile_ads.hpp"
#include "sdk/analytics/analytics.hpp"

namespace fareway::replay {

namespace {

std::int64_t nanosecondsOf(fw::sdk::WallTime t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

fw::sdk::WallTime wallTimeOf(std::int64_t ns) {
  return fw::sdk::WallTime(
      std::chrono::duration_cast<fw::sdk::WallTime::duration>(std::chrono::nanoseconds(ns)));
}

}  // namespace

SdkBoundary& SdkBoundary::of(fw::Runtime& runtime) {
  // The module is looked up first, so the clocks are set once, when it is made.
  if (auto* existing = runtime.module<SdkBoundary>()) return *existing;
  SdkBoundary& made = runtime.addModule<SdkBoundary>();
  // Both live as long as the runtime, as the module does.
  if (auto* ads = runtime.module<fw::ads::MobileAds>()) ads->setClock([&made] { return made.now(); });
  if (auto* analytics = runtime.module<fw::analytics::Analytics>()) {
    analytics->setClock([&made] { return made.now(); });
  }
  return made;
}

void SdkBoundary::record(Recorder* recorder) {
  recorder_ = recorder;
  mode_ = recorder != nullptr ? Mode::Recording : Mode::Aside;
}

void SdkBoundary::play(const std::vector<Event>& frame) {
  // Must come before the lists are cleared, since it inspects what the previous frame left in
  // them.
  if (mode_ == Mode::Playing) checkFrameUsedUp();
  mode_ = Mode::Playing;
  readings_.clear();
  nextReading_ = 0;
  answers_.clear();
  for (const Event& e : frame) {
    if (const auto* r = std::get_if<ClockRead>(&e)) readings_.push_back(*r);
    if (const auto* d = std::get_if<Delivery>(&e)) answers_.push_back(*d);
  }
  // Runs parallel to answers_: answered_[i] tells whether answers_[i] was handed over.
  answered_.assign(answers_.size(), false);
}

void SdkBoundary::stop() {
  if (mode_ == Mode::Playing) checkFrameUsedUp();
  mode_ = Mode::Aside;
  recorder_ = nullptr;
}

void SdkBoundary::checkFrameUsedUp() {
  if (nextReading_ < readings_.size()) note("the game read the device's clock less often than when recorded");
  for (std::size_t i = 0; i < answers_.size(); ++i) {
    if (!answered_[i])
      note("the " + answers_[i].queue + " answer that came in this frame was not waited for");
  }
}

void SdkBoundary::note(std::string what) {
  // Keeps the first mismatch until it is taken, as later ones are often just its consequences.
  if (mismatch_.empty()) mismatch_ = std::move(what);
}

std::string SdkBoundary::takeMismatch() {
  std::string out;
  out.swap(mismatch_);
  return out;
}

fw::sdk::WallTime SdkBoundary::now() {
  switch (mode_) {
    case Mode::Aside:
      return fw::sdk::systemNow();
    case Mode::Recording: {
      const fw::sdk::WallTime t = fw::sdk::systemNow();
      recorder_->event(ClockRead{nanosecondsOf(t)});
      return t;
    }
    case Mode::Playing:
      if (nextReading_ < readings_.size()) {
        last_ = wallTimeOf(readings_[nextReading_++].nanoseconds);
      } else {
        // With the frame's readings used up, time stands still at the last one instead of jumping
        // to the system clock.
        note("the game read the device's clock more often than when recorded");
      }
      return last_;
  }
  return fw::sdk::systemNow();
}

bool SdkBoundary::release(std::string_view queue, std::uint64_t ticket, bool due) {
  // Outside a replay the caller's own latency check decides; in a replay due is ignored and the
  // recorded frame decides.
  if (mode_ != Mode::Playing) return due;
  for (std::size_t i = 0; i < answers_.size(); ++i) {
    // Only looks: the answer stays open until delivered() marks it, so asking twice gives the same
    // result.
    if (!answered_[i] && answers_[i].ticket == ticket && answers_[i].queue == queue) return true;
  }
  return false;
}

void SdkBoundary::delivered(std::string_view queue, std::uint64_t ticket) {
  if (mode_ == Mode::Recording) {
    recorder_->event(Delivery{std::string(queue), ticket});
    return;
  }
  if (mode_ != Mode::Playing) return;
  for (std::size_t i = 0; i < answers_.size(); ++i) {
    // Marks one open entry per call, so two recorded deliveries with the same queue and ticket
    // need two calls.
    if (!answered_[i] && answers_[i].ticket == ticket && answers_[i].queue == queue) {
      answered_[i] = true;
      return;
    }
  }
}

}  // namespace fareway::replay
