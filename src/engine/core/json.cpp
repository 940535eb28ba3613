/*
 * Reads JSON text into a tree of JsonValue and gives the checked accessors that turn its values
 * into floats, ints, texts and lists. The Reader goes over the text once from front to back, one
 * method for each kind of value, with readValue choosing by the first character and objects and
 * arrays calling it again for what they hold. The first fault throws, so a caller gets a whole
 * tree or none. Each value keeps the line and column where it began, which lets the accessors
 * point into the text long after the reading is done.
 */
#include "engine/core/json.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <system_error>

#include "engine/core/utf8.hpp"

namespace fw {

namespace {

using Problem = JsonSyntaxError::Problem;

// Bounds the recursion of readValue, so deeply nested input ends in an error and not in an
// exhausted stack. The outermost value has depth 0; depth 64 is still read and 65 is refused.
constexpr int kMaxDepth = 64;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Good for one document, since the position only moves forward. It holds a view, so the text must
// outlive it.
class Reader {
 public:
  Reader(std::string_view text, JsonRules rules) : text_(text), rules_(rules) {}

  JsonValue document() {
    skipSpace();
    JsonValue value = readValue(0);
    skipSpace();
    if (!atEnd()) fail(Problem::TextAfterValue, "unexpected text after the end of the value");
    return value;
  }

 private:
  // Lines and columns count from 1, and columns count bytes, not characters: with the line
  // starting at offset 10, offset 14 is column 5.
  JsonPlace place() const { return {line_, static_cast<int>(pos_ - lineStart_) + 1}; }

  // Fails at where reading stopped, or at an earlier place when the fault
  // is better shown there (the key that appears twice, the escape).
  [[noreturn]] void fail(Problem problem, const std::string& what, JsonPlace at,
                         std::string detail = {}) const {
    // Carries three places: where the fault is shown, where reading stopped, and where the latest
    // text or number began.
    throw JsonSyntaxError(problem, at, place(), token_, std::move(detail), what);
  }
  [[noreturn]] void fail(Problem problem, const std::string& what) const { fail(problem, what, place()); }

  bool atEnd() const { return pos_ >= text_.size(); }
  // The '\0' at the end matches no expected character, so callers can compare without testing for
  // the end first. A real zero byte looks the same; only atEnd tells them apart.
  char peek() const { return atEnd() ? '\0' : text_[pos_]; }

  // Must not be called at the end of the text. Anything that may step over a line break has to go
  // through here, or later places would be wrong.
  void advance() {
    if (text_[pos_] == '\n') {
      ++line_;
      lineStart_ = pos_ + 1;
    }
    ++pos_;
  }

  void skipSpace() {
    while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) advance();
  }

  // Moves on only when the whole word matches. It does not look at what follows: "trueish" gives
  // true here, and the caller then fails on "ish".
  bool readWord(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();  // no line break in a word
    return true;
  }

  JsonValue readValue(int depth) {
    if (depth > kMaxDepth) fail(Problem::TooDeep, "the values are nested too deeply");
    JsonValue value;
    // Taken before reading, because the position has moved past the value by the time it is
    // complete.
    const JsonPlace start = place();
    value.line = start.line;
    value.column = start.column;
    if (atEnd()) fail(Problem::EndOfText, "expected a value, found the end of the file");
    const char c = peek();
    if (c == '{') {
      readObject(value, depth);
    } else if (c == '[') {
      readArray(value, depth);
    } else if (c == '"') {
      value.type = JsonValue::Type::String;
      value.text = readString();
    } else if (c == '-' || isDigit(c)) {
      value.type = JsonValue::Type::Number;
      value.number = readNumber();
    } else if (readWord("true")) {
      value.type = JsonValue::Type::Boolean;
      value.boolean = true;
    } else if (readWord("false")) {
      // null needs no branch of its own: it leaves the value as it was constructed.
      value.type = JsonValue::Type::Boolean;
    } else if (!readWord("null")) {
      fail(Problem::NotAValue, std::string("unexpected character '") + c + "'; expected a value");
    }
    return value;
  }

