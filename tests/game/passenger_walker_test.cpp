/*
 * Steps a single walker along a short path in a bare runtime and checks the walk that
 * PassengerPick and PassengerDrop have in common. In each frame the walker faces its destination,
 * moves by speed times frame time, and then tests whether it is within 0.2 m of the point. Within
 * reach it turns to the next point or, at the last one, ends the walk, jumps to Passenger_Point
 * and plays Sit or Idle. Frame times and speeds are picked so that each step is a round,
 * predictable length.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/media/animation_clip.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/animator_controller.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/media.hpp"
#include "game/level/passenger_drop.hpp"
#include "game/level/passenger_pick.hpp"

namespace fareway::test {
namespace {

// One walker alone: no bus, controller or stops, so only its walk shows.
class Walk : public ::testing::Test {
 public:
  // Media must be installed before its asset library is used. The library takes ownership of the
  // controller and clips, so moves stays valid as long as runtime does. Each clip is registered
  // under the state name that the tests later read back through lastPlayed.
  Walk() {
    fw::installMedia(runtime);
    moves = &fw::mediaOf(runtime).assets.add(std::make_unique<fw::AnimatorController>("moves"));
    for (const char* state : {"Idle", "Walk", "Sit"}) {
      auto& clip = fw::mediaOf(runtime).assets.add(std::make_unique<fw::AnimationClip>(state, 1.0, false));
      moves->addState(state, &clip);
    }
  }

  // A walker at from heading along path, ending at a seat at place.
  template <class Walker = PassengerPick>
  Walker& walker(fw::Vec3 from, const std::vector<fw::Vec3>& path, float speed, fw::Vec3 place,
                 float placeYaw = 30.0f) {
    // The points and the seat hang under their own root, not under the walker, so they stay put
    // while it moves.
    fw::GameObject& root = runtime.instantiate(std::make_unique<fw::GameObject>("Path"));
    auto tree = std::make_unique<fw::GameObject>("Walker");
    tree->transform().setLocalPosition(from);
    tree->addComponent<fw::Animator>(moves);
    auto& w = tree->addComponent<Walker>();
    w.speed = speed;
    for (std::size_t i = 0; i < path.size(); ++i) {
      fw::GameObject& p = root.createChild(std::to_string(i));
      p.transform().setLocalPosition(path[i]);
      w.points.push_back(&p);
    }
    fw::GameObject& seat = root.createChild("Seat");
    seat.transform().setLocalPosition(place);
    seat.transform().setLocalEulerAngles(fw::Vec3(0.0f, placeYaw, 0.0f));
    w.Passenger_Point = &seat;
    // The walker enters the runtime only now, with speed, points and Passenger_Point filled in, so
    // its script has a complete path from its first frame. From here on body refers to this
    // walker, which position and state depend on.
    body = &runtime.instantiate(std::move(tree));
    return *body->getComponent<Walker>();
  }

  fw::Vec3 position() const { return body->transform().position(); }
  std::string state() const { return body->getComponent<fw::Animator>()->lastPlayed(); }
  void frames(int n, double dt) {
    for (int i = 0; i < n; ++i) runtime.frame(dt);
  }

  fw::Runtime runtime;
  fw::AnimatorController* moves = nullptr;
  fw::GameObject* body = nullptr;
};

TEST_F(Walk, StartsWalkingTowardTheFirstPoint) {
  auto& w = walker(fw::Vec3(0.0f), {{0, 0, 4}, {0, 0, 8}}, 1.0f, {5, 0, 8});
  frames(1, 0.5);
  EXPECT_TRUE(w.iswalk);
  EXPECT_EQ(w.counter, 0);
  EXPECT_EQ(w.destination, w.points[0]);
  EXPECT_EQ(state(), "Walk");
  EXPECT_FLOAT_EQ(position().z, 0.5f) << "speed times the scaled frame time";
}

TEST_F(Walk, FacesTheDestinationWithTheWorldVerticalAsUp) {
  // After 0.5 m of the 6 m the walk is still under way, so the direction must come from the point
  // ahead and not from the 30 degree yaw of the seat.
  walker(fw::Vec3(0.0f), {{6, 0, 0}}, 1.0f, {9, 0, 9});
  frames(1, 0.5);
  const fw::Vec3 forward = body->transform().forward();
  EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
  EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
  EXPECT_NEAR(body->transform().up().y, 1.0f, 1e-5f);
}

TEST_F(Walk, LandsExactlyOnAPointWithinOneStepAndSwitchesInTheSameFrame) {
  auto& w = walker(fw::Vec3(0.0f), {{0, 0, 1}, {0, 0, 5}}, 4.0f, {5, 0, 5});
  frames(1, 0.5);  // a step of 2 m against 1 m to go
  // The step is cut off at the point: the metre left over is not spent on the next leg.
  EXPECT_EQ(position(), fw::Vec3(0, 0, 1));
  EXPECT_EQ(w.counter, 1);
  EXPECT_EQ(w.destination, w.points[1]);
  EXPECT_TRUE(w.iswalk);
}

TEST_F(Walk, StartingWithinReachOfTheFirstPointHeadsForTheSecondAtOnce) {
  auto& w = walker(fw::Vec3(0.0f), {{0, 0, 0.15f}, {0, 0, 5}}, 0.01f, {5, 0, 5});
  // The step is about 0.0002 m, so the gap of 0.15 m hardly shrinks; the switch comes from the 0.2
  // m reach and not from arriving.
  frames(1, 1.0 / 60.0);
  EXPECT_EQ(w.counter, 1);
  EXPECT_EQ(w.destination, w.points[1]);
}

TEST_F(Walk, AOnePointPathWalksStraightToItAndEndsThere) {
  auto& w = walker(fw::Vec3(0.0f), {{0, 0, 3}}, 2.0f, {1, 0.5f, 3}, 45.0f);
  // Three steps of 1 m cover the 3 m. The seat's height of 0.5 must be taken over as well,
  // although the path is flat.
  frames(3, 0.5);
  EXPECT_EQ(w.counter, 0);
  EXPECT_FALSE(w.iswalk);
  EXPECT_EQ(position(), fw::Vec3(1, 0.5f, 3)) << "placed at Passenger_Point";
  EXPECT_NEAR(body->transform().eulerAngles().y, 45.0f, 1e-3f) << "facing the seat's direction";
  EXPECT_EQ(state(), "Sit");
}

struct ReachCase {
  std::string name;
  float gap;  // metres between the walker and the last point; it does not move
  bool ends;
};

class EndTest : public Walk, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(EndTest, EndsTheWalkWithinPointTwoOfTheLastPoint) {
  const ReachCase& c = GetParam();
  // With speed 0 the gap stays as given, so the reach test alone decides. One running sequence
  // marks that the walk has ended.
  auto& w = walker(fw::Vec3(0.0f), {{0, 0, c.gap}}, 0.0f, {4, 0, 4});
  frames(1, 1.0 / 60.0);
  EXPECT_EQ(!w.iswalk, c.ends);
  EXPECT_EQ(w.runningSequences(), c.ends ? 1 : 0);
  EXPECT_EQ(state(), c.ends ? "Sit" : "Walk");
}

INSTANTIATE_TEST_SUITE_P(Table, EndTest,
                         ::testing::Values(ReachCase{"OnThePoint", 0.0f, true}, ReachCase{"JustInside", 0.19f, true},
                                           ReachCase{"ExactlyPointTwo", 0.2f, true},
                                           ReachCase{"JustOutside", 0.201f, false},
                                           ReachCase{"FarOff", 3.0f, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Walk, TheFrameThatReachesTheLastPointEndsTheWalkAtOnce) {
  auto& w = walker(fw::Vec3(0.0f), {{0, 0, 1}, {0, 0, 2}}, 10.0f, {3, 0, 3});
  // Each frame covers 1 m, the distance between the points, so the second frame lands on the last
  // point and must end the walk without waiting for a third.
  frames(1, 0.1);  // to the first point, switching to the second
  EXPECT_EQ(w.counter, 1);
  EXPECT_TRUE(w.iswalk);
  frames(1, 0.1);
  EXPECT_FALSE(w.iswalk);
  EXPECT_EQ(position(), fw::Vec3(3, 0, 3));
  frames(10, 0.1);
  EXPECT_EQ(position(), fw::Vec3(3, 0, 3)) << "does not walk on";
  EXPECT_EQ(w.counter, 1) << "the last point keeps the counter";
}

TEST_F(Walk, AnAlightingWalkerPlaysIdleAtItsPlace) {
  // The path and the end test match those of the boarding walker; only the final state differs.
  auto& w = walker<PassengerDrop>(fw::Vec3(0.0f), {{0, 0, 1}}, 10.0f, {2, 0, 2});
  frames(1, 0.5);
  EXPECT_FALSE(w.iswalk);
  EXPECT_EQ(state(), "Idle");
}

TEST_F(Walk, APlaceWithinReachOfTheLastPointStartsOneEndSequenceNotOneAFrame) {
  auto& w = walker(fw::Vec3(0.0f), {{0, 0, 1}}, 10.0f, {0, 0, 1.1f});
  // Steps of about 0.167 m bring the walker within 0.2 m in the fifth frame. The seat is 0.1 m
  // from the last point, so it stays within reach for the other 25 frames, and none of them may
  // start a second sequence.
  frames(30, 1.0 / 60.0);
  EXPECT_FALSE(w.iswalk);
  EXPECT_EQ(w.runningSequences(), 1);
}

TEST_F(Walk, ComingBackWithinReachOfTheLastPointStartsTheEndSequenceAgain) {
  auto& w = walker(fw::Vec3(0.0f), {{0, 0, 1}}, 10.0f, {3, 0, 1});
  frames(1, 0.5);
  ASSERT_EQ(w.runningSequences(), 1);
  frames(5, 0.1);
  EXPECT_EQ(w.runningSequences(), 1) << "sitting at the seat starts nothing more";
  // Sitting 3 m away has taken the walker out of reach. Entering the reach again counts as a new
  // arrival, so a second sequence starts beside the first and puts the walker back on its seat.
  body->transform().setPosition(fw::Vec3(0, 0, 1.1f));  // the seat carried back past the last point
  frames(1, 0.1);
  EXPECT_EQ(w.runningSequences(), 2);
  EXPECT_EQ(position(), fw::Vec3(3, 0, 1));
}

}  // namespace
}  // namespace fareway::test
