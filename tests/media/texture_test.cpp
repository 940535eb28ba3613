/*
 * Checks textures painted in code by reading chosen pixels back: the patterns, the writes that go
 * over them and the revision that moves with each change. Each test builds its own textures, so
 * the tests share only the two constant colours. Comparisons through pixelColor use float colours,
 * while pixel and pixels give 8-bit channels, where rounding shows.
 */
#include <gtest/gtest.h>

#include "engine/media/texture.hpp"

namespace fw::test {
namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

TEST(TextureTest, CheckerAlternatesCellsFromTheTopLeft) {
  auto t = Texture::checker("Flag", 8, 8, kRed, kBlue, 4);  // cells of 2 pixels
  EXPECT_EQ(t->pixelColor(0, 0), kRed);
  EXPECT_EQ(t->pixelColor(1, 1), kRed);
  EXPECT_EQ(t->pixelColor(2, 0), kBlue);
  EXPECT_EQ(t->pixelColor(0, 2), kBlue);
  EXPECT_EQ(t->pixelColor(2, 2), kRed);
  // Pixel 7 falls in cell 7 / 2 = 3 on both axes; 3 + 3 is even, so the first colour returns.
  EXPECT_EQ(t->pixelColor(7, 7), kRed);
}

TEST(TextureTest, StripesRunTheChosenWay) {
  auto across = Texture::stripes("Lane", 8, 4, kRed, kBlue, 2, true);  // four bands of 2 columns
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(across->pixelColor(0, y), kRed);
    EXPECT_EQ(across->pixelColor(2, y), kBlue);
    // Column 5 lies in band 5 / 2 = 2, an even one, so it is red again.
    EXPECT_EQ(across->pixelColor(5, y), kRed);
    EXPECT_EQ(across->pixelColor(7, y), kBlue);
  }
  auto down = Texture::stripes("Kerb", 4, 8, kRed, kBlue, 2, false);
  EXPECT_EQ(down->pixelColor(3, 0), kRed);
  EXPECT_EQ(down->pixelColor(3, 2), kBlue);
}

TEST(TextureTest, GradientRunsFromTopToBottom) {
  auto t = Texture::gradient("Sky", 2, 5, kBlue, Color{1, 1, 1, 1});
  EXPECT_EQ(t->pixelColor(0, 0), kBlue);
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(t->pixelColor(1, 4), (Color{1, 1, 1, 1}));
  // Row 2 of rows 0 to 4 is halfway: red and green reach 0.5, and 127.5 rounds up to 128. Blue is
  // 1 at both ends, so it stays 255.
  EXPECT_EQ(t->pixel(0, 2), (Rgba8{128, 128, 255, 255}));
}

TEST(TextureTest, RingIsOpaqueBetweenItsEdgesAndClearInItsHoleAndCorners) {
  auto ring = Texture::ring("Rim", 64, 0.5f);  // radius 32, hole radius 16
  EXPECT_EQ(ring->pixel(32, 32).a, 0) << "the hole";
  EXPECT_EQ(ring->pixel(0, 0).a, 0) << "a corner";
  // The pixel's centre (32.5, 8.5) is about 23.5 from the middle (32, 32), between the radii 16
  // and 32.
  EXPECT_EQ(ring->pixel(32, 8), (Rgba8{255, 255, 255, 255})) << "on the band";
  EXPECT_EQ(ring->pixel(8, 32).a, 255);
  const std::uint8_t edge = ring->pixel(32, 0).a;  // half a pixel inside the rim
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 255);
  auto disc = Texture::ring("Knob", 16, 0.0f);
  EXPECT_EQ(disc->pixel(8, 8).a, 255) << "a disc has no hole";
  EXPECT_EQ(disc->pixel(0, 0).a, 0);
}

