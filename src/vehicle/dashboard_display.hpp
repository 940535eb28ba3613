#pragma once

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "vehicle/car_controller.hpp"

namespace fw {

class GameObject;
class Text;

// The dashboard: the car's speed and gear, read after every frame's updates.
// Enabled, it shows its panel and keeps the readings and labels current;
// disabled, it hides the panel and leaves the readings as they were.
class DashboardDisplay : public Behaviour {
  FW_COMPONENT(DashboardDisplay)

 public:
  // The car on show; when empty, the first car controller of the loaded
  // scenes, in scene order.
  Ref<CarController> car;
  Ref<GameObject> panel;   // the dashboard's on-screen group
  Ref<Text> speedLabel;    // shows the speed in whole km/h
  Ref<Text> gearLabel;     // shows the gear: "R", "N" or its number

  float speedKmh() const { return speedKmh_; }  // km/h, never negative
  int gear() const { return gear_; }            // -1 reverse, 0 neutral, 1.. forward gears
  const std::string& gearText() const { return gearText_; }

  static std::string gearName(int gear);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void reflect(Reflection& r) override;

 private:
  void refresh();

  float speedKmh_ = 0.0f;
  int gear_ = 0;
  std::string gearText_ = "N";
};

}  // namespace fw
