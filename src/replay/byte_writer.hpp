#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace fareway::replay {

// Appends the replay file's building blocks to a byte buffer: bytes,
// variable-length whole numbers (seven bits a byte, low bits first; signed
// ones zigzagged so that small negative numbers stay short), IEEE floating
// point numbers and texts, all little-endian.
class ByteWriter {
 public:
  void byte(std::uint8_t b) { bytes_.push_back(b); }
  void varint(std::uint64_t v);
  void signedVarint(std::int64_t v);
  void float32(float v);
  void float64(double v);
  void fixed32(std::uint32_t v);
  void fixed64(std::uint64_t v);
  // Its length as a varint, then its bytes.
  void text(std::string_view s);
  void append(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  }

  std::span<const std::uint8_t> bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  void clear() { bytes_.clear(); }
  void reserve(std::size_t n) { bytes_.reserve(n); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace fareway::replay
