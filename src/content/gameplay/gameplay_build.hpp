#pragma once

#include <string>

#include "content/gameplay/gameplay_content.hpp"
#include "content/gameplay/gameplay_sounds.hpp"
#include "content/world/bus_frame.hpp"
#include "content/world/gameplay_assets.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene.hpp"

namespace fw {
class AssetLibrary;
class AudioClip;
class AudioSource;
class Material;
class Mesh;
class MeshRenderer;
}  // namespace fw

namespace fareway {

class GamePlay;
class LevelSeletion;
class PlayerCollisionControl;
class TruckLoad;

// The objects that the steps of one build of the gameplay scene share.
struct GameplayBuild {
  fw::AssetLibrary& library;
  const GameplayContent& content;
  GameplayAssets look;
  GameplaySounds sounds;

  fw::Scene* scene = nullptr;
  LevelSeletion* selection = nullptr;
  TruckLoad* truckLoad = nullptr;
  GamePlay* gameplay = nullptr;
  PlayerCollisionControl* handler = nullptr;

  fw::GameObject* bus = nullptr;
  // Points on the bus the walkers pass: on the pavement before the door, just
  // outside and inside the doorway, the front of the aisle, and for each seat
  // its place in the aisle and the seat.
  fw::GameObject* doorApproach = nullptr;
  fw::GameObject* doorOutside = nullptr;
  fw::GameObject* doorInside = nullptr;
  fw::GameObject* aisleFront = nullptr;
  fw::GameObject* aisle[4] = {};
  fw::GameObject* seats[4] = {};

  fw::GameObject* chaseCamera = nullptr;
  fw::GameObject* hud = nullptr;     // the canvas with the controller, driving buttons and dashboard
  fw::GameObject* levels = nullptr;  // parent of every level object and start pose
  fw::GameObject* sounds_ = nullptr; // parent of the scene's sound sources
};

// Small helpers the builders share.
namespace build {
fw::GameObject& child(fw::GameObject& parent, std::string name, const fw::Vec3& position = fw::Vec3(0.0f),
                      float yawDegrees = 0.0f);
// A child drawing mesh with material, scaled to size.
fw::GameObject& shape(fw::GameObject& parent, std::string name, fw::Mesh* mesh, fw::Material* material,
                      const fw::Vec3& position, const fw::Vec3& size, float yawDegrees = 0.0f);
fw::AudioSource& sound(fw::GameObject& parent, std::string name, fw::AudioClip* clip, bool loop = false);
}  // namespace build

// The steps, in build order.
void buildManagers(GameplayBuild& b);
void buildTownGround(GameplayBuild& b);
void buildTownBlocks(GameplayBuild& b);
void buildBus(GameplayBuild& b);
void buildCameras(GameplayBuild& b);
void buildHud(GameplayBuild& b);
// The route guide's part of the HUD; buildHud calls it.
void buildGuide(GameplayBuild& b);
// Part of buildHud: the button that switches the chase camera's view.
void buildViewButton(GameplayBuild& b);
void buildPanels(GameplayBuild& b);
void buildLevels(GameplayBuild& b, int mode, int firstLevel, int lastLevel);
void finishWiring(GameplayBuild& b);

}  // namespace fareway
