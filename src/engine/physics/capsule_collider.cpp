/*
 * Builds a Bullet capsule along the chosen local axis; the setters store a value and raise the
 * shape revision, and buildShape derives the scaled sizes from what is stored.
 */
#include "engine/physics/capsule_collider.hpp"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/physics/shape_checks.hpp"

namespace fw {

CapsuleCollider::CapsuleCollider(float radius, float height, CapsuleAxis axis, const Vec3& center)
    : radius_(radius), height_(height), axis_(axis) {
  setCenter(center);
}

void CapsuleCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  height_ = height;
  shapeChanged();
}

void CapsuleCollider::setAxis(CapsuleAxis axis) {
  axis_ = axis;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::buildShape(const Vec3& scale, std::string& error) const {
  const Vec3 s = glm::abs(scale);
  float along = s.y;
  // A capsule's section must stay round, so the larger of the two cross scales sets the radius.
  // With axis Y, radius 0.5, height 2 and scale (1, 2, 3), r is 1.5, length 4 and the straight
  // part 1.
  float across = std::max(s.x, s.z);
  if (axis_ == CapsuleAxis::X) {
    along = s.x;
    across = std::max(s.y, s.z);
  } else if (axis_ == CapsuleAxis::Z) {
    along = s.z;
    across = std::max(s.x, s.y);
  }
  const float r = radius_ * across;
  const float length = height_ * along;
  // A zero or negative height passes, since the straight part is clamped to 0; only an infinite or
  // NaN one is refused.
  if (!positive(r) || !std::isfinite(length)) {
    error = "a capsule needs a positive radius and a finite height, scaled they are " + std::to_string(r) + " and " +
            std::to_string(length);
    return nullptr;
  }
  // The straight part between the caps; a capsule shorter than two radii is a sphere.
  const float straight = std::max(0.0f, length - 2.0f * r);
  switch (axis_) {
    case CapsuleAxis::X:
      return std::make_unique<btCapsuleShapeX>(r, straight);
    case CapsuleAxis::Z:
      return std::make_unique<btCapsuleShapeZ>(r, straight);
    case CapsuleAxis::Y:
      break;
  }
  return std::make_unique<btCapsuleShape>(r, straight);
}

}  // namespace fw
