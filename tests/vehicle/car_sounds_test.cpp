/*
 * Drives a simulated bus and checks what its engine, tyre and brake sources play. The tests set
 * pedals and steering, step the world, then compare the sources' pitch, volume and play count with
 * the car's status. The rig is wired up before it enters the runtime, and the bus settles before
 * each test body. Sounds follow the bus over several frames, so most checks first let some time
 * pass.
 */
#include "vehicle/car_sounds.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/media/audio_clip.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/media/audio_system.hpp"
#include "vehicle_fixture.hpp"

namespace fw::test {
namespace {

// The bus on the flat road with its sounds: an engine loop, a tyre loop and
// the brakes' hiss, each on its own source.
class CarSoundsTest : public ::testing::Test, public DrivingWorld {
 protected:
  // The DrivingWorld base is built first, so its runtime exists when the audio module is added to
  // it.
  explicit CarSoundsTest(CarTuning tuning = {})
      : DrivingWorld(std::move(tuning)), audio(runtime.addModule<AudioSystem>()) {
    auto rig = std::make_unique<GameObject>("BusSounds");
    sounds = &rig->addComponent<CarSounds>();
    sounds->car.reset(car);
    // Uses rig by reference, so it must be called before rig is moved into the runtime. The raw
    // pointers it returns stay in use by the tests afterwards.
    const auto source = [&rig](const char* name, AudioClip& clip) {
      auto& s = rig->createChild(name).addComponent<AudioSource>();
      s.clip.reset(&clip);
      return &s;
    };
    engine = source("Engine", engineClip);
    tyres = source("Tyres", tyreClip);
    brakes = source("Brakes", hissClip);
    sounds->engine.reset(engine);
    sounds->tyres.reset(tyres);
    sounds->brakes.reset(brakes);
    runtime.instantiate(std::move(rig));
  }
  void SetUp() override { settle(); }

  // Leaves the pedal fully down on return, so a test that wants to coast or brake must call
  // drive() again.
  void accelerateTo(float kmh) {
    drive(1.0f);
    ASSERT_GE(until([&] { return speedKmh() >= kmh; }, 60.0), 0.0) << "never reached " << kmh << " km/h";
  }
  // Counts from the start of the test, so a later check that still expects 1 means no further
  // hiss.
  std::size_t hisses() const { return audio.playCountSince(*brakes, 0); }

