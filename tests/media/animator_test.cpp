/*
 * Plays small clips on a door in a real scene and checks the pose, the state time and the material
 * that result. The fixture adds clips, a controller and a material to the asset library, and
 * loadDoor then builds the scene around them. Tests pick a state, let time pass and read the hinge
 * or the panel. The closing tests need no scene: they sample tracks, clip time and the
 * controller's state list directly.
 */
#include <gtest/gtest.h>

#include "engine/media/animator.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "media_fixture.hpp"

namespace fw::test {
namespace {

// A door whose hinge child "Hinge" swings 0 to 90 degrees about Y in 1 s
// ("Open", not looping), a "Swing" state that loops the same motion, and a
// "Fade" that takes the panel's material from opaque to clear.
class AnimatorTest : public MediaTest {
 protected:
  AnimatorTest() {
    auto& open = media.assets.add(std::make_unique<AnimationClip>("Open", 1.0, false));
    open.addTrack("Hinge", TrackProperty::LocalEulerAngles, {{0.0, Vec3(0, 0, 0)}, {1.0, Vec3(0, 90, 0)}});
    auto& swing = media.assets.add(std::make_unique<AnimationClip>("Swing", 1.0, true));
    swing.tracks = open.tracks;
    // A clip of no length: one key gives the closed pose, and there is no time to run through.
    auto& idle = media.assets.add(std::make_unique<AnimationClip>("Idle", 0.0, false));
    idle.addTrack("Hinge", TrackProperty::LocalEulerAngles, {{0.0, Vec3(0, 0, 0)}});
    auto& fade = media.assets.add(std::make_unique<AnimationClip>("Fade", 0.5, false));
    // An alpha track keeps its value in the x component of each key; y and z play no part in the
    // expected fade.
    fade.addTrack("Hinge/Panel", TrackProperty::Alpha, {{0.0, Vec3(1, 0, 0)}, {0.5, Vec3(0, 0, 0)}});
    // No object of the door has this path. The track stands between two that do have targets, so
    // the fade test also shows that a miss does not end the pass over the tracks.
    fade.addTrack("Missing/Child", TrackProperty::LocalScale, {{0.0, Vec3(2.0f)}});
    // An empty path addresses the object that carries the animator, here the door itself.
    fade.addTrack("", TrackProperty::LocalPosition, {{0.0, Vec3(0, 0, 0)}, {0.5, Vec3(0, 0, 5)}});

    controller = &media.assets.add(std::make_unique<AnimatorController>("Door"));
    // Added first, so this is the state the controller falls back on as its default.
    controller->addState("Idle", &idle);
    controller->addState("Open", &open);
    controller->addState("Swing", &swing);
    controller->addState("Fade", &fade);
    panelMaterial = &media.assets.add(std::make_unique<Material>("Paint"));
  }

  // With active false the door is loaded asleep, so a test can watch the animator wake. The
  // pointers used by the tests are looked up again in the active scene once loading is done; until
  // then they are null.
  void loadDoor(bool active = true) {
    load([&](Scene& s) {
      GameObject& door = s.createRoot("Door");
      door.setActive(active);
      door.addComponent<Animator>(controller);
      GameObject& panel = door.createChild("Hinge").createChild("Panel");
      panel.addComponent<MeshRenderer>(nullptr, panelMaterial);
    });
    door = runtime.activeScene()->find("Door");
    hinge = door->find("Hinge");
    animator = door->getComponent<Animator>();
  }
  float hingeYaw() const { return hinge->transform().localEulerAngles().y; }

