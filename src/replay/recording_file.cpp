/*
 * Appends a growing recording to a file and keeps a running CRC of it. Header, frames and end
 * record all go through write(), which adds the bytes to the CRC once they are out. written_
 * counts the frame bytes alone, without the header, so that flush() can ask the recorder for just
 * the new ones.
 */
#include "replay/recording_file.hpp"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "replay/recorder.hpp"

namespace fareway::replay {

RecordingFile::RecordingFile(const Recorder& recorder, std::filesystem::path path)
    : recorder_(recorder), path_(std::move(path)), out_(path_, std::ios::binary | std::ios::trunc) {
  if (!out_) throw std::runtime_error("cannot write " + path_.string() + ": " + std::strerror(errno));
  crc_ = static_cast<std::uint32_t>(crc32(0L, Z_NULL, 0));
  write(recorder_.headerBytes());
}

void RecordingFile::write(std::span<const std::uint8_t> bytes) {
  out_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Flushed before the check, so that a failure to write buffered bytes shows here and not in a
  // later call.
  out_.flush();
  if (!out_) throw std::runtime_error("cannot write " + path_.string() + ": " + std::strerror(errno));
  crc_ = static_cast<std::uint32_t>(crc32(crc_, bytes.data(), static_cast<uInt>(bytes.size())));
}

void RecordingFile::flush() {
  if (finished_) return;
  const auto fresh = recorder_.frameBytes(written_);
  if (fresh.empty()) return;
  write(fresh);
  written_ += fresh.size();
}

void RecordingFile::finish() {
  if (finished_) return;
  // The last frames have to go out first, because the end record is made from the CRC of
  // everything before it.
  flush();
  // Set before the write, so that an end record that failed halfway is not appended a second time.
  finished_ = true;
  const std::vector<std::uint8_t> end = recorder_.endRecord(crc_);
  write(end);
}

}  // namespace fareway::replay
