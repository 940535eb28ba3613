#pragma once

namespace fw {

// A component whose opacity an animation track can drive (a mesh renderer's
// material, a UI image). An Animator's alpha track writes to every component
// of its target object that implements this.
class AlphaTarget {
 public:
  virtual ~AlphaTarget() = default;
  virtual float animatedAlpha() const = 0;
  virtual void setAnimatedAlpha(float alpha) = 0;  // 0 transparent to 1 opaque
};

}  // namespace fw
