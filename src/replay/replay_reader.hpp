#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "replay/byte_reader.hpp"
#include "replay/frame_decoder.hpp"
#include "replay/replay_header.hpp"

namespace fareway::replay {

// A replay file that cannot be played: one line naming the file, the place
// and what is wrong ("run.fwreplay: byte 812 (frame 40): the file ends inside
// a key's name").
class ReplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A replay file, read whole and checked before anything plays: its version,
// its header, its end record and CRC, and every frame.
class ReplayReader {
 public:
  static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{256} << 20;

  // Throws ReplayError.
  static ReplayReader open(const std::filesystem::path& file, std::string_view runningVersion);
  // The bytes of a file called name. Throws ReplayError.
  ReplayReader(std::vector<std::uint8_t> bytes, std::string name, std::string_view runningVersion);

  const ReplayHeader& header() const { return header_; }
  const std::string& name() const { return name_; }
  std::int64_t frameCount() const { return frameCount_; }
  // The recorded run's length: every frame's, seconds.
  double seconds() const { return seconds_; }
  // The window's size when the run began, if it had one.
  const std::optional<Screen>& firstScreen() const { return firstScreen_; }

  // The next frame, from the first on; false after the last.
  bool next(Frame& frame);
  // Back to the first frame.
  void rewind();

 private:
  [[noreturn]] void fail(std::size_t offset, std::int64_t frame, const std::string& what) const;

  std::string name_;
  std::vector<std::uint8_t> bytes_;
  ReplayHeader header_;
  std::size_t framesStart_ = 0;  // offset of the first frame
  std::int64_t frameCount_ = 0;
  double seconds_ = 0.0;
  std::optional<Screen> firstScreen_;
  std::size_t offset_ = 0;  // of the next frame
  FrameDecoder decoder_{1.0};
  bool ended_ = false;
};

// CRC-32 (as zip and PNG use it) of bytes.
std::uint32_t crc32Of(std::span<const std::uint8_t> bytes);

}  // namespace fareway::replay
