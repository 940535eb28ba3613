/*
 * Checks how an Image limits its fill amount and turns it into a part of a rect or an angle, and
 * how animations reach its alpha. The images stand alone, without a canvas or a frame.
 */
#include <limits>

#include "ui_fixture.hpp"

namespace fw::test {
namespace {

struct FillCase {
  float set;
  float expected;
};

class FillAmount : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillAmount, IsHeldBetweenZeroAndOne) {
  Image image;
  image.setFillAmount(GetParam().set);
  EXPECT_FLOAT_EQ(image.fillAmount(), GetParam().expected);
}

// Infinity counts as too large and becomes 1. NaN fails every comparison, so a plain clamp could
// let it through; it must become 0.
INSTANTIATE_TEST_SUITE_P(Table, FillAmount,
                         ::testing::Values(FillCase{-0.5f, 0.0f}, FillCase{0.0f, 0.0f}, FillCase{0.3f, 0.3f},
                                           FillCase{1.0f, 1.0f}, FillCase{1.7f, 1.0f},
                                           FillCase{std::numeric_limits<float>::infinity(), 1.0f},
                                           FillCase{std::numeric_limits<float>::quiet_NaN(), 0.0f}));

TEST(Image, AWriteThroughTheReflectionIsClampedToo) {
  Image image;
  Reflection r(&image);
  image.reflect(r);
  ASSERT_TRUE(r.findField("fillAmount")->set(Value(3.0)));
  EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
}

TEST(Image, FilledPartFollowsTheMethod) {
  Image image;
  image.setFillAmount(0.25f);
  const Rect rect{100, 200, 400, 80};

  // Until a fill method is chosen, the amount of 0.25 has no effect.
  EXPECT_EQ(image.filledRect(rect), rect);
  EXPECT_FLOAT_EQ(image.filledDegrees(), 360.0f);

  image.fillMethod = FillMethod::Horizontal;
  EXPECT_EQ(image.filledRect(rect), (Rect{100, 200, 100, 80}));

  image.fillMethod = FillMethod::Vertical;  // from the bottom edge up
  // A quarter of 80 is 20, and the top moves down to 200 + 80 - 20 = 260.
  EXPECT_EQ(image.filledRect(rect), (Rect{100, 260, 400, 20}));

  image.fillMethod = FillMethod::Radial;
  EXPECT_EQ(image.filledRect(rect), rect);
  // A radial fill keeps the whole rect and narrows the angle: 360 * 0.25.
  EXPECT_FLOAT_EQ(image.filledDegrees(), 90.0f);
}

TEST(Image, AnimationsFadeThroughTheColourAlpha) {
  Image image(Color{0.2f, 0.4f, 0.6f, 1.0f});
  AlphaTarget& target = image;
  target.setAnimatedAlpha(0.25f);
  EXPECT_EQ(image.color, (Color{0.2f, 0.4f, 0.6f, 0.25f}));
  EXPECT_FLOAT_EQ(target.animatedAlpha(), 0.25f);
}

}  // namespace
}  // namespace fw::test
