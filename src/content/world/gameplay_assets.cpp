/*
 * Gathers the meshes, textures and materials the gameplay scene draws with and hands them back as
 * one struct of plain pointers. Each asset is asked for by name: the library gives back the one it
 * holds, or takes the one a small painting or building function makes. Meshes come first, then the
 * textures, then the materials that point at them; the facades, bay marking, lightning sky and
 * buses paint their textures just before the materials that need them. The library owns the
 * assets, so the struct must not be used after it is gone. Because names are the keys, a second
 * call yields the same objects, with whatever changes were made to them meanwhile.
 */
#include "content/world/gameplay_assets.hpp"

#include <memory>
#include <string>

#include "content/world/bus_model.hpp"
#include "content/world/pixel_text.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/material.hpp"
#include "engine/media/mesh.hpp"
#include "engine/media/texture.hpp"

namespace fareway {

namespace {

constexpr int kTextureSize = 128;  // pixels across the painted textures

// The name is the key, and the painter names its texture itself, so both places must be changed
// together.
fw::Texture& texture(fw::AssetLibrary& lib, const std::string& name, const std::function<std::unique_ptr<fw::Texture>()>& paint) {
  return lib.findOrAdd<fw::Texture>(name, paint);
}

// The colour, texture, shader and blend count when the material is first made; asking again under
// the same name with other values returns the old material as it is.
fw::Material* material(fw::AssetLibrary& lib, const std::string& name, fw::Color color, fw::Texture* main = nullptr,
                       fw::ShaderKind shader = fw::ShaderKind::Lit, fw::BlendMode blend = fw::BlendMode::Opaque) {
  return &lib.findOrAdd<fw::Material>(name, [&] {
    auto m = std::make_unique<fw::Material>(name, shader, color);
    m->blend = blend;
    if (main != nullptr) m->setMainTexture(main);
    return m;
  });
}

// A facade: rows of windows on a wall colour, one storey (3 m) per repeat.
std::unique_ptr<fw::Texture> facade(const std::string& name, fw::Color wall, fw::Color window) {
  // Each 64-pixel cell holds one window at x 14 to 49 and y 16 to 49. The second column starts at
  // 78, leaving 28 pixels of wall between windows, and the same 28 across the seam when the
  // picture repeats.
  auto t = fw::Texture::solid(name, kTextureSize, kTextureSize, wall);
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 2; ++col) {
      t->fillRect(col * 64 + 14, row * 64 + 16, 36, 34, window);
      // A bar in the wall colour across rows 31 to 33 splits the window into two panes.
      t->fillRect(col * 64 + 14, row * 64 + 31, 36, 3, wall);
    }
  }
  return t;
}

// The bay's lettering in its upper half on clear ground; its lower half solid for the lines.
std::unique_ptr<fw::Texture> bayMarking() {
  // The clear ground has the letters' own yellow at alpha 0, so blending at the letters' edges
  // fades them without a dark fringe.
  auto t = std::make_unique<fw::Texture>("BayMarking", 64, 32, fw::Color{1.0f, 0.82f, 0.12f, 0.0f});
  // With wrapping, filtering at the top edge would pull in the solid bottom rows and draw a faint
  // line above the lettering.
  t->wrap = fw::TextureWrap::Clamp;
  pixel_text::paintCentred(*t, 32, 8, "BUS STOP", 1, 2, {1.0f, 0.82f, 0.12f, 1.0f});
  t->fillRect(0, 16, 64, 16, {1.0f, 0.82f, 0.12f, 1.0f});
  return t;
}

