#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "replay/byte_reader.hpp"
#include "replay/replay_events.hpp"

namespace fareway::replay {

// Reads the frames that FrameEncoder wrote, checking every value: a frame's
// length, each event's kind and values, names and checkpoints. Throws
// FormatError at the first thing that is wrong.
class FrameDecoder {
 public:
  explicit FrameDecoder(double tickSeconds);

  // Reads the next frame into frame (its events replaced). False at the end
  // record, which must count the frames read and end the file with its CRC.
  bool next(ByteReader& in, Frame& frame);
  std::int64_t frames() const { return frames_; }
  // The last next() reached the end record.
  bool inEndRecord() const { return inEndRecord_; }

 private:
  Event event(ByteReader& in);
  // The number of the name the event gives, taking a new one on.
  std::size_t name(ByteReader& in, std::uint8_t first, std::string_view what);
  void checkpoint(ByteReader& in, Frame& frame);

  std::int64_t maxTicks_;
  std::vector<std::string> names_;
  std::vector<std::uint64_t> lastTicket_;  // by name number
  std::int64_t lastClock_ = 0;             // nanoseconds
  std::int64_t lastTicks_ = 0;
  std::int64_t lastSecond_ = 0;
  std::int64_t frames_ = 0;
  bool inEndRecord_ = false;
};

}  // namespace fareway::replay
