/*
 * Sends the bus into the scene's triggers and checks how its collision handler reacts, after first
 * checking the body, camera and steering values it sets at start. Stops, hearts and checkpoints
 * switch themselves off and so work once, while traffic cars, weather zones and hurdles stay on
 * and react to each entry. Stops act at once, but weather and hurdles run as delayed sequences
 * that can overlap. Those tests therefore look at both sides of each delay, and some enter the
 * same trigger twice.
 */
#include "game/state/progress.hpp"
#include "game_fixture.hpp"
#include "vehicle/follow_camera.hpp"
#include "vehicle/mobile_buttons.hpp"

namespace fareway::test {
namespace {

fw::FollowCamera& follow(GameWorld& w) { return *w.object("Chase").getComponent<fw::FollowCamera>(); }

// The absolute value is needed because q and -q are the same rotation and give dot products of
// opposite sign.
bool sameRotation(const fw::Quat& a, const fw::Quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - kTol; }

// --- Start-up

struct BodyCase {
  std::string name;
  int carNumber;
  bool body1, body2;
  float distance, height, pitch;
};

class BusBody : public GameTableTest<BodyCase> {};

TEST_P(BusBody, ShowsTheChosenBusesBodyAndFitsTheCameraToIt) {
  const BodyCase& c = GetParam();
  open(3, 1, c.carNumber);
  EXPECT_EQ(PlayerCollisionControl::Instance.get(), &handler());
  EXPECT_EQ(active("Bus/Body1"), c.body1);
  EXPECT_EQ(active("Bus/Body2"), c.body2);
  EXPECT_FLOAT_EQ(follow(*this).distance, c.distance);
  EXPECT_FLOAT_EQ(follow(*this).height, c.height);
  EXPECT_FLOAT_EQ(follow(*this).pitch, c.pitch);
}

// Buses 1 and 3 share body 1, buses 2 and 4 share body 2 with a camera that sits farther back and
// higher. Bus 0 matches neither: both bodies stay hidden and the camera keeps the values of the
// scene, which equal those for body 1.
INSTANTIATE_TEST_SUITE_P(Table, BusBody,
                         ::testing::Values(BodyCase{"Bus1", 1, true, false, 16.0f, 6.0f, 15.0f},
                                           BodyCase{"Bus2", 2, false, true, 20.31f, 6.57f, 19.9f},
                                           BodyCase{"Bus3", 3, true, false, 16.0f, 6.0f, 15.0f},
                                           BodyCase{"Bus4", 4, false, true, 20.31f, 6.57f, 19.9f},
                                           BodyCase{"NoBusLeavesTheScene", 0, false, false, 16.0f, 6.0f, 15.0f}),
                         CaseName{});

TEST_F(GameTest, TunesTheSteeringAssistOneSecondAfterStart) {
  open(3, 1, 1);
  const float before = car().steeringAssistStrength;
  // If the scene already held 0.02, the last check would pass without any tuning having happened.
  ASSERT_NE(before, 0.02f);
  advance(0.95);
  EXPECT_EQ(car().steeringAssistStrength, before);
  advance(0.1);
  EXPECT_FLOAT_EQ(car().steeringAssistStrength, 0.02f);
}

// --- Stops

class Stop : public GameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Stop, FreezesTheBusFacingTheStopAndWaitsForTheDoorButton) {
  const bool pickup = GetParam();
  open(1, 1, 1);
  const std::string stop = pickup ? "Triggers/Pickup" : "Drops/Drop0";
  // The drop is tried without boarding anyone first, so the stop is switched on here and not left
  // to the level's progress.
  object(stop).setActive(true);
  fw::Transform& bus = object("Bus").transform();
  // Puts the bus in the opposite state to the one a stop must leave: turned away, free to move,
  // engine running and controls shown. Right after open the bus is still frozen by the briefing,
  // so without this the checks on kinematic and the controls could pass with no stop at all.
  bus.setPosition(fw::Vec3(5.0f, 0.0f, 3.0f));
  bus.setEulerAngles(fw::Vec3(0.0f, 10.0f, 0.0f));
  object("Bus").getComponent<fw::Rigidbody>()->setKinematic(false);
  car().startEngine();
  game().ControlActive();

