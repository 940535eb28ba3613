/*
 * Works out world poses from local ones and tracks when they may have changed. Each local setter
 * ends in changed(), which counts the write and marks the subtree stale; a later read calls
 * refresh(), which pulls the parent's values up to date first. World setters convert their value
 * into the parent's space and go through the local setters. Watched transforms also report to a
 * counter in the runtime.
 */
#include "engine/core/transform.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"

namespace fw {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p != nullptr ? &p->transform() : nullptr;
}

void Transform::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  changed();
}

void Transform::setLocalRotation(const Quat& q) {
  // Normalizing here keeps rounding from building up over repeated rotate() calls.
  localRotation_ = glm::normalize(q);
  changed();
}

void Transform::setLocalScale(const Vec3& s) {
  localScale_ = s;
  changed();
}

void Transform::changed() {
  ++changes_;
  // Three writes to a watched transform raise changes_ by three but the runtime's counter by one.
  if (watched_ && !moved_) {
    moved_ = true;
    countWatchedChange();
  }
  markStale();
}

void Transform::watch() {
  for (Transform* t = this; t != nullptr; t = t->parent()) t->watched_ = true;
}

void Transform::parentChanged() {
  if (!watched_) return;
  // Those above it now carry the watch too, whatever parents it had before.
  watch();
  countWatchedChange();
}

void Transform::countWatchedChange() {
  if (Runtime* r = owner_->runtime()) ++r->watchedTransformChanges_;
}

void Transform::markStale() {
  // Stopping here is sound because refresh() freshens the parents first, so nothing below a stale
  // transform is fresh.
  if (stale_) return;
  stale_ = true;
  for (const auto& child : owner_->children()) child->transform().markStale();
}

void Transform::refresh() const {
  // Applied right to left: scale, then rotation, then translation, then the parent's matrix.
  const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
  if (const Transform* p = parent()) {
    world_ = p->localToWorld() * local;
    worldRotation_ = glm::normalize(p->rotation() * localRotation_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  stale_ = false;
}

Mat4 Transform::localToWorld() const {
  if (stale_) refresh();
  return world_;
}

Vec3 Transform::position() const {
  // The local position is a point in the parent's space, so this transform's own matrix need not
  // be refreshed.
  if (const Transform* p = parent()) return p->transformPoint(localPosition_);
  return localPosition_;
}

Quat Transform::rotation() const {
  if (stale_) refresh();
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  if (const Transform* p = parent()) return p->lossyScale() * localScale_;
  return localScale_;
}

void Transform::setPosition(const Vec3& p) {
  if (const Transform* parentT = parent()) {
    // Inverts the parent's matrix, so no scale above may be zero on an axis.
    setLocalPosition(parentT->inverseTransformPoint(p));
  } else {
    setLocalPosition(p);
  }
}

void Transform::setRotation(const Quat& q) {
  if (const Transform* parentT = parent()) {
    // With the parent turned 90 degrees about Y and q at 120, the local turn is 30.
    setLocalRotation(glm::inverse(parentT->rotation()) * q);
  } else {
    setLocalRotation(q);
  }
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
  setPosition(p);
  setRotation(q);
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
  const Vec3 dir = target - position();
  // A target this close gives no usable direction, so the rotation stays as it is.
  if (glm::length(dir) < 1e-6f) return;
  const Vec3 f = glm::normalize(dir);
  Vec3 up = worldUp;
  // With f nearly parallel to up there is no sideways axis to build from; looking straight up with
  // the default worldUp switches to +Z.
  if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = Vec3(0, 0, 1);
  // quatLookAtLH looks down +Z, the forward axis of this runtime.
  setRotation(glm::quatLookAtLH(f, up));
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
  const Quat delta = quatFromEuler(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    setLocalRotation(localRotation_ * delta);
  } else {
    setRotation(delta * rotation());
  }
}

void Transform::translate(const Vec3& delta, Space space) {
  // Self turns delta by the rotation but does not scale it, so its length stays in world units.
  setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

Vec3 Transform::transformPoint(const Vec3& local) const {
  return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
  return Vec3(worldToLocal() * Vec4(world, 1.0f));
}

std::uint64_t Transform::chainChangeCount() const {
  std::uint64_t sum = changes_;
  for (const Transform* p = parent(); p != nullptr; p = p->parent()) sum += p->changes_;
  return sum;
}

}  // namespace fw
