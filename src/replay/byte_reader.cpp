/*
 * Reads varints, little-endian fixed-size numbers and length-prefixed texts from a span of bytes,
 * moving offset_ forward as it goes. Each read goes through need before it touches the bytes, and
 * failures throw FormatError with an offset. A throw does not rewind the reader. The bytes are not
 * owned and must outlive it.
 */
#include "replay/byte_reader.hpp"

#include <bit>
#include <cstdint>

namespace fareway::replay {

void ByteReader::need(std::size_t n, std::string_view what) const {
  if (remaining() < n) fail(offset_, "the file ends inside " + std::string(what));
}

std::uint8_t ByteReader::byte(std::string_view what) {
  need(1, what);
  return bytes_[offset_++];
}

// Seven bits per byte, lowest group first; a set top bit means another byte follows. The bytes AC
// 02 give 44 + 2 * 128 = 300.
std::uint64_t ByteReader::varint(std::string_view what) {
  const std::size_t start = offset_;
  std::uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    need(1, what);
    const std::uint8_t b = bytes_[offset_++];
    // Ten bytes hold 64 bits; the tenth may carry only the top bit.
    if (shift == 63 && b > 1) fail(start, std::string(what) + " is too large a number");
    value |= static_cast<std::uint64_t>(b & 0x7f) << shift;
    if ((b & 0x80) == 0) return value;
  }
}

std::int64_t ByteReader::signedVarint(std::string_view what) {
  const std::uint64_t u = varint(what);
  // Even numbers stand for values from zero up, odd ones for negatives: 4 gives 2 and 3 gives -2.
  // The right-hand term is either 0 or all ones, so the xor flips no bits or all of them.
  return static_cast<std::int64_t>((u >> 1) ^ (~(u & 1) + 1));
}

std::int64_t ByteReader::integer(std::string_view what, std::int64_t min, std::int64_t max) {
  const std::size_t start = offset_;
  const std::uint64_t u = varint(what);
  // Values above INT64_MAX are refused before the casts, which would make them negative and could
  // let them pass a negative min.
  if (u > static_cast<std::uint64_t>(INT64_MAX) || static_cast<std::int64_t>(u) < min ||
      static_cast<std::int64_t>(u) > max) {
    fail(start, std::string(what) + " is " + std::to_string(u) + ", not from " + std::to_string(min) +
                    " to " + std::to_string(max));
  }
  return static_cast<std::int64_t>(u);
}

std::uint32_t ByteReader::fixed32(std::string_view what) {
  need(4, what);
  std::uint32_t v = 0;
  // Shifting bytes into place gives the same result on any machine's byte order: 01 02 00 00 is
  // 513.
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes_[offset_++]) << (8 * i);
  return v;
}

std::uint64_t ByteReader::fixed64(std::string_view what) {
  need(8, what);
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(bytes_[offset_++]) << (8 * i);
  return v;
}

float ByteReader::float32(std::string_view what) { return std::bit_cast<float>(fixed32(what)); }

double ByteReader::float64(std::string_view what) { return std::bit_cast<double>(fixed64(what)); }

std::string ByteReader::text(std::string_view what, std::size_t maxLength) {
  const std::size_t start = offset_;
  const std::uint64_t length = varint(what);
  // Checked before need, so an oversized length is reported as such and not as an early end of the
  // file.
  if (length > maxLength) {
    fail(start, std::string(what) + " is " + std::to_string(length) + " bytes long, more than " +
                    std::to_string(maxLength));
  }
  need(length, what);
  std::string s(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
  offset_ += length;
  return s;
}

}  // namespace fareway::replay
