#pragma once

namespace fw {
class AnimatorController;
class AssetLibrary;
class AudioClip;
class Material;
class Mesh;
}  // namespace fw

namespace fareway {

struct GameplayAssets;

// The look of the world's reacting objects (gates, scrolling surfaces,
// spinning objects, blinking obstacles, traffic), shared by the town and the
// endless road. Made once per run in the asset library; plain pointers, so a
// chunk template can carry a copy.
struct WorldAssets {
  fw::Mesh* box = nullptr;       // 1 m cube centred on the origin
  fw::Mesh* cylinder = nullptr;  // radius 0.5 m, 1 m high
  fw::Mesh* sphere = nullptr;    // radius 0.5 m

  fw::Material* water = nullptr;     // ripples that scroll along a river
  fw::Material* belt = nullptr;      // a conveyor's slats
  fw::Material* advert = nullptr;    // an advertising board's scrolling panels
  fw::Material* obstacle = nullptr;  // a barrel or bollard, blinking once hit
  fw::Material* hazard = nullptr;    // red and white stripes of a barrier
  fw::Material* uniform = nullptr;   // a gate guard's jacket
  fw::Material* skin = nullptr;
  fw::Material* hut = nullptr;      // a guard hut's walls
  fw::Material* post = nullptr;     // poles, towers, posts
  fw::Material* blade = nullptr;    // windmill sails, sign panels
  fw::Material* deck = nullptr;     // raised road decks and ramps
  fw::Material* road = nullptr;     // asphalt
  fw::Material* marking = nullptr;  // road lines
  fw::Material* ground = nullptr;   // grass
  fw::Material* glass = nullptr;
  fw::Material* heart = nullptr;
  fw::Material* tyre = nullptr;
  fw::Material* carPaints[4] = {};

  fw::AnimatorController* guard = nullptr;    // "Idle", "Salute"
  fw::AnimatorController* barrier = nullptr;  // "GateDown", "GateUp"
  fw::AudioClip* barrierUp = nullptr;         // the motor of a rising barrier
};

WorldAssets worldAssets(fw::AssetLibrary& library, const GameplayAssets& look);

}  // namespace fareway
