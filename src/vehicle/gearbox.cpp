/*
 * Derives the gear and the engine's revolutions from road speed, one update() at a time. The gear
 * kept from the previous update matters: with a first shift point of 14, a car at 12 km/h is in
 * first when speeding up but still in second when slowing down.
 */
#include "vehicle/gearbox.hpp"

#include <algorithm>
#include <cmath>

namespace fw {

Gearbox::Gearbox(std::vector<float> upshiftKmh, float idleRpm, float maxRpm)
    : upshiftKmh_(std::move(upshiftKmh)), idleRpm_(idleRpm), maxRpm_(std::max(maxRpm, idleRpm)) {
  // update() and gearTopKmh() compare neighbouring entries and need them ascending.
  std::sort(upshiftKmh_.begin(), upshiftKmh_.end());
}

float Gearbox::gearTopKmh(int gear) const {
  const int index = gear - 1;
  if (index < static_cast<int>(upshiftKmh_.size())) return upshiftKmh_[index];
  // The top gear spans as far as the step between the last two shift points.
  const float last = upshiftKmh_.empty() ? 0.0f : upshiftKmh_.back();
  const float step = upshiftKmh_.size() >= 2 ? last - upshiftKmh_[upshiftKmh_.size() - 2] : 20.0f;
  // With no shift points this gives 0 + 20 * 1.5 = 30 km/h.
  return last + std::max(step, 1.0f) * 1.5f;
}

void Gearbox::update(float speedKmh, bool reverse, bool engineRunning) {
  const float speed = std::fabs(speedKmh);
  if (!engineRunning) {
    gear_ = kNeutral;
    rpm_ = 0.0f;
    return;
  }
  if (reverse) {
    gear_ = kReverse;
  } else {
    if (gear_ < 1) gear_ = 1;
    while (gear_ < forwardGears() && speed > upshiftKmh_[gear_ - 1]) ++gear_;
    while (gear_ > 1 && speed < upshiftKmh_[gear_ - 2] - kDownshiftGapKmh) --gear_;
  }
  // Reverse turns the engine like first gear.
  const int g = gear_ == kReverse ? 1 : gear_;
  const float top = gearTopKmh(g);
  // Second gear between shift points 14 and 26 spans 10 to 26 km/h, so 18 km/h gives a share of
  // 0.5.
  const float bottom = g >= 2 ? upshiftKmh_[g - 2] - kDownshiftGapKmh : 0.0f;
  const float share = std::clamp((speed - bottom) / std::max(top - bottom, 1.0f), 0.0f, 1.0f);
  rpm_ = idleRpm_ + (maxRpm_ - idleRpm_) * share;
}

}  // namespace fw
