#pragma once

#include <array>
#include <string>

#include "content/world/bus_frame.hpp"
#include "engine/core/math.hpp"

namespace fw {
class AssetLibrary;
class GameObject;
class Material;
class Texture;
struct CarTuning;
}  // namespace fw

// The procedural bus models that the gameplay scene drives and the garage
// shows. Buses 1 and 3 share the first body (a low-floor city bus), buses 2
// and 4 the second (a high-floor coach); each bus number has its own livery.
namespace fareway::bus_model {

// The shape of one body, in the bus's frame (metres above the road).
struct BodySpec {
  const char* kind;  // what the garage calls it
  int seats;
  float height;         // the top of the roof, the highest point of the model
  float shellTop;       // the top of the painted shell, under any roof unit
  float windowsBottom;  // the side windows' lower and upper edges
  float windowsTop;
  float windscreenBottom;
  float doorTop;  // the top of the doorway
  // A high-floor coach (one door leaf hinged at the front, a rounded roof)
  // rather than a city bus (two leaves swinging out from the middle, an
  // air-conditioning unit on the roof).
  bool coach;
};

inline constexpr int kBodies = 2;
const BodySpec& body(int index);
// The body a bus number drives with: 0 for buses 1 and 3, 1 for buses 2 and 4.
inline int bodyOf(int bus) { return (bus - 1) % 2; }

inline constexpr float kDoorOpenSeconds = 0.5f;   // seconds the door takes to open or shut
inline constexpr float kLeafOpenDegrees = 88.0f;  // how far each leaf swings out

// The textures and the material every model shares.
struct Paint {
  fw::Material* parts = nullptr;           // the atlas of trim, tyres, hubs, lamps, glass, signs and doors
  std::array<fw::Texture*, 4> liveries{};  // bus n at n - 1: the shell's picture
};
// Made once per run in the asset library; later calls find them there.
Paint paint(fw::AssetLibrary& library);

// One body under parent: children "Shell" (its renderer carries the shell
// material, whose main texture is the livery), "Parts", and the door, named
// doorName, at the doorway with its animator ("Shut", "Open", "Closed").
// Its wheels stand where the tuning's axles put them.
fw::GameObject& build(fw::AssetLibrary& library, fw::GameObject& parent, const std::string& name,
                      int bodyIndex, fw::Material* shell, const std::string& doorName,
                      const fw::CarTuning& wheels);

}  // namespace fareway::bus_model
