#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fw::sdk {

// The little JSON the SDKs write and read back: flat objects of scalars.

// Appends text as a JSON string, quotes included. Control characters are
// escaped, and bytes that are not valid UTF-8 become U+FFFD, so the line is
// valid JSON whatever the caller passed.
void appendJsonString(std::string& out, std::string_view text);
// Shortest text that reads back as the same double; null for NaN and infinities,
// which JSON cannot hold.
void appendJsonNumber(std::string& out, double value);
void appendJsonNumber(std::string& out, std::int64_t value);

using JsonScalar = std::variant<std::nullptr_t, bool, double, std::string>;

struct JsonMember {
  std::string key;
  JsonScalar value;
  int line = 1;    // where the value starts, 1-based
  int column = 1;  // 1-based, in bytes
};

struct JsonParseError {
  int line = 1;
  int column = 1;
  std::string what;
};

// Reads one object whose values are strings, numbers, booleans or null,
// with nothing but white space around it. Members keep their order; a key
// that appears twice is an error.
struct FlatJsonObject {
  std::vector<JsonMember> members;
  std::optional<JsonParseError> error;

  const JsonMember* find(std::string_view key) const;
};
FlatJsonObject parseFlatJsonObject(std::string_view text);

// Whether text is one JSON object (RFC 8259, nesting allowed) with nothing
// but white space around it.
bool isJsonObject(std::string_view text);

}  // namespace fw::sdk
