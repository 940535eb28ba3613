/*
 * Tells whether a ball touches anything in a Bullet world. sphereTouches asks the broadphase for
 * objects whose bounds meet the ball's, and Candidates filters each one, moves the ball's centre
 * into the object's frame and hands both to touchesShape. That function does the exact test by
 * shape type, calling itself for the parts of a compound and using nearestOnTriangle for meshes.
 * The search needs only one hit, so after the first the remaining candidates and parts are
 * skipped.
 */
#include "engine/physics/sphere_probe.hpp"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace fw {

namespace {

// The point of triangle abc nearest to p (after Ericson, Real-Time Collision
// Detection, 5.1.5): by the region of the triangle's plane p projects into.
btVector3 nearestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
  const btVector3 ab = b - a;
  const btVector3 ac = c - a;
  const btVector3 ap = p - a;
  const btScalar d1 = ab.dot(ap);
  const btScalar d2 = ac.dot(ap);
  // The corner and edge regions are ruled out one by one, each reusing dot products from before,
  // so the order of the tests matters.
  if (d1 <= 0 && d2 <= 0) return a;
  const btVector3 bp = p - b;
  const btScalar d3 = ab.dot(bp);
  const btScalar d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const btScalar vc = d1 * d4 - d3 * d2;
  // Nearest to edge ab. With a (0,0,0), b (2,0,0), c (0,2,0) and p (1,-1,0), d1 is 2, d3 is -2 and
  // vc is -8, so the point is a + ab * 2/4 = (1,0,0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const btVector3 cp = p - c;
  const btScalar d5 = ab.dot(cp);
  const btScalar d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // Only the inside is left, and the three values are its weights. In the same triangle p
  // (0.5,0.5,1) gives va 8, vb 4, vc 4, hence a + ab/4 + ac/4 = (0.5,0.5,0).
  const btScalar denominator = 1 / (va + vb + vc);
  return a + ab * (vb * denominator) + ac * (vc * denominator);
}

// Whether a triangle mesh has a triangle within the radius of the centre.
struct NearTriangle final : btTriangleCallback {
  btVector3 centre;
  btScalar radius2 = 0;
  bool found = false;
  void processTriangle(btVector3* t, int, int) override {
    // Squared lengths are compared, which spares a root; a distance equal to the radius counts as
    // touching.
    if (!found && (nearestOnTriangle(centre, t[0], t[1], t[2]) - centre).length2() <= radius2) found = true;
  }
};

// The ball, centre in the shape's frame, against the shape.
bool touchesShape(const btCollisionShape& shape, const btVector3& centre, btScalar radius) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      // Clamping gives the box's nearest point, and a centre inside the box is its own nearest
      // point, at distance 0. With half extents of 1, centre (3,0,0) and radius 2, the nearest
      // point is (1,0,0) and 4 <= 4 touches.
      const btVector3 nearest(std::clamp(centre.x(), -half.x(), half.x()),
                              std::clamp(centre.y(), -half.y(), half.y()),
                              std::clamp(centre.z(), -half.z(), half.z()));
      return (nearest - centre).length2() <= radius * radius;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar reach = static_cast<const btSphereShape&>(shape).getRadius() + radius;
      return centre.length2() <= reach * reach;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      btVector3 onAxis(0, 0, 0);
      const int axis = capsule.getUpAxis();
      // A capsule is every point within its radius of a segment, so the test becomes a sphere test
      // at the nearest point of that segment.
      onAxis[axis] = std::clamp(centre[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
      const btScalar reach = capsule.getRadius() + radius;
      return (centre - onAxis).length2() <= reach * reach;
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
      const auto& compound = static_cast<const btCompoundShape&>(shape);
      const auto part = [&](int i) {
        return touchesShape(*compound.getChildShape(i), compound.getChildTransform(i).invXform(centre),
                            radius);
      };
      // The compound's own tree picks the parts whose bounds meet the ball's; its leaves carry
      // child indices. Without a tree every child is tried in turn.
      if (const btDbvt* tree = compound.getDynamicAabbTree(); tree != nullptr && tree->m_root != nullptr) {
        struct Parts final : btDbvt::ICollide {
          const decltype(part)* test;
          bool found = false;
          // The tree walk cannot be stopped, so once a part is found the costly test is skipped
          // for the rest.
          void Process(const btDbvtNode* leaf) override { found = found || (*test)(leaf->dataAsInt); }
        } parts;
        parts.test = &part;
        const btVector3 reach(radius, radius, radius);
        tree->collideTV(tree->m_root, btDbvtVolume::FromMM(centre - reach, centre + reach), parts);
        return parts.found;
      }
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        if (part(i)) return true;
      }
      return false;
    }
    default:
      break;
  }
  if (shape.isConcave()) {
    NearTriangle near;
    near.centre = centre;
    near.radius2 = radius * radius;
    const btVector3 reach(radius, radius, radius);
    // The bounds only narrow down which triangles are offered; the callback measures the true
    // distance.
    static_cast<const btConcaveShape&>(shape).processAllTriangles(&near, centre - reach, centre + reach);
    return near.found;
  }
  // Any other convex shape counts as not touched.
  return false;
}

// Walks the broadphase candidates the ball's bounds overlap.
struct Candidates final : btBroadphaseAabbCallback {
  btVector3 centre;
  btScalar radius = 0;
  int group = 0;
  int mask = 0;
  int skipBody = 0;
  bool touched = false;

  bool process(const btBroadphaseProxy* proxy) override {
    // Bullet's tree broadphase pays no heed to the returned bool, so candidates that come after a
    // hit are turned away here.
    if (touched) return false;
    // The filter must agree both ways: the object's group is in our mask, and our group is in the
    // object's mask.
    if ((proxy->m_collisionFilterGroup & mask) == 0 || (group & proxy->m_collisionFilterMask) == 0)
      return true;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (skipBody != 0 && object->getUserIndex2() == skipBody) return true;
    const btTransform& pose = object->getWorldTransform();
    // The pose only rotates and shifts, so the radius stays the same in the shape's frame.
    touched = touchesShape(*object->getCollisionShape(), pose.invXform(centre), radius);
    return !touched;
  }
};

}  // namespace

bool sphereTouches(btCollisionWorld& world, const btVector3& centre, btScalar radius, int group, int mask,
                   int skipBody) {
  // Written as a negation so that NaN is refused along with zero and negative radii.
  if (!(radius > 0)) return false;
  Candidates candidates;
  candidates.centre = centre;
  candidates.radius = radius;
  candidates.group = group;
  candidates.mask = mask;
  candidates.skipBody = skipBody;
  const btVector3 reach(radius, radius, radius);
  world.getBroadphase()->aabbTest(centre - reach, centre + reach, candidates);
  return candidates.touched;
}

}  // namespace fw
