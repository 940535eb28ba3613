#pragma once

#include <string>
#include <vector>

#include "content/gameplay/gameplay_build.hpp"
#include "content/gameplay/level_layout.hpp"

// The pieces a level object is made of; level_builder.cpp puts them together.
namespace fareway::level_parts {

// Where a stop is: the point on the street's centre line where the bus's
// front should come to rest, and the heading it arrives with.
struct StopSite {
  fw::Vec2 at{0.0f};
  fw::Vec2 heading{0.0f, 1.0f};
};

inline constexpr float kStopBayLength = 10.0f;  // metres of the stop volume, from where the bus's front stops
inline constexpr float kWalkSpeed = 1.6f;       // metres per second the passengers walk

// A standing figure with its animator ("Idle", "Walk", "Sit"); its origin is at its feet.
fw::GameObject& passengerFigure(GameplayBuild& b, fw::GameObject& parent, const std::string& name, int look);

// The shelter, sign and bench of a stop, with its name.
void stopScenery(GameplayBuild& b, fw::GameObject& parent, const StopSite& site, const std::string& name);
// The stop's trigger volume (tagged "Pickup" or "Drop") with its alignment
// child 0, the marked lane to it (child 1) and the glowing bay (child 2).
fw::GameObject& stopVolume(GameplayBuild& b, fw::GameObject& parent, const std::string& tag, const StopSite& site,
                           const std::vector<fw::Vec3>& lane, const std::string& guideMesh);
// Where the n-th waiting passenger stands, the kerb point it crosses, and
// where the n-th alighting passenger ends up.
fw::Vec3 waitingSpot(const StopSite& site, int n);
fw::Vec3 kerbPoint(const StopSite& site, int n);
fw::Vec3 dropPlace(const StopSite& site, int n);

// The things along a route: collectibles, checkpoints, hurdles, weather zones, parked cars.
void routeItems(GameplayBuild& b, fw::GameObject& level, const LevelLayout& layout);

}  // namespace fareway::level_parts