  void readObject(JsonValue& value, int depth) {
    value.type = JsonValue::Type::Object;
    advance();
    skipSpace();
    // The empty object is settled before the loop, which insists on a key each time round. That is
    // also why a comma before the closing brace fails, as in {"a":1,}.
    if (peek() == '}') {
      advance();
      return;
    }
    for (;;) {
      skipSpace();
      if (peek() != '"') fail(Problem::ExpectedKey, "expected a key in quotes");
      const JsonPlace keyAt = place();
      std::string key = readString();
      // Compares with every earlier key, so the cost grows with the square of the number of
      // members. Where the rules allow duplicates, both are kept in order and find returns the
      // first.
      for (const auto& member : value.members) {
        if (!rules_.duplicateKeys && member.first == key)
          fail(Problem::DuplicateKey, "the key \"" + key + "\" appears twice", keyAt, key);
      }
      skipSpace();
      if (peek() != ':') fail(Problem::ExpectedColon, "expected ':' after the key", place(), key);
      advance();
      skipSpace();
      JsonValue member = readValue(depth + 1);
      value.members.emplace_back(std::move(key), std::move(member));
      skipSpace();
      if (peek() == ',') {
        advance();
        continue;
      }
      if (peek() != '}') fail(Problem::ExpectedCommaOrBrace, "expected ',' or '}'");
      advance();
      return;
    }
  }

  void readArray(JsonValue& value, int depth) {
    value.type = JsonValue::Type::Array;
    advance();
    skipSpace();
    // As with objects, only an empty list may close here; in [1,] the loop asks for a value and
    // meets the bracket.
    if (peek() == ']') {
      advance();
      return;
    }
    for (;;) {
      skipSpace();
      value.items.push_back(readValue(depth + 1));
      skipSpace();
      if (peek() == ',') {
        advance();
        continue;
      }
      if (peek() != ']') fail(Problem::ExpectedCommaOrBracket, "expected ',' or ']'");
      advance();
      return;
    }
  }

  // Reads exactly four digits, the highest first, in either case: 00e9 gives 14 * 16 + 9 = 233.
  // The end of the text counts as a bad digit.
  char32_t readHex4() {
    char32_t code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = peek();
      unsigned digit = 0;
      if (isDigit(c)) {
        digit = static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<unsigned>(c - 'A' + 10);
      } else {
        fail(Problem::BadHexEscape, "expected four hexadecimal digits after \\u");
      }
      code = code * 16 + digit;
      advance();
    }
    return code;
  }

  std::string readString() {
    // Remembered for the error, so that a text never closed can be shown from its opening quote.
    token_ = place();
    advance();  // the opening quote
    std::string out;
    for (;;) {
      // The bytes up to the next quote, backslash or control character, all
      // on this line, are taken as they are once they are valid UTF-8.
      std::size_t end = pos_;
      while (end < text_.size() && text_[end] != '"' && text_[end] != '\\' &&
             static_cast<unsigned char>(text_[end]) >= 0x20) {
        ++end;
      }
      const std::string_view run = text_.substr(pos_, end - pos_);
      const std::size_t bad = invalidUtf8At(run);
      if (bad != std::string_view::npos) {
        // Steps to the first bad byte so that the error names its place and not the start of the
        // run.
        pos_ += bad;
        fail(Problem::NotUtf8, "bytes that are not UTF-8 inside a text in quotes");
      }
      out.append(run);
      // Skipping advance is allowed because a line break is below 0x20 and would have ended the
      // run.
      pos_ = end;
      if (atEnd()) fail(Problem::TextNotClosed, "the text in quotes is not closed");
      const char c = peek();
      if (c == '"') {
        advance();
        return out;
      }
      // Only a backslash or a control character can be left here, as the end and the quote are
      // dealt with above.
      if (c != '\\')
        fail(Problem::ControlCharacter, "a line break or control character inside a text in quotes");
      readEscape(out);
    }
  }

