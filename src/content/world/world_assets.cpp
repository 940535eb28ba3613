/*
 * Fills one struct of plain pointers with the meshes, materials, animator controllers and sound
 * that the world pieces are built from. Part is copied from the gameplay look, which must be
 * filled in before it is passed here. The rest is looked up by name in the asset library, together
 * with a builder that makes it, so the name is what identifies an asset.
 */
#include "content/world/world_assets.hpp"

#include <functional>
#include <memory>
#include <string>

#include "content/world/gameplay_assets.hpp"
#include "engine/media/animation_clip.hpp"
#include "engine/media/animator_controller.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/audio_clip.hpp"
#include "engine/media/material.hpp"
#include "engine/media/texture.hpp"

namespace fareway {

namespace {

constexpr int kSize = 64;  // pixels across the painted textures

// The material and its painted texture share one name, which relies on the library keeping asset
// types apart. Without paint the material is a plain colour. The builder borrows its arguments by
// reference, so it must not be kept beyond this call.
fw::Material* worldMaterial(fw::AssetLibrary& lib, const std::string& name, fw::Color color,
                            const std::function<std::unique_ptr<fw::Texture>()>& paint = {},
                            fw::ShaderKind shader = fw::ShaderKind::Lit) {
  return &lib.findOrAdd<fw::Material>(name, [&] {
    auto m = std::make_unique<fw::Material>(name, shader, color);
    if (paint) m->setMainTexture(&lib.findOrAdd<fw::Texture>(name, paint));
    return m;
  });
}

std::unique_ptr<fw::Texture> ripples() {
  auto t = fw::Texture::stripes("WorldWater", kSize, kSize, {0.10f, 0.32f, 0.55f, 1},
                                {0.18f, 0.45f, 0.68f, 1}, 6, true);
  // Steps of 23 and 37 wrapped at 64 scatter the flecks: i = 3 lands at (5, 47). The furthest
  // corners are x = 56 and y = 57, so 6 by 2 pixels still fit; check this again when changing the
  // count, steps or size.
  for (int i = 0; i < 10; ++i)
    t->fillRect((i * 23) % kSize, (i * 37) % kSize, 6, 2, {0.75f, 0.88f, 0.95f, 1});
  return t;
}

std::unique_ptr<fw::Texture> slats() {
  return fw::Texture::stripes("WorldBelt", kSize, kSize, {0.12f, 0.12f, 0.13f, 1}, {0.30f, 0.30f, 0.32f, 1},
                              8, true);
}

// Three coloured panels side by side with a white band, so the scroll reads at a glance.
std::unique_ptr<fw::Texture> panels() {
  // The base colour stays visible as the middle panel: red covers columns 0 to 42, blue 86 to 127,
  // which leaves 43 to 85.
  auto t = fw::Texture::solid("WorldAdvert", kSize * 2, kSize, {0.95f, 0.80f, 0.10f, 1});
  t->fillRect(0, 0, 43, kSize, {0.85f, 0.15f, 0.20f, 1});
  t->fillRect(86, 0, 42, kSize, {0.15f, 0.45f, 0.85f, 1});
  t->fillRect(0, 26, kSize * 2, 12, {1, 1, 1, 1});
  return t;
}

std::unique_ptr<fw::Texture> hazard() {
  return fw::Texture::stripes("WorldHazard", kSize, kSize, {0.85f, 0.10f, 0.10f, 1}, {0.96f, 0.96f, 0.96f, 1},
                              4, true);
}

fw::AnimationClip& clip(fw::AssetLibrary& lib, const std::string& name, double seconds,
                        std::vector<fw::AnimationTrack> tracks) {
  return lib.findOrAdd<fw::AnimationClip>(name, [&] {
    auto c = std::make_unique<fw::AnimationClip>(name, seconds, false);
    for (auto& t : tracks) c->addTrack(t.target, t.property, t.keys, fw::Interpolation::Smooth);
    return c;
  });
}

// The target names a child object: gate() calls both of its moving pivots "Arm" to match. Callers
// pass the clip's own length as seconds, so the motion fills the clip.
fw::AnimationTrack turn(std::string target, fw::Vec3 from, fw::Vec3 to, double seconds) {
  return {std::move(target),
          fw::TrackProperty::LocalEulerAngles,
          fw::Interpolation::Smooth,
          {{0.0, from}, {seconds, to}}};
}

fw::AnimatorController* controller(fw::AssetLibrary& lib, const std::string& name,
                                   std::vector<std::pair<std::string, fw::AnimationClip*>> states) {
  return &lib.findOrAdd<fw::AnimatorController>(name, [&] {
    auto c = std::make_unique<fw::AnimatorController>(name);
    for (auto& [state, c2] : states) c->addState(state, c2);
    return c;
  });
}

}  // namespace

WorldAssets worldAssets(fw::AssetLibrary& lib, const GameplayAssets& look) {
  WorldAssets a;
  a.box = look.box;
  a.cylinder = look.cylinder;
  a.sphere = look.sphere;
  a.water = worldMaterial(lib, "WorldWater", {1, 1, 1, 1}, ripples);
  a.belt = worldMaterial(lib, "WorldBelt", {1, 1, 1, 1}, slats);
  a.advert = worldMaterial(lib, "WorldAdvert", {1, 1, 1, 1}, panels, fw::ShaderKind::Unlit);
  a.obstacle = worldMaterial(lib, "WorldObstacle", {1, 1, 1, 1});
  a.hazard = worldMaterial(lib, "WorldHazard", {1, 1, 1, 1}, hazard);
  a.uniform = worldMaterial(lib, "WorldGuardUniform", {0.15f, 0.22f, 0.40f, 1});
  a.skin = look.skins[0];
  a.hut = worldMaterial(lib, "WorldGuardHut", {0.82f, 0.80f, 0.72f, 1});
  a.post = look.metal;
  a.blade = worldMaterial(lib, "WorldSail", {0.92f, 0.92f, 0.88f, 1});
  a.deck = worldMaterial(lib, "WorldDeck", {0.58f, 0.57f, 0.55f, 1});
  a.road = look.asphalt;
  a.marking = look.marking;
  a.ground = look.grass;
  a.glass = look.glass;
  a.heart = look.heart;
  a.tyre = look.tyre;
  // Four is also the array size in the struct and the modulus trafficCar() picks a paint with, so
  // the three change together.
  for (std::size_t i = 0; i < 4; ++i) a.carPaints[i] = look.carPaints[i];

  // The guard's right arm swings up to the cap and back; the barrier arm tilts up about its post.
  constexpr double kSalute = 0.4;
  constexpr double kLift = 1.2;
  // Idle is the way back from the salute, not a still pose: it starts at -150 degrees, where
  // GuardSalute ends, and ends at 0, where GuardSalute starts. Playing one after the other has
  // finished causes no jump.
  auto& idle = clip(lib, "GuardIdle", kSalute, {turn("Arm", {-150.0f, 0, 0}, {0, 0, 0}, kSalute)});
  auto& salute = clip(lib, "GuardSalute", kSalute, {turn("Arm", {0, 0, 0}, {-150.0f, 0, 0}, kSalute)});
  a.guard = controller(lib, "GateGuard", {{"Idle", &idle}, {"Salute", &salute}});
  auto& down = clip(lib, "BarrierDown", kLift, {turn("Arm", {0, 0, 80.0f}, {0, 0, 0}, kLift)});
  auto& up = clip(lib, "BarrierUp", kLift, {turn("Arm", {0, 0, 0}, {0, 0, 80.0f}, kLift)});
  a.barrier = controller(lib, "GateBarrier", {{"GateDown", &down}, {"GateUp", &up}});

  // At 1.1 seconds the sound ends just before the 1.2 second lift does.
  a.barrierUp = &lib.findOrAdd<fw::AudioClip>("BarrierUp", [] {
    fw::SynthRecipe r;
    r.wave = fw::Waveform::Sawtooth;
    r.startHz = 70.0f;
    r.endHz = 110.0f;
    r.seconds = 1.1;
    r.gain = 0.25f;
    r.release = 0.2f;
    return fw::AudioClip::synthesise("BarrierUp", r);
  });
  return a;
}

}  // namespace fareway
