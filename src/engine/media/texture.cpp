/*
 * Holds images whose painting is put off: drawing calls store strokes until the pixels are first
 * read, then paint() lays down the fill and runs the strokes in order. Once painted, draw() writes
 * at once. Most generators build a filled texture and queue one stroke, which captures sizes and
 * colours by value and so needs neither the Texture nor the caller's arguments later. Even a const
 * read may paint, so first reads must not run on two threads at once.
 */
#include "engine/media/texture.hpp"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {

std::uint8_t toByte(float v) {
  // Clamping comes first because a value outside 0 to 255 would not fit the byte. Rounding is to
  // nearest: 0.5 becomes 127.5, then 128.
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

Color mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A repeatable pseudo-random value in [0, 1) for a lattice point.
float latticeValue(int x, int y, std::uint32_t seed) {
  // Unsigned arithmetic wraps on overflow, so large products and negative coordinates are well
  // defined.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // A float holds any 24-bit integer exactly, so the largest result stays just below 1 instead of
  // rounding up to it.
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000u);
}

}  // namespace

Rgba8 toRgba8(const Color& c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

Color toColor(const Rgba8& p) {
  return {static_cast<float>(p.r) / 255.0f, static_cast<float>(p.g) / 255.0f,
          static_cast<float>(p.b) / 255.0f, static_cast<float>(p.a) / 255.0f};
}

// No pixels are allocated here. The minimum size of 1 also keeps the generators' divisions by
// width or height from dividing by zero.
Texture::Texture(std::string name, int width, int height, Color fill)
    : Asset(std::move(name)),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      fill_(toRgba8(fill)) {}

void Texture::paint() const {
  if (painted_) return;
  painted_ = true;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill_);
  std::vector<Stroke> strokes;
  // Swapping empties waiting_, so the strokes and what they captured are freed when this returns.
  strokes.swap(waiting_);
  for (const Stroke& stroke : strokes) stroke(pixels_);
}

void Texture::draw(Stroke stroke) {
  if (painted_) {
    stroke(pixels_);
  } else {
    waiting_.push_back(std::move(stroke));
  }
}

Rgba8 Texture::pixel(int x, int y) const {
  paint();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

void Texture::setPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Earlier strokes must land first, or they would later cover this pixel. A single write
  // therefore forces the whole painting.
  paint();
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
      toRgba8(c);
  ++revision_;
}

void Texture::fillRect(int x, int y, int w, int h, const Color& c) {
  const int x0 = std::max(x, 0);
  const int y0 = std::max(y, 0);
  // The far edge is taken from the unclipped x: x = -2 with w = 5 fills columns 0 to 2.
  const int x1 = std::min(x + w, width_);
  const int y1 = std::min(y + h, height_);
  if (x0 >= x1 || y0 >= y1) return;
  const Rgba8 p = toRgba8(c);
  // A local copy keeps the stroke from capturing this, which naming width_ in the lambda would do.
  const int width = width_;
  draw([=](std::vector<Rgba8>& pixels) {
    for (int row = y0; row < y1; ++row) {
      auto begin = pixels.begin() + static_cast<std::ptrdiff_t>(row) * width;
      std::fill(begin + x0, begin + x1, p);
    }
  });
  // The revision moves even while the stroke is still waiting, so a reader knows to fetch the
  // pixels again; a rectangle wholly outside returned earlier and leaves it alone.
  ++revision_;
}

std::unique_ptr<Texture> Texture::solid(std::string name, int width, int height, const Color& c) {
  return std::make_unique<Texture>(std::move(name), width, height, c);
}

std::unique_ptr<Texture> Texture::checker(std::string name, int width, int height, const Color& a,
                                          const Color& b, int cells) {
  auto t = std::make_unique<Texture>(std::move(name), width, height, a);
  const int w = t->width();
  const int h = t->height();
  // Whole pixels per cell, used both across and down to keep the cells square. Width 64 with 8
  // cells gives 8 pixels each; with 10 it gives 6, so an eleventh column of 4 is left at the
  // right. More cells than pixels gives 1.
  const int cell = std::max(1, w / std::max(cells, 1));
  const Rgba8 second = toRgba8(b);
  t->draw([=](std::vector<Rgba8>& pixels) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (((x / cell) + (y / cell)) % 2 == 1) pixels[static_cast<std::size_t>(y * w + x)] = second;
      }
    }
  });
  return t;
}

