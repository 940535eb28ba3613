#pragma once

#include <string>

#include "content/world/world_assets.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace fw {
class Material;
class Mesh;
}  // namespace fw

// The world's reacting objects, each built as one child of parent at a local
// position and heading (yaw in degrees, 0 facing +Z). Town and endless road
// chunks place the same pieces.
namespace fareway::world {

// Metres from a road's centre line to its edge.
inline constexpr float kRoadHalfWidth = 7.0f;

// A child drawing mesh with material, scaled to size, turned by euler degrees.
fw::GameObject& part(fw::GameObject& parent, std::string name, fw::Mesh* mesh, fw::Material* material,
                     const fw::Vec3& position, const fw::Vec3& size, const fw::Vec3& euler = fw::Vec3(0.0f));

// A gate across a road of halfWidth metres each side of its centre line: the
// guard (child 0), the barrier (child 1) and the trigger volume over the road
// on the gate itself, where the barrier's sound plays.
fw::GameObject& gate(fw::GameObject& parent, const WorldAssets& a, const fw::Vec3& position, float yaw,
                     float halfWidth);
// A barrel or bollard that stops the bus and blinks once hit.
fw::GameObject& blinkingObstacle(fw::GameObject& parent, const WorldAssets& a, const fw::Vec3& position,
                                 bool barrel);
// A surface the bus only reaches by falling: a solid box whose top face is
// centred on top, size metres across (x, y = depth, z); the level fails on touch.
fw::GameObject& fallSurface(fw::GameObject& parent, const fw::Vec3& top, const fw::Vec3& size);
// A windmill whose sails turn about the hub's own forward axis.
fw::GameObject& windmill(fw::GameObject& parent, const WorldAssets& a, const fw::Vec3& position, float yaw);
// A sign on a pole, turning about its upright axis.
fw::GameObject& spinningSign(fw::GameObject& parent, const WorldAssets& a, const fw::Vec3& position);
// An advertising board on two legs whose panels scroll sideways.
fw::GameObject& advertBoard(fw::GameObject& parent, const WorldAssets& a, const fw::Vec3& position,
                            float yaw);
// A strip of flowing water, size metres (x across the flow, z along it).
fw::GameObject& river(fw::GameObject& parent, const WorldAssets& a, const fw::Vec3& centre,
                      const fw::Vec2& size, float yaw);
// A conveyor belt of that length on its frame, its slats running along it.
fw::GameObject& conveyor(fw::GameObject& parent, const WorldAssets& a, const fw::Vec3& position, float yaw,
                         float length);
// A traffic car that physics leaves alone while the bus is beside it; with a
// speed above 0 it drives straight ahead at that many metres per second.
fw::GameObject& trafficCar(fw::GameObject& parent, const WorldAssets& a, const fw::Vec3& position, float yaw,
                           int paint, float speed);
// A heart to collect (tag "Heart").
fw::GameObject& heart(fw::GameObject& parent, const WorldAssets& a, const fw::Vec3& position);
// Roadworks that fail the level when the bus touches them (tag "hurdle"), size metres.
fw::GameObject& hurdle(fw::GameObject& parent, const WorldAssets& a, const fw::Vec3& position, float yaw,
                       const fw::Vec3& size);

// A road raised on a deck: up a ramp of rampLength metres to height, along the
// deck and down again, over length metres along local +Z from position. Its
// sides have no rail: the ground beside and below the raised part, where the
// deck stands higher than a bus can step down, is a fall surface.
struct RaisedRoad {
  float length = 120.0f;     // metres from the foot of one ramp to the foot of the other
  float rampLength = 40.0f;  // metres
  float height = 4.0f;       // metres of the deck above the ground
  float halfWidth = kRoadHalfWidth;
  float fallReach = 40.0f;  // metres each side of the centre line the fall surface reaches
};
fw::GameObject& raisedRoad(fw::GameObject& parent, const WorldAssets& a, const fw::Vec3& position, float yaw,
                           const RaisedRoad& shape);
// Height of a raised road's surface above the ground at along metres from its start.
float raisedHeight(const RaisedRoad& shape, float along);
// Metres at either end of a raised road where it is low enough that leaving it is no fall.
float raisedLowEnd(const RaisedRoad& shape);

}  // namespace fareway::world
