/*
 * Runs a recorded game again and notes where it first goes another way. Each step decodes one
 * frame, hands its events to the SdkBoundary and then to the InputBoundary, runs the frame for its
 * recorded ticks and compares the checkpoint it gives with the recorded one. A difference does not
 * stop the playback; it is kept for the report.
 */
#include "replay/replay_player.hpp"

#include <cmath>
#include <sstream>

#include "engine/core/runtime.hpp"
#include "replay/sdk_boundary.hpp"

namespace fareway::replay {

// boundary_ gets no recorder, as a playback records nothing. It takes its tick length from
// reader_, which therefore has to be declared before it.
ReplayPlayer::ReplayPlayer(fw::Runtime& runtime, ReplayReader reader)
    : runtime_(runtime),
      reader_(std::move(reader)),
      boundary_(runtime, nullptr, reader_.header().tickSeconds) {
  runtime_.loadScene(reader_.header().start.firstScene);
}

ReplayPlayer::~ReplayPlayer() { SdkBoundary::of(runtime_).stop(); }

void ReplayPlayer::differs(std::int64_t second, std::string what) {
  // Later differences are dropped, since they may merely follow from the first.
  if (!difference_) difference_ = Difference{second, played_, std::move(what)};
}

// The second is worked out before the frame runs: one that starts 12.3 s into the run belongs to
// second 13.
bool ReplayPlayer::step() {
  if (!reader_.next(frame_)) return false;
  // The second this frame belongs to: the one its checkpoint, if any, closes.
  const auto second = static_cast<std::int64_t>(std::floor(runtime_.time().realtimeSinceStartup())) + 1;
  SdkBoundary& sdk = SdkBoundary::of(runtime_);
  sdk.play(frame_.events);
  // A frame that recorded no steps of a background load took none.
  runtime_.setAsyncStepsNextFrame(0);
  for (const Event& e : frame_.events) {
    if (!boundary_.apply(e)) differs(second, "a control pressed in this frame is not there");
  }
  const std::optional<Checkpoint> taken = boundary_.frameOfTicks(frame_.ticks);
  seconds_ += static_cast<double>(frame_.ticks) * reader_.header().tickSeconds;
  if (std::string what = sdk.takeMismatch(); !what.empty()) differs(second, what);
  if (frame_.checkpoint != taken) {
    // Presence and second come before the hashes, because hashes taken at different moments cannot
    // be compared. If both hashes differ, only the pose is named.
    if (!frame_.checkpoint || !taken || frame_.checkpoint->second != taken->second) {
      differs(second, "a second of the run ends in another frame");
    } else if (frame_.checkpoint->pose != taken->pose) {
      differs(second, "the bus's pose");
    } else {
      differs(second, "the store");
    }
  }
  ++played_;
  // Stopping can bring up a mismatch that no single frame showed, so it is asked for once more
  // after the last frame.
  if (finished()) {
    sdk.stop();
    if (std::string what = sdk.takeMismatch(); !what.empty()) differs(second, what);
  }
  return true;
}

std::string ReplayPlayer::report() const {
  std::ostringstream line;
  // The length is rounded to tenths: 12.34 s is shown as 12.3.
  line << "replay " << reader_.name() << ": " << played_ << " of " << reader_.frameCount() << " frames, "
       << std::round(seconds_ * 10.0) / 10.0 << " s";
  if (difference_) {
    line << "; it differs from second " << difference_->second << " (frame " << difference_->frame
         << "): " << difference_->what;
  } else {
    line << "; every second matched the recording";
  }
  return line.str();
}

}  // namespace fareway::replay
