/*
 * Casts rays into small scenes and checks what comes back: the collider the mask lets through, the
 * nearest body, the one behind it when that is left out, or nothing. The fixture's helpers place
 * the objects, and hits are told apart by address. Several rays follow a change with no step
 * between, so the query itself has to take that change in.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.hpp"

namespace fw::test {
namespace {

// A road box with its top at y = 0 and a stop volume over it, 4 m high.
class WheelRayTest : public PhysicsTest {
 protected:
  WheelRayTest() : road(ground(Vec3(40, 1, 40), 0.0f, "Road")), stop(triggerBox("Stop", Vec3(0, 2, 0), Vec3(6, 4, 16))) {}
  GameObject& road;
  GameObject& stop;
};

TEST_F(WheelRayTest, TriggerOverTheRoadIsWhatAnUnfilteredRaySees) {
  auto all = world.raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), CollisionMask::All);
  ASSERT_TRUE(all);
  EXPECT_EQ(&all->collider->gameObject(), &stop);
  EXPECT_NEAR(all->point.y, 4.0f, 1e-4f);

  auto wheel = world.raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), CollisionMask::WheelRay);
  ASSERT_TRUE(wheel);
  EXPECT_EQ(&wheel->collider->gameObject(), &road);
  EXPECT_NEAR(wheel->point.y, 0.0f, 1e-4f);
  // Distance is in metres, not a fraction of the ray: this one is 11 m long and meets the road
  // after 10.
  EXPECT_NEAR(wheel->distance, 10.0f, 1e-4f);
  EXPECT_NEAR(wheel->normal.y, 1.0f, 1e-5f);
  EXPECT_EQ(wheel->rigidbody, nullptr);
}

TEST_F(WheelRayTest, BusStandingInAStopVolumeKeepsAllWheelsOnTheRoad) {
  auto bus = make("Bus", Vec3(0, 1.6f, 0));
  bus->setTag("Player");
  bus->addComponent<BoxCollider>(Vec3(2.5f, 2.0f, 12.0f), Vec3(0, 0.6f, 0));
  Rigidbody& chassis = bus->addComponent<Rigidbody>();
  chassis.setMass(11000.0f);
  chassis.setCollisionGroup(CollisionGroup::Vehicle);
  chassis.setKinematic(true);  // frozen at the stop
  GameObject& b = spawn(std::move(bus));
  // The log is attached before the frames run, so that the Enter of the first overlap is written
  // down.
  ContactLog& busLog = log(b);
  frames(10);
  ASSERT_THAT(lines, ::testing::ElementsAre("Bus.Enter(Stop)"));
  (void)busLog;

  // The wheel rays start at the suspension mounts, inside both the chassis and
  // the stop volume, and reach 1.2 m down.
  const Vec3 mounts[] = {{-1.05f, -0.75f, 3.4f}, {1.05f, -0.75f, 3.4f}, {-1.0f, -0.75f, -2.6f}, {1.0f, -0.75f, -2.6f}};
  for (const Vec3& mount : mounts) {
    const Vec3 from = b.transform().transformPoint(mount);
    // The mount is at y 1.6 - 0.75 = 0.85 and the ray ends at -0.35, so it crosses the road's top
    // at 0.
    auto hit = world.raycast(from, from - Vec3(0, 1.2f, 0), CollisionMask::WheelRay, &chassis);
    ASSERT_TRUE(hit) << "wheel at " << mount.x << ", " << mount.z << " hangs in the air";
    EXPECT_EQ(&hit->collider->gameObject(), &road);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
  }
}

TEST_F(PhysicsTest, RayCanLeaveOneBodyOut) {
  GameObject& near = ball("Near", Vec3(0, 0, 2));
  GameObject& far = ball("Far", Vec3(0, 0, 6));
  auto first = world.raycast(Vec3(0.0f), Vec3(0, 0, 10));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->rigidbody, &body(near));
  auto past = world.raycast(Vec3(0.0f), Vec3(0, 0, 10), CollisionMask::Solid, &body(near));
  ASSERT_TRUE(past);
  EXPECT_EQ(past->rigidbody, &body(far));
  // The far ball's centre is 6 m away and its radius is 0.25, which puts its near side at 5.75.
  EXPECT_NEAR(past->distance, 5.75f, 1e-4f);
}

TEST_F(PhysicsTest, RayMissesAndEmptyRays) {
  ball("Ball", Vec3(0, 0, 2));
  EXPECT_FALSE(world.raycast(Vec3(5, 0, 0), Vec3(5, 0, 10)));
  // Both ends lie at the ball's centre: a ray of no length counts as a miss even there.
  EXPECT_FALSE(world.raycast(Vec3(0, 0, 2), Vec3(0, 0, 2)));
  EXPECT_FALSE(world.raycast(Vec3(0.0f), Vec3(0, 0, 10), CollisionMask::Triggers));
}

TEST_F(PhysicsTest, RaySeesWhatWasSwitchedOnThisFrameAndNotWhatWasSwitchedOff) {
  GameObject& wall = spawn([] {
    auto o = make("Wall", Vec3(0, 0, 3));
    o->addComponent<BoxCollider>(Vec3(4, 4, 0.2f));
    return o;
  }());
  // No step yet since it woke.
  auto hit = world.raycast(Vec3(0.0f), Vec3(0, 0, 10));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.z, 2.9f, 1e-4f);
  wall.setActive(false);
  EXPECT_FALSE(world.raycast(Vec3(0.0f), Vec3(0, 0, 10)));
  // Moved while inactive, so waking has to take up the new place: the near face is then at 5 - 0.1
  // = 4.9.
  wall.transform().setPosition(Vec3(0, 0, 5));
  wall.setActive(true);
  hit = world.raycast(Vec3(0.0f), Vec3(0, 0, 10));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.z, 4.9f, 1e-4f);
}

TEST_F(PhysicsTest, MovedStaticColliderIsFoundWhereItIsNow) {
  GameObject& post = spawn([] {
    auto o = make("Post", Vec3(0, 0, 3));
    o->addComponent<BoxCollider>(Vec3(1.0f));
    return o;
  }());
  // This step settles the post at its first place; the move after it gets no step, so a stale
  // position would show in both rays.
  frames(1);
  post.transform().setPosition(Vec3(8, 0, 3));
  EXPECT_FALSE(world.raycast(Vec3(0, 0, 0), Vec3(0, 0, 10)));
  auto hit = world.raycast(Vec3(8, 0, 0), Vec3(8, 0, 10));
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), &post);
}

}  // namespace
}  // namespace fw::test
