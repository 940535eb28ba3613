#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace fw {

// The parts of a compound whose parts never change once it is built (a set
// of boxes: a town's pavements, its tree trunks), listed about regions of
// its frame. A ray that comes back to the same place (a wheel's, step after
// step) tests only the parts listed about it, in the order the walk of the
// compound's tree meets them, and so meets exactly the parts, in exactly the
// order, that the walk would: a part the ray crosses lies in the region, and
// every box above it in the tree holds it.
class PartLists {
 public:
  explicit PartLists(const btDbvt& tree) : tree_(&tree) {}

  // Calls visit with the index of every part whose bounds the segment from
  // -> to crosses, in the compound's frame, as the walk of its tree would.
  void forPartsCrossed(const btVector3& from, const btVector3& to, const std::function<void(int)>& visit);

 private:
  struct Listed {
    btDbvtVolume region;
    std::vector<const btDbvtNode*> leaves;  // the parts whose bounds meet the region, in the walk's order
    const btDbvtNode* root = nullptr;       // the tree as listed
    int leafCount = -1;                     // -1: nothing listed
    std::uint64_t used = 0;                 // when last used, in rays
  };

  const btDbvt* tree_;
  std::array<Listed, 2> lists_;
  std::uint64_t rays_ = 0;
};

// The user index of a compound shape that keeps such lists of its parts,
// its user pointer pointing at them (a cast would cost more than it spares).
constexpr int kListedPartsShape = 0x50415254;

}  // namespace fw
