/*
 * Turns a JSON text into a tree of JsonValue and gives loaders checked access to it. parseJson
 * runs one Reader over the text from front to back: readValue chooses by the first character, and
 * readObject and readArray call it again for what they hold. The position moves only through
 * advance(), which keeps the line and column in step, so each value knows where it started. Bad
 * syntax ends the reading with JsonSyntaxError; the check functions later throw JsonError at the
 * place kept in the value.
 */
#include "content/json_value.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <system_error>

namespace fareway {

namespace {

// Length of the valid UTF-8 sequence at text[i], or 0 when it is not one
// (overlong forms, surrogates and values above U+10FFFF included).
std::size_t utf8Length(std::string_view text, std::size_t i) {
  // Plain char may be signed, which would make bytes from 0x80 up negative and break the
  // comparisons below.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char first = byte(i);
  if (first < 0x80) return 1;
  std::size_t length = 0;
  // The smallest code point that needs this many bytes. C0 AF decodes to 0x2F, below 0x80, so it
  // is refused as overlong.
  unsigned lowest = 0;
  unsigned code = 0;
  if ((first & 0xE0) == 0xC0) {
    length = 2, lowest = 0x80, code = first & 0x1F;
  } else if ((first & 0xF0) == 0xE0) {
    length = 3, lowest = 0x800, code = first & 0x0F;
  } else if ((first & 0xF8) == 0xF0) {
    length = 4, lowest = 0x10000, code = first & 0x07;
  } else {
    return 0;
  }
  // Must come before the loop, which reads the following bytes without a check of its own.
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // ED A0 80, for example, decodes to 0xD800, a surrogate, and gives 0.
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Each list or object around a value adds a round of recursion, so this limit keeps a deeply
// nested text from exhausting the call stack.
constexpr int kMaxDepth = 64;

// Reads with one character of lookahead and never steps back. It holds only a view, so the text
// must outlive the reader.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  JsonValue document() {
    skipSpace();
    JsonValue value = readValue(0);
    skipSpace();
    if (pos_ < text_.size()) fail("unexpected text after the end of the value");
    return value;
  }

 private:
  // Reports the current position. Code that has already moved past the culprit throws
  // JsonSyntaxError itself, with a place it kept.
  [[noreturn]] void fail(const std::string& what) const { throw JsonSyntaxError(line_, column(), what); }
  int column() const { return static_cast<int>(pos_ - lineStart_) + 1; }
  bool atEnd() const { return pos_ >= text_.size(); }
  // The '\0' at the end matches no token, so most callers need no end check. A real zero byte
  // looks the same, so atEnd() decides where the difference matters.
  char peek() const { return atEnd() ? '\0' : text_[pos_]; }

  // Must not be called at the end, as it reads text_[pos_] unchecked. After a line break
  // lineStart_ equals pos_, so column() is 1 again.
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

  void expect(char c, const char* what) {
    if (peek() != c) fail(std::string("expected ") + what);
    advance();
  }

  JsonValue readValue(int depth) {
    if (depth > kMaxDepth) fail("the values are nested too deeply");
    JsonValue value;
    // Kept before anything is read, since reading moves the position on.
    value.line = line_;
    value.column = column();
    if (atEnd()) fail("expected a value, found the end of the file");
    const char c = peek();
    if (c == '{') {
      readObject(value, depth);
    } else if (c == '[') {
      readArray(value, depth);
    } else if (c == '"') {
      value.type = JsonValue::Type::String;
      value.text = readString();
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      value.type = JsonValue::Type::Number;
      value.number = readNumber();
    } else if (readWord("true")) {
      value.type = JsonValue::Type::Boolean;
      value.boolean = true;
    } else if (readWord("false")) {
      value.type = JsonValue::Type::Boolean;
    } else if (readWord("null")) {
      value.type = JsonValue::Type::Null;
    } else {
      fail(std::string("unexpected character '") + c + "'; expected a value");
    }
    return value;
  }

  // Consumes nothing unless the whole word matches, so readValue can try one word after another.
  // Near the end substr gives a shorter piece, which simply does not match.
  bool readWord(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    for (std::size_t i = 0; i < word.size(); ++i) advance();
    return true;
  }

