/*
 * Renders characters on first request and packs their coverage into texture pages, then answers
 * from a map. glyph() opens the font at the size for the line, crops the rendered image to its
 * ink, gets a spot from place() and uploads it there. solid() takes its block from the same pages.
 * Entries stay until the cache is destroyed, so memory grows with each new pair of line height and
 * character. Calls that may add an image need the GL context current, and change the bound 2D
 * texture and the unpack alignment.
 */
#include "render/glyph_cache.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace fw {

namespace {

constexpr int kProbeSize = 100;  // points, to read the font's proportions
// The gap keeps linear filtering at an image's edge from picking up its neighbour.
constexpr int kPadding = 1;      // pixels between atlas images
constexpr int kSolidSize = 4;    // pixels across the block of full coverage

// The line height fills the upper 32 bits and the character the lower, so no two pairs share a
// key.
std::uint64_t glyphKey(int line, char32_t c) { return (static_cast<std::uint64_t>(line) << 32) | c; }

}  // namespace

GlyphCache::GlyphCache(std::string fontPath) : path_(std::move(fontPath)) {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start the font renderer: ") + TTF_GetError());
  // Opened only for measuring: a line skip of 125 pixels at 100 points would give 0.8 points per
  // pixel of line.
  TTF_Font* probe = TTF_OpenFont(path_.c_str(), kProbeSize);
  if (probe == nullptr) {
    const std::string why = TTF_GetError();
    TTF_Quit();
    throw std::runtime_error("cannot open the UI font " + path_ + ": " + why);
  }
  // A label's font size is the height of its line: pick the point size whose
  // line spacing is that many pixels.
  pointsPerLine_ = static_cast<float>(kProbeSize) / static_cast<float>(std::max(TTF_FontLineSkip(probe), 1));
  TTF_CloseFont(probe);
}

GlyphCache::~GlyphCache() {
  // Fonts must be closed before TTF_Quit() shuts the library down.
  for (auto& [line, f] : faces_) TTF_CloseFont(f.font);
  for (Page& p : pages_) glDeleteTextures(1, &p.texture);
  TTF_Quit();
}

int GlyphCache::lineKey(float lineHeight) {
  // Written as a negation so that NaN also ends here, since comparisons with it are false.
  if (!(lineHeight > 0.0f)) return kMinLine;
  return std::clamp(static_cast<int>(std::lround(lineHeight)), kMinLine, kMaxLine);
}

GlyphCache::Face& GlyphCache::face(int line) {
  auto it = faces_.find(line);
  if (it != faces_.end()) return it->second;
  // At 0.8 points per pixel, a line of 32 pixels gives 25.6, rounded to 26 points.
  const int points = std::max(1, static_cast<int>(std::lround(static_cast<float>(line) * pointsPerLine_)));
  TTF_Font* font = TTF_OpenFont(path_.c_str(), points);
  if (font == nullptr) throw std::runtime_error("cannot open the UI font " + path_ + ": " + TTF_GetError());
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  return faces_.emplace(line, Face{font, TTF_FontHeight(font)}).first->second;
}

