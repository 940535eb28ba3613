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

using TriggerCase = ScriptCase;
class TriggerTable : public PhysicsTableTest<TriggerCase> {};

TEST_P(TriggerTable, CallbacksFollowTheOverlap) {
  GetParam().script(*this);
  EXPECT_THAT(lines, ElementsAreArray(GetParam().expected));
}

// A 2 m cube trigger at the origin and a 0.25 m ball 3 m to its left.
GameObject& stop(PhysicsWorldFixture& f) {
  GameObject& s = f.triggerBox("Stop", Vec3(0.0f), Vec3(2.0f));
  f.log(s);
  return s;
}

const TriggerCase kTriggerCases[] = {
    {"PassThroughEntersOnceAndExits",
     [](PhysicsWorldFixture& f) {
       stop(f);
       f.log(f.ball("Ball", Vec3(-3, 0, 0), 0.25f, Vec3(6, 0, 0)));
       f.frames(90);
     },
     {"Stop.Enter(Ball)", "Ball.Enter(Stop)", "Stop.Exit(Ball)", "Ball.Exit(Stop)"}},
    {"StayingInsideEntersOnce",
     [](PhysicsWorldFixture& f) {
       stop(f);
       f.log(f.ball("Ball", Vec3(0.5f, 0, 0)));
       f.frames(120);
     },
     {"Stop.Enter(Ball)", "Ball.Enter(Stop)"}},
    {"ReEntryEntersAgain",
     [](PhysicsWorldFixture& f) {
       stop(f);
       GameObject& ball = f.ball("Ball", Vec3(-3, 0, 0), 0.25f, Vec3(6, 0, 0));
       f.frames(60);  // through and out at x = 3
       PhysicsWorldFixture::body(ball).setVelocity(Vec3(-6, 0, 0));
       f.frames(60);
     },
     {"Stop.Enter(Ball)", "Stop.Exit(Ball)", "Stop.Enter(Ball)", "Stop.Exit(Ball)"}},
    {"KinematicBodyMovedByItsTransform",
     [](PhysicsWorldFixture& f) {
       stop(f);
       GameObject& ball = f.ball("Ball", Vec3(-3, 0, 0));
       PhysicsWorldFixture::body(ball).setKinematic(true);
       for (int i = 0; i <= 60; ++i) {
         ball.transform().setPosition(Vec3(-3.0f + 0.1f * static_cast<float>(i), 0, 0));
         f.frames(1);
       }
     },
     {"Stop.Enter(Ball)", "Stop.Exit(Ball)"}},
    {"TriggerDeactivatedWhileOccupiedGivesNoExit",
     [](PhysicsWorldFixture& f) {
       GameObject& s = stop(f);
       f.ball("Ball", Vec3(0.5f, 0, 0));
       f.frames(5);
       s.setActive(false);
       f.frames(5);
       f.lines.push_back("-- back on");
       s.setActive(true);
       f.frames(5);
     },
     {"Stop.Enter(Ball)", "-- back on", "Stop.Enter(Ball)"}},
    {"BodyDeactivatedInsideGivesNoExit",
     [](PhysicsWorldFixture& f) {
       stop(f);
       GameObject& ball = f.ball("Ball", Vec3(0.5f, 0, 0));
       f.frames(5);
       ball.setActive(false);
       f.frames(5);
       f.lines.push_back("-- back on");
       ball.setActive(true);
       f.frames(5);
     },
     {"Stop.Enter(Ball)", "-- back on", "Stop.Enter(Ball)"}},
    {"DisabledColliderGivesNoExit",
     [](PhysicsWorldFixture& f) {
       stop(f);
       GameObject& ball = f.ball("Ball", Vec3(0.5f, 0, 0));
       f.frames(5);
       ball.getComponent<SphereCollider>()->setEnabled(false);
       f.frames(5);
     },
     {"Stop.Enter(Ball)"}},
    {"DestroyedInsideGivesNoExit",
     [](PhysicsWorldFixture& f) {
       stop(f);
       GameObject& ball = f.ball("Ball", Vec3(0.5f, 0, 0));
       f.frames(5);
       f.runtime.destroy(ball);
       f.frames(5);
     },
     {"Stop.Enter(Ball)"}},
    {"TwoCollidersOfOneBodyEnterTwice",
     [](PhysicsWorldFixture& f) {
       stop(f);
       auto bus = PhysicsWorldFixture::make("Bus", Vec3(-4, 0, 0));
       Rigidbody& rb = bus->addComponent<Rigidbody>();
       rb.setUseGravity(false);
       rb.setVelocity(Vec3(6, 0, 0));
       bus->createChild("Front").addComponent<BoxCollider>(Vec3(0.5f)).setCenter(Vec3(0.5f, 0, 0));
       bus->createChild("Rear").addComponent<BoxCollider>(Vec3(0.5f)).setCenter(Vec3(-0.5f, 0, 0));
       GameObject& b = f.spawn(std::move(bus));
       f.log(b);
       f.log(*b.find("Front"));
       f.frames(40);  // both parts inside, not yet out
     },
     {"Stop.Enter(Front)", "Front.Enter(Stop)", "Bus.Enter(Stop)", "Stop.Enter(Rear)", "Bus.Enter(Stop)"}},
    {"TriggerCarriedByABody",
     [](PhysicsWorldFixture& f) {
       auto post = PhysicsWorldFixture::make("Post", Vec3(0, 0, 0));
       post->addComponent<BoxCollider>(Vec3(0.2f, 2.0f, 0.2f));
       f.log(f.spawn(std::move(post)));
       auto car = PhysicsWorldFixture::make("Car", Vec3(-4, 0, 0));
       car->addComponent<BoxCollider>(Vec3(0.5f));
       Rigidbody& rb = car->addComponent<Rigidbody>();
       rb.setUseGravity(false);
       rb.setVelocity(Vec3(4, 0, 0));
       car->createChild("Sensor").addComponent<BoxCollider>(Vec3(2.0f)).setTrigger(true);
       GameObject& c = f.spawn(std::move(car));
       f.log(c);
       f.log(*c.find("Sensor"));
       f.frames(50);  // the sensor reaches the post (at 0.73 s), the car's own box not yet (0.91 s)
     },
     {"Post.Enter(Sensor)", "Sensor.Enter(Post)", "Car.Enter(Post)"}},
    {"StaticCollidersNeverMeetStaticTriggers",
     [](PhysicsWorldFixture& f) {
       stop(f);
       auto wall = PhysicsWorldFixture::make("Wall", Vec3(0.5f, 0, 0));
       wall->addComponent<BoxCollider>(Vec3(0.5f));
       f.log(f.spawn(std::move(wall)));
       f.frames(10);
     },
     {}},
    {"ExitHandlerThatSwitchesTheOtherOffEndsTheDelivery",
     [](PhysicsWorldFixture& f) {
       GameObject& s = stop(f);
       GameObject& ball = f.ball("Ball", Vec3(0.5f, 0, 0));
       f.log(ball);
       // The stop hears first (registered first) and takes the ball away.
       s.getComponent<ContactLog>()->onEnter = [&](Collider&) { ball.setActive(false); };
       f.frames(3);
     },
     {"Stop.Enter(Ball)"}},
};

