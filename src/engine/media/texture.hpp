#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/media/asset.hpp"

namespace fw {

struct Rgba8 {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;
  bool operator==(const Rgba8&) const = default;
};

Rgba8 toRgba8(const Color& c);
Color toColor(const Rgba8& p);

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Nearest, Bilinear };

// A named image of RGBA8 pixels, rows from the top: texture coordinate
// (0, 0) is the top-left corner, v grows downward. Content paints them with
// the generators below (liveries, road surfaces, skies); the renderer uploads
// them again whenever revision() has moved on. The painting waits until the
// pixels are first read: a run that draws nothing (headless) never pays for it.
class Texture final : public Asset {
 public:
  // width and height are clamped to at least 1.
  Texture(std::string name, int width, int height, Color fill = {});
  std::string_view kind() const override { return "texture"; }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<Rgba8>& pixels() const {
    paint();
    return pixels_;
  }
  // Coordinates outside the image are clamped to its edge.
  Rgba8 pixel(int x, int y) const;
  Color pixelColor(int x, int y) const { return toColor(pixel(x, y)); }
  // Writes outside the image are ignored.
  void setPixel(int x, int y, const Color& c);
  // Fills the part of the rectangle that lies inside the image.
  void fillRect(int x, int y, int w, int h, const Color& c);
  // Grows with every change of the pixels.
  std::uint64_t revision() const { return revision_; }

  TextureWrap wrap = TextureWrap::Repeat;
  TextureFilter filter = TextureFilter::Bilinear;

  static std::unique_ptr<Texture> solid(std::string name, int width, int height, const Color& c);
  // cells squares across the width (at least 1), starting with a at the top left.
  static std::unique_ptr<Texture> checker(std::string name, int width, int height, const Color& a,
                                          const Color& b, int cells);
  // count stripes of a and b alternating (at least 1 of each); vertical stripes run top to bottom.
  static std::unique_ptr<Texture> stripes(std::string name, int width, int height, const Color& a,
                                          const Color& b, int count, bool vertical);
  // Smooth value noise between a and b; cells is the number of noise cells
  // across the width. The same seed gives the same image.
  static std::unique_ptr<Texture> noise(std::string name, int width, int height, const Color& a,
                                        const Color& b, int cells, std::uint32_t seed);
  // A white ring on a clear square, size pixels across, its hole innerShare
  // of its width (0: a disc); the edges fade over a pixel, so that a picture
  // drawn larger stays smooth.
  static std::unique_ptr<Texture> ring(std::string name, int size, float innerShare);
  // top at the first row, bottom at the last.
  static std::unique_ptr<Texture> gradient(std::string name, int width, int height, const Color& top,
                                           const Color& bottom);

 private:
  // Writes into the pixels, row after row from the top.
  using Stroke = std::function<void(std::vector<Rgba8>&)>;
  // Runs now when the pixels are painted already, else when they are.
  void draw(Stroke stroke);
  // The fill and the waiting strokes, in the order they were asked for.
  void paint() const;

  int width_;
  int height_;
  Rgba8 fill_;
  mutable std::vector<Rgba8> pixels_;  // empty until painted
  mutable std::vector<Stroke> waiting_;
  mutable bool painted_ = false;
  std::uint64_t revision_ = 1;
};

}  // namespace fw
