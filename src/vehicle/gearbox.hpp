#pragma once

#include <vector>

namespace fw {

// The automatic gearbox as the driver sees it: which gear is in and how fast
// the engine turns. It shifts by road speed with a little hysteresis, so the
// gear does not hunt around a shift point.
class Gearbox {
 public:
  static constexpr int kReverse = -1;
  static constexpr int kNeutral = 0;

  // upshiftKmh: road speeds (km/h, ascending) at which gear i+1 goes to i+2.
  explicit Gearbox(std::vector<float> upshiftKmh = {}, float idleRpm = 650.0f, float maxRpm = 2300.0f);

  // One update: speedKmh is the road speed (sign ignored); reverse and
  // engineRunning say what the driver selected.
  void update(float speedKmh, bool reverse, bool engineRunning);

  int gear() const { return gear_; }          // -1 reverse, 0 neutral, 1.. forward gears
  float rpm() const { return rpm_; }          // revolutions per minute, 0 with the engine off
  int forwardGears() const { return static_cast<int>(upshiftKmh_.size()) + 1; }

 private:
  static constexpr float kDownshiftGapKmh = 4.0f;  // downshift this far below the upshift point
  float gearTopKmh(int gear) const;

  std::vector<float> upshiftKmh_;
  float idleRpm_;
  float maxRpm_;
  int gear_ = kNeutral;
  float rpm_ = 0.0f;
};

}  // namespace fw