INSTANTIATE_TEST_SUITE_P(Triggers, TriggerTable, ::testing::ValuesIn(kTriggerCases), CaseName());

// --- Exact shapes: bounding boxes are not enough

// Diagonal distance from the centre of a cube of half-size 1 turned 45
// degrees about Y: its face is 1 m away along the diagonal, the corner of its
// bounding box 2 m.
float diagonalDistance(const Vec3& p) { return glm::length(Vec3(p.x, 0.0f, p.z)); }

TEST_F(PhysicsTest, RotatedTriggerEntersAtItsFaceNotItsBoundingBox) {
  GameObject& s = triggerBox("Stop", Vec3(0.0f), Vec3(2.0f), glm::angleAxis(glm::radians(45.0f), Vec3(0, 1, 0)));
  log(s);
  const Vec3 diagonal = glm::normalize(Vec3(-1, 0, -1));
  // Well inside the bounding box (|x| = |z| = 1.27 < 1.41), outside the cube.
  GameObject& probe = ball("Probe", diagonal * 1.8f, 0.1f);
  frames(30);
  EXPECT_THAT(lines, IsEmpty()) << "entered at its bounding box";

  // Walk in at 0.6 m/s (1 cm a step) and note where it is when it enters.
  float enteredAt = -1.0f;
  s.getComponent<ContactLog>()->onEnter = [&](Collider&) { enteredAt = diagonalDistance(probe.transform().position()); };
  body(probe).setVelocity(-diagonal * 0.6f);
  frames(120);
  ASSERT_THAT(lines, ElementsAre("Stop.Enter(Probe)"));
  // The shapes touch at 1.1 m; the callback comes one step after contact.
  EXPECT_LE(enteredAt, 1.1f);
  EXPECT_GT(enteredAt, 1.07f);

  // Walk out again: it leaves at the face too, not at the bounding box.
  float leftAt = -1.0f;
  s.getComponent<ContactLog>()->onExit = [&](Collider&) { leftAt = diagonalDistance(probe.transform().position()); };
  body(probe).setVelocity(diagonal * 0.6f);
  frames(120);
  ASSERT_THAT(lines, ElementsAre("Stop.Enter(Probe)", "Stop.Exit(Probe)"));
  EXPECT_GE(leftAt, 1.1f);
  EXPECT_LT(leftAt, 1.13f);
}

