/*
 * Writes JSON strings and numbers, and reads objects back on top of the engine's parseJson.
 * Reading first checks that the text starts with '{', then parses it under one of two rule sets:
 * the stricter for flat stored objects, the looser for event lines. Syntax errors are caught here
 * and become a JsonParseError or a plain false.
 */
#include "sdk/common/json.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/json.hpp"
#include "engine/core/utf8.hpp"

namespace fw::sdk {

namespace {

using Problem = JsonSyntaxError::Problem;

// The offset of the first byte that is not white space, or the size.
std::size_t firstValueAt(std::string_view text) {
  // Blank text gives npos, which min turns into the size; substr would throw on npos in
  // startsAnObject.
  return std::min(text.find_first_not_of(" \t\n\r"), text.size());
}

bool startsAnObject(std::string_view text) { return text.substr(firstValueAt(text)).starts_with('{'); }

// Where a text that is not an object shows it: at its first value.
JsonParseError notAnObject(std::string_view text) {
  const std::string_view before = text.substr(0, firstValueAt(text));
  const std::size_t lineStart = before.rfind('\n') + 1;  // 0 when there is no break
  const auto line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
  return {line, static_cast<int>(before.size() - lineStart) + 1, "expected '{' at the start of the object"};
}

// The packages' own wording of a syntax error, and the place it names.
JsonParseError wordedForPackages(const JsonSyntaxError& e) {
  const auto at = [&](JsonPlace place, std::string what) {
    return JsonParseError{place.line, place.column, what};
  };
  const JsonPlace here{e.line(), e.column()};
  switch (e.problem()) {
    case Problem::EndOfText:
      return at(here, "the file ends where a value is expected");
    case Problem::NotAValue:
      return at(here, "expected a value");
    case Problem::TextAfterValue:
      return at(here, "unexpected text after the object");
    case Problem::ExpectedKey:
      return at(here, "expected a quoted key");
    case Problem::ExpectedColon:
      return at(here, "expected ':' after the key \"" + e.detail() + "\"");
    case Problem::ExpectedCommaOrBrace:
      return at(here, "expected ',' or '}' after a value");
    case Problem::ExpectedCommaOrBracket:
      return at(here, "expected ',' or ']' after a value");
    case Problem::DuplicateKey:
      return at(e.stopped(), "the key \"" + e.detail() + "\" appears twice");
    case Problem::TooDeep:
      return at(here, "the values are nested too deeply");
    case Problem::TextNotClosed:
      return at(here, "a string is not closed");
    case Problem::ControlCharacter:
      return at(here, "a control character inside a string");
    case Problem::NotUtf8:
      return at(here, "a string holds bytes that are not UTF-8");
    case Problem::BadHexEscape:
      return at(here, "a \\u escape needs four hex digits");
    case Problem::LoneSurrogate:
      return at(here, "a \\u escape holds half of a surrogate pair");
    case Problem::UnknownEscape:
      return at(e.stopped(), "unknown escape \\" + e.detail());
    case Problem::BadNumber:
    case Problem::NumberOutOfRange:
      return at(e.token(), "\"" + e.detail() + "\" is not a number");
    case Problem::ZeroCharacter:
      // The rules used for stored objects accept zero characters, so this case has no wording of
      // its own and takes the parser's message below.
      break;
  }
  return at(here, e.what());
}

// \u0000 is how the packages write a zero byte.
constexpr JsonRules kStoredObject{.zeroCharacters = true};
// An event line keeps the parameters it was given, two of one name included.
constexpr JsonRules kEventLine{.zeroCharacters = true, .duplicateKeys = true};

// One byte of valid UTF-8 text, escaped as JSON requires.
void appendEscaped(std::string& out, char byte) {
  switch (byte) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      break;
  }
  const auto c = static_cast<unsigned char>(byte);
  if (c < 0x20 || c == 0x7F) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
    out += escaped;
    return;
  }
  out += byte;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t bad = std::min(invalidUtf8At(text, i), text.size());
    for (; i < bad; ++i) appendEscaped(out, text[i]);
    if (i < text.size()) {
      out += "\\ufffd";
      ++i;
    }
  }
  out += '"';
}

void appendJsonNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char text[32];
  // The longest shortest-form double takes 24 characters, so the buffer is large enough and ec
  // needs no check. to_chars ignores the locale, so the decimal sign stays a point. A whole value
  // has no fraction: 3.0 is written as 3.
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

// The result holds either the members or an error, so callers must look at error before they take
// a missing key as absent.
FlatJsonObject parseFlatJsonObject(std::string_view text) {
  FlatJsonObject result;
  if (!startsAnObject(text)) {
    result.error = notAnObject(text);
    return result;
  }
  JsonValue object;
  try {
    object = parseJson(text, kStoredObject);
  } catch (const JsonSyntaxError& e) {
    result.error = wordedForPackages(e);
    return result;
  }
  for (auto& [key, value] : object.members) {
    JsonScalar scalar;
    switch (value.type) {
      case JsonValue::Type::Null:
        scalar = nullptr;
        break;
      case JsonValue::Type::Boolean:
        scalar = value.boolean;
        break;
      case JsonValue::Type::Number:
        scalar = value.number;
        break;
      case JsonValue::Type::String:
        scalar = std::move(value.text);
        break;
      case JsonValue::Type::Array:
      case JsonValue::Type::Object:
        // Members read before the nested value are dropped: {"a":1,"b":[2]} gives no members, only
        // an error placed at the value of b.
        result.members.clear();
        result.error =
            JsonParseError{value.line, value.column, "nested objects and arrays are not expected here"};
        return result;
    }
    result.members.push_back(JsonMember{key, std::move(scalar), value.line, value.column});
  }
  return result;
}

bool isJsonObject(std::string_view text) {
  // An array such as [1] is refused here, before any parsing.
  if (!startsAnObject(text)) return false;
  try {
    // Event::toJsonLine writes repeated parameter names as they come. Under kStoredObject such a
    // line would fail, and EventFile::readLines would count it as torn.
    parseJson(text, kEventLine);
    return true;
  } catch (const JsonSyntaxError&) {
    return false;
  }
}

}  // namespace fw::sdk
