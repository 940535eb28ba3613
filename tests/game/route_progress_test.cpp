#include "game/guide/route_progress.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "content/gameplay/route_geometry.hpp"

namespace fareway {
namespace {

constexpr fw::Vec3 kNorth{0.0f, 0.0f, 1.0f};
constexpr fw::Vec3 kEast{1.0f, 0.0f, 0.0f};

// North 200 m up x = 0, then east 200 m along z = 200, as points every 10 m.
RouteProgress corner() {
  std::vector<fw::Vec3> path;
  for (int i = 0; i <= 20; ++i) path.push_back({0.0f, 0.0f, 10.0f * static_cast<float>(i)});
  for (int i = 1; i <= 20; ++i) path.push_back({10.0f * static_cast<float>(i), 0.0f, 200.0f});
  return RouteProgress(path);
}

struct TurnCase {
  const char* name;
  std::vector<fw::Vec2> line;  // street centre line
  std::vector<float> hurdles;  // metres along it
  std::vector<float> degrees;  // the turns the lane path has, in order
};

class RouteTurns : public ::testing::TestWithParam<TurnCase> {};

// Turns come from the lane path as the level builder makes it: rounded
// corners sampled every few metres; a swerve round a hurdle is no turn.
TEST_P(RouteTurns, AreTheCornersOfTheLanePath) {
  const TurnCase& c = GetParam();
  const RouteProgress route(route::lanePath(c.line, c.hurdles, 0.0f));
  ASSERT_EQ(route.turns().size(), c.degrees.size());
  for (std::size_t i = 0; i < c.degrees.size(); ++i) {
    const RouteProgress::Turn& t = route.turns()[i];
    EXPECT_NEAR(t.degrees, c.degrees[i], 3.0f) << "turn " << i;
    EXPECT_LT(t.start, t.end);
    // The bend is short, and lies round the corner of the centre line.
    EXPECT_LT(t.end - t.start, 25.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RouteTurns,
    ::testing::Values(
        TurnCase{"Straight", {{0, 0}, {0, 300}}, {}, {}},
        TurnCase{"SwerveRoundAHurdle", {{0, 0}, {0, 300}}, {150.0f}, {}},
        TurnCase{"RightThenLeft", {{0, -130}, {0, 0}, {100, 0}, {100, 80}}, {}, {90.0f, -90.0f}},
        TurnCase{"LeftThenLeft", {{0, 0}, {0, 100}, {-100, 100}, {-100, 0}}, {}, {-90.0f, -90.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RouteProgressTrack, FollowsTheBusAndNeverGoesBack) {
  RouteProgress route = corner();
  route.track({2.0f, 0.0f, 50.0f}, kNorth);
  EXPECT_NEAR(route.place(), 50.0f, 1e-3f);
  EXPECT_EQ(route.lastPassed(), 5u);
  // Backing up does not undo the way made.
  route.track({2.0f, 0.0f, 30.0f}, kNorth);
  EXPECT_NEAR(route.place(), 50.0f, 1e-3f);
  // Sliding round sideways, heading anywhere, still counts near the path.
  route.track({-3.0f, 0.0f, 64.0f}, kEast);
  EXPECT_NEAR(route.place(), 64.0f, 1e-3f);
  EXPECT_NEAR(route.remaining(), 400.0f - 64.0f, 1e-3f);
}

TEST(RouteProgressTrack, ABusOffThePathLeavesItsPlace) {
  RouteProgress route = corner();
  route.track({0.0f, 0.0f, 50.0f}, kNorth);
  // Lost in a side street: 30 m off the path.
  route.track({30.0f, 0.0f, 80.0f}, kNorth);
  EXPECT_NEAR(route.place(), 50.0f, 1e-3f);
  EXPECT_NEAR(route.offset({30.0f, 0.0f, 80.0f}), 30.0f, 1e-3f);
  EXPECT_NEAR(route.offset({-4.0f, 0.0f, 60.0f}), -4.0f, 1e-3f);
}

TEST(RouteProgressTrack, JoinsFurtherOnOnlyHeadingAlongThePath) {
  RouteProgress route = corner();
  route.track({0.0f, 0.0f, 20.0f}, kNorth);
  // Far ahead, crossing the eastward stretch heading north: not a join.
  route.track({120.0f, 0.0f, 198.0f}, kNorth);
  EXPECT_NEAR(route.place(), 20.0f, 1e-3f);
  // Coming onto it from a side street, heading east: joined there.
  route.track({120.0f, 0.0f, 198.0f}, kEast);
  EXPECT_NEAR(route.place(), 320.0f, 1e-3f);
}

TEST(RouteProgressPoints, AlongThePathAndTheWayItHeads) {
  RouteProgress route = corner();
  EXPECT_EQ(route.pointAt(-5.0f), fw::Vec3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(route.pointAt(1000.0f), fw::Vec3(200.0f, 0.0f, 200.0f));
  const fw::Vec3 p = route.pointAt(215.0f);
  EXPECT_NEAR(p.x, 15.0f, 1e-3f);
  EXPECT_NEAR(p.z, 200.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(route.headingAt(100.0f), kNorth), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(route.headingAt(215.0f), kEast), 0.0f, 1e-4f);
  // The last point has the heading of the segment that ends there.
  EXPECT_NEAR(glm::distance(route.headingAt(route.length()), kEast), 0.0f, 1e-4f);
  route.placeNear({150.0f, 0.0f, 195.0f});
  EXPECT_NEAR(route.place(), 350.0f, 1e-3f);
  EXPECT_EQ(route.lastPassed(), 35u);
}

// A bus lost in the bend of a turn goes back to where the bend began, facing
// the way it came; elsewhere to the last point it passed.
TEST(RouteProgressPoints, ABusLostInATurnIsPutBackBeforeIt) {
  RouteProgress route(route::lanePath({{0, 0}, {0, 100}, {100, 100}}, {}, 0.0f));
  ASSERT_EQ(route.turns().size(), 1u);
  const RouteProgress::Turn turn = route.turns().front();
  route.track(route.pointAt(turn.start - 20.0f), kNorth);
  EXPECT_EQ(route.putBackPoint(), route.lastPassed());
  route.track(route.pointAt(0.5f * (turn.start + turn.end)), kEast);
  ASSERT_GT(route.alongOf(route.lastPassed()), turn.start);
  const std::size_t back = route.putBackPoint();
  EXPECT_LT(route.alongOf(back), turn.start);
  EXPECT_GT(route.alongOf(back), turn.start - 5.0f);
  EXPECT_NEAR(glm::distance(route.headingAt(route.alongOf(back)), kNorth), 0.0f, 1e-3f);
  route.track(route.pointAt(turn.end + 10.0f), kEast);
  EXPECT_EQ(route.putBackPoint(), route.lastPassed());
}

TEST(RouteProgressPoints, APathOfOnePointHasNoWay) {
  RouteProgress route({fw::Vec3(1.0f, 0.0f, 2.0f)});
  EXPECT_TRUE(route.empty());
  route.track({5.0f, 0.0f, 5.0f}, kNorth);
  EXPECT_EQ(route.place(), 0.0f);
  EXPECT_EQ(route.pointAt(3.0f), fw::Vec3(1.0f, 0.0f, 2.0f));
  EXPECT_EQ(route.headingAt(0.0f), kNorth);
  EXPECT_EQ(route.nextTurn(0.0f), nullptr);
}

}  // namespace
}  // namespace fareway
