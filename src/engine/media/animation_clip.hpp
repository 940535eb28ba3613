#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/media/asset.hpp"

namespace fw {

// What a track drives on its target object.
enum class TrackProperty {
  LocalPosition,     // metres
  LocalEulerAngles,  // degrees, interpolated per axis (so 0 to 180 turns the short way round only if written so)
  LocalScale,
  Alpha              // x of the keys, 0..1, to every AlphaTarget component of the target
};

enum class Interpolation { Linear, Step, Smooth };

struct Keyframe {
  double time = 0.0;  // seconds from the start of the clip
  Vec3 value{0.0f};   // Alpha uses x
};

// Keyframes of one property of one object below the animator.
struct AnimationTrack {
  std::string target;  // path of child names from the animator's object ("Leg/Foot"); empty: the object itself
  TrackProperty property = TrackProperty::LocalPosition;
  Interpolation interpolation = Interpolation::Linear;
  std::vector<Keyframe> keys;  // in time order

  // The value at t seconds: the first key's before it, the last key's after.
  Vec3 sample(double t) const;
};

// A short procedural animation: tracks over `duration` seconds, looping or
// holding its last pose at the end.
class AnimationClip final : public Asset {
 public:
  AnimationClip(std::string name, double duration, bool loop)
      : Asset(std::move(name)), duration(duration), loop(loop) {}
  std::string_view kind() const override { return "animation clip"; }

  double duration;  // seconds; 0 makes a pose clip that holds its first keys
  bool loop;
  std::vector<AnimationTrack> tracks;

  // Adds a track; keys are sorted by time.
  AnimationTrack& addTrack(std::string target, TrackProperty property, std::vector<Keyframe> keys,
                           Interpolation interpolation = Interpolation::Linear);
  // Where in the clip t seconds of playing are: wrapped when looping, else held at the end.
  double clipTime(double t) const;
};

}  // namespace fw