  enter(stop);

  EXPECT_TRUE(sameRotation(bus.rotation(), object(stop + "/Align").transform().rotation()));
  EXPECT_NEAR(glm::distance(bus.position(), fw::Vec3(5.0f, 0.0f, 3.0f)), 0.0f, kTol) << "position unchanged";
  // The two sounds exclude each other: a pick-up plays only the first and a drop only the second.
  EXPECT_EQ(played("Sounds/BusArrived"), pickup);
  EXPECT_EQ(played("Sounds/AskingServices"), !pickup);
  EXPECT_TRUE(active("PassengerCam"));
  EXPECT_FALSE(cameraOn("Chase/Arm/Lens"));
  EXPECT_TRUE(active("HUD/DoorButton"));
  EXPECT_FALSE(active("HUD/ControlBtns"));
  EXPECT_FALSE(object("HUD").getComponent<fw::MobileButtons>()->enabled());
  EXPECT_FALSE(active(stop)) << "each stop fires once";
  EXPECT_TRUE(kinematic());
  EXPECT_FALSE(car().engineRunning);
}

INSTANTIATE_TEST_SUITE_P(Both, Stop, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Pickup" : "Drop"; });

// --- Collectibles and checkpoints

struct PickupEffectCase {
  std::string name;
  std::string trigger;
  std::string effect;
};

class Spawner : public GameTableTest<PickupEffectCase> {};

TEST_P(Spawner, RemovesTheTriggerAndSpawnsItsEffectTwoMetresAboveTheBus) {
  const PickupEffectCase& c = GetParam();
  // A count other than zero shows both an added coin and a reset.
  prefs().setInt(keys::coins, 40);
  open(1, 2, 1);
  object("Bus").transform().setPosition(fw::Vec3(3.0f, 1.0f, -2.0f));
  enter(c.trigger);
  EXPECT_FALSE(active(c.trigger));
  fw::GameObject* effect = runtime.findActive(c.effect);
  ASSERT_NE(effect, nullptr);
  // The bus stands at height 1, so the effect belongs at height 3, with no rotation of its own
  // whichever way the bus faces.
  EXPECT_NEAR(glm::distance(effect->transform().position(), fw::Vec3(3.0f, 3.0f, -2.0f)), 0.0f, kTol);
  EXPECT_TRUE(sameRotation(effect->transform().rotation(), fw::Quat(1.0f, 0.0f, 0.0f, 0.0f)));
  EXPECT_EQ(prefs().getInt(keys::coins), 40) << "no coins are counted";
}

INSTANTIATE_TEST_SUITE_P(Table, Spawner,
                         ::testing::Values(PickupEffectCase{"Heart", "Triggers/Heart", "CoinEffect"},
                                           PickupEffectCase{"CheckPoint", "Triggers/CheckPoint", "CheckPointEffect"}),
                         CaseName{});

TEST_F(GameTest, ATrafficCarMakesANoiseEveryTime) {
  open(1, 2, 1);
  enter("Triggers/TrafficCar");
  // The trigger stays active after the first touch, which is what lets the second one sound again.
  enter("Triggers/TrafficCar");
  EXPECT_EQ(playCount("Sounds/Noise"), 2u);
  EXPECT_TRUE(active("Triggers/TrafficCar"));
}

// --- Weather zones

class Weather : public GameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Weather, ShowsTheZonesEffectsForThreeSecondsThenTheWeatherForFifteen) {
  const bool snow = GetParam();
  // Outdoor level 2 starts without rain, so rain seen later can only come from the zone.
  open(1, 2, 1);
  const std::string zone = snow ? "Triggers/SnowZone" : "Triggers/RainZone";
  const std::string weather = snow ? "Level/Snow" : "Level/Rain";
  const std::string other = snow ? "Level/Rain" : "Level/Snow";
  auto zoneOn = [&] { return object(zone).child(0)->activeSelf() && object(zone).child(1)->activeSelf(); };
  // Not simply the opposite of zoneOn: with one child on and one off both are false, so a
  // half-switched zone fails either way.
  auto zoneOff = [&] { return !object(zone).child(0)->activeSelf() && !object(zone).child(1)->activeSelf(); };

