/*
 * Checks when a collision is reported, to whom and with what data. The table's scripts build a
 * scene and play it through the fixture; each callback adds a line, and the whole list is compared
 * in order, so a missing, repeated or swapped callback fails. The later tests read the recorded
 * contact itself and follow bodies that have fallen asleep.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.hpp"

namespace fw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;

using CollisionCase = ScriptCase;
class CollisionTable : public PhysicsTableTest<CollisionCase> {};

TEST_P(CollisionTable, CollisionBeginsAreDelivered) {
  GetParam().script(*this);
  EXPECT_THAT(lines, ElementsAreArray(GetParam().expected));
}

// Two of these 1 m boxes touch when their centres are 1 m apart. Gravity is off, so a crate moves
// only when a script or a contact moves it.
GameObject& crate(PhysicsWorldFixture& f, std::string name, const Vec3& position, bool kinematic) {
  auto o = PhysicsWorldFixture::make(std::move(name), position);
  o->addComponent<BoxCollider>(Vec3(1.0f));
  Rigidbody& rb = o->addComponent<Rigidbody>();
  rb.setKinematic(kinematic);
  rb.setUseGravity(false);
  return f.spawn(std::move(o));
}

const CollisionCase kCollisionCases[] = {
    {"DroppedBallHitsTheGroundOnceAndRests",
     [](PhysicsWorldFixture& f) {
       f.log(f.ground());
       f.log(f.ball("Ball", Vec3(0, 2, 0), 0.25f, Vec3(0.0f), true));
       // Four seconds, most of them at rest on the ground: a lasting contact must not be reported
       // again.
       f.frames(240);
     },
     {"Ground.Collide(Ball)", "Ball.Collide(Ground)"}},
    {"LiftedAndDroppedAgainHitsAgain",
     [](PhysicsWorldFixture& f) {
       f.ground();
       GameObject& b = f.ball("Ball", Vec3(0, 1, 0), 0.25f, Vec3(0.0f), true);
       f.log(b);
       f.frames(120);
       // The jump ends the contact, so the second landing counts as a new collision and gives a
       // second line.
       b.transform().setPosition(Vec3(0, 1, 0));
       f.frames(120);
     },
     {"Ball.Collide(Ground)", "Ball.Collide(Ground)"}},
    {"KinematicOnStaticIsNoCollision",
     [](PhysicsWorldFixture& f) {
       f.log(f.ground());
       // The underside is at 0.4 - 0.5 = -0.1, so the lift is 0.1 m deep in the ground and the
       // silence is not for want of an overlap.
       f.log(crate(f, "Lift", Vec3(0, 0.4f, 0), true));
       f.frames(30);
     },
     {}},
    {"KinematicAgainstKinematicIsNoCollision",
     [](PhysicsWorldFixture& f) {
       f.log(crate(f, "A", Vec3(0, 0, 0), true));
       // Centres 0.9 m apart make the two boxes overlap by 0.1 m.
       f.log(crate(f, "B", Vec3(0.9f, 0, 0), true));
       f.frames(30);
     },
     {}},
    {"KinematicPushingADynamicBodyCollides",
     [](PhysicsWorldFixture& f) {
       GameObject& pusher = crate(f, "Pusher", Vec3(-2, 0, 0), true);
       f.log(pusher);
       f.log(crate(f, "Crate", Vec3(0, 0, 0), false));
       // The facing sides start at -1.5 and -0.5. At 0.05 m a frame the 1 m gap closes after 20
       // moves, and the other 20 push the crate.
       for (int i = 0; i < 40; ++i) {
         pusher.transform().translate(Vec3(0.05f, 0, 0));
         f.frames(1);
       }
     },
     {"Pusher.Collide(Crate)", "Crate.Collide(Pusher)"}},
    {"RigidBodyObjectHearsItsChildColliders",
     [](PhysicsWorldFixture& f) {
       f.ground();
       auto bus = PhysicsWorldFixture::make("Bus", Vec3(0, 2, 0));
       bus->addComponent<Rigidbody>();
       bus->createChild("Body").addComponent<BoxCollider>(Vec3(2, 1, 4));
       GameObject& b = f.spawn(std::move(bus));
       // The bus has the rigid body but no collider of its own. The child that owns the collider
       // hears the hit first, then the bus, although the bus was given its log first.
       f.log(b);
       f.log(*b.find("Body"));
       f.frames(120);
     },
     {"Body.Collide(Ground)", "Bus.Collide(Ground)"}},
};

INSTANTIATE_TEST_SUITE_P(Collisions, CollisionTable, ::testing::ValuesIn(kCollisionCases), CaseName());

TEST_F(PhysicsTest, CollisionTellsTheOtherSideAndTheImpact) {
  ContactLog& groundLog = log(ground());
  GameObject& b = ball("Ball", Vec3(0, 1.25f, 0), 0.25f, Vec3(0.0f), true);
  ContactLog& ballLog = log(b);
  frames(120);
  // Asserted, not expected, because the code below takes element 0 and would read past the end of
  // an empty list.
  ASSERT_EQ(ballLog.collisions.size(), 1u);
  ASSERT_EQ(groundLog.collisions.size(), 1u);
  const SeenCollision& onBall = ballLog.collisions[0];
  const SeenCollision& onGround = groundLog.collisions[0];

  EXPECT_EQ(onBall.other, "Ground");
  // This is the other side's rigid body, which is null for static ground.
  EXPECT_EQ(onBall.rigidbody, nullptr);
  EXPECT_EQ(onGround.other, "Ball");
  EXPECT_EQ(onGround.rigidbody, &body(b));
  // The normal pushes each side away from the other.
  EXPECT_NEAR(onBall.normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(onGround.normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(onBall.point.y, 0.0f, 0.05f);
  // A 1 m fall: about 4.4 m/s, downward for the ball.
  EXPECT_NEAR(onBall.relativeVelocity.y, -std::sqrt(2.0f * 9.81f * 1.0f), 0.3f);
  // Each side sees its own velocity minus the other's, so the two values are equal and opposite.
  EXPECT_NEAR(onGround.relativeVelocity.y, -onBall.relativeVelocity.y, 1e-4f);
}

TEST_F(PhysicsTest, SleepingBodyStillTouchesAndBeginsNoNewCollision) {
  ground();
  GameObject& b = ball("Ball", Vec3(0, 0.26f, 0), 0.25f, Vec3(0.0f), true);
  log(b);
  frames(600);  // long enough to fall asleep
  EXPECT_TRUE(body(b).isSleeping());
  // Neither falling asleep nor waking may count as the end of a contact, or the ball would report
  // the ground a second time.
  body(b).wakeUp();
  frames(60);
  EXPECT_THAT(lines, ElementsAre("Ball.Collide(Ground)"));
}

TEST_F(PhysicsTest, BodyLeftWithoutItsSupportFalls) {
  GameObject& floor = ground(Vec3(4, 1, 4));
  GameObject& b = ball("Ball", Vec3(0, 0.26f, 0), 0.25f, Vec3(0.0f), true);
  frames(600);
  // An awake ball would fall in any case, so the test means nothing unless the ball is asleep
  // here.
  ASSERT_TRUE(body(b).isSleeping());
  // A chunk of road switched off under a resting body: the body wakes and falls.
  floor.setActive(false);
  frames(60);
  // A ball left asleep would hang at 0.25 m; one that wakes falls nearly 5 m in this second.
  EXPECT_LT(b.transform().position().y, -1.0f);
}

}  // namespace
}  // namespace fw::test
