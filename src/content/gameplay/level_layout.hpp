#pragma once

#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace fareway {

// A parked car beside the route, at a distance along it.
struct TrafficSpot {
  float at = 0.0f;          // metres along the route's centre line from the start
  bool busSide = true;      // parked at the kerb of the bus's lane, else across the road
};

// One level as its data file describes it. Routes are street centre lines
// on the town grid (x, z in metres); things along the route are placed by
// their distance from the start, measured along those centre lines.
struct LevelLayout {
  int mode = 1;    // 1 outdoor, 2 indoor
  int number = 1;  // 1 to 10
  std::vector<fw::Vec2> toPickup;  // from the start pose to the pick-up stop
  std::vector<fw::Vec2> toDrop;    // from the pick-up stop to the drop stop
  std::string pickupName;
  std::string dropName;
  float cruiseKmh = 30.0f;  // km/h a careful driver keeps
  std::vector<float> hearts;
  std::vector<float> checkpoints;
  std::vector<float> hurdles;
  std::vector<float> rainZones;
  std::vector<float> snowZones;
  std::vector<TrafficSpot> traffic;
};

// The levels of one mode file and the briefings shared by both modes.
struct LevelSet {
  int mode = 1;
  std::vector<LevelLayout> levels;  // levels[n - 1] is level n
};

}  // namespace fareway
