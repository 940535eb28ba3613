#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/box_set_collider.hpp"
#include "physics_fixture.hpp"

namespace fw::test {
namespace {

// A row of posts as one static collider: 1 m boxes every 5 m along +X from
// x = 0, their feet on the ground; the third one turned 45 degrees.
class BoxSetTest : public PhysicsTest {
 protected:
  BoxSetTest() {
    ground(Vec3(100, 1, 100));
    std::vector<BoxSetCollider::Box> posts;
    for (int i = 0; i < 6; ++i)
      posts.push_back({Vec3(5.0f * i, 1.0f, 0.0f), Vec3(1.0f, 2.0f, 1.0f), i == 2 ? 45.0f : 0.0f});
    auto o = make("Posts");
    o->addComponent<BoxSetCollider>(std::move(posts));
    row = &spawn(std::move(o));
  }
  GameObject* row = nullptr;
};

TEST_F(BoxSetTest, ARayMeetsTheNearestBoxOfTheSet) {
  const auto hit = world.raycast(Vec3(-10, 1, 0), Vec3(40, 1, 0));
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), row);
  EXPECT_NEAR(hit->point.x, -0.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
  // From between the first two, the second; the turned one shows its edge.
  EXPECT_NEAR(world.raycast(Vec3(2, 1, 0), Vec3(40, 1, 0))->point.x, 4.5f, 1e-4f);
  EXPECT_NEAR(world.raycast(Vec3(7.5f, 1, 0), Vec3(40, 1, 0))->point.x, 10.0f - 0.7071f, 1e-3f);
  // Over the posts and beside them, nothing.
  EXPECT_FALSE(world.raycast(Vec3(-10, 2.5f, 0), Vec3(40, 2.5f, 0)));
  EXPECT_FALSE(world.raycast(Vec3(-10, 1, 1), Vec3(40, 1, 1)));
  // Starting inside a post, it sees the next one only.
  EXPECT_NEAR(world.raycast(Vec3(15, 1, 0), Vec3(40, 1, 0))->point.x, 19.5f, 1e-4f);
}

TEST_F(BoxSetTest, ItStopsABodyAndABallSensesItFromInside) {
  GameObject& onPost = ball("OnPost", Vec3(20, 4, 0), 0.25f, Vec3(0.0f), true);
  GameObject& between = ball("Between", Vec3(22.5f, 4, 0), 0.25f, Vec3(0.0f), true);
  frames(120);
  EXPECT_NEAR(onPost.transform().position().y, 2.25f, 0.02f);
  EXPECT_NEAR(between.transform().position().y, 0.25f, 0.02f);
  EXPECT_TRUE(world.sphereTouches(Vec3(25, 1, 0), 0.1f));
  EXPECT_TRUE(world.sphereTouches(Vec3(25, 1, 0.7f), 0.25f));
  EXPECT_FALSE(world.sphereTouches(Vec3(22.5f, 1.2f, 0), 0.5f));
}

TEST_F(BoxSetTest, SightOnlyItBlocksOnlyALineOfSight) {
  auto o = make("Crowns", Vec3(0, 0, 10));
  o->addComponent<BoxSetCollider>(std::vector<BoxSetCollider::Box>{{Vec3(0, 4, 0), Vec3(3.0f)}})
      .setSightOnly(true);
  spawn(std::move(o));
  EXPECT_FALSE(world.raycast(Vec3(-10, 4, 10), Vec3(10, 4, 10)));
  ASSERT_TRUE(world.raycast(Vec3(-10, 4, 10), Vec3(10, 4, 10), CollisionMask::Sight));
  GameObject& b = ball("Through", Vec3(-5, 4, 10), 0.3f, Vec3(10, 0, 0));
  frames(60);
  EXPECT_GT(b.transform().position().x, 4.0f);
}

}  // namespace
}  // namespace fw::test
