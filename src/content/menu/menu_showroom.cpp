// The 3D part of the menu: the showroom floor, its lights, the four buses on
// display, the camera pose in front of each and the view cameras.
#include <array>
#include <string>

#include "content/menu/menu_build.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/camera.hpp"
#include "engine/media/light.hpp"
#include "engine/media/material.hpp"
#include "engine/media/mesh.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"

namespace fareway {

namespace {

constexpr float kBusSpacing = 14.0f;  // metres between the buses on display, along x
constexpr float kBusYaw = -35.0f;     // degrees: each bus shows its front three-quarter view
const fw::Vec3 kPoseOffset{-6.5f, 3.4f, 9.5f};  // camera pose relative to its bus, metres
const fw::Vec3 kBusCentre{0.0f, 1.6f, 0.0f};   // where a pose looks, relative to its bus

struct Livery {
  fw::Color body;
  fw::Color stripe;
};
constexpr std::array<Livery, 4> kLiveries{{
    {{0.98f, 0.76f, 0.10f, 1.0f}, {0.15f, 0.15f, 0.18f, 1.0f}},
    {{0.82f, 0.16f, 0.14f, 1.0f}, {0.96f, 0.96f, 0.96f, 1.0f}},
    {{0.16f, 0.38f, 0.78f, 1.0f}, {0.98f, 0.80f, 0.20f, 1.0f}},
    {{0.94f, 0.94f, 0.92f, 1.0f}, {0.12f, 0.55f, 0.32f, 1.0f}},
}};

fw::Vec3 busPosition(int bus) { return {kBusSpacing * static_cast<float>(bus - 1), 0.0f, 0.0f}; }

fw::Mesh& boxMesh(fw::AssetLibrary& assets, const std::string& name, const fw::Vec3& size) {
  return assets.findOrAdd<fw::Mesh>(name, [&] { return fw::Mesh::box(name, size); });
}

fw::Material& material(fw::AssetLibrary& assets, const std::string& name, const fw::Color& color) {
  return assets.findOrAdd<fw::Material>(name, [&] { return std::make_unique<fw::Material>(name, fw::ShaderKind::Lit, color); });
}

fw::GameObject& part(fw::GameObject& parent, std::string name, fw::Mesh& mesh, fw::Material& mat, const fw::Vec3& at,
                     const fw::Vec3& euler = fw::Vec3(0.0f)) {
  fw::GameObject& o = parent.createChild(std::move(name));
  o.transform().setLocalPosition(at);
  o.transform().setLocalEulerAngles(euler);
  o.addComponent<fw::MeshRenderer>(&mesh, &mat);
  return o;
}

fw::GameObject& camera(fw::GameObject& parent, std::string name, const fw::Vec3& at, const fw::Vec3& lookAt,
                       bool active) {
  fw::GameObject& o = parent.createChild(std::move(name));
  o.transform().setPosition(at);
  o.transform().lookAt(lookAt);
  o.addComponent<fw::Camera>().fieldOfView = 50.0f;
  o.setActive(active);
  return o;
}

}  // namespace

void buildShowroom(MenuBuild& build) {
  fw::AssetLibrary& assets = build.assets;
  auto& controller = *build.controller;
  const float middle = kBusSpacing * 1.5f;

  auto& floorMesh = assets.findOrAdd<fw::Mesh>("MenuShowroomFloor", [] {
    return fw::Mesh::plane("MenuShowroomFloor", 90.0f, 50.0f, 1, 12.0f);
  });
  auto& floorMaterial = assets.findOrAdd<fw::Material>("MenuShowroomFloor", [&] {
    auto m = std::make_unique<fw::Material>("MenuShowroomFloor", fw::ShaderKind::Lit, fw::Color{0.55f, 0.57f, 0.60f, 1.0f});
    m->setMainTexture(&assets.findOrAdd<fw::Texture>("MenuShowroomTiles", [] {
      return fw::Texture::checker("MenuShowroomTiles", 64, 64, {0.85f, 0.85f, 0.86f, 1.0f}, {0.70f, 0.71f, 0.74f, 1.0f}, 2);
    }));
    return m;
  });
  part(*build.showroom, "Floor", floorMesh, floorMaterial, {middle, 0.0f, 4.0f});

  fw::GameObject& sun = build.lighting->createChild("Sun");
  sun.transform().setLocalEulerAngles({48.0f, 150.0f, 0.0f});
  auto& sunLight = sun.addComponent<fw::Light>();
  sunLight.color = {1.0f, 0.96f, 0.88f, 1.0f};
  sunLight.intensity = 1.1f;
  for (int bus = 1; bus <= 4; ++bus) {
    fw::GameObject& lamp = build.lighting->createChild("Spot" + std::to_string(bus));
    lamp.transform().setPosition(busPosition(bus) + fw::Vec3(0.0f, 9.0f, 4.0f));
    lamp.transform().lookAt(busPosition(bus) + kBusCentre);
    auto& spot = lamp.addComponent<fw::Light>();
    spot.type = fw::LightType::Spot;
    spot.range = 20.0f;
    spot.spotAngle = 60.0f;
    spot.intensity = 0.8f;
  }

  for (int bus = 1; bus <= 4; ++bus) {
    fw::GameObject& pose = build.poses->createChild("Pose" + std::to_string(bus));
    pose.transform().setPosition(busPosition(bus) + kPoseOffset);
    pose.transform().lookAt(busPosition(bus) + kBusCentre);
    controller.Poses.emplace_back(pose);
  }

  const fw::Vec3 centre{middle, 1.0f, 0.0f};
  controller.MainCam = camera(*build.cameras, "MainCam", {middle, 10.0f, 30.0f}, centre, true);
  // The garage view rides on the rig that eases from pose to pose.
  fw::GameObject& rig = build.cameras->createChild("GarageRig");
  rig.transform().setPosition(controller.Poses[0]->transform().position());
  rig.transform().setRotation(controller.Poses[0]->transform().rotation());
  controller.myCam = rig;
  controller.GrarageCam = camera(rig, "GrarageCam", rig.transform().position(),
                                 rig.transform().position() + rig.transform().forward(), false);
  controller.ModeSelectionCam = camera(*build.cameras, "ModeSelectionCam", {-9.0f, 5.0f, 16.0f}, centre, false);
  controller.levelSelectionCam =
      camera(*build.cameras, "levelSelectionCam", {middle + 30.0f, 16.0f, 22.0f}, centre, false);
}

void buildDisplayBuses(MenuBuild& build, int firstBus, int lastBus) {
  fw::AssetLibrary& assets = build.assets;
  auto& controller = *build.controller;
  fw::Mesh& body = boxMesh(assets, "MenuBusBody", {2.5f, 2.6f, 11.0f});
  fw::Mesh& windows = boxMesh(assets, "MenuBusWindows", {2.56f, 0.9f, 10.2f});
  fw::Mesh& windscreen = boxMesh(assets, "MenuBusWindscreen", {2.3f, 1.3f, 0.08f});
  fw::Mesh& stripe = boxMesh(assets, "MenuBusStripe", {2.54f, 0.28f, 11.02f});
  fw::Mesh& bumper = boxMesh(assets, "MenuBusBumper", {2.6f, 0.3f, 0.22f});
  fw::Mesh& wheel = assets.findOrAdd<fw::Mesh>("MenuBusWheel", [] { return fw::Mesh::cylinder("MenuBusWheel", 0.52f, 0.36f, 16); });
  fw::Mesh& plinth = assets.findOrAdd<fw::Mesh>("MenuBusPlinth", [] { return fw::Mesh::cylinder("MenuBusPlinth", 7.0f, 0.2f, 32); });
  fw::Material& glass = material(assets, "MenuBusGlass", {0.10f, 0.16f, 0.22f, 1.0f});
  fw::Material& rubber = material(assets, "MenuBusRubber", {0.06f, 0.06f, 0.06f, 1.0f});
  fw::Material& plinthMaterial = material(assets, "MenuBusPlinth", {0.30f, 0.32f, 0.36f, 1.0f});

  for (int bus = firstBus; bus <= lastBus; ++bus) {
    const std::string n = std::to_string(bus);
    const Livery& livery = kLiveries[static_cast<std::size_t>(bus - 1)];
    fw::GameObject& o = build.showroom->createChild("Bus" + n);
    o.transform().setLocalPosition(busPosition(bus));
    o.transform().setLocalEulerAngles({0.0f, kBusYaw, 0.0f});
    part(o, "Plinth", plinth, plinthMaterial, {0.0f, 0.1f, 0.0f});
    part(o, "Body", body, material(assets, "MenuBusBody" + n, livery.body), {0.0f, 1.85f, 0.0f});
    part(o, "Stripe", stripe, material(assets, "MenuBusStripe" + n, livery.stripe), {0.0f, 1.25f, 0.0f});
    part(o, "Windows", windows, glass, {0.0f, 2.45f, 0.0f});
    part(o, "Windscreen", windscreen, glass, {0.0f, 2.2f, 5.52f});
    part(o, "FrontBumper", bumper, rubber, {0.0f, 0.7f, 5.6f});
    part(o, "RearBumper", bumper, rubber, {0.0f, 0.7f, -5.6f});
    for (float x : {-1.15f, 1.15f}) {
      for (float z : {-3.6f, 3.6f}) part(o, "Wheel", wheel, rubber, {x, 0.55f, z}, {0.0f, 0.0f, 90.0f});
    }
    fw::Ref<fw::GameObject>* slot[] = {&controller.car1, &controller.car2, &controller.car3, &controller.car4};
    *slot[bus - 1] = o;
  }
}

}  // namespace fareway
