#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace fareway {

// The way through one chunk of the endless road, kept on the chunk's root:
// the middle of the bus's lane from the chunk's entry to its exit, clear of
// the chunk's roadworks. The autopilot joins them up chunk by chunk.
class ChunkRoute : public fw::Component {
  FW_COMPONENT(ChunkRoute)
 public:
  std::vector<fw::Vec3> lane;  // metres, in the chunk's own frame
  float cruiseKmh = 40.0f;     // km/h a careful driver keeps here
};

}  // namespace fareway