  // Starts on the backslash and appends the decoded character to out, leaving the position after
  // the whole escape.
  void readEscape(std::string& out) {
    const JsonPlace escapeAt = place();
    advance();  // the backslash
    if (atEnd()) fail(Problem::TextNotClosed, "the text in quotes is not closed");
    const char e = peek();
    advance();
    switch (e) {
      case '"':
        out += '"';
        return;
      case '\\':
        out += '\\';
        return;
      case '/':
        out += '/';
        return;
      case 'b':
        out += '\b';
        return;
      case 'f':
        out += '\f';
        return;
      case 'n':
        out += '\n';
        return;
      case 'r':
        out += '\r';
        return;
      case 't':
        out += '\t';
        return;
      case 'u':
        break;
      default:
        fail(Problem::UnknownEscape, std::string("unknown escape \\") + e, escapeAt, std::string(1, e));
    }
    char32_t code = readHex4();
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (!readWord("\\u")) fail(Problem::LoneSurrogate, "a lone surrogate in \\u escapes");
      const char32_t low = readHex4();
      if (low < 0xDC00 || low > 0xDFFF) fail(Problem::LoneSurrogate, "a lone surrogate in \\u escapes");
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
      fail(Problem::LoneSurrogate, "a lone surrogate in \\u escapes");
    } else if (code == 0 && !rules_.zeroCharacters) {
      // A zero character would cut the text short wherever it is used.
      fail(Problem::ZeroCharacter, "a \\u0000 (zero character) inside a text in quotes", escapeAt);
    }
    appendUtf8(out, code);
  }

  // Checks the form by hand before converting, because from_chars also takes spellings that JSON
  // forbids, such as "1." or "inf".
  double readNumber() {
    token_ = place();
    const std::size_t start = pos_;
    // The number as written, up to the first character no number has, for
    // the message about it.
    const auto written = [&] {
      std::size_t end = start;
      while (end < text_.size() &&
             std::string_view("+-0123456789.eE").find(text_[end]) != std::string_view::npos) {
        ++end;
      }
      return std::string(text_.substr(start, end - start));
    };
    const auto bad = [&](const std::string& what) { fail(Problem::BadNumber, what, place(), written()); };
    const auto digits = [this] {
      std::size_t n = 0;
      // Moves pos_ directly, which is fine for digits as none is a line break. The count lets
      // callers insist on at least one.
      for (; isDigit(peek()); ++n) ++pos_;
      return n;
    };
    if (peek() == '-') ++pos_;
    // A leading zero must stand alone: 0 and 0.5 pass, 01 does not.
    if (peek() == '0') {
      ++pos_;
      if (isDigit(peek())) bad("a number may not start with 0");
    } else if (digits() == 0) {
      bad("expected digits");
    }
    if (peek() == '.') {
      ++pos_;
      if (digits() == 0) bad("expected digits after the decimal point");
    }
    if (peek() == 'e' || peek() == 'E') {
      ++pos_;
      if (peek() == '+' || peek() == '-') ++pos_;
      if (digits() == 0) bad("expected digits in the exponent");
    }
    const std::string_view token = text_.substr(start, pos_ - start);
    // Catches a number that goes on after a valid beginning. In 1.2.3 the checks above stop after
    // 1.2, three characters, while five were written.
    if (token.size() != written().size()) bad("cannot read the number " + written());
    double value = 0.0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // A well-formed number can still be too large for a double, such as 1e999, and gets its own
    // problem kind.
    if (error == std::errc::result_out_of_range || !std::isfinite(value)) {
      fail(Problem::NumberOutOfRange, "the number " + std::string(token) + " is out of range", place(),
           std::string(token));
    }
    if (error != std::errc() || end != token.data() + token.size())
      bad("cannot read the number " + written());
    return value;
  }

  std::string_view text_;
  JsonRules rules_;
  std::size_t pos_ = 0;
  std::size_t lineStart_ = 0;
  int line_ = 1;
  JsonPlace token_;  // where the text or number being read starts
};

}  // namespace

JsonValue::JsonValue() = default;
JsonValue::JsonValue(const JsonValue&) = default;
JsonValue::JsonValue(JsonValue&&) noexcept = default;
JsonValue& JsonValue::operator=(const JsonValue&) = default;
JsonValue& JsonValue::operator=(JsonValue&&) noexcept = default;
JsonValue::~JsonValue() = default;

