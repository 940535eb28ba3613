/*
 * Checks particle systems from emission to the death of the last particle, driven by whole frames
 * through the runtime. Each test configures its systems while the scene is being built, lets
 * load() run the first frame, then advances time and reads counts or particles. Because of that
 * first frame, a system is up to 1/60 s older than the advance() calls add up to, and the
 * tolerances and chosen times leave room for it. Emission and life are separate: a system counts
 * as stopped when it no longer emits and no particle is left.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/media/particle_system.hpp"
#include "engine/media/render_world.hpp"
#include "media_fixture.hpp"

namespace fw::test {
namespace {

class ParticleTest : public MediaTest {
 protected:
  // Loads a scene with one object "Effect" carrying a system set up by configure.
  ParticleSystem& loadEffect(const std::function<void(ParticleSystem&)>& configure, bool active = true) {
    // configure runs during the build, so its settings are in place before the first frame and the
    // opening burst uses them.
    load([&](Scene& s) {
      GameObject& o = s.createRoot("Effect");
      o.setActive(active);
      configure(o.addComponent<ParticleSystem>());
    });
    return *runtime.activeScene()->find("Effect")->getComponent<ParticleSystem>();
  }
};

// A one-off puff: 20 particles at once, emission over after 0.5 s, each lives 1 s.
void puff(ParticleSystem& p) {
  p.looping = false;
  p.duration = 0.5;
  p.burst = 20;
  p.rateOverTime = 0.0f;
  p.startLifetime = 1.0f;
}

TEST_F(ParticleTest, StoppedOnlyOnceEmissionIsOverAndNoParticleIsAlive) {
  ParticleSystem& p = loadEffect(puff);
  EXPECT_EQ(p.particleCount(), 20u);
  EXPECT_FALSE(p.isStopped());
  advance(0.6);
  EXPECT_FALSE(p.isEmitting());
  EXPECT_FALSE(p.isStopped()) << "its particles are still alive";
  // With load()'s frame this makes 1 + 36 + 21 = 58 frames, 0.967 s, just short of the 1 s
  // lifetime. The 6 frames that follow bring it to 1.067 s.
  advance(0.35);
  EXPECT_FALSE(p.isStopped());
  advance(0.1);
  EXPECT_TRUE(p.isStopped());
  EXPECT_EQ(p.particleCount(), 0u);
}

TEST_F(ParticleTest, ANonLoopingRateEmitsExactlyRateTimesDuration) {
  ParticleSystem& p = loadEffect([](ParticleSystem& s) {
    s.looping = false;
    s.duration = 1.0;
    s.rateOverTime = 30.0f;
    // Longer than the whole test, so no particle dies and the count equals the number emitted: 30
    // per second for 1 s.
    s.startLifetime = 10.0f;
  });
  advance(0.5);
  EXPECT_NEAR(static_cast<double>(p.particleCount()), 15.0, 1.0);
  advance(1.0);
  EXPECT_EQ(p.particleCount(), 30u);
  EXPECT_FALSE(p.isEmitting());
}

TEST_F(ParticleTest, ALoopingSystemNeverStopsByItselfAndBurstsEveryCycle) {
  ParticleSystem& p = loadEffect([](ParticleSystem& s) {
    s.looping = true;
    s.duration = 0.5;
    s.burst = 5;
    s.rateOverTime = 0.0f;
    s.startLifetime = 0.2f;
  });
  advance(0.3);
  EXPECT_EQ(p.particleCount(), 0u) << "the first burst has died";
  EXPECT_FALSE(p.isStopped()) << "it still emits";
  // Now at about 0.57 s: the second cycle began at 0.5 s, and its burst is younger than the 0.2 s
  // lifetime.
  advance(0.25);
  EXPECT_EQ(p.particleCount(), 5u) << "the second cycle's burst";
  advance(10.0);
  EXPECT_TRUE(p.isEmitting());
}

TEST_F(ParticleTest, StopLetsParticlesDieUnlessItClearsThem) {
  ParticleSystem& p = loadEffect([](ParticleSystem& s) {
    s.looping = true;
    s.rateOverTime = 60.0f;
    s.startLifetime = 0.5f;
  });
  advance(1.0);
  p.stop();
  EXPECT_FALSE(p.isEmitting());
  EXPECT_FALSE(p.isStopped());
  // Longer than the 0.5 s lifetime, so even a particle emitted just before stop() is gone.
  advance(0.6);
  EXPECT_TRUE(p.isStopped());

  p.play();
  advance(0.2);
  // Without live particles the clearing stop below would prove nothing.
  ASSERT_GT(p.particleCount(), 0u);
  p.stop(ParticleStop::StopEmittingAndClear);
  EXPECT_TRUE(p.isStopped());
}

TEST_F(ParticleTest, ASystemThatNeverPlayedIsStopped) {
  ParticleSystem& p = loadEffect([](ParticleSystem& s) {
    puff(s);
    s.playOnAwake = false;
  });
  EXPECT_TRUE(p.isStopped());
  // The burst comes with play() itself; no frame runs before the count is read.
  p.play();
  EXPECT_TRUE(p.isPlaying());
  EXPECT_EQ(p.particleCount(), 20u);
}

TEST_F(ParticleTest, DeactivationClearsAndReactivationPlaysAgain) {
  ParticleSystem& p = loadEffect(puff);
  // Unlike a plain stop(), deactivation removes the particles at once, and no frame is run on
  // either side of the switch.
  p.gameObject().setActive(false);
  EXPECT_TRUE(p.isStopped());
  EXPECT_EQ(p.particleCount(), 0u);
  p.gameObject().setActive(true);
  EXPECT_EQ(p.particleCount(), 20u);
}

TEST_F(ParticleTest, ATimeScaleOfZeroFreezesTheEffect) {
  ParticleSystem& p = loadEffect(puff);
  runtime.time().setTimeScale(0.0);
  // At normal speed 5 s would outlast both the 0.5 s of emission and the 1 s lifetime.
  advance(5.0);
  EXPECT_EQ(p.particleCount(), 20u);
  EXPECT_TRUE(p.isEmitting());
}

TEST_F(ParticleTest, ParticlesFlyAlongTheObjectsForwardAxisInWorldSpace) {
  ParticleSystem& p = loadEffect([](ParticleSystem& s) {
    puff(s);
    s.burst = 1;
    s.shape = EmitterShape::Point;
    s.angle = 0.0f;
    s.startSpeed = 2.0f;
    s.startLifetime = 5.0f;
    s.transform().setPosition(Vec3(0, 1, 0));
    s.transform().setEulerAngles(Vec3(0, 90, 0));  // forward is +X
  });
  advance(1.0);
  ASSERT_EQ(p.particleCount(), 1u);
  const Vec3 at = p.particles()[0].position;
  // Speed 2 for 1 s gives 2 units; one extra frame adds 0.033, which the tolerance covers.
  EXPECT_NEAR(at.x, 2.0f, 0.05f);
  EXPECT_NEAR(at.y, 1.0f, 1e-3f);
  EXPECT_NEAR(at.z, 0.0f, 1e-3f);
  // World-space particles stay where they are when the emitter moves.
  p.transform().setPosition(Vec3(50, 0, 0));
  // A frame of zero length passes no time, so any change in position could come only from moving
  // the emitter.
  runtime.frame(0.0);
  EXPECT_NEAR(p.particles()[0].position.x, at.x, 1e-4f);
}

TEST_F(ParticleTest, GravityBendsTheFlight) {
  ParticleSystem& p = loadEffect([](ParticleSystem& s) {
    puff(s);
    s.burst = 1;
    s.shape = EmitterShape::Point;
    s.angle = 0.0f;
    s.startSpeed = 0.0f;
    s.startLifetime = 5.0f;
    s.gravity = Vec3(0, -10, 0);
  });
  advance(1.0);
  const Particle& q = p.particles()[0];
  // Measured against the particle's own age, so the exact number of frames doesn't matter. The
  // position must follow -10 / 2 * age^2 closely: adding up velocity frame by frame would be off
  // by about 0.08 after 1 s, far beyond the tolerance.
  EXPECT_NEAR(q.position.y, -5.0f * q.age * q.age, 1e-3f);
  EXPECT_NEAR(q.velocity.y, -10.0f * q.age, 1e-3f);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameEffectAndTheGamesDrawsAreUntouched) {
  load([](Scene& s) {
    for (const char* name : {"A", "B", "C"}) {
      auto& p = s.createRoot(name).addComponent<ParticleSystem>();
      p.shape = EmitterShape::Sphere;
      p.rateOverTime = 100.0f;
      p.randomSeed = std::string(name) == "C" ? 2 : 1;
    }
  });
  // Seeded before the particles of the next half second are emitted. If emission drew from this
  // generator, the draw at the end would no longer match the first one of a fresh generator with
  // the same seed.
  runtime.random().seed(42);
  advance(0.5);
  auto positions = [&](const char* name) {
    std::vector<float> out;
    for (const Particle& q : runtime.activeScene()->find(name)->getComponent<ParticleSystem>()->particles()) {
      out.push_back(q.position.x);
    }
    return out;
  };
  EXPECT_EQ(positions("A"), positions("B"));
  EXPECT_NE(positions("A"), positions("C"));
  Random fresh(42);
  EXPECT_EQ(runtime.random().range(0, 1000000), fresh.range(0, 1000000));
}

// Nothing looks at B's particles until the end (a headless run draws
// nothing): its flights, worked out then, are those A's were frame by frame.
TEST_F(ParticleTest, FlightsWorkedOutLateMatchThoseWorkedOutEveryFrame) {
  load([](Scene& s) {
    for (const char* name : {"A", "B"}) {
      auto& p = s.createRoot(name).addComponent<ParticleSystem>();
      p.rateOverTime = 40.0f;
      p.startLifetime = 2.0f;
      p.gravity = Vec3(0, -9.8f, 0);
      p.endSize = 2.0f;
    }
  });
  const auto* systemA = runtime.activeScene()->find("A")->getComponent<ParticleSystem>();
  // 150 frames are 2.5 s, longer than the 2 s lifetime, so the comparison also covers a list from
  // which the oldest particles have gone. About 40 * 2 = 80 remain.
  for (int i = 0; i < 150; ++i) {
    runtime.frame(kFrame);
    (void)systemA->particles();
  }
  const auto a = systemA->particles();
  const auto b = runtime.activeScene()->find("B")->getComponent<ParticleSystem>()->particles();
  // The sizes must match before the loop indexes both lists with the same i.
  ASSERT_EQ(a.size(), b.size());
  ASSERT_GT(a.size(), 50u);
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_LT(glm::distance(a[i].position, b[i].position), 1e-3f) << i;
    EXPECT_NEAR(a[i].age, b[i].age, 1e-5f);
    EXPECT_NEAR(a[i].size, b[i].size, 1e-5f);
  }
}

// Particles emitted later with a shorter life die before the older ones.
TEST_F(ParticleTest, EachParticleEndsOnTimeWhenLifetimesChangeMidRun) {
  ParticleSystem& p = loadEffect([](ParticleSystem& s) {
    s.looping = true;
    s.rateOverTime = 60.0f;
    s.startLifetime = 1.0f;
  });
  advance(0.5);
  const std::size_t longLived = p.particleCount();
  // The new lifetime applies to particles emitted from here on; those in flight keep their 1 s. At
  // 60 per second, 0.25 s' worth is the 15 expected below.
  p.startLifetime = 0.25f;
  advance(0.5);
  // The first half second's particles live on; of the later ones, a quarter second's worth.
  EXPECT_NEAR(static_cast<double>(p.particleCount()), static_cast<double>(longLived) + 15.0, 2.0);
  p.stop();
  // The short-lived particles are gone by now, while the youngest long-lived ones are about 0.8 s
  // old. Another 0.3 s takes those past 1 s as well.
  advance(0.3);
  for (const Particle& q : p.particles()) EXPECT_LT(q.age, q.lifetime);
  advance(0.3);
  EXPECT_TRUE(p.isStopped()) << "every particle's life is over";
}

TEST_F(ParticleTest, MaxParticlesCapsTheCount) {
  ParticleSystem& p = loadEffect([](ParticleSystem& s) {
    puff(s);
    s.burst = 500;
    s.maxParticles = 50;
  });
  EXPECT_EQ(p.particleCount(), 50u);
}

TEST_F(ParticleTest, ParticlesFadeAndGrowOverTheirLife) {
  ParticleSystem& p = loadEffect([](ParticleSystem& s) {
    puff(s);
    s.burst = 1;
    s.startLifetime = 1.0f;
    s.startSize = 2.0f;
    s.endSize = 3.0f;
    s.endAlpha = 0.0f;
  });
  advance(0.5);
  ASSERT_EQ(p.particleCount(), 1u);
  // endSize is a factor on startSize, not a size: halfway from 1 to 3 it is 2, and 2 * 2 = 4.
  // Alpha is halfway from 1 to 0.
  EXPECT_NEAR(p.particles()[0].size, 4.0f, 0.1f);
  EXPECT_NEAR(p.particles()[0].color.a, 0.5f, 0.05f);
}

TEST_F(ParticleTest, TheRenderWorldListsLiveSystems) {
  ParticleSystem& p = loadEffect(puff);
  EXPECT_EQ(media.world.particleSystems(), std::vector<ParticleSystem*>{&p});
  // Disabling the component takes it off the list at once, without a frame in between.
  p.setEnabled(false);
  EXPECT_TRUE(media.world.particleSystems().empty());
}

}  // namespace
}  // namespace fw::test
