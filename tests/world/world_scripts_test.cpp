/*
 * Exercises the small scripts that run the game world: effects that remove themselves, traffic,
 * spinning objects and the level timer. The scene tests pass a builder to open(), which loads the
 * scene and runs one frame, so they start measuring from a scene that has already moved on by a
 * frame. They then step time with frames() or advance() and look objects up by path to read the
 * result. The timer's parsing and formatting rules are static functions, so those tests call them
 * directly with no runtime.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/media/particle_system.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/text.hpp"
#include "game/level/timer_test.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "game/transport/endless_traffic_move.hpp"
#include "game/transport/object_rotation.hpp"
#include "game/transport/particle_auto_destruction.hpp"
#include "game/transport/traffic_trigger.hpp"
#include "world_fixture.hpp"

namespace fareway::test {
namespace {

// The dot product of two unit quaternions is the cosine of half the angle between them, hence the
// doubling: a quarter turn gives about 0.707, which is 45 degrees, doubled to 90. The absolute
// value is needed because q and -q are the same rotation, and the cap at 1 keeps rounding from
// making acos return NaN.
float degreesBetween(const fw::Quat& a, const fw::Quat& b) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}

// --- Self-removing effects

TEST_F(WorldTest, AnEffectWithNoParticleSystemIsRemovedInItsFirstFrame) {
  open([](fw::Scene&) {});
  fw::GameObject& effect = runtime.instantiate(std::make_unique<fw::GameObject>("Sparkle"));
  effect.addComponent<ParticleAutoDestruction>();
  // The handle tests false once the object is gone. The plain reference would dangle then, so it
  // must not be used after the frame.
  fw::Ref<fw::GameObject> handle(effect);
  frames(1);
  EXPECT_FALSE(handle);
}

TEST_F(WorldTest, AnEffectStaysUntilEveryParticleSystemInItHasStopped) {
  open([](fw::Scene&) {});
  auto tree = std::make_unique<fw::GameObject>("Burst");
  auto& first = tree->addComponent<fw::ParticleSystem>();
  // Emission ends at 0.2 s and the last particle lives 0.3 s more, so this system is finished by
  // about 0.5 s. The child's runs until about 1.2 s. The checks fall at about 0.8 s, between the
  // two, and at about 1.4 s, after both.
  first.looping = false;
  first.duration = 0.2;
  first.startLifetime = 0.3f;
  auto& second = tree->createChild("Late").addComponent<fw::ParticleSystem>();
  second.looping = false;
  second.duration = 0.2;
  second.startLifetime = 1.0f;
  tree->addComponent<ParticleAutoDestruction>();
  fw::GameObject& effect = runtime.instantiate(std::move(tree));
  fw::Ref<fw::GameObject> handle(effect);
  frames(1);
  ASSERT_TRUE(handle);
  // The count of two shows that the search covers the object itself and its child.
  EXPECT_EQ(effect.getComponent<ParticleAutoDestruction>()->particleSystems.size(), 2u);
  advance(0.8);  // the first has stopped, the second still has particles alive
  EXPECT_TRUE(handle);
  advance(0.6);
  EXPECT_FALSE(handle);
}

// --- Endless traffic

TEST_F(WorldTest, EndlessTrafficDrivesTwoMetresASecondAlongItsOwnForwardAxisAndStandsAtTimeScaleZero) {
  open([](fw::Scene& s) {
    fw::GameObject& car = s.createRoot("Car");
    car.transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // facing +X
    car.addComponent<EndlessTrafficMove>();
  });
  fw::GameObject& car = object("Car");
  // The car has already driven for one frame inside open(), so the distance is taken from here and
  // not from the origin.
  const fw::Vec3 from = car.transform().position();
  // Sixty frames of 2/60 m make the 2 m. One frame more would add about 0.033 m and break the 1e-3
  // tolerance.
  advance(1.0);
  const fw::Vec3 moved = car.transform().position() - from;
  EXPECT_NEAR(moved.x, 2.0f, 1e-3f);
  EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
  runtime.time().setTimeScale(0.0);
  const fw::Vec3 still = car.transform().position();
  // advance() counts real time, so it still ends while the time scale is zero.
  advance(1.0);
  EXPECT_EQ(car.transform().position(), still);
}

// --- Spinning objects

TEST_F(WorldTest, OnlyYAtNinetyDegreesASecondTurnsAQuarterTurnASecondAboutTheOwnUprightAxis) {
  open([](fw::Scene& s) {
    fw::GameObject& sign = s.createRoot("Sign");
    sign.transform().setEulerAngles({30.0f, 0.0f, 0.0f});  // tilted: its own axis is not the world's
    auto& spin = sign.addComponent<ObjectRotation>();
    spin.speed = 90.0f;
    spin.y = true;
  });
  fw::GameObject& sign = object("Sign");
  const fw::Quat start = sign.transform().rotation();
  // The angle alone can't tell the two axes apart, as a quarter turn about the world's Y also
  // measures 90 degrees. That turn would swing this tilted vector, though, and the dot product
  // below would drop to cos²30 = 0.75.
  const fw::Vec3 upright = sign.transform().up();
  advance(1.0);
  EXPECT_NEAR(degreesBetween(start, sign.transform().rotation()), 90.0f, 0.1f);
  // Turning about its own upright axis leaves that axis where it was.
  EXPECT_NEAR(glm::dot(upright, sign.transform().up()), 1.0f, 1e-4f);
  EXPECT_EQ(ObjectRotation::Instance.get(), sign.getComponent<ObjectRotation>());
}

TEST_F(WorldTest, AllThreeAxesTurnOneAfterAnotherInTheOrderXYZ) {
  open([](fw::Scene& s) {
    auto& spin = s.createRoot("Top").addComponent<ObjectRotation>();
    spin.speed = 600.0f;  // 10 degrees a frame
    spin.x = spin.y = spin.z = true;
  });
  // open() ran the first frame, so this is the second.
  frames(1);
  // Two frames: each turned it by x, then y, then z, about its own axes.
  fw::Quat expected(1.0f, 0.0f, 0.0f, 0.0f);
  for (int i = 0; i < 2; ++i) {
    // Multiplying on the right turns about the object's own, already turned axes. Order matters:
    // swapping two 10 degree turns about perpendicular axes shifts the result by about 1.7
    // degrees, far above the 0.05 allowed.
    expected = expected * fw::quatFromEuler({10.0f, 0.0f, 0.0f});
    expected = expected * fw::quatFromEuler({0.0f, 10.0f, 0.0f});
    expected = expected * fw::quatFromEuler({0.0f, 0.0f, 10.0f});
  }
  EXPECT_LT(degreesBetween(object("Top").transform().rotation(), expected), 0.05f);
}

// --- Traffic cars

TEST_F(WorldTest, ACarIsKinematicUntilTheFirstPlayerColliderLeavesItsVolume) {
  open([](fw::Scene& s) {
    fw::GameObject& car = s.createRoot("Car");
    car.addComponent<fw::Rigidbody>();
    car.addComponent<TrafficTrigger>();
    fw::GameObject& bus = s.createRoot("Bus");
    bus.createChild("Front").setTag("Player");
    bus.find("Front")->addComponent<fw::BoxCollider>();
    bus.createChild("Back").setTag("Player");
    bus.find("Back")->addComponent<fw::BoxCollider>();
    s.createRoot("Cone").addComponent<fw::BoxCollider>();
  });
  auto& trigger = *object("Car").getComponent<TrafficTrigger>();
  auto& body = *object("Car").getComponent<fw::Rigidbody>();
  auto collider = [&](const char* path) -> fw::Collider& {
    return *object(path).getComponent<fw::Collider>();
  };
  // The handlers are called directly, so no overlap has to be simulated. The cone has no Player
  // tag and must not change the body.
  trigger.OnTriggerEnter(collider("Cone"));
  EXPECT_FALSE(body.isKinematic());
  trigger.OnTriggerEnter(collider("Bus/Front"));
  trigger.OnTriggerEnter(collider("Bus/Back"));
  EXPECT_TRUE(body.isKinematic());
  // The back collider is still inside at this point: one exit is enough, and the colliders that
  // entered are not counted.
  trigger.OnTriggerExit(collider("Bus/Front"));
  EXPECT_FALSE(body.isKinematic());
  trigger.OnTriggerExit(collider("Cone"));
  EXPECT_FALSE(body.isKinematic());
}

// --- The level timer's rules

struct LimitCase {
  int level;
  const char* text;
};

class TimerLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(TimerLimits, EachLevelNumberHasItsLimitText) {
  EXPECT_EQ(TimerTest::limitText(GetParam().level), GetParam().text);
}

// The limits listed for levels 1 to 13 fit 260 + 10 * level, so level 9 gives 350. Levels 14 to 20
// don't follow that, so each one is listed. 0, 21 and -3 probe numbers outside the range on both
// sides.
INSTANTIATE_TEST_SUITE_P(Levels, TimerLimits,
                         ::testing::Values(LimitCase{1, "270"}, LimitCase{2, "280"}, LimitCase{9, "350"},
                                           LimitCase{13, "390"}, LimitCase{14, "185"}, LimitCase{15, "180"},
                                           LimitCase{16, "170"}, LimitCase{17, "160"}, LimitCase{18, "150"},
                                           LimitCase{19, "185"}, LimitCase{20, "180"}, LimitCase{0, ""},
                                           LimitCase{21, ""}, LimitCase{-3, ""}));

TEST(TimerRules, ALimitReadsAsAWholeNumberOfSecondsOrNotAtAll) {
  int s = -1;
  EXPECT_TRUE(TimerTest::readLimit("270", s));
  EXPECT_EQ(s, 270);
  EXPECT_TRUE(TimerTest::readLimit(" 45 ", s));
  EXPECT_EQ(s, 45);
  EXPECT_TRUE(TimerTest::readLimit("+12", s));
  EXPECT_EQ(s, 12);
  EXPECT_TRUE(TimerTest::readLimit("-5", s));
  EXPECT_EQ(s, -5);
  // Inner punctuation, fractions and stray letters are refused, and the last entry is too large
  // for a 32-bit int. Only the return value is checked here, not what s holds after a failure.
  for (const char* bad : {"", "  ", "00:00", "4.5", "12a", "a12", "99999999999"}) {
    EXPECT_FALSE(TimerTest::readLimit(bad, s)) << bad;
  }
}

TEST(TimerRules, MinutesAndSecondsShowAtLeastTwoDigits) {
  EXPECT_EQ(TimerTest::twoDigits(4.0f), "04");
  EXPECT_EQ(TimerTest::twoDigits(0.0f), "00");
  EXPECT_EQ(TimerTest::twoDigits(59.0f), "59");
  EXPECT_EQ(TimerTest::twoDigits(123.0f), "123");
  // The sign stands in front of the padded digits and doesn't count as one of the two.
  EXPECT_EQ(TimerTest::twoDigits(-1.0f), "-01");
}

TEST_F(WorldTest, ATimeLimitTheSceneCannotGiveInSecondsLeavesTheLevelUntimed) {
  open([](fw::Scene& s) {
    fw::GameObject& hud = s.createRoot("Hud");
    // Kept inactive because open() runs a frame: the timer must not start before its texts are
    // wired and the level number is set below.
    hud.setActive(false);
    auto& timer = hud.addComponent<TimerTest>();
    timer.levelTime = &hud.createChild("Time").addComponent<fw::Text>("soon");
    timer.levelNo = &hud.createChild("Level").addComponent<fw::Text>("");
    timer.HitCounttext = &hud.createChild("Hits").addComponent<fw::Text>("");
  });
  // Level 30 lies beyond the levels with a limit of their own, so the scene's text "soon" is what
  // the timer tries to read.
  MainMenuControllerOrvantaQX_Ridemark::levelNo = 30;
  object("Hud").setActive(true);
  advance(1.0);
  auto& timer = *object("Hud").getComponent<TimerTest>();
  EXPECT_FALSE(timer.enabled());
  EXPECT_EQ(object("Hud/Time").getComponent<fw::Text>()->text(), "soon");
  // The level and hit labels are still filled in, each with a leading space, although the
  // countdown is off.
  EXPECT_EQ(object("Hud/Level").getComponent<fw::Text>()->text(), " 30");
  EXPECT_EQ(object("Hud/Hits").getComponent<fw::Text>()->text(), " 3");
  EXPECT_TRUE(runtime.log().contains(
      "Level timer: the time limit \"soon\" is not a whole number of seconds; the level is not timed"));
}

TEST_F(WorldTest, ATimerRunningOutWithNoGameplayControllerLeavesTheGameRunning) {
  open([](fw::Scene& s) {
    fw::GameObject& hud = s.createRoot("Hud");
    hud.setActive(false);
    // Only the time text is wired, so the timer has to run without the level and hit labels.
    hud.addComponent<TimerTest>().levelTime = &hud.createChild("Time").addComponent<fw::Text>("1");
  });
  MainMenuControllerOrvantaQX_Ridemark::levelNo = 40;
  object("Hud").setActive(true);
  // Goes half a second past the one second limit.
  advance(1.5);
  EXPECT_EQ(runtime.time().timeScale(), 1.0);
  // Both fields have dropped to -1 by now, each written in the form twoDigits(-1) gives.
  EXPECT_EQ(object("Hud/Time").getComponent<fw::Text>()->text(), "-01:-01");
}

}  // namespace
}  // namespace fareway::test
