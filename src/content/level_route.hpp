#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace fareway {

// The way a level is meant to be driven, kept on the level's object: the
// centre line from the start pose to the pick-up stop, and on from there to
// the drop stop. The route guide draws it and the autopilot follows it.
class LevelRoute : public fw::Component {
  FW_COMPONENT(LevelRoute)
 public:
  std::vector<fw::Vec3> toPickup;  // world points, metres, ending inside the pick-up volume
  std::vector<fw::Vec3> toDrop;    // world points, metres, ending inside the drop volume
  float cruiseSpeed = 30.0f;       // km/h a careful driver keeps on this route
};

}  // namespace fareway