std::unique_ptr<fw::Mesh> arrowMesh() {
  auto m = std::make_unique<fw::Mesh>("GuideArrow");
  // Points 0 to 2 and 6 make the shaft, 0.3 m wide, from z -0.5 to 0; 3, 4 and 5 make the head,
  // 0.8 m wide, with its tip at z 0.5. The indices below depend on this order.
  const fw::Vec3 pts[7] = {{-0.15f, 0, -0.5f}, {0.15f, 0, -0.5f}, {0.15f, 0, 0.0f}, {0.4f, 0, 0.0f},
                           {0.0f, 0, 0.5f},    {-0.4f, 0, 0.0f}, {-0.15f, 0, 0.0f}};
  for (const auto& p : pts) m->vertices.push_back({p, {0, 1, 0}, {p.x + 0.5f, p.z + 0.5f}});
  // Clockwise seen from above, so the faces point up.
  m->indices = {0, 6, 2, 0, 2, 1, 6, 5, 4, 6, 4, 3, 6, 3, 2};
  // Must follow the vertices, since the bounds are taken from them.
  m->recalculateBounds();
  return m;
}

}  // namespace

GameplayAssets gameplayAssets(fw::AssetLibrary& lib) {
  GameplayAssets a;
  a.box = &lib.findOrAdd<fw::Mesh>("GpBox", [] { return fw::Mesh::box("GpBox", fw::Vec3(1.0f)); });
  a.cylinder = &lib.findOrAdd<fw::Mesh>("GpCylinder", [] { return fw::Mesh::cylinder("GpCylinder", 0.5f, 1.0f, 12); });
  a.sphere = &lib.findOrAdd<fw::Mesh>("GpSphere", [] { return fw::Mesh::sphere("GpSphere", 0.5f, 12, 8); });
  a.arrow = &lib.findOrAdd<fw::Mesh>("GuideArrow", arrowMesh);
  // Same radius and height as the near cylinder, so swapping one for the other keeps an object's
  // size.
  a.farCylinder = &lib.findOrAdd<fw::Mesh>("GpFarCylinder", [] { return fw::Mesh::cylinder("GpFarCylinder", 0.5f, 1.0f, 6); });
  a.farSphere = &lib.findOrAdd<fw::Mesh>("GpFarSphere", [] { return fw::Mesh::sphere("GpFarSphere", 0.5f, 8, 5); });

  // A compile-time constant, so the painters below can use it without capturing it.
  constexpr int n = kTextureSize;
  auto& asphalt = texture(lib, "Asphalt", [] {
    return fw::Texture::noise("Asphalt", n, n, {0.16f, 0.16f, 0.17f, 1}, {0.27f, 0.27f, 0.28f, 1}, 16, 11);
  });
  auto& grass = texture(lib, "Grass", [] {
    return fw::Texture::noise("Grass", n, n, {0.20f, 0.42f, 0.14f, 1}, {0.32f, 0.55f, 0.20f, 1}, 8, 12);
  });
  auto& field = texture(lib, "Field", [] {
    return fw::Texture::stripes("Field", n, n, {0.55f, 0.50f, 0.22f, 1}, {0.45f, 0.52f, 0.20f, 1}, 8, true);
  });
  auto& paving = texture(lib, "Paving", [] {
    return fw::Texture::checker("Paving", n, n, {0.62f, 0.62f, 0.60f, 1}, {0.55f, 0.55f, 0.54f, 1}, 8);
  });
  auto& leaves = texture(lib, "Leaves", [] {
    return fw::Texture::noise("Leaves", n, n, {0.10f, 0.30f, 0.10f, 1}, {0.22f, 0.48f, 0.16f, 1}, 12, 13);
  });
  auto& hazard = texture(lib, "Hazard", [] {
    return fw::Texture::stripes("Hazard", n, n, {0.95f, 0.45f, 0.05f, 1}, {0.95f, 0.95f, 0.95f, 1}, 4, true);
  });
  auto& skyDay = texture(lib, "SkyDay", [] {
    return fw::Texture::gradient("SkyDay", 4, 64, {0.30f, 0.52f, 0.85f, 1}, {0.80f, 0.88f, 0.95f, 1});
  });
  auto& skyNight = texture(lib, "SkyNight", [] {
    return fw::Texture::gradient("SkyNight", 4, 64, {0.02f, 0.02f, 0.06f, 1}, {0.12f, 0.12f, 0.20f, 1});
  });

  // Textured materials are tinted white so the picture's own colours show; untextured ones carry
  // their colour here.
  a.asphalt = material(lib, "Road", {1, 1, 1, 1}, &asphalt);
  // Worn paint, not snow: at night it stays short of white under headlights and a lightning flash.
  a.marking = material(lib, "RoadMarking", {0.86f, 0.86f, 0.83f, 1});
  a.kerb = material(lib, "Kerb", {0.72f, 0.72f, 0.70f, 1});
  a.pavement = material(lib, "Pavement", {1, 1, 1, 1}, &paving);
  a.grass = material(lib, "GrassGround", {1, 1, 1, 1}, &grass);
  a.field = material(lib, "FieldGround", {1, 1, 1, 1}, &field);
  const fw::Color walls[4] = {{0.78f, 0.62f, 0.48f, 1}, {0.62f, 0.66f, 0.72f, 1}, {0.85f, 0.80f, 0.66f, 1},
                              {0.58f, 0.36f, 0.30f, 1}};
  for (int i = 0; i < 4; ++i) {
    const std::string name = "Facade" + std::to_string(i + 1);
    // The painter refers to this round's name and index, so it has to run before the round ends.
    // The texture and its material share the name, for example Facade1 when i is 0.
    auto& t = texture(lib, name, [&] { return facade(name, walls[i], {0.25f, 0.35f, 0.45f, 1}); });
    a.facades[static_cast<std::size_t>(i)] = material(lib, name, {1, 1, 1, 1}, &t);
  }
  a.roof = material(lib, "Roof", {0.30f, 0.28f, 0.27f, 1});
  a.bark = material(lib, "Bark", {0.38f, 0.26f, 0.16f, 1});
  a.leaves = material(lib, "TreeLeaves", {1, 1, 1, 1}, &leaves);
  a.sky = material(lib, "DaySky", {1, 1, 1, 1}, &skyDay, fw::ShaderKind::Sky);
  a.nightSky = material(lib, "NightSky", {1, 1, 1, 1}, &skyNight, fw::ShaderKind::Sky);
  // The night gradient lifted: its first colour goes from 0.02 red to 0.26, its second from 0.12
  // to 0.56.
  auto& skyFlash = texture(lib, "SkyFlash", [] {
    return fw::Texture::gradient("SkyFlash", 4, 64, {0.26f, 0.27f, 0.38f, 1}, {0.56f, 0.57f, 0.68f, 1});
  });
  a.flashSky = material(lib, "FlashSky", {1, 1, 1, 1}, &skyFlash, fw::ShaderKind::Sky);

  a.shelter = material(lib, "Shelter", {0.20f, 0.42f, 0.62f, 1});
  // The 0.35 alpha needs the transparent blend, as the default is opaque.
  a.glass = material(lib, "ShelterGlass", {0.70f, 0.85f, 0.95f, 0.35f}, nullptr, fw::ShaderKind::Lit,
                     fw::BlendMode::Transparent);
  // Unlit, so it keeps its full colour at night.
  a.sign = material(lib, "StopSign", {0.98f, 0.80f, 0.10f, 1}, nullptr, fw::ShaderKind::Unlit);
  a.guide = material(lib, "GuideLane", {0.20f, 0.95f, 0.35f, 0.45f}, nullptr, fw::ShaderKind::Unlit,
                     fw::BlendMode::Transparent);
  a.beacon = material(lib, "StopBeacon", {1.0f, 0.85f, 0.15f, 0.35f}, nullptr, fw::ShaderKind::Unlit,
                      fw::BlendMode::Additive);
  // The 0.9 alpha multiplies the texture's: letters and lines come out at 0.9, the ground between
  // letters stays at 0.
  a.bayMarking = material(lib, "BayMarking", {1, 1, 1, 0.9f}, &texture(lib, "BayMarking", bayMarking),
                          fw::ShaderKind::Unlit, fw::BlendMode::Transparent);
  a.hurdle = material(lib, "HurdleStripes", {1, 1, 1, 1}, &hazard);
  a.heart = material(lib, "Heart", {0.92f, 0.12f, 0.25f, 1}, nullptr, fw::ShaderKind::Unlit);
  a.checkpoint = material(lib, "CheckPointArch", {0.15f, 0.55f, 0.95f, 1});
  const fw::Color skins[3] = {{0.95f, 0.80f, 0.66f, 1}, {0.75f, 0.55f, 0.40f, 1}, {0.45f, 0.30f, 0.22f, 1}};
  for (int i = 0; i < 3; ++i) a.skins[static_cast<std::size_t>(i)] = material(lib, "Skin" + std::to_string(i + 1), skins[i]);
  const fw::Color clothes[5] = {{0.80f, 0.20f, 0.20f, 1}, {0.20f, 0.35f, 0.75f, 1}, {0.25f, 0.60f, 0.30f, 1},
                                {0.85f, 0.70f, 0.20f, 1}, {0.45f, 0.25f, 0.55f, 1}};
  for (int i = 0; i < 5; ++i) {
    a.clothes[static_cast<std::size_t>(i)] = material(lib, "Clothes" + std::to_string(i + 1), clothes[i]);
  }
  const fw::Color paints[4] = {{0.75f, 0.10f, 0.10f, 1}, {0.92f, 0.92f, 0.92f, 1}, {0.10f, 0.20f, 0.55f, 1},
                               {0.15f, 0.15f, 0.15f, 1}};
  for (int i = 0; i < 4; ++i) a.carPaints[static_cast<std::size_t>(i)] = material(lib, "CarPaint" + std::to_string(i + 1), paints[i]);
  a.tyre = material(lib, "Tyre", {0.08f, 0.08f, 0.08f, 1});
  a.metal = material(lib, "Metal", {0.55f, 0.57f, 0.60f, 1});

  // Paints all four liveries and must come before the two bus materials, which read the array.
  a.liveries = bus_model::paint(lib).liveries;
  // Body 0 starts in bus 1's livery and body 1 in bus 2's. For bus 3, swap liveries[2] into body
  // 0; each livery's window rows are painted for its own body's shape, so 2 and 4 belong on body
  // 1. A later call does not put the starting livery back.
  a.busBodies[0] = material(lib, "BusBody1", {1, 1, 1, 1}, a.liveries[0]);
  a.busBodies[1] = material(lib, "BusBody2", {1, 1, 1, 1}, a.liveries[1]);
  a.headlight = material(lib, "Headlight", {1.0f, 0.97f, 0.80f, 1}, nullptr, fw::ShaderKind::Unlit);
  a.black = material(lib, "Black", {0, 0, 0, 1}, nullptr, fw::ShaderKind::Unlit);

  a.rain = material(lib, "RainDrop", {0.70f, 0.80f, 1.0f, 0.6f}, nullptr, fw::ShaderKind::Particle,
                    fw::BlendMode::Transparent);
  a.snow = material(lib, "SnowFlake", {1, 1, 1, 0.9f}, nullptr, fw::ShaderKind::Particle, fw::BlendMode::Transparent);
  // Additive particles brighten what lies behind them and each other where they overlap, while
  // rain and snow above cover it by their alpha.
  a.sparkle = material(lib, "CoinSparkle", {1.0f, 0.85f, 0.2f, 1}, nullptr, fw::ShaderKind::Particle,
                       fw::BlendMode::Additive);
  a.confetti = material(lib, "Confetti", {0.3f, 0.7f, 1.0f, 1}, nullptr, fw::ShaderKind::Particle,
                        fw::BlendMode::Additive);
  a.firework = material(lib, "Firework", {1.0f, 0.5f, 0.8f, 1}, nullptr, fw::ShaderKind::Particle,
                        fw::BlendMode::Additive);
  return a;
}

}  // namespace fareway
