#pragma once

// Heights and sizes of the bus, in its own frame: the origin is on the road
// under the middle of the bus, as the car controller's tuning has it. The
// bus models, its collider, the walkers' points and the garage's fact
// sheets all take their sizes from here.
namespace fareway::bus_frame {

inline constexpr float kRideHeight = 0.0f;    // metres from the road to the bus's origin at rest
inline constexpr float kLength = 12.0f;       // metres, bumper to bumper
inline constexpr float kWidth = 2.5f;         // metres, mirrors left out
inline constexpr float kFloor = 0.63f;        // metres: the aisle floor
inline constexpr float kDoorZ = 4.9f;         // metres ahead of the centre: the middle of the front door
inline constexpr float kDoorWidth = 1.2f;     // metres of the doorway along the side
inline constexpr float kFront = 6.0f;         // metres ahead of the centre: the front bumper
inline constexpr float kBodyBottom = 0.43f;   // metres above the road: the underside of the body
inline constexpr float kBodyHeight = 2.8f;    // metres from the underside to the roof of the city bus
inline constexpr float kCoachHeight = 3.15f;  // metres from the underside to the roof of the coach

}  // namespace fareway::bus_frame
