#pragma once

#include <initializer_list>
#include <limits>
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

  // Defined in the .cpp, where the type is complete: the list of members
  // holds pairs with a JsonValue in them, which clang needs whole.
  JsonValue();
  JsonValue(const JsonValue&);
  JsonValue(JsonValue&&) noexcept;
  JsonValue& operator=(const JsonValue&);
  JsonValue& operator=(JsonValue&&) noexcept;
  ~JsonValue();

  // "null", "true or false", "a number", "a text in quotes", "a list [...]", "an object {...}".
  static std::string_view typeName(Type type);

  // The member called key, or nullptr (also when this is not an object).
  const JsonValue* find(std::string_view key) const;

  // Checks for the loaders of the data files. Each gives the value as the file
  // needs it, or throws JsonError at this value: "ENTRY: what is wrong", where
  // entry names the value in the file ("levels[3].hurdles[0]", empty for the
  // whole file).
  [[noreturn]] void fail(const std::string& entry, const std::string& what) const;
  // This object's member key; an object without it is an error.
  const JsonValue& member(std::string_view key, const std::string& entry) const;
  // This must be an object whose keys are all among keys.
  void onlyKeys(std::initializer_list<std::string_view> keys, const std::string& entry) const;
  // A number small enough for a float, as the game keeps metres and km/h.
  float asNumber(const std::string& entry) const;
  // A number without a fraction, from lowest to highest.
  int asWholeNumber(const std::string& entry, int lowest = std::numeric_limits<int>::min(),
                    int highest = std::numeric_limits<int>::max()) const;
  // A text in quotes that is not empty.
  const std::string& asText(const std::string& entry) const;
  const std::vector<JsonValue>& asList(const std::string& entry) const;
};

// Something wrong at a place in a JSON text.
class JsonError : public std::runtime_error {
 public:
  JsonError(int line, int column, const std::string& what)
      : std::runtime_error(what), line_(line), column_(column) {}
  int line() const { return line_; }
  int column() const { return column_; }
  // "FILE:LINE:COLUMN: what", the form of every message about a data file.
  std::string inFile(const std::string& file) const;

 private:
  int line_;
  int column_;
};

// Text that is not JSON: where and why.
class JsonSyntaxError : public JsonError {
 public:
  using JsonError::JsonError;
};

// Reads one JSON value (RFC 8259) with nothing but white space around it.
// A key that appears twice in an object, and nesting deeper than 64 levels,
// are errors too. Throws JsonSyntaxError.
JsonValue parseJson(std::string_view text);

}  // namespace fareway
