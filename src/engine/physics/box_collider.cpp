/*
 * Builds a Bullet box from full edge lengths; setSize only stores them and raises the shape
 * revision, and buildShape does the scaling and checking.
 */
#include "engine/physics/box_collider.hpp"

#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/shape_checks.hpp"

namespace fw {

BoxCollider::BoxCollider(const Vec3& size, const Vec3& center) : size_(size) { setCenter(center); }

void BoxCollider::setSize(const Vec3& size) {
  size_ = size;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::buildShape(const Vec3& scale, std::string& error) const {
  // Bullet takes half extents. The abs lets a mirroring scale through: size 2 at scale -3 gives
  // half 3, while a zero edge fails below.
  const Vec3 half = glm::abs(size_ * scale) * 0.5f;
  if (!positive(half.x) || !positive(half.y) || !positive(half.z)) {
    error = "a box needs a positive size, scaled it is " + describe(size_ * scale);
    return nullptr;
  }
  return std::make_unique<btBoxShape>(toBt(half));
}

}  // namespace fw
