#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace fareway {

// The way a level is meant to be driven, kept on the level's object: the
// middle of the bus's lane from the start pose to the pick-up stop, and on
// from there to the drop stop, with the two stops it leads to. The route
// guide shows it and the autopilot follows it.
class LevelRoute : public fw::Component {
  FW_COMPONENT(LevelRoute)
 public:
  std::vector<fw::Vec3> toPickup;  // world points, metres, ending inside the pick-up volume
  std::vector<fw::Vec3> toDrop;    // world points, metres, ending inside the drop volume
  float cruiseSpeed = 30.0f;       // km/h a careful driver keeps on this route
  fw::Ref<fw::GameObject> pickup;  // the pick-up stop's trigger volume
  fw::Ref<fw::GameObject> drop;    // the drop stop's trigger volume
  std::string pickupName;          // the stops' names, as their signs and the guide show them
  std::string dropName;

  // The route of the level object that the level set-up switched on; null
  // before it has, and in the endless mode.
  static LevelRoute* active();
};

}  // namespace fareway
