/*
 * Checks how halvedLevel makes the next smaller level of a picture: how the mean is rounded, what
 * an odd size does, and that repeated halving comes down to a single texel.
 */
#include "render/mip_chain.hpp"

#include <gtest/gtest.h>

namespace fw {
namespace {

TEST(MipChain, EachTexelIsTheRoundedMeanOfItsBlock) {
  // 4x2: two 2x2 blocks.
  const std::vector<Rgba8> pixels{{0, 10, 255, 255}, {1, 20, 255, 0}, {100, 0, 0, 0}, {200, 0, 0, 0},
                                  {2, 30, 255, 255}, {2, 40, 254, 0}, {100, 0, 0, 0}, {200, 0, 0, 3}};
  const std::vector<Rgba8> half = halvedLevel(pixels, 4, 2);
  ASSERT_EQ(half.size(), 2u);
  EXPECT_EQ(half[0], (Rgba8{1, 25, 255, 128}));  // 5/4 rounds to 1, 1019/4 to 255, 510/4 to 128
  // Rows lie one after the other, so this block is texels 2, 3, 6 and 7: red 600/4 = 150, and
  // alpha 3/4 rounds up to 1.
  EXPECT_EQ(half[1], (Rgba8{150, 0, 0, 1}));
}

TEST(MipChain, AnOddEdgeAveragesWhatIsThere) {
  // 3x1: the last column pairs with itself, the single row with itself.
  const std::vector<Rgba8> pixels{{10, 10, 10, 10}, {30, 30, 30, 30}, {90, 90, 90, 90}};
  const std::vector<Rgba8> half = halvedLevel(pixels, 3, 1);
  ASSERT_EQ(half.size(), 1u);
  // A width of 3 halves to one texel, the mean of 10 and 30.
  EXPECT_EQ(half[0], (Rgba8{20, 20, 20, 20}));
}

TEST(MipChain, AChainEndsAtOneTexelOfTheMean) {
  std::vector<Rgba8> level(8 * 2);
  for (std::size_t i = 0; i < level.size(); ++i)
    level[i] = {static_cast<std::uint8_t>(i % 2 == 0 ? 0 : 200), 0, 0, 255};
  int w = 8;
  int h = 2;
  // The sizes run 8x2, 4x1, 2x1, 1x1; the height stays at 1 while the width still halves.
  while (w > 1 || h > 1) {
    level = halvedLevel(level, w, h);
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
    ASSERT_EQ(level.size(), static_cast<std::size_t>(w * h));
  }
  EXPECT_EQ(level[0], (Rgba8{100, 0, 0, 255}));
}

}  // namespace
}  // namespace fw
