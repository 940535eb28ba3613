#include "engine/media/camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/render_world.hpp"

namespace fw {

Mat4 Camera::viewMatrix() const {
  // The pose without scale, inverted; then Z mirrored, since the runtime looks
  // along +Z and GL's eye along -Z.
  const Mat4 pose = glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

Mat4 Camera::projectionMatrix(float aspect) const {
  return glm::perspective(glm::radians(fieldOfView), aspect > 0.0f ? aspect : 1.0f, nearClip, farClip);
}

void Camera::OnEnable() {
  if (auto* world = runtime().module<RenderWorld>()) world->add(*this);
}

void Camera::OnDisable() {
  if (auto* world = runtime().module<RenderWorld>()) world->remove(*this);
}

void Camera::reflect(Reflection& r) {
  r.field("depth", depth);
  r.field("fieldOfView", fieldOfView);
  r.field("nearClip", nearClip);
  r.field("farClip", farClip);
  r.field("background", background);
}

}  // namespace fw