  // Times are counted from one fixed start, so frame rounding in one wait does not add to the
  // next. Entered at 0 s, the first sequence shows the zone until 3 s and the weather until 18 s;
  // the second, entered at 5 s, changes over at 8 s and ends at 23 s.
  const double t0 = now();
  auto at = [&](double seconds) { runUntil(t0 + seconds); };
  enter(zone);
  EXPECT_TRUE(zoneOn());
  EXPECT_FALSE(active(weather));
  at(2.95);
  EXPECT_TRUE(zoneOn());
  at(3.01);
  EXPECT_TRUE(zoneOff());
  EXPECT_TRUE(active(weather));
  EXPECT_FALSE(active(other));
  at(5.0);
  enter(zone);
  EXPECT_TRUE(zoneOn());
  at(7.95);
  EXPECT_TRUE(zoneOn());
  at(8.01);
  EXPECT_TRUE(zoneOff());
  EXPECT_TRUE(active(weather));
  at(17.95);
  EXPECT_TRUE(active(weather));
  // The second sequence would keep the weather until 23 s, but both switch the same object, so the
  // earlier end wins.
  at(18.01);  // the first zone's sequence ends the weather
  EXPECT_FALSE(active(weather));
  at(22.95);
  EXPECT_FALSE(active(weather)) << "the second sequence does not switch it on again";
  at(23.01);
  EXPECT_FALSE(active(weather));
  EXPECT_TRUE(active(zone)) << "weather zones fire on every entry";
}

INSTANTIATE_TEST_SUITE_P(Both, Weather, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Snow" : "Rain"; });

TEST_F(GameTest, APauseCutsAWeatherSequenceShortAndLeavesItsObjectsAsTheyWere) {
  open(1, 2, 1);
  enter("Triggers/RainZone");
  // Past the 3 s of zone effects, so the sequence is now waiting out its 15 s of weather. The 20 s
  // after the pause exceed that wait, and rain that is still on means the switch-off never came.
  advance(3.1);
  ASSERT_TRUE(active("Level/Rain"));
  game().Pause();
  frames(1);
  advance(20.0);
  EXPECT_TRUE(active("Level/Rain"));
}

// --- Hurdles

TEST_F(GameTest, AHurdleFailsTheLevelAFifthOfASecondLater) {
  open(1, 2, 1);
  enter("Triggers/Hurdle");
  advance(0.15);
  EXPECT_TRUE(object("HUD").getComponent<fw::MobileButtons>()->enabled());
  advance(0.1);
  // The buttons go off in the LevelFail call itself, 0.2 s after the touch; the panel and the
  // hiding of the bus are checked one frame later.
  EXPECT_FALSE(object("HUD").getComponent<fw::MobileButtons>()->enabled()) << "LevelFail was called";
  frames(1);
  EXPECT_TRUE(active("HUD/FailPanel"));
  EXPECT_FALSE(active("Bus"));
  EXPECT_TRUE(active("Triggers/Hurdle"));
}

TEST_F(GameTest, TouchingAHurdleTwiceRequestsTheFailTwice) {
  open(1, 2, 1);
  enter("Triggers/Hurdle");
  enter("Triggers/Hurdle");
  // Counted after both touches but before their 0.2 s have passed, so the difference covers only
  // the fail sequences they start. Each touch keeps its own delay and the two are not merged.
  const int before = game().runningSequences();
  advance(0.2);
  EXPECT_EQ(game().runningSequences(), before + 2) << "two fail sequences";
}

TEST_F(GameTest, TagsAreComparedExactly) {
  open(1, 2, 1);
  enter("Triggers/WrongCase");  // "Hurdle"
  // Five times the hurdle delay, so a fail that was merely late would have shown by now.
  advance(1.0);
  EXPECT_FALSE(active("HUD/FailPanel"));
  EXPECT_TRUE(active("Bus"));
}

}  // namespace
}  // namespace fareway::test