std::unique_ptr<Texture> Texture::stripes(std::string name, int width, int height, const Color& a,
                                          const Color& b, int count, bool vertical) {
  auto t = std::make_unique<Texture>(std::move(name), width, height, a);
  const int w = t->width();
  const int h = t->height();
  const int stripes = std::max(count, 1) * 2;
  const int across = vertical ? w : h;
  const Rgba8 second = toRgba8(b);
  t->draw([=](std::vector<Rgba8>& pixels) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int along = vertical ? x : y;
        // Multiplying before dividing spreads the remainder over the bands: 10 pixels with count 2
        // make 4 bands of 3, 2, 3 and 2 pixels.
        const int band = along * stripes / across;
        if (band % 2 == 1) pixels[static_cast<std::size_t>(y * w + x)] = second;
      }
    }
  });
  return t;
}

std::unique_ptr<Texture> Texture::noise(std::string name, int width, int height, const Color& a,
                                        const Color& b, int cells, std::uint32_t seed) {
  auto t = std::make_unique<Texture>(std::move(name), width, height, a);
  const int w = t->width();
  const int h = t->height();
  // The width alone sets the scale for both axes, so noise cells are square whatever the height.
  const float scale = static_cast<float>(std::max(cells, 1)) / static_cast<float>(w);
  t->draw([=](std::vector<Rgba8>& pixels) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const float fx = static_cast<float>(x) * scale;
        const float fy = static_cast<float>(y) * scale;
        const int ix = static_cast<int>(std::floor(fx));
        const int iy = static_cast<int>(std::floor(fy));
        float tx = fx - static_cast<float>(ix);
        float ty = fy - static_cast<float>(iy);
        // This curve is flat at 0 and 1, so no creases show along the cell borders; 0.25 becomes
        // about 0.156.
        tx = tx * tx * (3.0f - 2.0f * tx);
        ty = ty * ty * (3.0f - 2.0f * ty);
        // The four corner values are blended along x on the cell's upper and lower edges, then
        // along y. Neighbouring cells share corners, which keeps the picture continuous.
        const float top =
            latticeValue(ix, iy, seed) + (latticeValue(ix + 1, iy, seed) - latticeValue(ix, iy, seed)) * tx;
        const float bottom = latticeValue(ix, iy + 1, seed) +
                             (latticeValue(ix + 1, iy + 1, seed) - latticeValue(ix, iy + 1, seed)) * tx;
        pixels[static_cast<std::size_t>(y * w + x)] = toRgba8(mix(a, b, top + (bottom - top) * ty));
      }
    }
  });
  return t;
}

std::unique_ptr<Texture> Texture::gradient(std::string name, int width, int height, const Color& top,
                                           const Color& bottom) {
  auto t = std::make_unique<Texture>(std::move(name), width, height, top);
  const int w = t->width();
  const int rows = t->height();
  t->draw([=](std::vector<Rgba8>& pixels) {
    for (int y = 0; y < rows; ++y) {
      // Dividing by rows - 1 makes the last row exactly the bottom colour: 5 rows step by 0.25. A
      // single row takes the top colour and avoids dividing by zero.
      const float f = rows > 1 ? static_cast<float>(y) / static_cast<float>(rows - 1) : 0.0f;
      const Rgba8 p = toRgba8(mix(top, bottom, f));
      std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(y) * w,
                pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * w, p);
    }
  });
  return t;
}

std::unique_ptr<Texture> Texture::ring(std::string name, int size, float innerShare) {
  // Clear pixels are white as well, so blending between neighbours does not darken the ring's
  // edge.
  auto t = std::make_unique<Texture>(std::move(name), size, size, Color{1.0f, 1.0f, 1.0f, 0.0f});
  const int w = t->width();
  const float outer = static_cast<float>(w) * 0.5f;
  const float inner = outer * std::clamp(innerShare, 0.0f, 1.0f);
  t->draw([=](std::vector<Rgba8>& pixels) {
    for (int y = 0; y < w; ++y) {
      for (int x = 0; x < w; ++x) {
        // Distance is measured from the pixel's centre, hence the half.
        const float r =
            std::hypot(static_cast<float>(x) + 0.5f - outer, static_cast<float>(y) + 0.5f - outer);
        // Coverage falls to 0 over the last pixel at either edge. With size 64 and innerShare 0.5
        // the radii are 32 and 16, so r = 31.5 gives 0.5 and r = 16.25 gives 0.25. A disc skips
        // the inner fade, which would otherwise leave its middle partly clear.
        const float cover =
            std::clamp(outer - r, 0.0f, 1.0f) * (inner > 0.0f ? std::clamp(r - inner, 0.0f, 1.0f) : 1.0f);
        pixels[static_cast<std::size_t>(y * w + x)] = toRgba8({1.0f, 1.0f, 1.0f, cover});
      }
    }
  });
  return t;
}

}  // namespace fw
