#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/rect.hpp"
#include "engine/ui/text.hpp"
#include "render/glyph_cache.hpp"

namespace fw {

// A character of a laid-out label and where its image goes, in screen pixels.
struct PlacedGlyph {
  const Glyph* glyph = nullptr;
  Rect rect;
};

// Lays a label out in its rect: lines break at '\n' and, with wrap, at the
// spaces where a line would leave the rect (a word wider than the rect keeps
// its own line). Each line is lineHeight pixels high; the block of lines is
// placed by the anchor. Text that does not fit runs over the rect.
class TextLayout {
 public:
  explicit TextLayout(GlyphCache& glyphs) : glyphs_(glyphs) {}

  std::vector<PlacedGlyph> layout(std::string_view text, const Rect& rect, float lineHeight,
                                  TextAnchor anchor, bool wrap);
  // The lines the text breaks into in a rect that wide.
  std::vector<std::u32string> breakLines(std::string_view text, float width, float lineHeight, bool wrap);
  // Pixels from the first character's pen to the end of the last one.
  float width(std::u32string_view line, int lineKey);

 private:
  GlyphCache& glyphs_;
};

}  // namespace fw
