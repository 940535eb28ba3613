#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace fw {
class Scene;
}

namespace fareway {

// The way through one chunk of the endless road, kept on the chunk's root:
// the middle of the bus's lane from the chunk's entry to its exit, clear of
// the chunk's roadworks. The route guide and the autopilot join them up
// chunk by chunk.
class ChunkRoute : public fw::Component {
  FW_COMPONENT(ChunkRoute)
 public:
  std::vector<fw::Vec3> lane;  // metres, in the chunk's own frame
  float cruiseKmh = 40.0f;     // km/h a careful driver keeps here

  // The lane ahead through the chunks of the scene that are switched on, in
  // the order they were laid, from the point nearest to `from` on (one point
  // before it, so that the bus is on the first segment); world metres. The
  // cruise speed of the last chunk goes to cruiseKmh when it is given.
  static std::vector<fw::Vec3> laneAhead(const fw::Scene& scene, const fw::Vec3& from,
                                         float* cruiseKmh = nullptr);
};

}  // namespace fareway
