#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "replay/input_boundary.hpp"
#include "replay/recorder.hpp"
#include "replay/recording_file.hpp"

namespace fw {
class Runtime;
}

namespace fareway::replay {

// A run being recorded, as every windowed and headless run is: the recorder,
// the boundary the runner reports to, and the file of --record, written as
// the run goes.
class Recording {
 public:
  // What F9 saves: the last ten minutes of the run.
  static constexpr double kRecentSeconds = 600.0;
  // A windowed run's frames last whole tenths of a millisecond (the rest is
  // carried to the next frame), so that most frames take one byte.
  static constexpr double kWindowTickSeconds = 1e-4;

  // file: where --record writes the run (created now; throws
  // std::runtime_error naming it when it cannot be written).
  Recording(fw::Runtime& runtime, StartState start, double tickSeconds,
            const std::optional<std::filesystem::path>& file);
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;
  ~Recording();

  InputBoundary& boundary() { return boundary_; }
  const Recorder& recorder() const { return recorder_; }
  // One frame of about `seconds` (see InputBoundary::frame); the file is
  // brought up to date once a second.
  void frame(double seconds);
  // The last kRecentSeconds of the run as replays/YYYYMMDD-HHMMSS.fwreplay
  // in dataFolder (it plays the run from its start, showing only those
  // minutes). Returns the file. Throws std::runtime_error naming the file
  // and the reason.
  std::filesystem::path saveRecent(const std::filesystem::path& dataFolder) const;
  // Ends the file of --record, if there is one; later frames are not written.
  void finish();

 private:
  void writeFile();

  fw::Runtime& runtime_;
  Recorder recorder_;
  InputBoundary boundary_;
  std::unique_ptr<RecordingFile> file_;
  bool toldFull_ = false;
};

// A fresh name in the data folder's replays folder for a replay saved now.
std::filesystem::path newReplayPath(const std::filesystem::path& dataFolder);

}  // namespace fareway::replay
