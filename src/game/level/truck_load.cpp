/*
 * Publishes itself for other scripts, then sets the bus's endless scale when the menu's static
 * mode is 3.
 */
#include "game/level/truck_load.hpp"

#include "engine/core/reflection.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"

namespace fareway {

void TruckLoad::reflectStatics(fw::Reflection& r) { r.field("Instance", Instance); }

void TruckLoad::reflect(fw::Reflection& r) {
  reflectStatics(r);
  r.field("Truck1", Truck1);
  r.field("Cam", Cam);
}

void TruckLoad::Start() {
  Instance = this;
  if (MainMenuControllerOrvantaQX_Ridemark::mode == 3) {
    // The scale is set, not multiplied; other modes keep the scene's own.
    if (fw::GameObject* bus = Truck1.get()) bus->transform().setLocalScale(fw::Vec3(kEndlessScale));
  }
}

}  // namespace fareway
