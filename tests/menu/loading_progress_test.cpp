/*
 * Pins down how loading progress becomes a bar fill from 0 to 1 and then a whole-number percent
 * text. Tables test the two steps apart, and a last test chains them as fill times 100.
 */
#include "game/menu/loading_progress.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace fareway {
namespace {

struct FillCase {
  float progress;
  float fill;
};

class LoadingFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(LoadingFill, ShowsContentLoadedAsComplete) {
  EXPECT_FLOAT_EQ(LoadingProgress::fill(GetParam().progress), GetParam().fill);
}

// Progress 0.9 already counts as full, so 0.45 gives 0.45 / 0.9 = 0.5 and 1.0 is held at 1.
// Negative progress gives 0. NaN needs its own case because a plain clamp lets it through, its
// comparisons all being false.
INSTANTIATE_TEST_SUITE_P(Progress, LoadingFill,
                         ::testing::Values(FillCase{0.0f, 0.0f}, FillCase{0.45f, 0.5f}, FillCase{0.9f, 1.0f},
                                           FillCase{1.0f, 1.0f}, FillCase{-0.2f, 0.0f},
                                           FillCase{std::numeric_limits<float>::quiet_NaN(), 0.0f}));

struct PercentCase {
  double percent;
  const char* text;
};

class LoadingPercent : public ::testing::TestWithParam<PercentCase> {};

TEST_P(LoadingPercent, RoundsHalvesToEven) {
  EXPECT_EQ(LoadingProgress::percentText(GetParam().percent), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Percent, LoadingPercent,
                         ::testing::Values(PercentCase{0.0, "0%"}, PercentCase{0.5, "0%"}, PercentCase{1.5, "2%"},
                                           PercentCase{2.5, "2%"}, PercentCase{12.5, "12%"},
                                           PercentCase{13.5, "14%"}, PercentCase{12.4999, "12%"},
                                           PercentCase{12.5001, "13%"}, PercentCase{37.0, "37%"},
                                           PercentCase{50.0, "50%"}, PercentCase{99.5, "100%"},
                                           PercentCase{100.0, "100%"}));

// The bar and the text read the same value: progress 0.45 shows half a bar and 50%.
TEST(LoadingProgress, TextFollowsTheFill) {
  EXPECT_EQ(LoadingProgress::percentText(LoadingProgress::fill(0.45f) * 100.0), "50%");
  EXPECT_EQ(LoadingProgress::percentText(LoadingProgress::fill(0.9f) * 100.0), "100%");
  EXPECT_EQ(LoadingProgress::percentText(LoadingProgress::fill(0.0f) * 100.0), "0%");
}

}  // namespace
}  // namespace fareway
