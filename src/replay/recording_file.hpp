#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>

namespace fareway::replay {

class Recorder;

// A recording written to a file as the run goes (--record FILE): the header
// at once, the recorded frames whenever flush() is called, the end record at
// finish(). A run that is killed leaves a file without its end record, which
// the reader refuses as cut short.
class RecordingFile {
 public:
  // Creates (or empties) the file and writes the header. Throws
  // std::runtime_error naming the file and the reason.
  RecordingFile(const Recorder& recorder, std::filesystem::path path);
  RecordingFile(const RecordingFile&) = delete;
  RecordingFile& operator=(const RecordingFile&) = delete;

  // Appends what was recorded since the last call. Throws std::runtime_error.
  void flush();
  // Appends the rest and the end record; later calls do nothing.
  void finish();
  const std::filesystem::path& path() const { return path_; }

 private:
  void write(std::span<const std::uint8_t> bytes);

  const Recorder& recorder_;
  std::filesystem::path path_;
  std::ofstream out_;
  std::size_t written_ = 0;  // frame bytes of the recorder already in the file
  std::uint32_t crc_ = 0;    // of everything in the file so far
  bool finished_ = false;
};

}  // namespace fareway::replay
