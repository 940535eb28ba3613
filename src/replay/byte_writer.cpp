/*
 * Breaks each value into bytes by shifting, so the output does not depend on the machine's own
 * byte order; floating point numbers go through the integer writers as their bit patterns.
 */
#include "replay/byte_writer.hpp"

#include <bit>

namespace fareway::replay {

void ByteWriter::varint(std::uint64_t v) {
  // 300 becomes 0xAC 0x02: its low seven bits with the top bit set, then the remaining 2.
  while (v >= 0x80) {
    bytes_.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  bytes_.push_back(static_cast<std::uint8_t>(v));
}

void ByteWriter::signedVarint(std::int64_t v) {
  const auto u = static_cast<std::uint64_t>(v);
  // 1 gives 2, -1 gives 1 and -2 gives 3.
  varint((u << 1) ^ (v < 0 ? ~std::uint64_t{0} : std::uint64_t{0}));
}

void ByteWriter::fixed32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::fixed64(std::uint64_t v) {
  for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::float32(float v) { fixed32(std::bit_cast<std::uint32_t>(v)); }

void ByteWriter::float64(double v) { fixed64(std::bit_cast<std::uint64_t>(v)); }

void ByteWriter::text(std::string_view s) {
  varint(s.size());
  const auto* p = reinterpret_cast<const std::uint8_t*>(s.data());
  bytes_.insert(bytes_.end(), p, p + s.size());
}

}  // namespace fareway::replay
