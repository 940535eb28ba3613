// The 3D part of the menu: the showroom floor, its lights, the four buses on
// display, the camera pose in front of each and the view cameras.
#include <cmath>
#include <string>

#include "content/menu/menu_build.hpp"
#include "content/world/bus_model.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/camera.hpp"
#include "engine/media/light.hpp"
#include "engine/media/material.hpp"
#include "engine/media/mesh.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "vehicle/car_tuning.hpp"

namespace fareway {

namespace {

constexpr float kBusSpacing = 20.0f;  // metres between the buses on display, along x
constexpr float kBusYaw = 20.0f;      // degrees each bus is turned on its plinth
// The camera pose in each bus's own frame: ahead and to the door's side, so
// that it sees the bus from three-quarters, front and door in view.
const fw::Vec3 kPoseOffset{8.6f, 3.3f, 10.2f};
const fw::Vec3 kBusCentre{0.0f, 1.5f, -0.6f};  // where a pose looks, in the bus's frame
constexpr float kPlinthTop = 0.2f;             // metres above the floor that the buses stand

fw::Vec3 busPosition(int bus) { return {kBusSpacing * static_cast<float>(bus - 1), 0.0f, 0.0f}; }
// A point in the frame of the bus on display.
fw::Vec3 onBus(int bus, const fw::Vec3& local) {
  const float yaw = glm::radians(kBusYaw);
  return busPosition(bus) + fw::Vec3(local.x * std::cos(yaw) + local.z * std::sin(yaw), local.y,
                                     -local.x * std::sin(yaw) + local.z * std::cos(yaw));
}

fw::Material& material(fw::AssetLibrary& assets, const std::string& name, const fw::Color& color) {
  return assets.findOrAdd<fw::Material>(
      name, [&] { return std::make_unique<fw::Material>(name, fw::ShaderKind::Lit, color); });
}

fw::GameObject& part(fw::GameObject& parent, std::string name, fw::Mesh& mesh, fw::Material& mat,
                     const fw::Vec3& at, const fw::Vec3& euler = fw::Vec3(0.0f)) {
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

  auto& floorMesh = assets.findOrAdd<fw::Mesh>(
      "MenuShowroomFloor", [] { return fw::Mesh::plane("MenuShowroomFloor", 90.0f, 50.0f, 1, 12.0f); });
  auto& floorMaterial = assets.findOrAdd<fw::Material>("MenuShowroomFloor", [&] {
    auto m = std::make_unique<fw::Material>("MenuShowroomFloor", fw::ShaderKind::Lit,
                                            fw::Color{0.55f, 0.57f, 0.60f, 1.0f});
    m->setMainTexture(&assets.findOrAdd<fw::Texture>("MenuShowroomTiles", [] {
      return fw::Texture::checker("MenuShowroomTiles", 64, 64, {0.85f, 0.85f, 0.86f, 1.0f},
                                  {0.70f, 0.71f, 0.74f, 1.0f}, 2);
    }));
    return m;
  });
  part(*build.showroom, "Floor", floorMesh, floorMaterial, {middle, 0.0f, 4.0f});

  fw::GameObject& sun = build.lighting->createChild("Sun");
  // From over the garage camera's shoulder, so that the front and the door side of the bus on show are lit.
  sun.transform().setLocalEulerAngles({42.0f, -100.0f, 0.0f});
  auto& sunLight = sun.addComponent<fw::Light>();
  sunLight.color = {1.0f, 0.96f, 0.88f, 1.0f};
  sunLight.intensity = 1.1f;
  for (int bus = 1; bus <= 4; ++bus) {
    fw::GameObject& lamp = build.lighting->createChild("Spot" + std::to_string(bus));
    lamp.transform().setPosition(busPosition(bus) + fw::Vec3(0.0f, 9.0f, 4.0f));
    lamp.transform().lookAt(onBus(bus, kBusCentre));
    auto& spot = lamp.addComponent<fw::Light>();
    spot.type = fw::LightType::Spot;
    spot.range = 20.0f;
    spot.spotAngle = 60.0f;
    spot.intensity = 0.8f;
  }

  for (int bus = 1; bus <= 4; ++bus) {
    fw::GameObject& pose = build.poses->createChild("Pose" + std::to_string(bus));
    pose.transform().setPosition(onBus(bus, kPoseOffset));
    pose.transform().lookAt(onBus(bus, kBusCentre));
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
  controller.ModeSelectionCam =
      camera(*build.cameras, "ModeSelectionCam", {-9.0f, 5.0f, 16.0f}, centre, false);
  controller.levelSelectionCam =
      camera(*build.cameras, "levelSelectionCam", {middle + 30.0f, 16.0f, 22.0f}, centre, false);
}

void buildDisplayBuses(MenuBuild& build, int firstBus, int lastBus) {
  fw::AssetLibrary& assets = build.assets;
  auto& controller = *build.controller;
  fw::Mesh& plinth = assets.findOrAdd<fw::Mesh>(
      "MenuBusPlinth", [] { return fw::Mesh::cylinder("MenuBusPlinth", 7.5f, 0.2f, 32); });
  fw::Material& plinthMaterial = material(assets, "MenuBusPlinth", {0.30f, 0.32f, 0.36f, 1.0f});
  const bus_model::Paint paint = bus_model::paint(assets);
  const fw::CarTuning wheels;  // the buses drive on the car controller's own wheels

  for (int bus = firstBus; bus <= lastBus; ++bus) {
    const std::string n = std::to_string(bus);
    fw::GameObject& o = build.showroom->createChild("Bus" + n);
    o.transform().setLocalPosition(busPosition(bus));
    part(o, "Plinth", plinth, plinthMaterial, {0.0f, kPlinthTop - 0.1f, 0.0f});
    // Each bus in its own livery on the body it drives with.
    fw::Material& shell = assets.findOrAdd<fw::Material>("MenuBusShell" + n, [&] {
      auto m = std::make_unique<fw::Material>("MenuBusShell" + n, fw::ShaderKind::Lit,
                                              fw::Color{1.0f, 1.0f, 1.0f, 1.0f});
      m->setMainTexture(paint.liveries[static_cast<std::size_t>(bus - 1)]);
      return m;
    });
    fw::GameObject& model =
        bus_model::build(assets, o, "Body", bus_model::bodyOf(bus), &shell, "Door", wheels);
    model.transform().setLocalPosition({0.0f, kPlinthTop, 0.0f});
    model.transform().setLocalEulerAngles({0.0f, kBusYaw, 0.0f});
    fw::Ref<fw::GameObject>* slot[] = {&controller.car1, &controller.car2, &controller.car3,
                                       &controller.car4};
    *slot[bus - 1] = o;
  }
}

}  // namespace fareway
