#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"

typedef struct _TTF_Font TTF_Font;

namespace fw {

// One rendered character of one size: where its coverage image sits in an
// atlas page and how it stands on the line.
struct Glyph {
  float advance = 0.0f;  // pixels the pen moves on
  Vec2 offset{0.0f};     // pixels from the pen (x) and the line's top (y) to the image's top left
  Vec2 size{0.0f};       // pixels; zero for blanks
  Vec2 uvMin{0.0f};
  Vec2 uvMax{0.0f};
  GLuint page = 0;  // atlas texture
};

// The UI font (a TrueType file rendered with SDL_ttf) at the sizes the
// labels ask for. Characters are rendered on first use into shared atlas
// pages (single-channel coverage that samples as white with alpha).
class GlyphCache {
 public:
  static constexpr int kPageSize = 1024;  // pixels square
  static constexpr int kMinLine = 4;      // pixels
  static constexpr int kMaxLine = 400;    // pixels

  // Throws std::runtime_error naming the font file when it cannot be opened.
  explicit GlyphCache(std::string fontPath);
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;
  ~GlyphCache();

  // A line height in pixels as the cache renders it (whole pixels, clamped).
  static int lineKey(float lineHeight);
  const Glyph& glyph(int line, char32_t character);
  // A block of full coverage in an atlas page: untextured UI (panels, fills)
  // samples it there, so that it goes in the same draw call as the text.
  struct Solid {
    GLuint page = 0;
    Vec2 uv{0.0f};  // the block's centre
  };
  const Solid& solid();
  // Extra pixels between two characters of that line height (negative: closer).
  float kerning(int line, char32_t left, char32_t right);
  std::size_t glyphCount() const { return glyphs_.size(); }
  std::size_t pageCount() const { return pages_.size(); }

 private:
  struct Face {
    TTF_Font* font = nullptr;
    int height = 0;  // pixels of the font's own line box
  };
  struct Page {
    GLuint texture = 0;
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
  };
  Face& face(int line);
  // Reserves room for an image of that size; the page and its top left corner.
  Page& place(int width, int height, int& x, int& y);

  std::string path_;
  float pointsPerLine_ = 0.86f;  // font size per pixel of line height, read from the font
  std::map<int, Face> faces_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::vector<Page> pages_;
  Solid solid_;
};

}  // namespace fw
