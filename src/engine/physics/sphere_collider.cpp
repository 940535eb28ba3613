/*
 * Builds a Bullet sphere from a radius and the object's scale, and announces each radius change to
 * the collider base.
 */
#include "engine/physics/sphere_collider.hpp"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/shape_checks.hpp"

namespace fw {

SphereCollider::SphereCollider(float radius, const Vec3& center) : radius_(radius) { setCenter(center); }

void SphereCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::buildShape(const Vec3& scale, std::string& error) const {
  const Vec3 s = glm::abs(scale);
  // Mirrored axes count by their size: radius 0.5 under scale (1, -3, 2) gives 1.5.
  const float r = radius_ * std::max({s.x, s.y, s.z});
  // This also turns away a zero scale, NaN and infinity; the caller gets null and the reason.
  if (!positive(r)) {
    error = "a sphere needs a positive radius, scaled it is " + std::to_string(r);
    return nullptr;
  }
  return std::make_unique<btSphereShape>(r);
}

}  // namespace fw