  AudioSystem& audio;
  AudioClip engineClip{"EngineLoop", 1.0};
  AudioClip tyreClip{"TyreScrub", 1.0};
  AudioClip hissClip{"BrakeHiss", 1.2};
  CarSounds* sounds = nullptr;
  AudioSource* engine = nullptr;
  AudioSource* tyres = nullptr;
  AudioSource* brakes = nullptr;
};

// A reading kept by value, to compare with later ones while the source itself goes on changing.
struct Heard {
  float pitch;
  float volume;
};

TEST_F(CarSoundsTest, TheEngineIsLowAndQuietAtIdleHigherAndLouderPullingAndQuieterCoasting) {
  ASSERT_TRUE(engine->isPlaying());
  const Heard idle{engine->pitch(), engine->volume()};
  EXPECT_NEAR(idle.pitch, sounds->tuning.idlePitch, 0.02f);
  EXPECT_NEAR(idle.volume, sounds->tuning.idleVolume, 0.02f);

  accelerateTo(35.0f);
  seconds(0.3);  // still pulling, in the same gear
  EXPECT_FLOAT_EQ(car->status().throttle, 1.0f);
  const Heard pulling{engine->pitch(), engine->volume()};
  EXPECT_GT(pulling.pitch, idle.pitch + 0.2f);
  EXPECT_GT(pulling.volume, idle.volume + 0.3f);

  // Neither gas nor brake: the bus rolls on, so the pitch stays above idle while the volume drops.
  drive(0.0f);
  seconds(0.6);
  EXPECT_EQ(car->status().throttle, 0.0f);
  const Heard coasting{engine->pitch(), engine->volume()};
  EXPECT_LT(coasting.volume, pulling.volume - 0.3f) << "off the throttle the engine quietens";
  EXPECT_GT(coasting.pitch, idle.pitch + 0.15f) << "but it still turns with the wheels";
  EXPECT_LT(coasting.pitch, pulling.pitch);
}

TEST_F(CarSoundsTest, TheLoopsGlideRatherThanJump) {
  drive(1.0f);
  step();
  // The two bounds work together: a jump to full volume would break this one, and a volume that
  // never rose would break the next.
  EXPECT_LT(engine->volume(), sounds->tuning.idleVolume + 0.1f) << "one frame after the pedal goes down";
  seconds(0.5);
  EXPECT_GT(engine->volume(), sounds->tuning.idleVolume + 0.3f) << "half a second later";
}

TEST_F(CarSoundsTest, AKilledEngineFadesOutAndAStartedOneRisesFromSilence) {
  car->killEngine();
  seconds(0.1);
  EXPECT_TRUE(engine->isPlaying()) << "it fades, it does not cut off";
  seconds(1.0);
  EXPECT_FALSE(engine->isPlaying());

  car->startEngine();
  // Two frames are enough for the source to play again, but not to climb past half the idle
  // volume.
  step(2);
  ASSERT_TRUE(engine->isPlaying());
  EXPECT_LT(engine->volume(), sounds->tuning.idleVolume * 0.5f);
  seconds(1.0);
  EXPECT_NEAR(engine->volume(), sounds->tuning.idleVolume, 0.02f);
}

TEST_F(CarSoundsTest, TheBrakesHissOnceWhenTheBusStopsFromSpeed) {
  seconds(3.0);
  EXPECT_EQ(hisses(), 0u) << "standing, the brakes stay quiet";

  accelerateTo(30.0f);
  drive(0.0f, 1.0f);
  ASSERT_GE(until([&] { return speedKmh() < 0.5f; }, 20.0), 0.0);
  // Gives the sounds two more frames to notice the stop before the count is read.
  step(2);
  EXPECT_EQ(hisses(), 1u);
  // Held on the brake for less than it takes to select reverse (which then
  // backs the bus away briskly, and a stop from that hisses again).
  drive(0.0f, 1.0f);
  seconds(0.2);
  // The handbrake takes over from the pedal: it keeps the bus standing without ever selecting
  // reverse.
  drive(0.0f, 0.0f, 0.0f, true);
  seconds(3.0);
  EXPECT_EQ(hisses(), 1u) << "once a stop, not again while standing";

  // A creep of a few metres is no stop from speed.
  drive(0.0f);
  seconds(3.0);
  // Only just past 4 km/h before braking, against 30 km/h above, so this halt must add nothing to
  // the count.
  drive(0.2f);
  ASSERT_GE(until([&] { return speedKmh() > 4.0f; }, 10.0), 0.0);
  drive(0.0f, 1.0f);
  seconds(3.0);
  EXPECT_EQ(hisses(), 1u);
}

TEST_F(CarSoundsTest, ABusFrozenAtAStopHissesItsBrakes) {
  accelerateTo(15.0f);
  // The gas is still down and the brake pedal untouched, so it is the sudden halt alone that has
  // to set off the hiss.
  rigidbody->setKinematic(true);  // as the stop's volume does
  step(2);
  EXPECT_EQ(hisses(), 1u);
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores.
struct Turn {
  const char* name;
  float kmh;
  float steer;
  bool scrubs;
};

class TyreScrub : public CarSoundsTest, public ::testing::WithParamInterface<Turn> {};

TEST_P(TyreScrub, TheTyresAreHeardOnlyOnAHardTurnAtSpeed) {
  const Turn& turn = GetParam();
  accelerateTo(turn.kmh);
  // 180 frames are three seconds, time for the turn to become steady and the tyre loop to fade in.
  // The input is set anew before each step to hold the speed.
  for (int i = 0; i < 180; ++i) {
    holdSpeed(turn.kmh, turn.steer);
    step();
  }
  const float cornering = car->status().lateralAccel;
  EXPECT_EQ(tyres->isPlaying(), turn.scrubs) << cornering << " m/s^2 at " << speedKmh() << " km/h";
  if (turn.scrubs) {
    EXPECT_GT(tyres->volume(), sounds->tuning.scrubVolume * 0.5f);
  }
  // Going straight the product would be about 0 and fail. In a left turn both factors are
  // negative, so one check serves both sides.
  if (turn.steer != 0.0f) {
    EXPECT_GT(cornering * turn.steer, 0.0f) << "cornering is + to the right";
  }
}

// Neither speed nor steering alone is enough: 40 km/h in a gentle bend is silent, and so is full
// lock at 8 km/h. On the same circle, 35 km/h gives about 19 times the sideways acceleration of 8
// km/h, since it grows with the square of the speed.
INSTANTIATE_TEST_SUITE_P(Turns, TyreScrub,
                         ::testing::Values(Turn{"StraightOnFast", 50.0f, 0.0f, false},
                                           Turn{"GentleBendFast", 40.0f, 0.25f, false},
                                           Turn{"FullLockAtWalkingPace", 8.0f, 1.0f, false},
                                           Turn{"FullLockFast", 35.0f, 1.0f, true},
                                           Turn{"FullLeftFast", 35.0f, -1.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tyres of a tenth of the grip: the brakes lock the wheels.
class SlipperyRoad : public CarSoundsTest {
 protected:
  SlipperyRoad() : CarSoundsTest(icy()) {}
  // Static because it runs to make the base's argument, before the object itself exists.
  static CarTuning icy() {
    CarTuning t;
    t.tyreGrip = 0.1f;
    return t;
  }
};

TEST_F(SlipperyRoad, TyresSlidingUnderTheBrakesAreHeardGoingStraightOn) {
  drive(0.2f);  // gently, or the driven wheels spin
  ASSERT_GE(until([&] { return speedKmh() >= 30.0f; }, 60.0), 0.0);
  // Silence before braking shows that the sound checked below comes from the brakes.
  EXPECT_FALSE(tyres->isPlaying());
  drive(0.0f, 1.0f);
  seconds(0.4);
  EXPECT_GT(car->status().wheelSlip, 0.3f);
  // Almost no sideways acceleration, so cornering cannot be what makes the tyres heard; the wheel
  // slip must be.
  EXPECT_LT(std::fabs(car->status().lateralAccel), 0.5f);
  EXPECT_TRUE(tyres->isPlaying());
}

}  // namespace
}  // namespace fw::test
