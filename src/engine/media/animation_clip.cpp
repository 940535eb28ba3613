/*
 * Maps playing time to a place in the clip and interpolates a track's keys there. The search in
 * sample relies on the key order that addTrack sets up by sorting.
 */
#include "engine/media/animation_clip.hpp"

#include <algorithm>
#include <cmath>

namespace fw {

Vec3 AnimationTrack::sample(double t) const {
  if (keys.empty()) return Vec3(0.0f);
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The first key after t; the one before it starts the span.
  const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](double time, const Keyframe& k) { return time < k.time; });
  // The early returns leave t strictly between the first and last key, so next and its predecessor
  // both exist.
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  if (interpolation == Interpolation::Step) return a.value;
  const double span = b.time - a.time;
  auto f = static_cast<float>(span > 0.0 ? (t - a.time) / span : 1.0);
  // Eases in and out: 0.25 becomes 0.156, 0.5 stays 0.5.
  if (interpolation == Interpolation::Smooth) f = f * f * (3.0f - 2.0f * f);
  return a.value + (b.value - a.value) * f;
}

AnimationTrack& AnimationClip::addTrack(std::string target, TrackProperty property, std::vector<Keyframe> keys,
                                        Interpolation interpolation) {
  // Stable, so of two keys at one time the later-listed one takes over from that moment.
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  tracks.push_back({std::move(target), property, interpolation, std::move(keys)});
  // Valid only until the next track is added.
  return tracks.back();
}

double AnimationClip::clipTime(double t) const {
  if (duration <= 0.0 || t <= 0.0) return 0.0;
  if (loop) return std::fmod(t, duration);
  return std::min(t, duration);
}

}  // namespace fw
