// A compound's parts listed about regions: a ray offers exactly the parts,
// in exactly the order, that the walk of the compound's whole tree would.

#include "engine/physics/part_lists.hpp"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/box_set_collider.hpp"

namespace fw::test {
namespace {

std::vector<int> walked(const btDbvt& tree, const btVector3& from, const btVector3& to) {
  struct Leaves final : btDbvt::ICollide {
    std::vector<int> seen;
    void Process(const btDbvtNode* leaf) override { seen.push_back(leaf->dataAsInt); }
  } leaves;
  btDbvt::rayTest(tree.m_root, from, to, leaves);
  return leaves.seen;
}

std::vector<int> listed(PartLists& lists, const btVector3& from, const btVector3& to) {
  std::vector<int> seen;
  lists.forPartsCrossed(from, to, [&](int part) { seen.push_back(part); });
  return seen;
}

// A town's slabs and trunks: a grid of boxes of two heights, overlapping
// in places, some turned, with rays down onto them (a wheel's, along a
// drive and back, and straight down an edge) and long slanted ones (a
// camera's) that cross many.
TEST(PartListsTest, RaysMeetThePartsTheTreeWalkMeetsInItsOrder) {
  std::vector<BoxSetCollider::Box> boxes;
  for (int x = 0; x < 12; ++x) {
    for (int z = 0; z < 12; ++z) {
      const float size = (x + z) % 3 == 0 ? 7.0f : 5.0f;
      boxes.push_back(
          {Vec3(6.0f * static_cast<float>(x), (x * z) % 2 == 0 ? 0.06f : 0.5f, 6.0f * static_cast<float>(z)),
           Vec3(size, (x * z) % 2 == 0 ? 0.12f : 1.0f, size), static_cast<float>((x * 7 + z) % 4) * 15.0f});
    }
  }
  BoxSetCollider collider(std::move(boxes));
  std::string error;
  const std::unique_ptr<btCollisionShape> shape = collider.buildShape(Vec3(1.0f), error);
  ASSERT_NE(shape, nullptr) << error;
  ASSERT_EQ(shape->getUserIndex(), kListedPartsShape) << "a set of boxes keeps lists of its parts";
  const btDbvt& tree = *static_cast<const btCompoundShape&>(*shape).getDynamicAabbTree();
  PartLists& lists = *static_cast<PartLists*>(shape->getUserPointer());

  int met = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (float s = 0.0f; s < 70.0f; s += 0.37f) {
      const float along = pass == 0 ? s : 70.0f - s;
      for (const auto& [from, to] :
           {std::pair{btVector3(along, 2.0f, along * 0.5f), btVector3(along, -1.0f, along * 0.5f)},
            std::pair{btVector3(3.0f, 2.0f, along), btVector3(3.0f, -1.0f, along)},
            std::pair{btVector3(along - 8.0f, 6.0f, along), btVector3(along + 6.0f, 0.2f, along - 9.0f)}}) {
        const std::vector<int> walk = walked(tree, from, to);
        ASSERT_EQ(listed(lists, from, to), walk) << "pass " << pass << ", at " << along;
        met += static_cast<int>(walk.size());
      }
    }
  }
  EXPECT_GT(met, 500) << "rays that meet nothing test nothing";
}

}  // namespace
}  // namespace fw::test
