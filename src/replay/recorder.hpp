#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "replay/byte_writer.hpp"
#include "replay/frame_encoder.hpp"
#include "replay/replay_header.hpp"

namespace fareway::replay {

// The recording of a run, kept in memory from its start: a replay can only
// start where the whole state of the game is known, which is the start of the
// run (the store, the consent answer, the seed, the device); any later moment
// also holds the ad network's loaded ads, waiting timed sequences and the
// physics solver's caches, which no file holds. A minute of driving takes a
// few kilobytes, so a long run fits; past kMaxBytes the recording stops.
class Recorder {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

  explicit Recorder(ReplayHeader header);

  const ReplayHeader& header() const { return header_; }
  // Something the frame under way takes from outside (false once full).
  void event(const Event& event);
  // The frame under way ran, `ticks` long.
  void endFrame(std::int64_t ticks, const std::optional<Checkpoint>& checkpoint);

  std::int64_t frames() const { return encoder_.frames(); }
  // Bytes of the frames so far.
  std::size_t size() const { return frames_.size(); }
  // The recording stopped at kMaxBytes.
  bool full() const { return full_; }
  // The first frame of the last `seconds` of the run (by its checkpoints).
  std::int64_t firstFrameOfLast(double seconds) const;

  // The replay file of the run so far, showing from frame showFrom.
  std::vector<std::uint8_t> file(std::int64_t showFrom = 0) const;
  // file(showFrom) into path, through a file beside it renamed over it.
  // Throws std::runtime_error naming the file and the reason.
  void save(const std::filesystem::path& path, std::int64_t showFrom = 0) const;

  // The bytes for a file written as the run goes: the header, the frames
  // from `from` on (a byte offset), and the end record.
  std::vector<std::uint8_t> headerBytes() const;
  std::span<const std::uint8_t> frameBytes(std::size_t from) const { return frames_.bytes().subspan(from); }
  std::vector<std::uint8_t> endRecord(std::uint32_t crcOfAllBefore) const;

 private:
  ReplayHeader header_;
  FrameEncoder encoder_;
  ByteWriter frames_;
  // The frame that each checkpoint's second began with.
  std::vector<std::pair<std::int64_t, std::int64_t>> seconds_;  // (second, frame)
  bool full_ = false;
};

}  // namespace fareway::replay
