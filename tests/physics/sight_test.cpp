/*
 * Checks colliders that take part in only some of the physics, and the query that tells whether a
 * ball touches anything. Sight-only and queries-only shapes are met by rays under different masks,
 * then a moving body is sent at them with its contacts logged, to show that the simulation passes
 * them by. The touch query runs over a table of balls in one fixed scene, then with a body left
 * out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "physics_fixture.hpp"

namespace fw::test {
namespace {

// A tree's crown as the town has it: a ball that only lines of sight meet.
class SightOnlyTest : public PhysicsTest {
 protected:
  SightOnlyTest() {
    ground();
    auto o = make("Crown", Vec3(0, 4, 0));
    o->addComponent<SphereCollider>(1.5f).setSightOnly(true);
    crown = &spawn(std::move(o));
  }
  GameObject* crown = nullptr;
};

TEST_F(SightOnlyTest, OnlyALineOfSightMeetsIt) {
  const auto seen = world.raycast(Vec3(-10, 4, 0), Vec3(10, 4, 0), CollisionMask::Sight);
  ASSERT_TRUE(seen);
  EXPECT_EQ(&seen->collider->gameObject(), crown);
  // The crown has radius 1.5 about x = 0, so a ray coming from -x meets it at -1.5.
  EXPECT_NEAR(seen->point.x, -1.5f, 1e-4f);
  EXPECT_FALSE(world.raycast(Vec3(-10, 4, 0), Vec3(10, 4, 0), CollisionMask::Solid));
  EXPECT_FALSE(world.raycast(Vec3(-10, 4, 0), Vec3(10, 4, 0), CollisionMask::WheelRay));
  EXPECT_FALSE(world.raycast(Vec3(-10, 4, 0), Vec3(10, 4, 0), CollisionMask::Triggers));
}

TEST_F(SightOnlyTest, ABodyFliesThroughItWithoutAContactOrATrigger) {
  GameObject& b = ball("Ball", Vec3(-5, 4, 0), 0.3f, Vec3(10, 0, 0));
  // Both sides are logged, so a contact or trigger told to either one would end up in lines.
  log(b);
  log(*crown);
  frames(60);
  // The message is only evaluated when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(lines.empty()) << lines.front();
  // Past x = 4 the ball has left the crown, which ends at 1.5; an unchanged height shows it was
  // not deflected on the way.
  EXPECT_GT(b.transform().position().x, 4.0f);
  EXPECT_NEAR(b.transform().position().y, 4.0f, 1e-3f);
}

// A pavement as the town has it: a surface for wheel rays that nothing's
// shape ever reaches.
TEST_F(PhysicsTest, AQueriesOnlySurfaceIsMetByRaysButNotByBodies) {
  ground();
  auto o = make("Pavement", Vec3(0, 0.06f, 0));
  o->addComponent<BoxCollider>(Vec3(10, 0.12f, 10)).setQueriesOnly(true);
  spawn(std::move(o));
  for (int mask : {CollisionMask::Solid, CollisionMask::WheelRay, CollisionMask::Sight}) {
    const auto hit = world.raycast(Vec3(0, 2, 0), Vec3(0, -1, 0), mask);
    ASSERT_TRUE(hit) << mask;
    // The box is 0.12 m thick about y = 0.06, so its top is at 0.12; a hit at 0 would be the
    // ground under it.
    EXPECT_NEAR(hit->point.y, 0.12f, 1e-4f);
  }
  // This ball spans y 0.1 to 0.3: it reaches the pavement's top but not the ground, so only the
  // pavement can answer.
  EXPECT_TRUE(world.sphereTouches(Vec3(0, 0.2f, 0), 0.1f));
  // A ball dropped on it comes to rest on the ground below, untouched by it.
  GameObject& b = ball("Ball", Vec3(0, 1, 0), 0.25f, Vec3(0.0f), true);
  log(b);
  frames(120);
  // Resting on the ground puts the centre one radius up, at 0.25; resting on the pavement would
  // give 0.37, outside the tolerance.
  EXPECT_NEAR(b.transform().position().y, 0.25f, 0.02f);
  for (const std::string& line : lines) EXPECT_EQ(line.find("Pavement"), std::string::npos) << line;
}

struct TouchCase {
  std::string name;
  Vec3 centre;
  float radius;
  int mask;
  bool touches;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

// A 4 m box standing on the ground at x = 10, a ball of radius 1 at x = -10
// (1 m above the ground), a 2 m sight-only ball at x = 20 and a triangle
// mesh wall (one face across z = 10).
class SphereTouchTable : public PhysicsTableTest<TouchCase> {
 protected:
  // Runs before each row, so every case gets a freshly built scene.
  void SetUp() override {
    ground(Vec3(100, 1, 100));
    auto box = make("Box", Vec3(10, 2, 0));
    box->addComponent<BoxCollider>(Vec3(4.0f));
    spawn(std::move(box));
    auto ballObject = make("Ball", Vec3(-10, 2, 0));
    ballObject->addComponent<SphereCollider>(1.0f);
    spawn(std::move(ballObject));
    auto crown = make("Crown", Vec3(20, 4, 0));
    crown->addComponent<SphereCollider>(2.0f).setSightOnly(true);
    spawn(std::move(crown));
    auto wall = make("Wall");
    // At y = 3 the triangle is still 3.125 m wide to each side of x = 0, so the table's mesh cases
    // face its inside, not an edge.
    wall->addComponent<MeshCollider>(std::vector<Vec3>{{-5, 0, 10}, {5, 0, 10}, {0, 8, 10}},
                                     std::vector<std::uint32_t>{0, 1, 2});
    spawn(std::move(wall));
  }
};

TEST_P(SphereTouchTable, TellsWhetherTheBallTouchesAnything) {
  const TouchCase& c = GetParam();
  EXPECT_EQ(world.sphereTouches(c.centre, c.radius, c.mask), c.touches);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SphereTouchTable,
    ::testing::Values(TouchCase{"inTheOpen", {0, 5, 0}, 0.5f, CollisionMask::Solid, false},
                      TouchCase{"deepInsideABox", {10, 2, 0}, 0.3f, CollisionMask::Solid, true},
                      TouchCase{"grazingABoxFace", {7.6f, 2, 0}, 0.5f, CollisionMask::Solid, true},
                      TouchCase{"justClearOfABoxFace", {7.4f, 2, 0}, 0.5f, CollisionMask::Solid, false},
                      TouchCase{"insideABall", {-10, 2.2f, 0}, 0.2f, CollisionMask::Solid, true},
                      TouchCase{"onTheGround", {0, 0.3f, 0}, 0.5f, CollisionMask::Solid, true},
                      TouchCase{"nearAMeshFace", {0, 3, 9.7f}, 0.5f, CollisionMask::Solid, true},
                      TouchCase{"clearOfAMeshFace", {0, 3, 9.0f}, 0.5f, CollisionMask::Solid, false},
                      TouchCase{"inACrownSeenBySight", {20, 4, 0}, 0.3f, CollisionMask::Sight, true},
                      TouchCase{"inACrownUnseenBySolid", {20, 4, 0}, 0.3f, CollisionMask::Solid, false},
                      TouchCase{"noRadius", {10, 2, 0}, 0.0f, CollisionMask::Solid, false}),
    CaseName{});

TEST_F(PhysicsTest, SphereTouchesCanLeaveOneBodyOut) {
  GameObject& b = ball("Ball", Vec3(0, 5, 0), 1.0f);
  EXPECT_TRUE(world.sphereTouches(Vec3(0, 5, 0), 0.5f));
  EXPECT_FALSE(world.sphereTouches(Vec3(0, 5, 0), 0.5f, CollisionMask::Solid, &body(b)));
  // Its triggers go with it.
  auto sensor = make("Sensor");
  sensor->addComponent<SphereCollider>(3.0f).setTrigger(true);
  spawn(std::move(sensor), &b);
  frames(1);
  // The query's ball comes within 1.5 m of the centre, outside the 1 m body but inside the 3 m
  // sensor, so the sensor alone decides both checks.
  EXPECT_FALSE(world.sphereTouches(Vec3(2, 5, 0), 0.5f, CollisionMask::All, &body(b)));
  EXPECT_TRUE(world.sphereTouches(Vec3(2, 5, 0), 0.5f, CollisionMask::All));
}

}  // namespace
}  // namespace fw::test
