/*
 * Copies the car's speed and gear into cached readings and writes those to the labels. OnEnable()
 * and LateUpdate() both go through refresh(), so enabling brings the labels up to date without
 * waiting for the next LateUpdate().
 */
#include "vehicle/dashboard_display.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/ui/text.hpp"
#include "vehicle/car_lookup.hpp"
#include "vehicle/gearbox.hpp"

namespace fw {

std::string DashboardDisplay::gearName(int gear) {
  if (gear == Gearbox::kReverse) return "R";
  // Tested after reverse, since -1 would also pass this comparison and read as neutral.
  if (gear <= Gearbox::kNeutral) return "N";
  return std::to_string(gear);
}

void DashboardDisplay::OnEnable() {
  if (panel) panel->setActive(true);
  refresh();
}

void DashboardDisplay::OnDisable() {
  if (panel) panel->setActive(false);
}

void DashboardDisplay::LateUpdate() { refresh(); }

void DashboardDisplay::refresh() {
  // Looked up again on each call until a car turns up; meanwhile the labels repeat the last
  // readings.
  if (!car) car.reset(firstCarController(runtime()));
  if (car) {
    const CarStatus& status = car->status();
    speedKmh_ = std::fabs(status.speedKmh);
    gear_ = status.gear;
    gearText_ = gearName(gear_);
  }
  if (speedLabel) speedLabel->setText(std::to_string(static_cast<int>(std::lround(speedKmh_))));
  if (gearLabel) gearLabel->setText(gearText_);
}

void DashboardDisplay::reflect(Reflection& r) {
  r.field("car", car);
  r.field("panel", panel);
  r.field("speedLabel", speedLabel);
  r.field("gearLabel", gearLabel);
  r.field("speedKmh", speedKmh_);
  r.field("gear", gear_);
  r.field("gearText", gearText_);
}

}  // namespace fw
