/*
 * Plays one passenger group through a whole level: the first door press boards the walkers, a fade
 * hides the wait until the bus drives on, and the second press at the drop stop lets them out and
 * completes the level. The order is fixed: SetUp stops the bus at the pick-up, board seats the
 * group, and only then can the drop be entered. Boarding makes the group a child of the bus, so
 * its object paths change from Group0/... to Bus/Group0/... from then on.
 */
#include "game/state/progress.hpp"
#include "game_fixture.hpp"
#include "vehicle/dashboard_display.hpp"
#include "vehicle/mobile_buttons.hpp"

namespace fareway::test {
namespace {

// Outdoor level 1 (group 0) with the briefing over and the bus stopped at
// the pick-up stop. Both stops leave the bus facing as the scene has it, so
// the walkers' paths stay where the fixture lays them out.
class PassengerRun : public GameTest {
 public:
  void SetUp() override {
    open(1, 1, 1);
    advance(7.1);
    ASSERT_FALSE(active("HUD/ObjectivePanel"));
    // The quaternion lists w first, so this is no rotation. It has to be set before enter, because
    // arriving at a stop turns the bus to the rotation of the stop's Align object.
    object("Triggers/Pickup/Align").transform().setLocalRotation(fw::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    object("Drops/Drop0/Align").transform().setLocalRotation(fw::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    enter("Triggers/Pickup");
    ASSERT_TRUE(kinematic());
  }

  // Runs frames until the first walker of group 0 sits; returns false after 10 s.
  bool untilSeated() {
    // The frame runs before the check, so iswalk is read only after the walker has had an update.
    // 600 frames make up the 10 s limit.
    for (int i = 0; i < 600; ++i) {
      frames(1);
      if (!pick(0, 0).iswalk) return true;
    }
    return false;
  }

  void board() {
    game().DoorOpen();
    ASSERT_TRUE(untilSeated());
    advance(6.1);
  }
};

TEST_F(PassengerRun, TheFirstPressSendsTheWalkersToTheirSeats) {
  game().DoorOpen();
  frames(1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(pick(0, i).iswalk);
    EXPECT_EQ(pick(0, i).counter, 0);
    EXPECT_EQ(lastAnimation("Group0/Walker" + std::to_string(i)), "Walk");
  }
  ASSERT_TRUE(untilSeated());
  for (int i = 0; i < 4; ++i) {
    const std::string seat = "Bus/Seats/Seat" + std::to_string(i);
    EXPECT_FALSE(pick(0, i).iswalk);
    // The counter stays on the last point's index when the walk ends, here 1 for the second point.
    EXPECT_EQ(pick(0, i).counter, 1);
    EXPECT_NEAR(glm::distance(walker(0, i).transform().position(), object(seat).transform().position()), 0.0f, kTol);
    EXPECT_EQ(lastAnimation("Group0/Walker" + std::to_string(i)), "Sit");
  }
}

TEST_F(PassengerRun, SixSecondsAfterTheFirstSitsTheBusDrivesOnWithTheGroupAboard) {
  game().DoorOpen();
  ASSERT_TRUE(untilSeated());
  runtime.time().setTimeScale(0.5);  // the fade sets it back to 1
  advance(4.0);                      // 2 s of scaled time
  EXPECT_EQ(runtime.time().timeScale(), 1.0);
  EXPECT_TRUE(active("HUD/BlackImage"));
  EXPECT_EQ(lastAnimation("HUD/BlackImage"), "BlackScreen");
  EXPECT_TRUE(kinematic());

  // From here scaled and real time agree again: 2 s + 3.9 s is 5.9 s after the first sits, and the
  // next 0.15 s reaches 6.05 s.
  advance(3.9);
  EXPECT_TRUE(kinematic()) << "still frozen just before 6 s";
  EXPECT_FALSE(car().engineRunning);
  EXPECT_TRUE(active("PassengerCam"));
  advance(0.15);
  EXPECT_FALSE(kinematic());
  EXPECT_FALSE(active("HUD/BlackImage"));
  EXPECT_EQ(handler().PassengerPickUp[0]->parent(), &object("Bus"));
  EXPECT_TRUE(active("HUD/ControlBtns"));
  EXPECT_TRUE(object("TarvoCanvas").getComponent<fw::DashboardDisplay>()->enabled());
  EXPECT_TRUE(object("TarvoCanvas").getComponent<fw::MobileButtons>()->enabled());
  EXPECT_FALSE(active("PassengerCam"));
  EXPECT_TRUE(cameraOn("Chase/Arm/Lens"));
  EXPECT_TRUE(car().engineRunning);
  // It is switched off only by the second door press, when the drop script takes over the walker.
  EXPECT_TRUE(pick(0, 0).enabled()) << "the boarding script stays enabled";
}

TEST_F(PassengerRun, TheSeatedGroupRidesWithTheBus) {
  board();
  // Being a child of the bus carries the walker along: moving the bus 30 m must move its world
  // position by the same 30 m.
  const fw::Vec3 seated = walker(0, 2).transform().position();
  object("Bus").transform().setPosition(object("Bus").transform().position() + fw::Vec3(30.0f, 0.0f, 0.0f));
  frames(1);
  EXPECT_NEAR(glm::distance(walker(0, 2).transform().position(), seated + fw::Vec3(30.0f, 0.0f, 0.0f)), 0.0f, kTol);
}

TEST_F(PassengerRun, TheSecondPressWalksThemOutAndTheFirstToStandCompletesTheLevel) {
  board();
  enter("Drops/Drop0");
  ASSERT_TRUE(kinematic());
  game().DoorOpen();
  frames(1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(pick(0, i).enabled());
    EXPECT_TRUE(drop(0, i).iswalk);
    EXPECT_EQ(drop(0, i).destination, drop(0, i).points[0]);
    EXPECT_EQ(lastAnimation("Bus/Group0/Walker" + std::to_string(i)), "Walk");
  }

  // The walkers have ways out of different lengths: one stands first.
  int stood = -1;
  // Stops in the frame in which a walker first stands. At most one may do so per frame, otherwise
  // stood would keep just the highest index and the checks below would follow an arbitrary walker.
  for (int f = 0; f < 600 && stood < 0; ++f) {
    frames(1);
    int standing = 0;
    for (int i = 0; i < 4; ++i) {
      if (!drop(0, i).iswalk) {
        stood = i;
        ++standing;
      }
    }
    ASSERT_LE(standing, 1);
  }
  ASSERT_GE(stood, 0);
  const std::string who = "Bus/Group0/Walker" + std::to_string(stood);
  EXPECT_EQ(lastAnimation(who), "Idle");
  EXPECT_TRUE(active("Finish"));
  const std::string place = "Bus/Group0/Paths/Place" + std::to_string(stood);
  EXPECT_NEAR(glm::distance(walker(0, stood).transform().position(), object(place).transform().position()), 0.0f,
              kTol);

  runtime.time().setTimeScale(0.5);
  // The reward is due 1.5 s of scaled time after the first walker stands: 2.9 s at half speed is
  // 1.45 s, and 0.2 s more passes it. The time scale is back at 1 by then.
  advance(2.9);  // 1.45 s of scaled time
  EXPECT_EQ(prefs().getInt(keys::coins), 0);
  advance(0.2);
  EXPECT_EQ(runtime.time().timeScale(), 1.0);
  EXPECT_EQ(prefs().getInt(keys::coins), 1500);
  EXPECT_FALSE(drop(0, stood).enabled()) << "the walker that completed disables itself";
  // The panel and the unlocked level are checked one frame after the coins, since the completion
  // takes a further frame to show.
  frames(1);
  EXPECT_TRUE(active("HUD/CompletePanel"));
  EXPECT_EQ(prefs().getInt(keys::levels), 2);

  advance(5.0);
  EXPECT_EQ(prefs().getInt(keys::coins), 1500) << "the bus went away with the other walkers' calls";
}

}  // namespace
}  // namespace fareway::test
