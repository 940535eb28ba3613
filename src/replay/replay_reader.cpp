/*
 * Loads a replay file into memory, proves it whole, then hands out its frames one by one. The
 * constructor reads the header, checks the end record and the CRC, and decodes every frame once to
 * count them and add up their length before it rewinds for the caller. next() and rewind() share
 * the offset, the decoder and the ended flag, which have to move together. Errors from the byte
 * level are turned into ReplayErrors that name the file.
 */
#include "replay/replay_reader.hpp"

#include <zlib.h>

#include <fstream>
#include <system_error>

#include "replay/frame_format.hpp"

namespace fareway::replay {

std::uint32_t crc32Of(std::span<const std::uint8_t> bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most 4 GB a call; files are far smaller, but say so.
  constexpr std::size_t kChunk = std::size_t{1} << 30;
  // The largest file open() accepts, 256 MB, takes one pass; an empty span takes none and keeps
  // zlib's starting value.
  for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
    const std::size_t n = std::min(kChunk, bytes.size() - at);
    crc = crc32(crc, bytes.data() + at, static_cast<uInt>(n));
  }
  return static_cast<std::uint32_t>(crc);
}

ReplayReader ReplayReader::open(const std::filesystem::path& file, std::string_view runningVersion) {
  const std::string name = file.string();
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) throw ReplayError(name + ": there is no such file");
  if (!std::filesystem::is_regular_file(status)) throw ReplayError(name + ": not a regular file");
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) throw ReplayError(name + ": cannot read it: " + ec.message());
  // Refused before the buffer is made, so that an oversized file costs no memory.
  if (size > kMaxFileBytes) {
    throw ReplayError(name + ": " + std::to_string(size) + " bytes, more than a replay can be (" +
                      std::to_string(kMaxFileBytes) + ")");
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // read() also fails when fewer bytes arrive than were asked for, as when the file shrank after
  // its size was taken.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    throw ReplayError(name + ": cannot read it");
  }
  return ReplayReader(std::move(bytes), name, runningVersion);
}

// A negative frame leaves the frame out of the message, for errors in the header, the end record
// or the file as a whole.
void ReplayReader::fail(std::size_t offset, std::int64_t frame, const std::string& what) const {
  std::string place = "byte " + std::to_string(offset);
  if (frame >= 0) place += " (frame " + std::to_string(frame) + ")";
  throw ReplayError(name_ + ": " + place + ": " + what);
}

ReplayReader::ReplayReader(std::vector<std::uint8_t> bytes, std::string name, std::string_view runningVersion)
    : name_(std::move(name)), bytes_(std::move(bytes)) {
  ByteReader head(bytes_);
  try {
    header_ = ReplayHeader::read(head, runningVersion);
  } catch (const VersionError& e) {
    throw ReplayError(name_ + ": " + e.what());
  } catch (const FormatError& e) {
    fail(e.offset(), -1, e.what());
  }
  framesStart_ = head.offset();
  // The end record first: a file cut short or damaged is refused whole.
  const std::size_t size = bytes_.size();
  // Added rather than subtracted, as size - kEndRecordSize would wrap around in a file shorter
  // than the record. This test also has to come first to keep the index below inside the bytes.
  if (size < framesStart_ + format::kEndRecordSize ||
      bytes_[size - format::kEndRecordSize] != format::kEndRecord) {
    fail(size, -1, "the file ends without its end record: it was cut short");
  }
  const std::span<const std::uint8_t> all(bytes_);
  // The CRC is the last four bytes and covers all those before it, the start of the end record
  // included: in a file of 1000 bytes it sits at offset 996 and covers 996 bytes.
  ByteReader tail(all, size - 4);
  if (tail.fixed32("the CRC") != crc32Of(all.first(size - 4))) {
    fail(size - 4, -1, "the file is damaged: its CRC does not match its bytes");
  }
  // Every frame once, so that nothing plays from a file that turns out wrong.
  rewind();
  Frame frame;
  while (next(frame)) {
    seconds_ += static_cast<double>(frame.ticks) * header_.tickSeconds;
    for (const Event& e : frame.events) {
      // Only the first size is kept; later ones are changes during the run.
      if (const auto* s = std::get_if<Screen>(&e); s != nullptr && !firstScreen_) firstScreen_ = *s;
    }
  }
  frameCount_ = decoder_.frames();
  // A showFrom equal to the frame count passes; only a larger one is refused.
  if (header_.showFrom > frameCount_) {
    fail(framesStart_, -1,
         "it shows from frame " + std::to_string(header_.showFrom) + " of " + std::to_string(frameCount_));
  }
  // The check above used up the frames; without this the caller's first next() would return false.
  rewind();
}

void ReplayReader::rewind() {
  offset_ = framesStart_;
  // A fresh decoder, because the old one still carries the frame count of the pass before.
  decoder_ = FrameDecoder(header_.tickSeconds);
  ended_ = false;
}

bool ReplayReader::next(Frame& frame) {
  if (ended_) return false;
  ByteReader in(bytes_, offset_);
  try {
    ended_ = !decoder_.next(in, frame);
    // Reached only when decoding did not throw, so offset_ stays at the start of a frame that
    // failed.
    offset_ = in.offset();
  } catch (const FormatError& e) {
    // Inside the end record there is no frame to name, hence the -1.
    fail(e.offset(), decoder_.inEndRecord() ? -1 : decoder_.frames(), e.what());
  }
  return !ended_;
}

}  // namespace fareway::replay
