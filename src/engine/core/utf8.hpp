#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fw {

// The game's UTF-8, on utfcpp: valid means no overlong forms, no surrogates
// and nothing above U+10FFFF.

// The offset of the first byte at or after from that does not begin a valid
// sequence (a cut one included), or npos.
std::size_t invalidUtf8At(std::string_view text, std::size_t from = 0);

// Appends the code point, which must be a valid one, in UTF-8.
void appendUtf8(std::string& out, char32_t code);

// The code points of text, each byte that begins no valid sequence read as U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace fw