// The wording is made to fit after "not" in the accessors' messages, as in "must be a number, not
// a list [...]".
std::string_view JsonValue::typeName(Type type) {
  switch (type) {
    case Type::Null:
      return "null";
    case Type::Boolean:
      return "true or false";
    case Type::Number:
      return "a number";
    case Type::String:
      return "a text in quotes";
    case Type::Array:
      return "a list [...]";
    case Type::Object:
      return "an object {...}";
  }
  return "a value";
}

// Returns the first member of that name, or null. The pointer leads into this value and is good
// only while its members stay as they are.
const JsonValue* JsonValue::find(std::string_view key) const {
  for (const auto& [name, value] : members) {
    if (name == key) return &value;
  }
  return nullptr;
}

// Always throws, with the place of this value. An empty entry name leaves out the prefix before
// the message.
void JsonValue::fail(const std::string& entry, const std::string& what) const {
  throw JsonError(line, column, entry.empty() ? what : entry + ": " + what);
}

// A missing key has no place of its own, so the error points at the value that should have held
// it.
const JsonValue& JsonValue::member(std::string_view key, const std::string& entry) const {
  const JsonValue* value = find(key);
  if (value == nullptr) fail(entry, "the entry \"" + std::string(key) + "\" is missing");
  return *value;
}

// Refuses keys outside the list but does not ask for those in it; member does that.
void JsonValue::onlyKeys(std::initializer_list<std::string_view> keys, const std::string& entry) const {
  if (type != Type::Object) fail(entry, "must be an object in { }, not " + std::string(typeName(type)));
  for (const auto& [name, value] : members) {
    if (std::find(keys.begin(), keys.end(), name) != keys.end()) continue;
    std::string known;
    for (std::string_view k : keys) known += (known.empty() ? "" : ", ") + std::string(k);
    // Called on the unknown member's value, so the error shows its line and not that of the whole
    // object.
    value.fail(entry, "unknown entry \"" + name + "\" (expected " + known + ")");
  }
}

float JsonValue::asNumber(const std::string& entry) const {
  if (type != Type::Number) fail(entry, "must be a number, not " + std::string(typeName(type)));
  // The number is held as a double, so 1e39 reads well but does not fit a float. It must be
  // refused before the cast, which is undefined for such values.
  if (std::fabs(number) > std::numeric_limits<float>::max()) fail(entry, "is out of range");
  return static_cast<float>(number);
}

int JsonValue::asWholeNumber(const std::string& entry, int lowest, int highest) const {
  if (type != Type::Number) fail(entry, "must be a whole number, not " + std::string(typeName(type)));
  // Goes by the value and not the spelling: 3.0 and 1e2 are accepted, 2.5 is not.
  if (number != std::floor(number)) {
    std::ostringstream written;
    written << number;
    fail(entry, "must be a whole number, not " + written.str());
  }
  // Both ends are allowed. The test comes before the cast, since converting a double outside the
  // range of int is undefined.
  if (number < lowest || number > highest) {
    fail(entry, "must be " + std::to_string(lowest) + " to " + std::to_string(highest));
  }
  return static_cast<int>(number);
}

// Returns a reference to the value's own text, so the value must outlive its use.
const std::string& JsonValue::asText(const std::string& entry) const {
  if (type != Type::String) fail(entry, "must be a text in quotes, not " + std::string(typeName(type)));
  if (text.empty()) fail(entry, "must not be empty");
  return text;
}

// An empty list is accepted, unlike an empty text; callers that need an item must check for
// themselves.
const std::vector<JsonValue>& JsonValue::asList(const std::string& entry) const {
  if (type != Type::Array) fail(entry, "must be a list in [ ], not " + std::string(typeName(type)));
  return items;
}

// Gives the form file:line:column: message, for example "a.json:3:14: must not be empty".
std::string JsonError::inFile(const std::string& file) const {
  return file + ":" + std::to_string(line_) + ":" + std::to_string(column_) + ": " + what();
}

// The tree holds its own strings, so the text is needed only during the call.
JsonValue parseJson(std::string_view text, JsonRules rules) { return Reader(text, rules).document(); }

}  // namespace fw
