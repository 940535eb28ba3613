/*
 * Checks how frame times become fixed physics steps and how time scale, forces, body settings and
 * gravity behave across them. The table cases hand raw seconds to the runtime and count the
 * world's steps; the other tests run fixture frames of a chosen length, then read back velocities,
 * positions or logged callbacks. Speeds are worked out from whole 1/60 s steps. The last part
 * plays one scripted scene in two separate worlds and compares the outcomes bit for bit.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "physics_fixture.hpp"

namespace fw::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// --- Fixed steps from frame times

struct StepCase {
  std::string name;
  double frame;  // seconds
  int frames;
  std::uint64_t steps;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

using StepTable = PhysicsTableTest<StepCase>;

TEST_P(StepTable, ScaledTimeIsCutIntoFixedSteps) {
  const StepCase& c = GetParam();
  std::uint64_t worst = 0;
  for (int i = 0; i < c.frames; ++i) {
    const std::uint64_t before = world.stepCount();
    runtime.frame(c.frame);
    // The total alone could hide a frame that overran the cap and another that fell short, so the
    // largest single frame is kept too.
    worst = std::max(worst, world.stepCount() - before);
  }
  EXPECT_EQ(world.stepCount(), c.steps);
  EXPECT_LE(worst, static_cast<std::uint64_t>(PhysicsWorld::maxStepsPerFrame));
  // For the stall case this shows that time beyond the cap is dropped: carried over, it would
  // still be pending here.
  EXPECT_LT(world.pendingTime(), PhysicsWorld::fixedStep);
}

// In the hair-short row 600 frames add up to 9.99996 s, 0.04 ms less than 600 steps take, so it
// passes only if a step may run slightly early. At 144 Hz, 1440 frames make 10 s, again 600 steps.
const StepCase kStepCases[] = {
    {"ExactlyOneStepAFrame", 1.0 / 60.0, 600, 600},
    {"FrameTimeRoundedToFloat", static_cast<float>(1.0 / 60.0), 600, 600},
    {"FrameTimeAHairShort", 0.0166666, 600, 600},
    {"HalfStepFrames", 1.0 / 120.0, 600, 300},
    {"TwoStepFrames", 1.0 / 30.0, 300, 600},
    {"OddFrames", 1.0 / 144.0, 1440, 600},
    {"LongStallIsCappedNotCarried", 1.0, 3, 3 * PhysicsWorld::maxStepsPerFrame},
    {"ZeroFrames", 0.0, 100, 0},
};

INSTANTIATE_TEST_SUITE_P(Stepping, StepTable, ::testing::ValuesIn(kStepCases), CaseName());

TEST_F(PhysicsTest, TimeScaleZeroStopsPhysics) {
  ground();
  GameObject& b = ball("Ball", Vec3(0, 3, 0), 0.25f, Vec3(1, 0, 0), true);
  log(b);
  frames(10);
  // Taken in mid-fall, so even one step at time scale zero would change the position.
  const Vec3 before = b.transform().position();
  const std::uint64_t steps = world.stepCount();
  runtime.time().setTimeScale(0.0);
  frames(120);
  EXPECT_EQ(world.stepCount(), steps);
  EXPECT_EQ(b.transform().position(), before);
  EXPECT_THAT(lines, IsEmpty());
  runtime.time().setTimeScale(1.0);
  frames(120);
  EXPECT_THAT(lines, ElementsAre("Ball.Collide(Ground)"));
}

TEST_F(PhysicsTest, HalfTimeScaleHalvesTheSteps) {
  runtime.time().setTimeScale(0.5);
  frames(120);
  EXPECT_EQ(world.stepCount(), 60u);
}

// --- Forces: applied inside the step, never lost, never doubled

TEST_F(PhysicsTest, ForceAddedInAFrameWithoutAStepActsInTheNextStep) {
  GameObject& b = ball("Ball", Vec3(0.0f), 0.25f, Vec3(0.0f), false, 2.0f);
  frames(1);
  body(b).addForce(Vec3(120, 0, 0));
  frames(1, 1.0 / 120.0);  // no step: Bullet's own force clearing must not lose it
  EXPECT_EQ(body(b).velocity().x, 0.0f);
  // The two half frames add up to 1/60 s, so the step falls here and must still find the force
  // added before the first.
  frames(1, 1.0 / 120.0);
  // 120 N on 2 kg for one 1/60 s step.
  EXPECT_NEAR(body(b).velocity().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, ForceActsForOneStepOnlyEvenInALongFrame) {
  GameObject& b = ball("Ball", Vec3(0.0f), 0.25f, Vec3(0.0f), false, 2.0f);
  frames(1);
  body(b).addForce(Vec3(120, 0, 0));
  body(b).addTorque(Vec3(0, 6, 0));
  // This frame holds four steps. A force kept for all of them would give 4 m/s and 8 rad/s instead
  // of 1 and 2.
  frames(1, 4.0 / 60.0);
  EXPECT_NEAR(body(b).velocity().x, 1.0f, 1e-5f);
  // I = 0.4 m r^2 = 0.05 kg m^2: 6 N m for 1/60 s gives 2 rad/s.
  EXPECT_NEAR(body(b).angularVelocity().y, 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, SubstepListenerRunsOncePerStepWithItsSeconds) {
  GameObject& b = ball("Ball", Vec3(0.0f), 0.25f, Vec3(0.0f), false, 2.0f);
  std::vector<double> seen;
  world.substep().subscribe([&](double seconds) {
    seen.push_back(seconds);
    // The push must count in the step about to run. If it waited for the next one, only 29 of the
    // 30 would act and the speed would be 2.42 m/s.
    body(b).addForce(Vec3(10, 0, 0));  // a steady push, like an engine
  });
  frames(10, 3.0 / 60.0);
  ASSERT_EQ(seen.size(), 30u);
  EXPECT_THAT(seen, Each(static_cast<double>(static_cast<float>(PhysicsWorld::fixedStep))));
  // 10 N on 2 kg for half a second, whatever the frame length.
  EXPECT_NEAR(body(b).velocity().x, 2.5f, 1e-4f);
}

TEST_F(PhysicsTest, SettingsChangedFromASubstepListenerApplyFromTheNextStep) {
  GameObject& b = ball("Ball", Vec3(0, 10, 0), 0.25f, Vec3(0.0f), true);
  GameObject& wall = spawn([] {
    auto o = make("Wall", Vec3(0, 0, 3));
    o->addComponent<BoxCollider>(Vec3(4, 40, 0.2f));
    return o;
  }());
  int calls = 0;
  std::optional<RaycastHit> seen;
  world.substep().subscribe([&](double) {
    if (++calls != 2) return;
    body(b).setKinematic(true);
    body(b).setCollisionGroup(CollisionGroup::Vehicle);
    // A query must also work from inside a step. The ball is near y = 10, so the ray along Z meets
    // only the wall, whose near face is at z = 2.9.
    seen = world.raycast(Vec3(0, 0, 0), Vec3(0, 0, 10));
  });
  frames(1);
  const float afterOneStep = b.transform().position().y;
  frames(1);  // the listener switches it in this step; the step still moves it
  EXPECT_LT(b.transform().position().y, afterOneStep);
  const float frozen = b.transform().position().y;
  frames(10);
  EXPECT_EQ(b.transform().position().y, frozen);
  ASSERT_TRUE(seen);
  EXPECT_EQ(&seen->collider->gameObject(), &wall);
}

TEST_F(PhysicsTest, GravityFollowsTheWorldSettingAndTheBodyFlag) {
  GameObject& falling = ball("Falling", Vec3(0, 0, 0), 0.25f, Vec3(0.0f), true);
  GameObject& floating = ball("Floating", Vec3(5, 0, 0), 0.25f, Vec3(0.0f), false);
  // Set after both balls are spawned, so the new value must reach them too: 60 steps at 2 m/s^2
  // give -2 m/s.
  world.setGravity(Vec3(0, -2, 0));
  frames(60);
  EXPECT_NEAR(body(falling).velocity().y, -2.0f, 1e-3f);
  EXPECT_EQ(body(floating).velocity().y, 0.0f);
}

// --- Determinism: two fresh worlds, one input trace

struct Trace {
  std::vector<Vec3> positions;
  std::vector<Quat> rotations;
  std::vector<std::string> lines;
};

// Each call builds its own world, and the results are copied out before the fixture and the
// objects behind the pointers go away.
Trace runTrace() {
  PhysicsWorldFixture f;
  f.ground();
  f.triggerBox("Zone", Vec3(0, 1, 0), Vec3(3, 2, 3));
  std::vector<GameObject*> bodies;
  for (int i = 0; i < 12; ++i) {
    const float x = static_cast<float>(i % 4) * 0.7f - 1.0f;
    const float y = 1.0f + static_cast<float>(i) * 0.8f;
    auto o = PhysicsWorldFixture::make("Body" + std::to_string(i), Vec3(x, y, 0.1f * static_cast<float>(i)),
                                       glm::angleAxis(0.3f * static_cast<float>(i), Vec3(0.3f, 1, 0.2f)));
    if (i % 2 == 0) {
      o->addComponent<BoxCollider>(Vec3(0.6f, 0.4f, 0.8f));
    } else {
      o->addComponent<CapsuleCollider>(0.2f, 1.0f, CapsuleAxis::Z);
    }
    o->addComponent<Rigidbody>().setMass(1.0f + static_cast<float>(i));
    GameObject& g = f.spawn(std::move(o));
    f.log(g);
    bodies.push_back(&g);
  }
  for (int frame = 0; frame < 300; ++frame) {
    // Frames 0, 25 and so on to 275 push bodies 0 to 11 once each. Body 5 gets its push at frame
    // 125, before it turns kinematic at 200.
    if (frame % 25 == 0) PhysicsWorldFixture::body(*bodies[frame / 25 % 12]).addForce(Vec3(300, 400, -200));
    if (frame == 150) bodies[3]->transform().setPosition(Vec3(0, 4, 0));
    if (frame == 200) PhysicsWorldFixture::body(*bodies[5]).setKinematic(true);
    f.frames(1, frame % 3 == 0 ? 1.0 / 30.0 : 1.0 / 60.0);
  }
  Trace t;
  for (GameObject* g : bodies) {
    t.positions.push_back(g->transform().position());
    t.rotations.push_back(g->transform().rotation());
  }
  t.lines = f.lines;
  return t;
}

TEST(PhysicsDeterminism, SameInputGivesBitIdenticalResults) {
  const Trace a = runTrace();
  const Trace b = runTrace();
  ASSERT_EQ(a.positions.size(), b.positions.size());
  // Comparing bytes is stricter than comparing floats, which would let 0 and -0 pass as equal. The
  // size check above keeps the read within both arrays.
  EXPECT_EQ(std::memcmp(a.positions.data(), b.positions.data(), a.positions.size() * sizeof(Vec3)), 0);
  EXPECT_EQ(std::memcmp(a.rotations.data(), b.rotations.data(), a.rotations.size() * sizeof(Quat)), 0);
  EXPECT_EQ(a.lines, b.lines);
  // Two empty logs would match as well and prove nothing about callback order.
  EXPECT_FALSE(a.lines.empty());
}

}  // namespace
}  // namespace fw::test
