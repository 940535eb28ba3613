#pragma once

#include <string>
#include <vector>

#include "content/gameplay/gameplay_build.hpp"
#include "content/gameplay/level_layout.hpp"
#include "content/gameplay/town_grid.hpp"

// The pieces a level object is made of; level_builder.cpp puts them together.
namespace fareway::level_parts {

// Where a stop is: the point on the street's centre line where the bus's
// front should come to rest, and the heading it arrives with.
struct StopSite {
  fw::Vec2 at{0.0f};
  fw::Vec2 heading{0.0f, 1.0f};
};

// A stop's bay is the strip of road along the kerb where the bus stands
// beside the shelter: it reaches kBayBehind metres back from where the bus's
// front stops and kStopBayLength ahead of it, where the stop volume lies.
inline constexpr float kStopBayLength = 10.0f;  // metres of the stop volume, from where the bus's front stops
inline constexpr float kBayBehind = 14.0f;      // metres of bay behind that point
inline constexpr float kBayWidth = 3.0f;        // metres of road the bay takes, from the kerb
inline constexpr float kVolumeWidth = 2.0f;  // metres of the bay, from the kerb, that the stop volume covers
inline constexpr float kKerbGap = 0.3f;      // metres between a standing bus's side and the kerb
// Metres from the centre line to the middle of a bus standing in the bay.
inline constexpr float kBayLane = town::kRoadHalfWidth - kKerbGap - bus_frame::kWidth * 0.5f;
inline constexpr float kWalkSpeed = 1.6f;       // metres per second the passengers walk

// A standing figure with its animator ("Idle", "Walk", "Sit"); its origin is at its feet.
fw::GameObject& passengerFigure(GameplayBuild& b, fw::GameObject& parent, const std::string& name, int look);

// A point of a stop: along metres ahead of where the bus's front stops,
// across metres to the right of the street's centre line, y metres up.
fw::Vec3 onSite(const StopSite& site, float along, float across, float y = 0.0f);

// The shelter, sign and bench of a stop, with its name, and the bay's markings on the road.
void stopScenery(GameplayBuild& b, fw::GameObject& parent, const StopSite& site, const std::string& name);
// The stop's trigger volume (tagged "Pickup" or "Drop") in the bay, with its
// alignment child 0, the marked lane to it (child 1) and the glowing bay (child 2).
fw::GameObject& stopVolume(GameplayBuild& b, fw::GameObject& parent, const std::string& tag, const StopSite& site,
                           const std::vector<fw::Vec3>& lane, const std::string& guideMesh);
// Chevrons on the road before each turn of lane (the lane path to a stop),
// pointing the way it turns; a child of parent, so that they go with it.
void turnChevrons(GameplayBuild& b, fw::GameObject& parent, const std::vector<fw::Vec3>& lane,
                  const std::string& meshName);
// Where the n-th waiting passenger stands, and where the n-th alighting
// passenger ends up (facing away from the road).
fw::Vec3 waitingSpot(const StopSite& site, int n);
fw::Vec3 dropPlace(const StopSite& site, int n);

// The things along a route: collectibles, checkpoints, hurdles, weather zones, parked cars.
void routeItems(GameplayBuild& b, fw::GameObject& level, const LevelLayout& layout);

}  // namespace fareway::level_parts
