/*
 * Keeps the encoded frames in memory and builds a complete replay from them on demand: header,
 * frames, end record. The header stays apart until then, so each file can have its own showFrom
 * and recording can go on afterwards. Once the frames reach the size limit, further events and
 * frames are dropped, and what was recorded can still be saved.
 */
#include "replay/recorder.hpp"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "replay/frame_format.hpp"
#include "replay/replay_reader.hpp"

namespace fareway::replay {

Recorder::Recorder(ReplayHeader header) : header_(std::move(header)) {
  header_.showFrom = 0;
  frames_.reserve(std::size_t{64} << 10);
}

void Recorder::event(const Event& event) {
  if (!full_) encoder_.event(event);
}

void Recorder::endFrame(std::int64_t ticks, const std::optional<Checkpoint>& checkpoint) {
  if (full_) return;
  // Must come before the encoder's endFrame(), which raises the count: here it is still this
  // frame's own index.
  if (checkpoint) seconds_.emplace_back(checkpoint->second, encoder_.frames());
  encoder_.endFrame(ticks, checkpoint, frames_);
  // Tested after a whole frame, so the limit may be overshot a little but no frame is cut short.
  if (frames_.size() >= kMaxBytes) full_ = true;
}

std::int64_t Recorder::firstFrameOfLast(double seconds) const {
  if (seconds_.empty()) return 0;
  const double from = static_cast<double>(seconds_.back().first) - seconds;
  // With checkpoints for seconds 10, 11 and 12 at frames 600, 660 and 720, the last 1.5 seconds
  // start from 10.5, which finds second 11 and returns 661. seconds must not be negative, so that
  // the last entry always qualifies.
  const auto it = std::lower_bound(seconds_.begin(), seconds_.end(), from,
                                   [](const auto& s, double t) { return static_cast<double>(s.first) < t; });
  // The checkpoint of second s comes after the frame that crossed it.
  return it == seconds_.begin() ? 0 : it->second + 1;
}

std::vector<std::uint8_t> Recorder::headerBytes() const {
  ByteWriter out;
  header_.write(out);
  return {out.bytes().begin(), out.bytes().end()};
}

std::vector<std::uint8_t> Recorder::endRecord(std::uint32_t crcOfAllBefore) const {
  ByteWriter out;
  out.byte(format::kEndRecord);
  out.fixed64(static_cast<std::uint64_t>(encoder_.frames()));
  // The CRC covers the end record's own first bytes too.
  const std::uint32_t crc =
      static_cast<std::uint32_t>(crc32(crcOfAllBefore, out.bytes().data(), static_cast<uInt>(out.size())));
  out.fixed32(crc);
  return {out.bytes().begin(), out.bytes().end()};
}

std::vector<std::uint8_t> Recorder::file(std::int64_t showFrom) const {
  ReplayHeader h = header_;
  h.showFrom = std::clamp<std::int64_t>(showFrom, 0, encoder_.frames());
  ByteWriter out;
  h.write(out);
  out.append(frames_.bytes());
  std::vector<std::uint8_t> bytes(out.bytes().begin(), out.bytes().end());
  // The CRC is taken over the header and frames before the end record is added; endRecord()
  // carries it on.
  const std::vector<std::uint8_t> end = endRecord(crc32Of(bytes));
  bytes.insert(bytes.end(), end.begin(), end.end());
  return bytes;
}

void Recorder::save(const std::filesystem::path& path, std::int64_t showFrom) const {
  const std::vector<std::uint8_t> bytes = file(showFrom);
  std::filesystem::path part = path;
  // Written under another name and renamed when complete, so a failed write leaves an existing
  // file at path as it was.
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + part.string() + ": " + std::strerror(errno));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Pushes out buffered bytes, so that a late write error shows in the check below.
    out.flush();
    if (!out) throw std::runtime_error("cannot write " + part.string() + ": " + std::strerror(errno));
  }
  std::error_code ec;
  std::filesystem::rename(part, path, ec);
  if (ec) {
    // Kept now, because remove() overwrites ec.
    const std::string why = ec.message();
    std::filesystem::remove(part, ec);
    throw std::runtime_error("cannot write " + path.string() + ": " + why);
  }
}

}  // namespace fareway::replay