  AnimatorController* controller = nullptr;
  Material* panelMaterial = nullptr;
  GameObject* door = nullptr;
  GameObject* hinge = nullptr;
  Animator* animator = nullptr;
};

struct LoopCase {
  const char* state;
  double seconds;
  float yaw;
  bool finished;
};

class AnimatorLoopTest : public AnimatorTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(AnimatorLoopTest, TracksRunInScaledTimeAndLoopOrHold) {
  const LoopCase& c = GetParam();
  loadDoor();
  animator->play(c.state);
  advance(c.seconds);
  EXPECT_NEAR(hingeYaw(), c.yaw, 0.5f);
  EXPECT_EQ(animator->finished(), c.finished);
  EXPECT_EQ(animator->lastPlayed(), c.state);
}

INSTANTIATE_TEST_SUITE_P(States, AnimatorLoopTest,
                         ::testing::Values(LoopCase{"Open", 0.5, 45.0f, false}, LoopCase{"Open", 1.5, 90.0f, true},
                                           LoopCase{"Open", 10.0, 90.0f, true}, LoopCase{"Swing", 1.25, 22.5f, false},
                                           LoopCase{"Swing", 2.5, 45.0f, false}));

TEST_F(AnimatorTest, EntersTheDefaultStateWhenItFirstBecomesActive) {
  loadDoor(false);
  EXPECT_EQ(animator->lastPlayed(), "");
  door->setActive(true);
  EXPECT_EQ(animator->lastPlayed(), "Idle");
}

TEST_F(AnimatorTest, PlayShowsTheFirstPoseAtOnceAndRecordsTheState) {
  loadDoor();
  // The hinge is turned by hand so that a yaw of 0 can come only from play writing the pose
  // itself; no frame runs in between.
  hinge->transform().setLocalEulerAngles(Vec3(0, 30, 0));
  animator->play("Open");
  EXPECT_NEAR(hingeYaw(), 0.0f, 1e-3f);
  animator->play("Swing");
  EXPECT_EQ(animator->lastPlayed(), "Swing");
  EXPECT_TRUE(animator->isInState("Swing"));
}

// Without a time, playing the current state again is a no-op, so a script may ask for it
// repeatedly. Passing 0 rewinds it, and passing 0.5 enters the one-second Open halfway, at 45
// degrees.
TEST_F(AnimatorTest, PlayingTheCurrentStateKeepsItGoingAndARestartNeedsATime) {
  loadDoor();
  animator->play("Swing");
  advance(0.5);
  animator->play("Swing");
  EXPECT_NEAR(animator->stateTime(), 0.5, 1e-6);
  animator->play("Swing", 0.0f);
  EXPECT_DOUBLE_EQ(animator->stateTime(), 0.0);
  animator->play("Open", 0.5f);
  EXPECT_NEAR(hingeYaw(), 45.0f, 1e-3f);
}

TEST_F(AnimatorTest, AnUnknownStateLogsOneErrorAndChangesNothing) {
  loadDoor();
  animator->play("Open");
  advance(0.5);
  const float yaw = hingeYaw();
  const int before = errorLines();

  animator->play("open");  // states are compared exactly

  EXPECT_EQ(errorLines(), before + 1);
  EXPECT_TRUE(runtime.log().contains("Animator on \"Door\" has no state \"open\""));
  EXPECT_EQ(animator->lastPlayed(), "Open");
  EXPECT_NEAR(animator->stateTime(), 0.5, 1e-6);
  EXPECT_FLOAT_EQ(hingeYaw(), yaw);
}

// A quarter second gives 22.5 degrees, and the second spent at scale 0 adds nothing. At scale 2
// the next quarter counts as half a second, so the state stands at 0.75 s, which is 67.5 degrees.
TEST_F(AnimatorTest, ATimeScaleOfZeroFreezesTheAnimation) {
  loadDoor();
  animator->play("Open");
  advance(0.25);
  runtime.time().setTimeScale(0.0);
  advance(1.0);
  EXPECT_NEAR(hingeYaw(), 22.5f, 0.5f);
  runtime.time().setTimeScale(2.0);
  advance(0.25);
  EXPECT_NEAR(hingeYaw(), 67.5f, 0.5f);
}

// Speed 2 on the state times 0.5 on the animator is 1, so half a second still gives 45 degrees.
// Either factor alone would give 90 or 22.5.
TEST_F(AnimatorTest, StateAndAnimatorSpeedsMultiply) {
  controller->addState("FastOpen", media.assets.animationClip("Open"), 2.0f);
  loadDoor();
  animator->speed = 0.5f;
  animator->play("FastOpen");
  advance(0.5);
  EXPECT_NEAR(hingeYaw(), 45.0f, 0.5f);
}

TEST_F(AnimatorTest, DeactivationKeepsTheStateAndItsTime) {
  loadDoor();
  animator->play("Open");
  advance(0.5);
  door->setActive(false);
  // This second passes while the door is asleep and must not be added to the state's time.
  advance(1.0);
  door->setActive(true);
  EXPECT_EQ(animator->lastPlayed(), "Open");
  EXPECT_NEAR(animator->stateTime(), 0.5, 1e-6);
}

TEST_F(AnimatorTest, AlphaFadesTheRenderersOwnMaterialAndMissingTargetsAreSkipped) {
  loadDoor();
  animator->play("Fade");
  // Halfway through the 0.5 s fade: alpha is 0.5 and the door has gone 2.5 of its 5 units along z.
  advance(0.25);
  auto* renderer = door->find("Hinge/Panel")->getComponent<MeshRenderer>();
  ASSERT_TRUE(renderer->hasOwnMaterial());
  EXPECT_NEAR(renderer->material().color.a, 0.5f, 0.05f);
  EXPECT_FLOAT_EQ(panelMaterial->color.a, 1.0f) << "the shared asset keeps its colour";
  EXPECT_NEAR(door->transform().localPosition().z, 2.5f, 0.1f) << "the object's own track still runs";
  advance(0.5);
  EXPECT_FLOAT_EQ(renderer->material().color.a, 0.0f);
}

TEST_F(AnimatorTest, AFinishedStateStopsWritingTheTransform) {
  loadDoor();
  animator->play("Open");
  // Runs past the end first, so the final pose is already written before the change count is
  // taken.
  advance(1.2);
  const auto changes = hinge->transform().changeCount();
  advance(1.0);
  EXPECT_EQ(hinge->transform().changeCount(), changes) << "a resting door must not look moved to the physics";
  EXPECT_DOUBLE_EQ(animator->normalizedTime(), 1.0);
}

TEST_F(AnimatorTest, WithoutAControllerEveryStateIsUnknown) {
  loadDoor();
  animator->controller.reset();
  const int before = errorLines();
  animator->play("Open");
  EXPECT_EQ(errorLines(), before + 1);
  advance(0.1);  // and Update has nothing to do
}

struct SampleCase {
  Interpolation interpolation;
  double t;
  float expected;
};

class TrackSampleTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(TrackSampleTest, SamplesBetweenAndBeyondItsKeys) {
  const SampleCase& c = GetParam();
  AnimationTrack track;
  track.interpolation = c.interpolation;
  track.keys = {{1.0, Vec3(10.0f)}, {2.0, Vec3(20.0f)}, {4.0, Vec3(0.0f)}};
  EXPECT_NEAR(track.sample(c.t).x, c.expected, 1e-4f);
}

// Between the keys at 2 s and 4 s the value falls from 20 to 0, so 3 s gives 10. Step holds 10
// until exactly 2 s. Smooth at a quarter of the way uses 3 * 0.0625 - 2 * 0.015625 = 0.15625,
// hence 11.5625; halfway it meets the linear value.
INSTANTIATE_TEST_SUITE_P(
    Interpolations, TrackSampleTest,
    ::testing::Values(SampleCase{Interpolation::Linear, 0.0, 10.0f}, SampleCase{Interpolation::Linear, 1.5, 15.0f},
                      SampleCase{Interpolation::Linear, 3.0, 10.0f}, SampleCase{Interpolation::Linear, 9.0, 0.0f},
                      SampleCase{Interpolation::Step, 1.99, 10.0f}, SampleCase{Interpolation::Step, 2.0, 20.0f},
                      SampleCase{Interpolation::Smooth, 1.25, 11.5625f}, SampleCase{Interpolation::Smooth, 1.5, 15.0f}));

// The keys are given out of order on purpose. In a looping clip of 2 s, 5 s wraps to 1 s; without
// the loop it holds at 2 s. A clip of no length answers 0.
TEST(AnimationClipTest, KeysAreSortedAndClipTimeWrapsOrHolds) {
  AnimationClip clip("Walk", 2.0, true);
  const AnimationTrack& track =
      clip.addTrack("", TrackProperty::LocalPosition, {{2.0, Vec3(2.0f)}, {0.0, Vec3(0.0f)}, {1.0, Vec3(5.0f)}});
  EXPECT_DOUBLE_EQ(track.keys.front().time, 0.0);
  EXPECT_DOUBLE_EQ(track.keys.back().time, 2.0);
  EXPECT_DOUBLE_EQ(clip.clipTime(5.0), 1.0);
  clip.loop = false;
  EXPECT_DOUBLE_EQ(clip.clipTime(5.0), 2.0);
  clip.duration = 0.0;
  EXPECT_DOUBLE_EQ(clip.clipTime(5.0), 0.0);
}

TEST(AnimatorControllerTest, AddingAStateTwiceReplacesItAndTheFirstIsTheDefault) {
  AnimationClip a("a", 1.0, false);
  AnimationClip b("b", 1.0, false);
  AnimatorController c("Walker");
  EXPECT_EQ(c.defaultState(), "");
  c.addState("Walk", &a);
  c.addState("Sit", &a);
  // Replacing keeps the number of states at two and leaves Walk the default, although its clip and
  // speed are new.
  c.addState("Walk", &b, 2.0f);
  ASSERT_EQ(c.states().size(), 2u);
  EXPECT_EQ(c.state("Walk")->clip.get(), &b);
  EXPECT_FLOAT_EQ(c.state("Walk")->speed, 2.0f);
  EXPECT_EQ(c.defaultState(), "Walk");
  c.setDefaultState("Sit");
  EXPECT_EQ(c.defaultState(), "Sit");
  EXPECT_EQ(c.state("walk"), nullptr);
}

}  // namespace
}  // namespace fw::test
