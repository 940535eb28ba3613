#include "game/guide/route_guide.hpp"

#include <gtest/gtest.h>

#include <string>

#include "game/guide/stop_approach.hpp"

namespace fareway {
namespace {

struct DistanceCase {
  float metres;
  const char* shown;
};

class DistanceText : public ::testing::TestWithParam<DistanceCase> {};

// The label rounds to 10 m, never shows 0 m while the stop is still ahead,
// and switches to kilometres where the metres would need four digits.
TEST_P(DistanceText, ReadsAsTheLabelShowsIt) {
  EXPECT_EQ(RouteGuide::distanceText(GetParam().metres), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Guide, DistanceText,
                         ::testing::Values(DistanceCase{230.0f, "230 m"}, DistanceCase{234.9f, "230 m"},
                                           DistanceCase{235.0f, "240 m"}, DistanceCase{3.0f, "10 m"},
                                           DistanceCase{0.0f, "10 m"}, DistanceCase{-5.0f, "10 m"},
                                           DistanceCase{994.0f, "990 m"}, DistanceCase{995.0f, "1.0 km"},
                                           DistanceCase{1234.0f, "1.2 km"},
                                           DistanceCase{12960.0f, "13.0 km"}));

// The cap comes down steadily over the last 40 m to a walking pace at the
// stop, and is gone before that.
TEST(StopApproachCap, EasesToAWalkingPaceOverTheLastFortyMetres) {
  EXPECT_FALSE(StopApproach::capAt(40.5f).has_value());
  EXPECT_FALSE(StopApproach::capAt(500.0f).has_value());
  ASSERT_TRUE(StopApproach::capAt(40.0f).has_value());
  EXPECT_GT(*StopApproach::capAt(40.0f), 40.0f);  // a bus at town speed is not stamped on at the start
  EXPECT_LE(*StopApproach::capAt(0.0f), 15.0f);
  EXPECT_EQ(*StopApproach::capAt(-3.0f), *StopApproach::capAt(0.0f));
  float before = *StopApproach::capAt(40.0f);
  for (float m = 39.0f; m >= 0.0f; m -= 1.0f) {
    const float cap = *StopApproach::capAt(m);
    EXPECT_LT(cap, before) << m;
    before = cap;
  }
}

}  // namespace
}  // namespace fareway
