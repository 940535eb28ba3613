#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fareway::replay {

// What is wrong at one place of a replay's bytes.
class FormatError : public std::runtime_error {
 public:
  FormatError(std::size_t offset, const std::string& what) : std::runtime_error(what), offset_(offset) {}
  // Where the faulty value starts, bytes from the start of the file.
  std::size_t offset() const { return offset_; }

 private:
  std::size_t offset_;
};

// Reads what ByteWriter writes, never past the end: each read names what it
// reads, so that a file cut short or a value out of range is reported as
// "the file ends inside <what>" or "<what> is too long" at its offset.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes, std::size_t offset = 0)
      : bytes_(bytes), offset_(offset) {}

  std::uint8_t byte(std::string_view what);
  std::uint64_t varint(std::string_view what);
  std::int64_t signedVarint(std::string_view what);
  // A varint that must lie in [min, max].
  std::int64_t integer(std::string_view what, std::int64_t min, std::int64_t max);
  float float32(std::string_view what);
  double float64(std::string_view what);
  std::uint32_t fixed32(std::string_view what);
  std::uint64_t fixed64(std::string_view what);
  // A text of at most maxLength bytes.
  std::string text(std::string_view what, std::size_t maxLength);

  std::size_t offset() const { return offset_; }
  std::size_t remaining() const { return bytes_.size() - offset_; }
  bool atEnd() const { return offset_ >= bytes_.size(); }
  [[noreturn]] void fail(std::size_t at, const std::string& what) const { throw FormatError(at, what); }

 private:
  void need(std::size_t n, std::string_view what) const;

  std::span<const std::uint8_t> bytes_;
  std::size_t offset_ = 0;
};

}  // namespace fareway::replay
