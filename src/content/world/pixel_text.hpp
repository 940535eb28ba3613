#pragma once

#include <string_view>

#include "engine/core/math.hpp"

namespace fw {
class Texture;
}

// Capital letters, digits, spaces and dashes painted into a texture in a
// 5 x 7 dot font: the lettering of bus signs and road markings, which are
// pictures on the meshes rather than UI text.
namespace fareway::pixel_text {

inline constexpr int kGlyphWidth = 5;   // dots
inline constexpr int kGlyphHeight = 7;  // dots
inline constexpr int kAdvance = 6;      // dots from one letter to the next

// Pixels across text at dotWidth pixels a dot.
int width(std::string_view text, int dotWidth);
// Paints text with its top-left corner at (x, y); each dot is dotWidth by
// dotHeight pixels. Characters the font lacks are left blank.
void paint(fw::Texture& texture, int x, int y, std::string_view text, int dotWidth, int dotHeight,
           const fw::Color& ink);
// The same, centred on (x, y).
void paintCentred(fw::Texture& texture, int x, int y, std::string_view text, int dotWidth, int dotHeight,
                  const fw::Color& ink);

}  // namespace fareway::pixel_text
