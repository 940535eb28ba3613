// The chase camera rig with the weather and the finish effect it carries,
// the end-of-level camera, and the effects the bus spawns at collectibles.

#include "content/gameplay/gameplay_build.hpp"
#include "engine/media/camera.hpp"
#include "engine/media/particle_system.hpp"
#include "game/level/game_play.hpp"
#include "game/level/level_seletion.hpp"
#include "game/level/player_collision_control.hpp"
#include "game/level/truck_load.hpp"
#include "game/transport/particle_auto_destruction.hpp"
#include "vehicle/follow_camera.hpp"

namespace fareway {

namespace {

fw::ParticleSystem& weather(fw::GameObject& o, fw::Material* material, float rate, float speed, float size,
                            const fw::Vec3& gravity) {
  auto& p = o.addComponent<fw::ParticleSystem>();
  p.shape = fw::EmitterShape::Box;
  p.boxSize = {40.0f, 1.0f, 40.0f};
  p.rateOverTime = rate;
  p.startSpeed = speed;
  p.startSize = size;
  p.startLifetime = 1.6f;
  p.gravity = gravity;
  p.maxParticles = 400;
  p.material = material;
  p.randomSeed = 21;
  return p;
}

// A short burst, removed once it has played.
std::unique_ptr<fw::GameObject> burst(const std::string& name, fw::Material* material, int count, float speed,
                                      std::uint32_t seed) {
  auto root = std::make_unique<fw::GameObject>(name);
  auto& p = root->addComponent<fw::ParticleSystem>();
  p.looping = false;
  p.duration = 0.3;
  p.rateOverTime = 0.0f;
  p.burst = count;
  p.shape = fw::EmitterShape::Sphere;
  p.radius = 0.4f;
  p.startSpeed = speed;
  p.startLifetime = 0.9f;
  p.startSize = 0.25f;
  p.endSize = 0.3f;
  p.endAlpha = 0.0f;
  p.gravity = {0.0f, -4.0f, 0.0f};
  p.material = material;
  p.randomSeed = seed;
  root->addComponent<ParticleAutoDestruction>();
  return root;
}

}  // namespace

void buildCameras(GameplayBuild& b) {
  fw::GameObject& rig = b.scene->createRoot("ChaseCamera");
  rig.transform().setPosition(b.bus->transform().position() + fw::Vec3(0.0f, 9.0f, -22.0f));
  auto& follow = rig.addComponent<fw::FollowCamera>();
  follow.target = b.bus;
  // High and far enough back to see over the bus down the street and into
  // the side streets (buses 2 and 4 take their own distance, height and
  // pitch when the bus starts). The view turns a little after the bus, never
  // ahead of it: led into a corner, a bus turning right looked as if it
  // turned left.
  follow.distance = 22.0f;
  follow.height = 9.0f;
  follow.pitch = 17.0f;
  // Never nearer than the rear of the 12 m bus, and a little over.
  follow.minArm = bus_frame::kLength * 0.5f + 3.0f;
  b.chaseCamera = &rig;
  b.truckLoad->Cam = &rig;

  // The rendering camera sits on the first child of the rig's first child.
  fw::GameObject& arm = build::child(rig, "Arm");
  auto& main = build::child(arm, "MainCamera").addComponent<fw::Camera>();
  main.farClip = 2000.0f;

  // The camera of the end panels: higher and farther back, over the chase view.
  fw::GameObject& end = build::child(rig, "TarvoCamera", {0.0f, 12.0f, -10.0f});
  end.transform().setLocalEulerAngles({30.0f, 0.0f, 0.0f});
  auto& endCam = end.addComponent<fw::Camera>();
  endCam.depth = 4.0f;
  endCam.farClip = 2000.0f;
  end.setActive(false);

  // Weather falls round the camera wherever the bus goes.
  fw::GameObject& rain = build::child(rig, "Rain", {0.0f, 14.0f, 14.0f});
  // Turned to fall: the emitter's forward points down, its box lies flat.
  weather(rain, b.look.rain, 220.0f, 14.0f, 0.08f, {0.0f, -20.0f, 0.0f}).boxSize = {40.0f, 40.0f, 1.0f};
  rain.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
  rain.setActive(false);
  fw::GameObject& snow = build::child(rig, "Snow", {0.0f, 12.0f, 14.0f});
  weather(snow, b.look.snow, 140.0f, 1.5f, 0.18f, {0.0f, -1.2f, 0.0f}).startLifetime = 6.0f;
  snow.setActive(false);
  b.selection->rain = &rain;
  b.selection->snow = &snow;

  // Fireworks ahead of the camera when the last passenger is home.
  fw::GameObject& finish = build::child(rig, "FinishParticles", {0.0f, 4.0f, 18.0f});
  auto& fireworks = finish.addComponent<fw::ParticleSystem>();
  fireworks.shape = fw::EmitterShape::Cone;
  fireworks.angle = 35.0f;
  fireworks.rateOverTime = 40.0f;
  fireworks.startSpeed = 9.0f;
  fireworks.startLifetime = 1.5f;
  fireworks.startSize = 0.35f;
  fireworks.endAlpha = 0.0f;
  fireworks.gravity = {0.0f, -6.0f, 0.0f};
  fireworks.worldSpace = false;
  fireworks.maxParticles = 300;
  fireworks.material = b.look.firework;
  finish.transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  finish.setActive(false);
  b.handler->FinishParticles = &finish;

  fw::Material* sparkle = b.look.sparkle;
  fw::Material* confetti = b.look.confetti;
  b.handler->CoinParticles = [sparkle] { return burst("CoinParticles", sparkle, 40, 4.0f, 3); };
  b.handler->explosionCheckPoint = [confetti] { return burst("CheckPointBurst", confetti, 70, 7.0f, 4); };
}

}  // namespace fareway
