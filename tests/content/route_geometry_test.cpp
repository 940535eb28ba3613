#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/gameplay/route_geometry.hpp"
#include "content/gameplay/town_grid.hpp"

namespace fareway {
namespace {

float lateral(const fw::Vec3& p) { return p.x; }  // for a route north along x = 0

TEST(LanePath, KeepsToTheRightLaneOnAStraight) {
  const auto path = route::lanePath({{0, 0}, {0, 100}}, {}, 0.0f);
  ASSERT_GE(path.size(), 2u);
  for (const auto& p : path) EXPECT_NEAR(lateral(p), town::kLaneOffset, 1e-4f);
  EXPECT_NEAR(path.front().z, 0.0f, 1e-4f);
  EXPECT_NEAR(path.back().z, 100.0f, 1e-4f);
}

TEST(LanePath, SwervesIntoTheOtherLaneRoundAHurdleAndBack) {
  const auto path = route::lanePath({{0, 0}, {0, 200}}, {100.0f}, 0.0f);
  auto at = [&](float z) {
    return *std::min_element(path.begin(), path.end(),
                             [z](const fw::Vec3& a, const fw::Vec3& b) { return std::fabs(a.z - z) < std::fabs(b.z - z); });
  };
  EXPECT_NEAR(lateral(at(100.0f)), -town::kLaneOffset, 0.05f);  // beside the hurdle, in the other lane
  EXPECT_NEAR(lateral(at(50.0f)), town::kLaneOffset, 0.05f);    // well before it
  EXPECT_NEAR(lateral(at(140.0f)), town::kLaneOffset, 0.05f);   // back in lane after it
}

// Corners are rounded: every point keeps its distance from the corner's kerb,
// and no step of the path is longer than the sampling step.
TEST(LanePath, RoundsCornersWithoutJumps) {
  for (const std::vector<fw::Vec2>& line : {std::vector<fw::Vec2>{{0, 0}, {0, 100}, {100, 100}},
                                            std::vector<fw::Vec2>{{0, 0}, {0, 100}, {-100, 100}}}) {
    const auto path = route::lanePath(line, {}, 0.0f);
    for (std::size_t i = 1; i < path.size(); ++i) {
      EXPECT_LE(glm::distance(path[i - 1], path[i]), route::kSampleStep + 0.01f);
    }
    // The rear axle's path keeps half a bus width (1.25 m) and a margin from the crossing's inner kerb corner.
    const float side = line[2].x > 0 ? 1.0f : -1.0f;
    const fw::Vec2 kerbCorner{side * town::kRoadHalfWidth, 100.0f - town::kRoadHalfWidth};
    for (const auto& p : path) EXPECT_GT(glm::distance(fw::Vec2(p.x, p.z), kerbCorner), 1.25f + 0.5f);
    EXPECT_NEAR(path.back().x, line[2].x, 1e-3f);
  }
}

TEST(RouteLine, PointsAndCorners) {
  const std::vector<fw::Vec2> line{{0, 0}, {0, 100}, {50, 100}};
  fw::Vec2 heading;
  const fw::Vec2 p = route::pointAt(line, 120.0f, &heading);
  EXPECT_NEAR(p.x, 20.0f, 1e-4f);
  EXPECT_NEAR(heading.x, 1.0f, 1e-4f);
  EXPECT_EQ(route::cornerDistances(line), std::vector<float>{100.0f});
  EXPECT_NEAR(route::clearance(line, 90.0f), 10.0f, 1e-4f);
}

}  // namespace
}  // namespace fareway
