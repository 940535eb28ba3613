/*
 * Gives gameplay code free functions over the vehicle components, so callers pass scene objects
 * and need not look up components themselves. Most calls go through the on helper and act only if
 * it finds the component. The chase camera is reached by walking down its child objects instead.
 * No state is kept here, so each call looks its component up again.
 */
#include "game/transport/bus_controls.hpp"

#include "engine/core/game_object.hpp"
#include "engine/media/camera.hpp"
#include "engine/physics/rigidbody.hpp"
#include "vehicle/car_controller.hpp"
#include "vehicle/dashboard_display.hpp"
#include "vehicle/follow_camera.hpp"
#include "vehicle/mobile_buttons.hpp"

namespace fareway::bus {

namespace {

// A null object and an object without the component both come out as null, so callers need a
// single test.
template <class T>
T* on(fw::GameObject* object) {
  return object != nullptr ? object->getComponent<T>() : nullptr;
}

}  // namespace

void setKinematic(fw::GameObject* bus, bool kinematic) {
  if (auto* body = on<fw::Rigidbody>(bus)) body->setKinematic(kinematic);
}

void killEngine(fw::GameObject* bus) {
  if (auto* car = on<fw::CarController>(bus)) car->killEngine();
}

void startEngine(fw::GameObject* bus) {
  if (auto* car = on<fw::CarController>(bus)) car->startEngine();
}

void setSteeringAssist(fw::GameObject* bus, float angularVelocityStrength) {
  if (auto* car = on<fw::CarController>(bus)) car->steeringAssistStrength = angularVelocityStrength;
}

void setMobileSteeringMode(fw::GameObject* controls, int mode) {
  // Rejected before the lookup, so a mode such as 1 never reaches setControlType and the current
  // steering stays.
  if (mode != 0 && mode != 2) return;
  if (auto* buttons = on<fw::MobileButtons>(controls)) buttons->setControlType(mode);
}

void setMobileButtonsEnabled(fw::GameObject* holder, bool enabled) {
  if (auto* buttons = on<fw::MobileButtons>(holder)) buttons->setEnabled(enabled);
}

void setDashboardEnabled(fw::GameObject* holder, bool enabled) {
  if (auto* dashboard = on<fw::DashboardDisplay>(holder)) dashboard->setEnabled(enabled);
}

void setFollowPose(fw::GameObject* chaseCamera, float distance, float height, float pitch) {
  auto* follow = on<fw::FollowCamera>(chaseCamera);
  if (follow == nullptr) return;
  follow->distance = distance;
  follow->height = height;
  follow->pitch = pitch;
}

fw::Camera* renderingCamera(fw::GameObject* chaseCamera) {
  // Each level's child count is checked before child(0) is taken. The result can still be null
  // when the second-level object carries no camera, so callers must test it.
  if (chaseCamera == nullptr || chaseCamera->childCount() == 0) return nullptr;
  fw::GameObject* arm = chaseCamera->child(0);
  if (arm->childCount() == 0) return nullptr;
  return arm->child(0)->getComponent<fw::Camera>();
}

void setRenderingCameraEnabled(fw::GameObject* chaseCamera, bool enabled) {
  if (fw::Camera* camera = renderingCamera(chaseCamera)) camera->setEnabled(enabled);
}

}  // namespace fareway::bus
