#include "engine/physics/closest_ray.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/part_lists.hpp"
#include "engine/physics/ray_box.hpp"

namespace fw {

namespace {

// A hit in the shape's own frame: the share of the ray and the outward normal.
using LocalHit = RayBoxHit;

// The segment a + t d, t in 0..1, in the shape's frame; sphere and capsule
// work in double so that a shape hundreds of metres across is still met to
// the millimetre.
struct Segment {
  double a[3];
  double d[3];
};

double dot(const double* x, const double* y) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; }

// Where the segment enters the ball of the radius about centre; none when it
// starts inside.
std::optional<double> enterBall(const Segment& s, const double* centre, double radius) {
  const double o[3] = {s.a[0] - centre[0], s.a[1] - centre[1], s.a[2] - centre[2]};
  const double qa = dot(s.d, s.d);
  const double qb = dot(o, s.d);
  const double distance = std::sqrt(dot(o, o));
  const double qc = (distance - radius) * (distance + radius);
  if (qc <= 0.0) return std::nullopt;
  const double disc = qb * qb - qa * qc;
  if (disc < 0.0) return std::nullopt;
  // The smaller root, in the form that does not cancel.
  const double q = -qb + std::sqrt(disc);
  if (q <= 0.0) return std::nullopt;
  const double t = qc / q;
  if (t < 0.0 || t > 1.0) return std::nullopt;
  return t;
}

LocalHit ballHit(const Segment& s, double t, const double* centre) {
  btVector3 n(static_cast<btScalar>(s.a[0] + s.d[0] * t - centre[0]), static_cast<btScalar>(s.a[1] + s.d[1] * t - centre[1]),
              static_cast<btScalar>(s.a[2] + s.d[2] * t - centre[2]));
  LocalHit hit;
  hit.fraction = static_cast<btScalar>(t);
  hit.normal = n.safeNormalize();
  return hit;
}

Segment segment(const btVector3& a, const btVector3& d) {
  return {{a.x(), a.y(), a.z()}, {d.x(), d.y(), d.z()}};
}

std::optional<LocalHit> hitSphere(const btVector3& a, const btVector3& d, double radius) {
  const Segment s = segment(a, d);
  const double centre[3] = {0, 0, 0};
  const auto t = enterBall(s, centre, radius);
  if (!t) return std::nullopt;
  return ballHit(s, *t, centre);
}

// A capsule is the union of its straight part (a cylinder about the axis
// between -halfHeight and +halfHeight) and the balls at both ends: the ray
// enters it where it first enters one of them, provided it starts outside all.
std::optional<LocalHit> hitCapsule(const btVector3& a, const btVector3& d, int axis, double radius, double halfHeight) {
  const Segment s = segment(a, d);
  const double along = std::clamp(s.a[axis], -halfHeight, halfHeight);
  double nearest[3] = {0, 0, 0};
  nearest[axis] = along;
  const double o[3] = {s.a[0] - nearest[0], s.a[1] - nearest[1], s.a[2] - nearest[2]};
  if (dot(o, o) <= radius * radius) return std::nullopt;  // starts inside

  std::optional<LocalHit> best;
  // The cylinder's side, in the plane across the axis.
  double ra[3] = {s.a[0], s.a[1], s.a[2]};
  double rd[3] = {s.d[0], s.d[1], s.d[2]};
  ra[axis] = 0.0;
  rd[axis] = 0.0;
  const double qa = dot(rd, rd);
  const double qc = dot(ra, ra) - radius * radius;
  if (qa > 1e-18 && qc > 0.0) {
    const double qb = dot(ra, rd);
    const double disc = qb * qb - qa * qc;
    if (disc >= 0.0) {
      const double q = -qb + std::sqrt(disc);
      const double t = q > 0.0 ? qc / q : -1.0;
      const double at = s.a[axis] + s.d[axis] * t;
      if (t >= 0.0 && t <= 1.0 && at >= -halfHeight && at <= halfHeight) {
        LocalHit hit;
        hit.fraction = static_cast<btScalar>(t);
        btVector3 n(static_cast<btScalar>(ra[0] + rd[0] * t), static_cast<btScalar>(ra[1] + rd[1] * t),
                    static_cast<btScalar>(ra[2] + rd[2] * t));
        hit.normal = n.safeNormalize();
        best = hit;
      }
    }
  }
  for (const double end : {-halfHeight, halfHeight}) {
    double centre[3] = {0, 0, 0};
    centre[axis] = end;
    const auto t = enterBall(s, centre, radius);
    if (t && (!best || *t < best->fraction)) best = ballHit(s, *t, centre);
  }
  return best;
}

}  // namespace

