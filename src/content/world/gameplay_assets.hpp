#pragma once

#include <array>

namespace fw {
class AssetLibrary;
class Material;
class Mesh;
class Texture;
}  // namespace fw

namespace fareway {

// The shared look of the gameplay scene: textures painted at start-up, the
// materials made from them and a few unit meshes. Made once per run in the
// asset library; every later build of the scene finds them there.
struct GameplayAssets {
  fw::Mesh* box = nullptr;       // 1 m cube centred on the origin
  fw::Mesh* cylinder = nullptr;  // radius 0.5 m, 1 m high, centred
  fw::Mesh* sphere = nullptr;    // radius 0.5 m
  fw::Mesh* arrow = nullptr;     // a flat arrow 1 m long pointing along +Z
  // The cylinder and sphere with fewer faces, drawn in their place from afar.
  fw::Mesh* farCylinder = nullptr;
  fw::Mesh* farSphere = nullptr;

  fw::Material* asphalt = nullptr;
  fw::Material* marking = nullptr;
  fw::Material* kerb = nullptr;
  fw::Material* pavement = nullptr;
  fw::Material* grass = nullptr;
  fw::Material* field = nullptr;
  std::array<fw::Material*, 4> facades{};
  fw::Material* roof = nullptr;
  fw::Material* bark = nullptr;
  fw::Material* leaves = nullptr;
  fw::Material* sky = nullptr;
  fw::Material* nightSky = nullptr;
  fw::Material* flashSky = nullptr;  // the storm's clouds lit by lightning

  fw::Material* shelter = nullptr;
  fw::Material* glass = nullptr;
  fw::Material* sign = nullptr;
  fw::Material* guide = nullptr;   // the marked lane to the next stop
  fw::Material* beacon = nullptr;  // the glowing stop bay
  fw::Material* bayMarking =
      nullptr;  // the bay's lines and lettering on the road: lettering above, solid below
  fw::Material* hurdle = nullptr;
  fw::Material* heart = nullptr;
  fw::Material* checkpoint = nullptr;
  std::array<fw::Material*, 3> skins{};
  std::array<fw::Material*, 5> clothes{};
  std::array<fw::Material*, 4> carPaints{};
  fw::Material* tyre = nullptr;
  fw::Material* metal = nullptr;

  std::array<fw::Material*, 2> busBodies{};  // shared by every renderer of each body, so a livery reaches them all
  std::array<fw::Texture*, 4> liveries{};    // bus n at n - 1
  fw::Material* headlight = nullptr;
  fw::Material* black = nullptr;

  fw::Material* rain = nullptr;
  fw::Material* snow = nullptr;
  fw::Material* sparkle = nullptr;
  fw::Material* confetti = nullptr;
  fw::Material* firework = nullptr;
};

GameplayAssets gameplayAssets(fw::AssetLibrary& library);

}  // namespace fareway