// Images stand side by side on shelves, and each new shelf starts below the tallest image of the
// last. Only the newest page is filled. The returned reference holds until the next call, as a new
// page may move the vector's contents.
GlyphCache::Page& GlyphCache::place(int width, int height, int& x, int& y) {
  // True when the image fits on the current shelf, or else on a new one below it. If the current
  // shelf fails on height, the lower one fails as well, so the width alone decides further down
  // whether to start a new shelf.
  auto fits = [&](const Page& p) {
    if (p.shelfX + width + kPadding <= kPageSize && p.shelfY + std::max(p.shelfHeight, height) <= kPageSize) {
      return true;
    }
    return p.shelfY + p.shelfHeight + kPadding + height <= kPageSize;
  };
  if (pages_.empty() || !fits(pages_.back())) {
    Page page;
    glGenTextures(1, &page.texture);
    glBindTexture(GL_TEXTURE_2D, page.texture);
    // Zeroed so that the gaps between images read as no coverage.
    std::vector<std::uint8_t> clear(static_cast<std::size_t>(kPageSize) * kPageSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPageSize, kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE, clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Coverage samples as white with that alpha, so text shares the UI's shader.
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    pages_.push_back(page);
  }
  Page& p = pages_.back();
  if (p.shelfX + width + kPadding > kPageSize) {
    p.shelfY += p.shelfHeight + kPadding;
    p.shelfX = 0;
    p.shelfHeight = 0;
  }
  x = p.shelfX;
  y = p.shelfY;
  // After a first image 10 wide and 12 high, the next one starts at x = 11, and a following shelf
  // would start at y = 13 if nothing taller joins.
  p.shelfX += width + kPadding;
  p.shelfHeight = std::max(p.shelfHeight, height);
  return p;
}

// The reference stays valid while the cache lives: the map does not move its entries when it
// grows, and none are erased.
const Glyph& GlyphCache::glyph(int line, char32_t character) {
  line = std::clamp(line, kMinLine, kMaxLine);
  const std::uint64_t key = glyphKey(line, character);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  Face& f = face(line);
  Glyph g;
  const auto c = static_cast<Uint32>(character);
  int minx = 0;
  int maxx = 0;
  int miny = 0;
  int maxy = 0;
  int advance = 0;
  if (TTF_GlyphMetrics32(f.font, c, &minx, &maxx, &miny, &maxy, &advance) == 0) {
    g.advance = static_cast<float>(advance);
  }
  SDL_Surface* rendered = nullptr;
  // Blanks such as the space have an empty ink box. They skip rendering and are stored with their
  // advance, a zero size and page 0.
  if (maxx > minx && maxy > miny) rendered = TTF_RenderGlyph32_Blended(f.font, c, SDL_Color{255, 255, 255, 255});
  // RGBA32 puts the bytes in the order R, G, B, A on every machine, so alpha is at offset 3 of
  // each pixel.
  SDL_Surface* rgba = rendered != nullptr ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (rgba != nullptr) {
    // The coverage of the character's ink only: the rendered surface is as
    // high as the font's line box and starts at the pen, or left of it when
    // the character reaches back.
    const auto* px = static_cast<const std::uint8_t*>(rgba->pixels);
    // The bounds start inside out, so an image without any ink leaves x1 below x0 and is not
    // placed.
    int x0 = rgba->w;
    int y0 = rgba->h;
    int x1 = -1;
    int y1 = -1;
    for (int y = 0; y < rgba->h; ++y) {
      for (int x = 0; x < rgba->w; ++x) {
        if (px[y * rgba->pitch + x * 4 + 3] == 0) continue;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
    if (x1 >= x0 && y1 >= y0) {
      const int w = x1 - x0 + 1;
      const int h = y1 - y0 + 1;
      std::vector<std::uint8_t> coverage(static_cast<std::size_t>(w) * h);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) coverage[static_cast<std::size_t>(y * w + x)] = px[(y0 + y) * rgba->pitch + (x0 + x) * 4 + 3];
      }
      int ax = 0;
      int ay = 0;
      Page& page = place(w, h, ax, ay);
      glBindTexture(GL_TEXTURE_2D, page.texture);
      // Rows are packed without filler. GL's default alignment of 4 would read a row 5 pixels wide
      // as 8 bytes and slant the image.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, w, h, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
      g.page = page.texture;
      g.size = Vec2(static_cast<float>(w), static_cast<float>(h));
      // The line box of the font sits centred in the label's line.
      const float boxTop = (static_cast<float>(line) - static_cast<float>(f.height)) * 0.5f;
      // The surface starts at the pen, or at minx when that is negative: minx -2 with ink from
      // column 0 gives x = -2. For y, a line of 20 and a font box of 24 give a boxTop of -2, to
      // which the first inked row is added.
      g.offset = Vec2(static_cast<float>(std::min(minx, 0) + x0), boxTop + static_cast<float>(y0));
      const float inv = 1.0f / static_cast<float>(kPageSize);
      g.uvMin = Vec2(static_cast<float>(ax) * inv, static_cast<float>(ay) * inv);
      g.uvMax = Vec2(static_cast<float>(ax + w) * inv, static_cast<float>(ay + h) * inv);
    }
  }
  if (rgba != nullptr) SDL_FreeSurface(rgba);
  if (rendered != nullptr) SDL_FreeSurface(rendered);
  return glyphs_.emplace(key, g).first->second;
}

const GlyphCache::Solid& GlyphCache::solid() {
  // GL never hands out texture name 0, so 0 means the block has not been made yet.
  if (solid_.page != 0) return solid_;
  int x = 0;
  int y = 0;
  Page& page = place(kSolidSize, kSolidSize, x, y);
  const std::vector<std::uint8_t> full(static_cast<std::size_t>(kSolidSize) * kSolidSize, 255);
  glBindTexture(GL_TEXTURE_2D, page.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, kSolidSize, kSolidSize, GL_RED, GL_UNSIGNED_BYTE, full.data());
  // Sampling at the centre keeps linear filtering among full texels: a block at x = 0 is read at
  // 2/1024.
  const float half = static_cast<float>(kSolidSize) * 0.5f;
  solid_ = {page.texture, Vec2(static_cast<float>(x) + half, static_cast<float>(y) + half) / static_cast<float>(kPageSize)};
  return solid_;
}

// Clamped as in glyph(), so both use the same face. This may open the font at that size, and
// throws if that fails.
float GlyphCache::kerning(int line, char32_t left, char32_t right) {
  line = std::clamp(line, kMinLine, kMaxLine);
  return static_cast<float>(
      TTF_GetFontKerningSizeGlyphs32(face(line).font, static_cast<Uint32>(left), static_cast<Uint32>(right)));
}

}  // namespace fw
