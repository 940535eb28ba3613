#include "sdk/common/json.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace fw::sdk {

namespace {

// Length of the valid UTF-8 sequence at text[i], or 0 when it is not one
// (overlong forms, surrogates and values above U+10FFFF included).
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  std::size_t length = 0;
  unsigned min = 0;
  unsigned value = 0;
  if (b0 < 0x80) return 1;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2, min = 0x80, value = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, min = 0x800, value = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, min = 0x10000, value = b0 & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(i + k) & 0x3F);
  }
  if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  return length;
}

void appendUtf8(std::string& out, unsigned code) {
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

// Whether text follows the number grammar of RFC 8259: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view text) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - from;
  };
  if (i < text.size() && text[i] == '-') ++i;
  if (i < text.size() && text[i] == '0') {
    ++i;
  } else if (digits() == 0) {
    return false;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (digits() == 0) return false;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == text.size();
}

// Deepest nesting a line of ours may have; deeper text is refused, not recursed into.
constexpr int kMaxDepth = 16;

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Whether the whole text is one JSON object (nesting allowed).
  bool isObject() {
    skipSpace();
    if (peek() != '{' || !skipValue(0)) return false;
    skipSpace();
    return atEnd();
  }

  FlatJsonObject read() {
    FlatJsonObject result;
    skipSpace();
    if (!take('{')) return fail(result, "expected '{' at the start of the object");
    skipSpace();
    if (take('}')) return finish(result);
    for (;;) {
      skipSpace();
      if (peek() != '"') return fail(result, "expected a quoted key");
      JsonMember member;
      if (!readString(member.key)) return fail(result, error_);
      for (const JsonMember& m : result.members) {
        if (m.key == member.key) return fail(result, "the key \"" + member.key + "\" appears twice");
      }
      skipSpace();
      if (!take(':')) return fail(result, "expected ':' after the key \"" + member.key + "\"");
      skipSpace();
      member.line = line_;
      member.column = column_;
      if (!readScalar(member.value)) return fail(result, error_);
      result.members.push_back(std::move(member));
      skipSpace();
      if (take(',')) continue;
      if (take('}')) return finish(result);
      return fail(result, "expected ',' or '}' after a value");
    }
  }

 private:
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  bool atEnd() const { return pos_ >= text_.size(); }
  void advance() {
    if (text_[pos_] == '\n') {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
    ++pos_;
  }
  bool take(char c) {
    if (atEnd() || text_[pos_] != c) return false;
    advance();
    return true;
  }
  void skipSpace() {
    while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) advance();
  }
  bool takeWord(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    for (std::size_t i = 0; i < word.size(); ++i) advance();
    return true;
  }

  FlatJsonObject& fail(FlatJsonObject& result, std::string what) {
    result.members.clear();
    const auto [line, column] = errorAt_.value_or(std::pair{line_, column_});
    result.error = JsonParseError{line, column, std::move(what)};
    return result;
  }
  FlatJsonObject& finish(FlatJsonObject& result) {
    skipSpace();
    if (!atEnd()) return fail(result, "unexpected text after the object");
    return result;
  }

  bool readScalar(JsonScalar& value) {
    const char c = peek();
    if (c == '"') {
      std::string s;
      if (!readString(s)) return false;
      value = std::move(s);
      return true;
    }
    if (takeWord("true")) return value = true, true;
    if (takeWord("false")) return value = false, true;
    if (takeWord("null")) return value = nullptr, true;
    if (c == '-' || (c >= '0' && c <= '9')) return readNumber(value);
    if (c == '{' || c == '[') return error_ = "nested objects and arrays are not expected here", false;
    return error_ = atEnd() ? "the file ends where a value is expected" : "expected a value", false;
  }

  bool skipValue(int depth) {
    const bool object = peek() == '{';
    if (!object && peek() != '[') {
      JsonScalar ignored;
      return readScalar(ignored);
    }
    if (depth >= kMaxDepth) return false;
    advance();
    skipSpace();
    if (take(object ? '}' : ']')) return true;
    for (;;) {
      skipSpace();
      if (object) {
        std::string key;
        if (peek() != '"' || !readString(key)) return false;
        skipSpace();
        if (!take(':')) return false;
        skipSpace();
      }
      if (!skipValue(depth + 1)) return false;
      skipSpace();
      if (take(',')) continue;
      return take(object ? '}' : ']');
    }
  }

  bool readNumber(JsonScalar& value) {
    const std::size_t start = pos_;
    const std::pair startAt{line_, column_};
    while (!atEnd() && std::string_view("+-0123456789.eE").find(peek()) != std::string_view::npos) advance();
    const std::string_view digits = text_.substr(start, pos_ - start);
    double number = 0.0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (!isJsonNumber(digits) || ec != std::errc() || end != digits.data() + digits.size()) {
      error_.assign(1, '"').append(digits).append("\" is not a number");
      errorAt_ = startAt;
      return false;
    }
    value = number;
    return true;
  }

  bool readHex4(unsigned& code) {
    code = 0;
    for (int k = 0; k < 4; ++k) {
      const char h = peek();
      unsigned digit = 0;
      if (h >= '0' && h <= '9') {
        digit = static_cast<unsigned>(h - '0');
      } else if (h >= 'a' && h <= 'f') {
        digit = static_cast<unsigned>(h - 'a' + 10);
      } else if (h >= 'A' && h <= 'F') {
        digit = static_cast<unsigned>(h - 'A' + 10);
      } else {
        error_ = "a \\u escape needs four hex digits";
        return false;
      }
      code = code * 16 + digit;
      advance();
    }
    return true;
  }

  bool readString(std::string& out) {
    advance();  // the opening quote
    for (;;) {
      if (atEnd()) return error_ = "a string is not closed", false;
      const char c = peek();
      if (c == '"') {
        advance();
        return true;
      }
      if (static_cast<unsigned char>(c) < 0x20) return error_ = "a control character inside a string", false;
      if (c != '\\') {
        const std::size_t length = utf8SequenceLength(text_, pos_);
        if (length == 0) return error_ = "a string holds bytes that are not UTF-8", false;
        out.append(text_.substr(pos_, length));
        for (std::size_t k = 0; k < length; ++k) advance();
        continue;
      }
      advance();
      const char e = peek();
      if (atEnd()) return error_ = "a string is not closed", false;
      advance();
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          unsigned code = 0;
          if (!readHex4(code)) return false;
          if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low = 0;
            if (!take('\\') || !take('u') || !readHex4(low) || low < 0xDC00 || low > 0xDFFF) {
              error_ = "a \\u escape holds half of a surrogate pair";
              return false;
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xDC00 && code <= 0xDFFF) {
            error_ = "a \\u escape holds half of a surrogate pair";
            return false;
          }
          appendUtf8(out, code);
          break;
        }
        default:
          error_ = std::string("unknown escape \\") + e;
          return false;
      }
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
  std::string error_;
  std::optional<std::pair<int, int>> errorAt_;  // where the error is, when not where reading stopped
};

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        ++i;
        continue;
      case '\\':
        out += "\\\\";
        ++i;
        continue;
      case '\b':
        out += "\\b";
        ++i;
        continue;
      case '\f':
        out += "\\f";
        ++i;
        continue;
      case '\n':
        out += "\\n";
        ++i;
        continue;
      case '\r':
        out += "\\r";
        ++i;
        continue;
      case '\t':
        out += "\\t";
        ++i;
        continue;
      default:
        break;
    }
    if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
      ++i;
      continue;
    }
    const std::size_t length = utf8SequenceLength(text, i);
    if (length == 0) {
      out += "\\ufffd";
      ++i;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  out += '"';
}

void appendJsonNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  out.append(text, end);
}

void appendJsonNumber(std::string& out, std::int64_t value) { out += std::to_string(value); }

const JsonMember* FlatJsonObject::find(std::string_view key) const {
  for (const JsonMember& m : members) {
    if (m.key == key) return &m;
  }
  return nullptr;
}

FlatJsonObject parseFlatJsonObject(std::string_view text) { return Reader(text).read(); }

bool isJsonObject(std::string_view text) { return Reader(text).isObject(); }

}  // namespace fw::sdk