TEST(TextureTest, NoiseStaysBetweenItsColoursAndRepeatsBySeed) {
  auto a = Texture::noise("Grass", 32, 32, Color{0, 0, 0, 1}, Color{0, 1, 0, 1}, 4, 7);
  auto b = Texture::noise("Grass", 32, 32, Color{0, 0, 0, 1}, Color{0, 1, 0, 1}, 4, 7);
  auto c = Texture::noise("Grass", 32, 32, Color{0, 0, 0, 1}, Color{0, 1, 0, 1}, 4, 8);
  EXPECT_EQ(a->pixels(), b->pixels());
  EXPECT_NE(a->pixels(), c->pixels());
  std::uint8_t lo = 255, hi = 0;
  // Both end colours have no red or blue, so no mix of them may have either; only green varies.
  for (const Rgba8& p : a->pixels()) {
    EXPECT_EQ(p.r, 0);
    EXPECT_EQ(p.b, 0);
    lo = std::min(lo, p.g);
    hi = std::max(hi, p.g);
  }
  EXPECT_GT(hi - lo, 64) << "noise that does not vary is no noise";
}

TEST(TextureTest, PixelWritesOutsideAreIgnoredAndEveryChangeMovesTheRevision) {
  Texture t("Sign", 4, 2);
  const auto first = t.revision();
  // Column 4 is one past the last, and the next write is one before the first.
  t.setPixel(4, 0, kRed);
  t.setPixel(-1, 1, kRed);
  EXPECT_EQ(t.revision(), first);
  t.setPixel(3, 1, kRed);
  EXPECT_GT(t.revision(), first);
  EXPECT_EQ(t.pixelColor(3, 1), kRed);
  EXPECT_EQ(t.pixelColor(99, 99), kRed) << "reads clamp to the edge";

  const auto before = t.revision();
  // Six rows from -5 end at row 0, so the red pixel in row 1 must survive.
  t.fillRect(2, -5, 10, 6, kBlue);  // clipped to columns 2..3, row 0
  EXPECT_GT(t.revision(), before);
  EXPECT_EQ(t.pixelColor(2, 0), kBlue);
  EXPECT_EQ(t.pixelColor(3, 0), kBlue);
  EXPECT_EQ(t.pixelColor(1, 0), (Color{}));
  EXPECT_EQ(t.pixelColor(3, 1), kRed);
}

// The painting waits for the first read; what was asked for before it is
// painted in the order it was asked for, and counts as changes all the same.
TEST(TextureTest, PaintingThatWaitsKeepsItsOrder) {
  auto t = Texture::checker("Board", 4, 4, kRed, kBlue, 2);  // cells of 2 pixels
  const auto made = t->revision();
  t->fillRect(0, 0, 3, 1, kBlue);
  t->fillRect(1, 0, 1, 1, kRed);
  // Compared before any pixel is read, while the strokes still wait.
  EXPECT_GT(t->revision(), made);
  EXPECT_EQ(t->pixelColor(0, 0), kBlue) << "over the checker";
  EXPECT_EQ(t->pixelColor(1, 0), kRed) << "the later stroke on top";
  EXPECT_EQ(t->pixelColor(2, 0), kBlue);
  EXPECT_EQ(t->pixelColor(3, 0), kBlue) << "the checker where no stroke went";
  EXPECT_EQ(t->pixelColor(0, 1), kRed);
  const auto painted = t->revision();
  t->fillRect(0, 1, 1, 1, kBlue);  // straight onto the painted pixels
  EXPECT_GT(t->revision(), painted);
  EXPECT_EQ(t->pixelColor(0, 1), kBlue);
}

TEST(TextureTest, SizesAreAtLeastOnePixelAndColoursRoundTrip) {
  Texture t("Dot", 0, -3, kRed);
  EXPECT_EQ(t.width(), 1);
  EXPECT_EQ(t.height(), 1);
  EXPECT_EQ(t.pixels().size(), 1u);
  // Channels clamp to 0..1 before scaling: 2 gives 255, -1 gives 0, and 0.5 gives 127.5, rounded
  // to 128.
  EXPECT_EQ(toRgba8(Color{2.0f, -1.0f, 0.5f, 1.0f}), (Rgba8{255, 0, 128, 255}));
}

}  // namespace
}  // namespace fw::test