  void readObject(JsonValue& value, int depth) {
    value.type = JsonValue::Type::Object;
    advance();
    skipSpace();
    // The empty object is handled apart, so the loop can insist on a key: {"a":1,} fails at the
    // closing brace.
    if (peek() == '}') {
      advance();
      return;
    }
    for (;;) {
      skipSpace();
      const int keyLine = line_;
      const int keyColumn = column();
      if (peek() != '"') fail("expected a key in quotes");
      std::string key = readString();
      // find() returns the first match, so a second member with the same key would be silently
      // ignored if it were let in.
      for (const auto& member : value.members) {
        if (member.first == key) throw JsonSyntaxError(keyLine, keyColumn, "the key \"" + key + "\" appears twice");
      }
      skipSpace();
      expect(':', "':' after the key");
      skipSpace();
      JsonValue member = readValue(depth + 1);
      value.members.emplace_back(std::move(key), std::move(member));
      skipSpace();
      if (peek() == ',') {
        advance();
        continue;
      }
      expect('}', "',' or '}'");
      return;
    }
  }

  void readArray(JsonValue& value, int depth) {
    value.type = JsonValue::Type::Array;
    advance();
    skipSpace();
    if (peek() == ']') {
      advance();
      return;
    }
    // As in readObject, a comma must be followed by another value: [1,] fails at the bracket.
    for (;;) {
      skipSpace();
      value.items.push_back(readValue(depth + 1));
      skipSpace();
      if (peek() == ',') {
        advance();
        continue;
      }
      expect(']', "',' or ']'");
      return;
    }
  }

  // Takes exactly four digits, high digit first: 00e9 gives 14 * 16 + 9 = 233.
  unsigned readHex4() {
    unsigned code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = peek();
      unsigned digit = 0;
      if (c >= '0' && c <= '9') {
        digit = static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<unsigned>(c - 'A' + 10);
      } else {
        fail("expected four hexadecimal digits after \\u");
      }
      code = code * 16 + digit;
      advance();
    }
    return code;
  }

  // Splits the code into groups of six bits from the low end: 0xE9 becomes C3 A9. Surrogates are
  // not checked here; readString has joined or refused them before.
  static void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::string readString() {
    advance();  // the opening quote
    std::string out;
    for (;;) {
      if (atEnd()) fail("the text in quotes is not closed");
      const char c = peek();
      if (c == '"') {
        advance();
        return out;
      }
      if (static_cast<unsigned char>(c) < 0x20) fail("a line break or control character inside a text in quotes");
      if (c != '\\') {
        // A character is checked and copied as a whole sequence, so the result holds no broken
        // UTF-8.
        const std::size_t length = utf8Length(text_, pos_);
        if (length == 0) fail("bytes that are not UTF-8 inside a text in quotes");
        out.append(text_.substr(pos_, length));
        for (std::size_t k = 0; k < length; ++k) advance();
        continue;
      }
      // The column of the backslash, because fail() would point behind the escape.
      const int escapeColumn = column();
      advance();
      const char e = peek();
      if (atEnd()) fail("the text in quotes is not closed");
      advance();
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned code = readHex4();
          if (code >= 0xD800 && code <= 0xDBFF) {
            if (!readWord("\\u")) fail("a lone surrogate in \\u escapes");
            const unsigned low = readHex4();
            if (low < 0xDC00 || low > 0xDFFF) fail("a lone surrogate in \\u escapes");
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xDC00 && code <= 0xDFFF) {
            fail("a lone surrogate in \\u escapes");
          } else if (code == 0) {
            // A zero character would cut the text short wherever it is used.
            throw JsonSyntaxError(line_, escapeColumn, "a \\u0000 (zero character) inside a text in quotes");
          }
          appendUtf8(out, code);
          break;
        }
        default:
          throw JsonSyntaxError(line_, escapeColumn, std::string("unknown escape \\") + e);
      }
    }
  }

  // Walks the JSON grammar first and converts afterwards, because std::from_chars alone would also
  // take forms that JSON forbids, such as "1." or "inf".
  double readNumber() {
    const std::size_t start = pos_;
    const auto digits = [this] {
      std::size_t n = 0;
      while (peek() >= '0' && peek() <= '9') {
        advance();
        ++n;
      }
      return n;
    };
    if (peek() == '-') advance();
    if (peek() == '0') {
      advance();
      // A leading zero must stand alone: 0.5 passes, 05 does not.
      if (peek() >= '0' && peek() <= '9') fail("a number may not start with 0");
    } else if (digits() == 0) {
      fail("expected digits");
    }
    if (peek() == '.') {
      advance();
      if (digits() == 0) fail("expected digits after the decimal point");
    }
    if (peek() == 'e' || peek() == 'E') {
      advance();
      if (peek() == '+' || peek() == '-') advance();
      if (digits() == 0) fail("expected digits in the exponent");
    }
    const std::string_view token = text_.substr(start, pos_ - start);
    double value = 0.0;
    // from_chars ignores the locale, so the decimal point is a point on every system. A number
    // such as 1e999 comes back as out of range.
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error == std::errc::result_out_of_range || !std::isfinite(value)) {
      fail("the number " + std::string(token) + " is out of range");
    }
    if (error != std::errc() || end != token.data() + token.size()) fail("cannot read the number " + std::string(token));
    return value;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t lineStart_ = 0;
  int line_ = 1;
};

}  // namespace

