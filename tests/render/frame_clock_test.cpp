/*
 * Checks the frame clock in two ways: the choice of a pacing rate is a plain function tested from
 * a table, while ticking and pacing are measured against real sleeps. The timed tests use wide
 * upper bounds, because a sleep may last longer than asked on a busy machine.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/frame_clock.hpp"

namespace fw::test {
namespace {

struct RateCase {
  const char* name;
  int target;
  bool vsync;
  int displayHz;
  double expected;  // 0: no pacing of its own
};

class PacingRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(PacingRate, FollowsTheTargetElseTheDisplay) {
  const RateCase& c = GetParam();
  EXPECT_DOUBLE_EQ(FrameClock::pacingRate(c.target, c.vsync, c.displayHz), c.expected);
}

// A positive target wins over everything. Without one, vsync on a display of known rate leaves the
// pacing at 0, and an unknown rate falls back to 60 even with vsync.
INSTANTIATE_TEST_SUITE_P(Table, PacingRate,
                         ::testing::Values(RateCase{"targetWins", 30, true, 144, 30.0},
                                           RateCase{"targetWithoutVsync", 45, false, 60, 45.0},
                                           RateCase{"displayRateByVsync", 0, true, 144, 0.0},
                                           RateCase{"displayRateWithoutVsync", 0, false, 75, 75.0},
                                           RateCase{"unknownDisplay", 0, false, 0, 60.0},
                                           RateCase{"vsyncOnADisplayWithoutARate", 0, true, 0, 60.0},
                                           RateCase{"negativeMeansDefault", -1, false, 90, 90.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameClock, TicksTheRealTimeButNeverAHugeStep) {
  FrameClock clock;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const double first = clock.tick();
  EXPECT_GE(first, 0.019);
  EXPECT_LT(first, 0.2);
  // Sleeps past the cap, so the step must equal kMaxFrameSeconds exactly.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_DOUBLE_EQ(clock.tick(), FrameClock::kMaxFrameSeconds);
}

TEST(FrameClock, PacesFramesToTheRate) {
  FrameClock clock;
  const auto start = std::chrono::steady_clock::now();
  // Ten frames at 100 a second take 0.1 s; the lower bound allows 5 ms less.
  for (int i = 0; i < 10; ++i) clock.pace(100.0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 0.095);
  EXPECT_LT(seconds, 0.3);
}

}  // namespace
}  // namespace fw::test
