/*
 * Turns UTF-8 text into glyph images placed in screen pixels. breakLines decodes the text and
 * splits it; layout then measures each line with width, finds its start from the anchor and walks
 * it again with the same kerning and advances. Measuring and placing must stay in step, or centred
 * and right-aligned lines drift. One key made from the line height picks the glyphs in both.
 */
#include "render/text_layout.hpp"

#include <cmath>

#include "engine/core/utf8.hpp"

namespace fw {

float TextLayout::width(std::u32string_view line, int lineKey) {
  float w = 0.0f;
  char32_t previous = 0;
  for (char32_t c : line) {
    if (previous != 0) w += glyphs_.kerning(lineKey, previous, c);
    w += glyphs_.glyph(lineKey, c).advance;
    previous = c;
  }
  return w;
}

std::vector<std::u32string> TextLayout::breakLines(std::string_view text, float width, float lineHeight,
                                                   bool wrap) {
  const int key = GlyphCache::lineKey(lineHeight);
  const std::u32string all = decodeUtf8(text);
  std::vector<std::u32string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = all.find(U'\n', start);
    std::u32string paragraph =
        all.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
    if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.pop_back();
    // A paragraph that fits is kept as it stands, leading spaces included; the word loop below
    // drops those, because an empty current line takes the next word without a space.
    if (!wrap || this->width(paragraph, key) <= width) {
      lines.push_back(std::move(paragraph));
    } else {
      std::u32string current;
      std::size_t w = 0;
      // The bound is inclusive so that a trailing space still yields its empty last word. "ab cd"
      // steps w through 0, 3 and 6, and 6 ends the loop.
      while (w <= paragraph.size()) {
        std::size_t space = paragraph.find(U' ', w);
        if (space == std::u32string::npos) space = paragraph.size();
        const std::u32string word = paragraph.substr(w, space - w);
        std::u32string candidate = current.empty() ? word : current + U' ' + word;
        // The candidate is measured whole, not summed word by word, because kerning around the
        // space counts too.
        if (!current.empty() && this->width(candidate, key) > width) {
          lines.push_back(std::move(current));
          current = word;
        } else {
          current = std::move(candidate);
        }
        w = space + 1;
      }
      lines.push_back(std::move(current));
    }
    // A text that ends in a newline goes round once more and adds an empty last line, which counts
    // towards the block's height.
    if (end == std::u32string::npos) break;
    start = end + 1;
  }
  return lines;
}

std::vector<PlacedGlyph> TextLayout::layout(std::string_view text, const Rect& rect, float lineHeight,
                                            TextAnchor anchor, bool wrap) {
  std::vector<PlacedGlyph> out;
  if (text.empty() || !(lineHeight > 0.0f)) return out;
  const int key = GlyphCache::lineKey(lineHeight);
  const float step = static_cast<float>(key);
  const std::vector<std::u32string> lines = breakLines(text, rect.width, lineHeight, wrap);
  const float block = step * static_cast<float>(lines.size());

  float top = rect.y;
  switch (anchor) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      top = rect.y + (rect.height - block) * 0.5f;
      break;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
      top = rect.y + rect.height - block;
      break;
    default:
      break;
  }
  const int column = static_cast<int>(anchor) % 3;  // 0 left, 1 centre, 2 right

  for (const std::u32string& line : lines) {
    const float w = width(line, key);
    float pen = rect.x;
    if (column == 1) pen = rect.x + (rect.width - w) * 0.5f;
    if (column == 2) pen = rect.x + rect.width - w;
    // Whole pixels keep the glyphs crisp.
    pen = std::round(pen);
    // top itself stays unrounded. The step is a whole number, so line gaps stay even: 12.5, 27.5
    // and 42.5 become 13, 28 and 43.
    const float lineTop = std::round(top);
    char32_t previous = 0;
    for (char32_t c : line) {
      if (previous != 0) pen += glyphs_.kerning(key, previous, c);
      const Glyph& g = glyphs_.glyph(key, c);
      // A glyph without an image adds nothing to draw but still moves the pen.
      if (g.size.x > 0.0f) {
        out.push_back({&g, Rect{pen + g.offset.x, lineTop + g.offset.y, g.size.x, g.size.y}});
      }
      pen += g.advance;
      previous = c;
    }
    top += step;
  }
  return out;
}

}  // namespace fw
