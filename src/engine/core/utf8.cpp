/*
 * Checks, encodes and decodes UTF-8 through utfcpp. Decoding alternates between copying a valid
 * run and replacing one bad byte, so malformed input never stops it.
 */
#include "engine/core/utf8.hpp"

#include <utf8cpp/utf8.h>

#include <iterator>

namespace fw {

std::size_t invalidUtf8At(std::string_view text, std::size_t from) {
  const auto bad = utf8::find_invalid(text.begin() + static_cast<std::ptrdiff_t>(from), text.end());
  return bad == text.end() ? std::string_view::npos : static_cast<std::size_t>(bad - text.begin());
}

void appendUtf8(std::string& out, char32_t code) { utf8::append(code, std::back_inserter(out)); }

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  // A code point takes at least one byte, so this is enough room.
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t bad = invalidUtf8At(text, at);
    const std::size_t end = bad == std::string_view::npos ? text.size() : bad;
    // The unchecked decoder relies on invalidUtf8At() having validated this run.
    utf8::unchecked::utf8to32(text.begin() + static_cast<std::ptrdiff_t>(at),
                              text.begin() + static_cast<std::ptrdiff_t>(end), std::back_inserter(out));
    if (bad == std::string_view::npos) break;
    out.push_back(U'\uFFFD');
    // Moves on by one byte only: a three-byte sequence cut after two yields two U+FFFD.
    at = bad + 1;
  }
  return out;
}

}  // namespace fw