JsonValue::JsonValue() = default;
JsonValue::JsonValue(const JsonValue&) = default;
JsonValue::JsonValue(JsonValue&&) noexcept = default;
JsonValue& JsonValue::operator=(const JsonValue&) = default;
JsonValue& JsonValue::operator=(JsonValue&&) noexcept = default;
JsonValue::~JsonValue() = default;

// The words are chosen to end a message such as "must be a number, not a list [...]".
std::string_view JsonValue::typeName(Type type) {
  switch (type) {
    case Type::Null: return "null";
    case Type::Boolean: return "true or false";
    case Type::Number: return "a number";
    case Type::String: return "a text in quotes";
    case Type::Array: return "a list [...]";
    case Type::Object: return "an object {...}";
  }
  return "a value";
}

// Only objects have members, so other types find nothing. The pointer leads into members and lasts
// only until that list changes.
const JsonValue* JsonValue::find(std::string_view key) const {
  for (const auto& [name, value] : members) {
    if (name == key) return &value;
  }
  return nullptr;
}

void JsonValue::fail(const std::string& entry, const std::string& what) const {
  throw JsonError(line, column, entry.empty() ? what : entry + ": " + what);
}

const JsonValue& JsonValue::member(std::string_view key, const std::string& entry) const {
  const JsonValue* value = find(key);
  // A missing entry has no place of its own, so the error points at the object that lacks it.
  if (value == nullptr) fail(entry, "the entry \"" + std::string(key) + "\" is missing");
  return *value;
}

void JsonValue::onlyKeys(std::initializer_list<std::string_view> keys, const std::string& entry) const {
  if (type != Type::Object) fail(entry, "must be an object in { }, not " + std::string(typeName(type)));
  for (const auto& [name, value] : members) {
    if (std::find(keys.begin(), keys.end(), name) != keys.end()) continue;
    std::string known;
    for (std::string_view k : keys) known += (known.empty() ? "" : ", ") + std::string(k);
    // Thrown at the unknown entry's value, not at the object, so the message leads to the right
    // line. The first unknown key ends the check.
    value.fail(entry, "unknown entry \"" + name + "\" (expected " + known + ")");
  }
}

float JsonValue::asNumber(const std::string& entry) const {
  if (type != Type::Number) fail(entry, "must be a number, not " + std::string(typeName(type)));
  // Tested before the cast, since converting a double beyond float's range is undefined.
  if (std::fabs(number) > std::numeric_limits<float>::max()) fail(entry, "is out of range");
  return static_cast<float>(number);
}

int JsonValue::asWholeNumber(const std::string& entry, int lowest, int highest) const {
  if (type != Type::Number) fail(entry, "must be a whole number, not " + std::string(typeName(type)));
  // Judged by value, not by spelling: 2.0 and 1e3 pass, 2.5 fails.
  if (number != std::floor(number)) {
    std::ostringstream written;
    written << number;
    fail(entry, "must be a whole number, not " + written.str());
  }
  // Compared as doubles before the cast, so 3e9 is refused instead of overflowing an int.
  if (number < lowest || number > highest) {
    fail(entry, "must be " + std::to_string(lowest) + " to " + std::to_string(highest));
  }
  return static_cast<int>(number);
}

const std::string& JsonValue::asText(const std::string& entry) const {
  if (type != Type::String) fail(entry, "must be a text in quotes, not " + std::string(typeName(type)));
  if (text.empty()) fail(entry, "must not be empty");
  return text;
}

// An empty list passes. The reference belongs to this value and must not outlive it.
const std::vector<JsonValue>& JsonValue::asList(const std::string& entry) const {
  if (type != Type::Array) fail(entry, "must be a list in [ ], not " + std::string(typeName(type)));
  return items;
}

std::string JsonError::inFile(const std::string& file) const {
  return file + ":" + std::to_string(line_) + ":" + std::to_string(column_) + ": " + what();
}

// The tree owns copies of its strings, so the text may go once this returns.
JsonValue parseJson(std::string_view text) { return Reader(text).document(); }

}  // namespace fareway
