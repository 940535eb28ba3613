/*
 * Moves its object each frame by speed times the frame time: at speed 2, a 0.02 second frame
 * covers 0.04 metres.
 */
#include "game/transport/endless_traffic_move.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace fareway {

void EndlessTrafficMove::reflect(fw::Reflection& r) { r.field("speed", speed); }

void EndlessTrafficMove::Update() {
  const float step = speed * static_cast<float>(time().deltaTime());
  transform().translate(fw::Vec3(0.0f, 0.0f, step), fw::Space::Self);
}

}  // namespace fareway
