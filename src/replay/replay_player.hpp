#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "replay/input_boundary.hpp"
#include "replay/replay_reader.hpp"

namespace fw {
class Runtime;
}

namespace fareway::replay {

// Where a replay first went otherwise than the recorded run.
struct Difference {
  std::int64_t second = 0;  // of the run's real time: the second that differs
  std::int64_t frame = 0;   // the frame it showed in
  std::string what;         // "the bus's pose", "the store", ...
};

// Plays a recording into a runtime that starts as the recorded run did
// (restoreStart, then the game installed): it loads the first scene, then
// feeds each frame its recorded input through an InputBoundary and runs it
// with its recorded length, comparing each checkpoint with the recorded one.
class ReplayPlayer {
 public:
  ReplayPlayer(fw::Runtime& runtime, ReplayReader reader);
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;
  ~ReplayPlayer();

  // Plays the next frame; false (and nothing runs) after the last.
  bool step();
  bool finished() const { return played_ >= reader_.frameCount(); }
  // Frames played, and the seconds of the recording they took.
  std::int64_t played() const { return played_; }
  double seconds() const { return seconds_; }
  const ReplayReader& reader() const { return reader_; }
  // The first difference, once one showed.
  const std::optional<Difference>& difference() const { return difference_; }
  // One line: how much was played and whether it matched.
  std::string report() const;

 private:
  void differs(std::int64_t second, std::string what);

  fw::Runtime& runtime_;
  ReplayReader reader_;
  InputBoundary boundary_;
  Frame frame_;
  std::int64_t played_ = 0;
  double seconds_ = 0.0;
  std::optional<Difference> difference_;
};

}  // namespace fareway::replay
