#pragma once

namespace fw {
class Camera;
class GameObject;
}  // namespace fw

// What the gameplay scripts ask of the bus, the driving controls and the
// chase camera, in one place. Each call does nothing when the object it needs
// is missing.
namespace fareway::bus {

// The bus's rigid body.
void setKinematic(fw::GameObject* bus, bool kinematic);
// The bus's car controller.
void killEngine(fw::GameObject* bus);
void startEngine(fw::GameObject* bus);
void setSteeringAssist(fw::GameObject* bus, float angularVelocityStrength);

// The package's mobile steering mode for the on-screen controls: 2 the
// steering wheel, 0 the touch-screen arrows; other numbers change nothing.
void setMobileSteeringMode(fw::GameObject* controls, int mode);
// The package's on-screen driving buttons and dashboard display on that object.
void setMobileButtonsEnabled(fw::GameObject* holder, bool enabled);
void setDashboardEnabled(fw::GameObject* holder, bool enabled);

// The chase camera's follow settings: metres behind, metres above, degrees down.
void setFollowPose(fw::GameObject* chaseCamera, float distance, float height, float pitch);
// The chase camera's rendering camera: the camera on the first child of its first child.
fw::Camera* renderingCamera(fw::GameObject* chaseCamera);
void setRenderingCameraEnabled(fw::GameObject* chaseCamera, bool enabled);

}  // namespace fareway::bus