TEST_F(PhysicsTest, SphereTriggerIgnoresTheCornersOfItsBounds) {
  auto o = make("Zone");
  o->addComponent<SphereCollider>(1.0f).setTrigger(true);
  log(spawn(std::move(o)));
  // In the corner of the sphere's bounding cube, 1.3 m from its centre.
  ball("Probe", Vec3(0.75f, 0.75f, 0.75f), 0.1f);
  frames(10);
  EXPECT_THAT(lines, IsEmpty());
}

// --- Substeps: changes inside one frame are all seen

TEST_F(PhysicsTest, OverlapThatBeginsAndEndsWithinOneFrameIsDelivered) {
  triggerBox("Gate", Vec3(0.0f), Vec3(0.6f, 2.0f, 2.0f));
  GameObject& shot = ball("Shot", Vec3(-0.8f, 0, 0), 0.1f, Vec3(30, 0, 0));
  log(shot);
  // One long frame of four steps: the shot is in the gate for two of them.
  frames(1, 4.0 / 60.0);
  EXPECT_EQ(world.stepCount(), 4u);
  EXPECT_THAT(lines, ElementsAre("Shot.Enter(Gate)", "Shot.Exit(Gate)"));
  EXPECT_GT(shot.transform().position().x, 0.4f);
}

TEST_F(PhysicsTest, TriggerChildOfATriggerOwnerOnTheSameBodyDoesNotSeeItsOwnBody) {
  auto car = make("Car");
  car->addComponent<BoxCollider>(Vec3(2.0f));
  car->addComponent<Rigidbody>().setUseGravity(false);
  car->createChild("Sensor").addComponent<BoxCollider>(Vec3(3.0f)).setTrigger(true);
  GameObject& c = spawn(std::move(car));
  log(c);
  frames(10);
  EXPECT_THAT(lines, IsEmpty());
}

TEST_F(PhysicsTest, TriggerMovedOntoASleepingBodyFindsIt) {
  ground();
  GameObject& crate = ball("Crate", Vec3(0, 0.25f, 0), 0.25f, Vec3(0.0f), true);
  GameObject& zone = triggerBox("Zone", Vec3(10, 1, 0), Vec3(2.0f));
  log(zone);
  frames(600);
  ASSERT_TRUE(body(crate).isSleeping());
  zone.transform().setPosition(Vec3(0, 1, 0));
  frames(2);
  zone.transform().setPosition(Vec3(-10, 1, 0));
  frames(2);
  EXPECT_THAT(lines, ElementsAre("Zone.Enter(Crate)", "Zone.Exit(Crate)"));
}

TEST_F(PhysicsTest, ObjectThatBecomesATriggerStopsColliding) {
  ground();
  GameObject& b = ball("Ball", Vec3(0, 0.24f, 0), 0.25f, Vec3(0.0f), true);
  frames(30);
  EXPECT_NEAR(b.transform().position().y, 0.25f, 0.02f);
  b.getComponent<SphereCollider>()->setTrigger(true);
  frames(30);
  // Nothing holds it up any more: it falls through the ground it now only overlaps.
  EXPECT_LT(b.transform().position().y, -0.5f);
}

}  // namespace
}  // namespace fw::test
