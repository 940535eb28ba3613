#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fareway {

// A JSON value read from one of the game's data files, with the place it
// started at, so that a loader can say where a wrong value is.
struct JsonValue {
  enum class Type { Null, Boolean, Number, String, Array, Object };

  Type type = Type::Null;
  bool boolean = false;
  double number = 0.0;
  std::string text;                                       // String
  std::vector<JsonValue> items;                           // Array
  std::vector<std::pair<std::string, JsonValue>> members; // Object, in file order
  int line = 1;    // 1-based
  int column = 1;  // 1-based, in bytes

  // "null", "true or false", "a number", "a text in quotes", "a list [...]", "an object {...}".
  static std::string_view typeName(Type type);
};

// Text that is not JSON: where and why.
class JsonSyntaxError : public std::runtime_error {
 public:
  JsonSyntaxError(int line, int column, const std::string& what)
      : std::runtime_error(what), line_(line), column_(column) {}
  int line() const { return line_; }
  int column() const { return column_; }

 private:
  int line_;
  int column_;
};

// Reads one JSON value (RFC 8259) with nothing but white space around it.
// A key that appears twice in an object, and nesting deeper than 64 levels,
// are errors too. Throws JsonSyntaxError.
JsonValue parseJson(std::string_view text);

}  // namespace fareway
