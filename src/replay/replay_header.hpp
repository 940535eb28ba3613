#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fareway::replay {

class ByteReader;
class ByteWriter;

// What a run starts from, besides the game itself: everything a fresh start
// reads from the disk and the device. A replay starts a fresh game from it.
struct StartState {
  // The menu selection the run started with (the headless demo sets it
  // before it loads the gameplay scene).
  struct Selection {
    int mode = 0;
    int levelNo = 0;
    int carNumber = 0;
    bool operator==(const Selection&) const = default;
  };

  int firstScene = 0;  // build index of the scene the run loaded first
  Selection selection;
  std::uint64_t seed = 0;                          // of the shared random generator
  int deviceMemoryMB = 0;                          // what the device reported as its memory
  bool window = false;                             // a windowed run: consent is asked with a dialog
  std::vector<std::pair<std::string, int>> store;  // the saved progress, by key
  std::optional<std::string> consentFile;          // consent.json as it was, when there was one

  bool operator==(const StartState&) const = default;
};

// A replay recorded by another version of the game, which would play it
// differently.
class VersionError : public std::runtime_error {
 public:
  VersionError(std::string recorded, std::string_view running)
      : std::runtime_error("it was recorded by fareway " + recorded + " and this is fareway " +
                           std::string(running) + "; a replay plays only in the version that recorded it"),
        recorded_(std::move(recorded)) {}
  const std::string& recorded() const { return recorded_; }

 private:
  std::string recorded_;
};

// The head of a replay file: "FWREPLAY", the game's version, the format's
// number, then the fields below.
struct ReplayHeader {
  static constexpr std::string_view kMagic = "FWREPLAY";
  static constexpr int kFormat = 1;
  static constexpr std::size_t kMaxVersionLength = 64;  // bytes
  static constexpr std::size_t kMaxStoreKeys = 4096;
  static constexpr std::size_t kMaxKeyLength = 256;                     // bytes
  static constexpr std::size_t kMaxConsentFile = std::size_t{1} << 20;  // bytes

  std::string gameVersion;   // of the game that recorded it
  std::string recordedAt;    // local date and time the run started, "2025-03-01 09:30:00"
  double tickSeconds = 0.0;  // a frame's length is a whole number of these seconds
  // Frames before this one are played through without being shown: a replay
  // saved from a long run shows only its last minutes.
  std::int64_t showFrom = 0;
  StartState start;

  bool operator==(const ReplayHeader&) const = default;

  void write(ByteWriter& out) const;
  // Reads what write wrote. Throws VersionError when another version of the
  // game wrote it (before reading anything after the version), FormatError
  // for anything else that is wrong.
  static ReplayHeader read(ByteReader& in, std::string_view runningVersion);
};

}  // namespace fareway::replay
