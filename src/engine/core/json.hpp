#pragma once

#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {

// The one JSON reader of the game: its data files (levels, chunks, briefings,
// links, ad units) and the packages' own files (consent, events) all read
// through it. Written here rather than taken from a library because every
// message must name the line and column of the fault itself, and the reader
// must refuse what RFC 8259 refuses: Debian's jsoncpp, in its strictest
// settings, still takes "-", "+1", "01" and "1." as numbers, line breaks and
// \u0000 inside a text, invalid UTF-8 and a lone low surrogate, refuses a
// value other than an object or array at the top, and places its errors at
// the start of the token rather than at the fault.

// A place in a JSON text, 1-based; columns count bytes.
struct JsonPlace {
  int line = 1;
  int column = 1;
};

// A JSON value read from a text, with the place it started at, so that a
// loader can say where a wrong value is.
struct JsonValue {
  enum class Type { Null, Boolean, Number, String, Array, Object };

  Type type = Type::Null;
  bool boolean = false;
  double number = 0.0;
  std::string text;                                        // String
  std::vector<JsonValue> items;                            // Array
  std::vector<std::pair<std::string, JsonValue>> members;  // Object, in file order
  int line = 1;                                            // 1-based
  int column = 1;                                          // 1-based, in bytes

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

// Text that is not JSON: where the fault is (line, column) and why (what),
// and for a reader that words its own messages, which fault it is.
class JsonSyntaxError : public JsonError {
 public:
  enum class Problem {
    EndOfText,       // the text ends where a value must come
    NotAValue,       // a character that starts no value
    TextAfterValue,  // more than white space after the value
    ExpectedKey,     // no key in quotes where an object needs one
    ExpectedColon,   // detail: the key
    ExpectedCommaOrBrace,
    ExpectedCommaOrBracket,
    DuplicateKey,  // detail: the key
    TooDeep,
    TextNotClosed,
    ControlCharacter,  // a line break or another control character inside a text
    NotUtf8,
    BadHexEscape,
    LoneSurrogate,
    ZeroCharacter,     // \u0000 where the reader does not take it
    UnknownEscape,     // detail: the letter after the backslash
    BadNumber,         // detail: the number as written
    NumberOutOfRange,  // detail: the number as written
  };

  JsonSyntaxError(Problem problem, JsonPlace at, JsonPlace stopped, JsonPlace token, std::string detail,
                  const std::string& what)
      : JsonError(at.line, at.column, what),
        problem_(problem),
        stopped_(stopped),
        token_(token),
        detail_(std::move(detail)) {}

  Problem problem() const { return problem_; }
  // Where reading stopped: past the key, the escape or the digits at fault.
  JsonPlace stopped() const { return stopped_; }
  // Where the text, key or number being read when it failed starts.
  JsonPlace token() const { return token_; }
  const std::string& detail() const { return detail_; }

 private:
  Problem problem_;
  JsonPlace stopped_;
  JsonPlace token_;
  std::string detail_;
};

struct JsonRules {
  // Whether a text may hold a zero character (\u0000): never in a data file,
  // where it would cut the text short; the packages write one as \u0000.
  bool zeroCharacters = false;
  // Whether an object may name a key twice: never in a data file; an event
  // line keeps the parameters it was given, two of one name included.
  bool duplicateKeys = false;
};

// Reads one JSON value (RFC 8259) with nothing but white space around it.
// Nesting deeper than 64 levels and, unless the rules allow them, a key
// that appears twice in an object and \u0000 in a text are errors too. Throws
// JsonSyntaxError.
JsonValue parseJson(std::string_view text, JsonRules rules = {});

}  // namespace fw
