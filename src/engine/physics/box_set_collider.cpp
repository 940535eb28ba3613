/*
 * Builds one compound shape out of many yawed boxes. buildShape scales and checks each box in turn
 * and adds it to a BoxSetShape, which owns the Bullet boxes and the part lists that ray tests use.
 * One bad box fails the whole set.
 */
#include "engine/physics/box_set_collider.hpp"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <memory>
#include <string>

#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/part_lists.hpp"
#include "engine/physics/shape_checks.hpp"

namespace fw {

namespace {

// A compound that owns its boxes (Bullet's leaves its children to the
// caller); built once and never changed, it keeps lists of them for rays.
class BoxSetShape final : public btCompoundShape {
 public:
  // Passing true makes the base create its tree, which must exist before parts_ is constructed
  // from it.
  explicit BoxSetShape(int boxes) : btCompoundShape(true, boxes), parts_(*getDynamicAabbTree()) {
    // ClosestRay::test casts the user pointer to PartLists on the strength of this index, so set
    // both together.
    setUserIndex(kListedPartsShape);
    setUserPointer(&parts_);
  }
  void add(const btTransform& pose, const btVector3& half) {
    // The compound keeps a raw pointer; the box stays at its heap address when the vector grows.
    boxes_.push_back(std::make_unique<btBoxShape>(half));
    addChildShape(pose, boxes_.back().get());
  }

 private:
  std::vector<std::unique_ptr<btBoxShape>> boxes_;
  PartLists parts_;
};

}  // namespace

BoxSetCollider::BoxSetCollider(std::vector<Box> boxes) : boxes_(std::move(boxes)) {}

void BoxSetCollider::setBoxes(std::vector<Box> boxes) {
  boxes_ = std::move(boxes);
  shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxSetCollider::buildShape(const Vec3& scale, std::string& error) const {
  if (boxes_.empty()) {
    error = "a set of boxes needs at least one box";
    return nullptr;
  }
  auto shape = std::make_unique<BoxSetShape>(static_cast<int>(boxes_.size()));
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    const Box& b = boxes_[i];
    const Vec3 half = glm::abs(b.size * scale) * 0.5f;
    if (!positive(half.x) || !positive(half.y) || !positive(half.z)) {
      error = "box " + std::to_string(i) + " of the set needs a positive size, scaled it is " +
              describe(b.size * scale);
      return nullptr;
    }
    const Quat turn = quatFromEuler(Vec3(0.0f, b.yaw, 0.0f));
    // Scale acts along the box's own edges before the yaw, and the yaw leaves the centre where it
    // is: centre x 4 at scale 2 lies at 8 whatever the yaw.
    shape->add(toBt(b.centre * scale, turn), toBt(half));
  }
  return shape;
}

}  // namespace fw
