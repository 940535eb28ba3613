#pragma once

#include <vector>

#include "engine/core/math.hpp"

// Geometry of a route on the street grid: positions along a centre line, and
// the path a bus takes in the right lane with rounded corners and a swerve
// into the other lane around each hurdle.
namespace fareway::route {

inline constexpr float kRightTurnRadius = 9.0f;  // metres, in the lane path
inline constexpr float kLeftTurnRadius = 14.0f;  // metres
inline constexpr float kSwerveBefore = 38.0f;    // metres before a hurdle where the swerve starts
inline constexpr float kSwerveAfter = 30.0f;     // metres after a hurdle where the bus is back in lane
inline constexpr float kSwerveRamp = 18.0f;      // metres each lane change takes
inline constexpr float kSampleStep = 2.0f;       // metres between path points on straights
inline constexpr float kPullRamp = 24.0f;        // metres a pull into a stop's bay (or out of it) takes

// Where the lane bends toward the kerb at one end of a line, into a stop's
// bay: shift metres toward the kerb, held over the last (or first) hold
// metres of the line and eased back to the lane over kPullRamp beyond that.
struct Kerbside {
  float shift = 0.0f;
  float hold = 0.0f;
};

float length(const std::vector<fw::Vec2>& line);
// The point at s metres along the line (clamped to its ends), and its heading.
fw::Vec2 pointAt(const std::vector<fw::Vec2>& line, float s, fw::Vec2* heading = nullptr);
// Metres from s to the nearest corner (inner point) or end of the line.
float clearance(const std::vector<fw::Vec2>& line, float s);
// Metres along the line of each inner point where the heading changes.
std::vector<float> cornerDistances(const std::vector<fw::Vec2>& line);

// The right-lane path along the centre line, at height y, swerving round the
// hurdles (metres along this line) and pulling in toward the kerb at either
// end. The first and last points are the lane points beside the line's ends.
std::vector<fw::Vec3> lanePath(const std::vector<fw::Vec2>& line, const std::vector<float>& hurdles, float y,
                               Kerbside atStart = {}, Kerbside atEnd = {});

}  // namespace fareway::route
