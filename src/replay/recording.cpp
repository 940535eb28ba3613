/*
 * Carries a run from its start state to disk while it is being played. The start state becomes the
 * recorder's header, the boundary is handed that recorder for the frames, and whenever a frame
 * ends a second the new bytes go on to the file, if one was asked for. A failing file is logged
 * and dropped while the recording in memory goes on, and saveRecent saves from that memory, not
 * from the file.
 */
#include "replay/recording.hpp"

#include <ctime>
#include <stdexcept>
#include <system_error>

#include "engine/core/runtime.hpp"
#include "replay/game_version.hpp"

namespace fareway::replay {

namespace {

std::string localTime(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The longer of the two formats used here gives 19 characters and the closing zero, so both fit.
  char text[32];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

ReplayHeader headerFor(StartState start, double tickSeconds) {
  ReplayHeader h;
  h.gameVersion = std::string(gameVersion());
  h.recordedAt = localTime("%Y-%m-%d %H:%M:%S");
  h.tickSeconds = tickSeconds;
  h.start = std::move(start);
  return h;
}

}  // namespace

// boundary_ is given the address of recorder_, so recorder_ has to stay declared before it.
Recording::Recording(fw::Runtime& runtime, StartState start, double tickSeconds,
                     const std::optional<std::filesystem::path>& file)
    : runtime_(runtime),
      recorder_(headerFor(std::move(start), tickSeconds)),
      boundary_(runtime, &recorder_, tickSeconds) {
  if (file) file_ = std::make_unique<RecordingFile>(recorder_, *file);
}

Recording::~Recording() { finish(); }

void Recording::frame(double seconds) {
  const bool newSecond = boundary_.frame(seconds).has_value();
  if (recorder_.full() && !toldFull_) {
    toldFull_ = true;
    runtime_.log().error("the recording of this run stopped after " + std::to_string(recorder_.frames()) +
                         " frames: it holds " + std::to_string(Recorder::kMaxBytes >> 20) + " MB, its most");
  }
  if (newSecond && file_ != nullptr) writeFile();
}

void Recording::writeFile() {
  try {
    file_->flush();
  } catch (const std::exception& e) {
    runtime_.log().error(std::string(e.what()) + "; the rest of the run is not recorded there");
    // With the pointer empty, later seconds and finish() pass the file by, so it gets no end
    // record.
    file_.reset();
  }
}

void Recording::finish() {
  if (file_ == nullptr) return;
  try {
    file_->finish();
  } catch (const std::exception& e) {
    runtime_.log().error(e.what());
  }
  // The destructor calls finish() again; the empty pointer makes that call do nothing.
  file_.reset();
}

std::filesystem::path Recording::saveRecent(const std::filesystem::path& dataFolder) const {
  // A full recorder has stopped taking frames, so the last minutes of the run are not in it.
  if (recorder_.full()) throw std::runtime_error("this run is too long to save as a replay");
  const std::filesystem::path path = newReplayPath(dataFolder);
  recorder_.save(path, recorder_.firstFrameOfLast(kRecentSeconds));
  return path;
}

std::filesystem::path newReplayPath(const std::filesystem::path& dataFolder) {
  const std::filesystem::path folder = dataFolder / "replays";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) throw std::runtime_error("cannot make " + folder.string() + ": " + ec.message());
  const std::string stem = localTime("%Y%m%d-%H%M%S");
  std::filesystem::path path = folder / (stem + ".fwreplay");
  // The second replay saved at 20250301-093000 gets the stem 20250301-093000-2, the third -3. An
  // error from exists() counts as not there and ends the loop.
  for (int n = 2; std::filesystem::exists(path, ec); ++n)
    path = folder / (stem + "-" + std::to_string(n) + ".fwreplay");
  return path;
}

}  // namespace fareway::replay
