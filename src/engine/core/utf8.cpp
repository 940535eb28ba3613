#include "engine/core/utf8.hpp"

#include <utf8cpp/utf8.h>

#include <iterator>

namespace fw {

std::size_t invalidUtf8At(std::string_view text, std::size_t from) {
  const auto bad = utf8::find_invalid(text.begin() + static_cast<std::ptrdiff_t>(from), text.end());
  return bad == text.end() ? std::string_view::npos : static_cast<std::size_t>(bad - text.begin());
}

void appendUtf8(std::string& out, char32_t code) { utf8::append(code, std::back_inserter(out)); }

}  // namespace fw