void forPartsCrossed(const btDbvt& tree, const btVector3& from, const btVector3& to,
                     const std::function<void(int)>& visit) {
  struct Leaves final : btDbvt::ICollide {
    const std::function<void(int)>* visit;
    void Process(const btDbvtNode* leaf) override { (*visit)(leaf->dataAsInt); }
  } leaves;
  leaves.visit = &visit;
  btDbvt::rayTest(tree.m_root, from, to, leaves);
}

ClosestRay::ClosestRay(const btVector3& from, const btVector3& to, int group, int mask, int skipBody)
    : from_(from), to_(to), group_(group), mask_(mask), skipBody_(skipBody), point_(to) {
  btVector3 direction = to - from;
  direction.normalize();
  for (int i = 0; i < 3; ++i) {
    m_rayDirectionInverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
    m_signs[i] = m_rayDirectionInverse[i] < btScalar(0);
  }
  m_lambda_max = direction.dot(to - from);
}

bool ClosestRay::process(const btBroadphaseProxy* proxy) {
  const bool accepted = (proxy->m_collisionFilterGroup & mask_) != 0 && (group_ & proxy->m_collisionFilterMask) != 0;
  if (!accepted) return true;
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (skipBody_ != 0 && object->getUserIndex2() == skipBody_) return true;
  test(*object, object->getWorldTransform(), *object->getCollisionShape(), -1);
  return true;
}

void ClosestRay::test(const btCollisionObject& object, const btTransform& pose, const btCollisionShape& shape, int child) {
  const int type = shape.getShapeType();
  if (type == COMPOUND_SHAPE_PROXYTYPE) {
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    const auto part = [&](int i) {
      test(object, pose * compound.getChildTransform(i), *compound.getChildShape(i), child < 0 ? i : child);
    };
    if (compound.getUserIndex() == kListedPartsShape) {
      // Parts that never change, listed about the places rays come back to.
      static_cast<PartLists*>(compound.getUserPointer())
          ->forPartsCrossed(pose.invXform(from_), pose.invXform(to_), part);
    } else if (const btDbvt* tree = compound.getDynamicAabbTree();
               tree != nullptr && tree->m_root != nullptr) {
      // Only the parts whose bounds the ray crosses (a town's trunks are hundreds).
      forPartsCrossed(*tree, pose.invXform(from_), pose.invXform(to_), part);
    } else {
      for (int i = 0; i < compound.getNumChildShapes(); ++i) part(i);
    }
    return;
  }
  if (type == EMPTY_SHAPE_PROXYTYPE) return;
  if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE) {
    testOther(object, pose, shape, child);
    return;
  }
  const btVector3 a = pose.invXform(from_);
  const btVector3 d = pose.invXform(to_) - a;
  std::optional<LocalHit> hit;
  if (type == BOX_SHAPE_PROXYTYPE) {
    hit = rayBoxHit(a, d, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
  } else if (type == SPHERE_SHAPE_PROXYTYPE) {
    hit = hitSphere(a, d, static_cast<const btSphereShape&>(shape).getRadius());
  } else {
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    hit = hitCapsule(a, d, capsule.getUpAxis(), capsule.getRadius(), capsule.getHalfHeight());
  }
  if (hit && hit->fraction < fraction_) keep(object, child, hit->fraction, pose.getBasis() * hit->normal);
}

void ClosestRay::testOther(const btCollisionObject& object, const btTransform& pose, const btCollisionShape& shape,
                           int child) {
  btCollisionWorld::ClosestRayResultCallback result(from_, to_);
  result.m_closestHitFraction = fraction_;
  btTransform start = btTransform::getIdentity();
  btTransform end = btTransform::getIdentity();
  start.setOrigin(from_);
  end.setOrigin(to_);
  btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(&object), &shape, pose, result);
  if (result.hasHit() && result.m_closestHitFraction < fraction_) {
    keep(object, child, result.m_closestHitFraction, result.m_hitNormalWorld);
  }
}

void ClosestRay::keep(const btCollisionObject& object, int child, btScalar fraction, const btVector3& normal) {
  object_ = &object;
  child_ = child;
  fraction_ = fraction;
  point_ = from_.lerp(to_, fraction);
  normal_ = normal.length2() > SIMD_EPSILON ? normal.normalized() : btVector3(0, 1, 0);
}

}  // namespace fw
