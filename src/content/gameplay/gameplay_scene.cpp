#include "content/gameplay/gameplay_scene.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "content/gameplay/endless_road.hpp"
#include "content/gameplay/gameplay_build.hpp"
#include "content/gameplay/world_content.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/media/light.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "engine/media/scene_render_settings.hpp"
#include "game/level/level_seletion.hpp"
#include "game/level/truck_load.hpp"

namespace fareway {

namespace build {

fw::GameObject& child(fw::GameObject& parent, std::string name, const fw::Vec3& position, float yawDegrees) {
  fw::GameObject& o = parent.createChild(std::move(name));
  o.transform().setLocalPosition(position);
  if (yawDegrees != 0.0f) o.transform().setLocalEulerAngles({0.0f, yawDegrees, 0.0f});
  return o;
}

fw::GameObject& shape(fw::GameObject& parent, std::string name, fw::Mesh* mesh, fw::Material* material,
                      const fw::Vec3& position, const fw::Vec3& size, float yawDegrees) {
  fw::GameObject& o = child(parent, std::move(name), position, yawDegrees);
  o.transform().setLocalScale(size);
  o.addComponent<fw::MeshRenderer>(mesh, material);
  return o;
}

fw::AudioSource& sound(fw::GameObject& parent, std::string name, fw::AudioClip* clip, bool loop) {
  auto& s = parent.createChild(std::move(name)).addComponent<fw::AudioSource>();
  s.clip = clip;
  s.loop = loop;
  return s;
}

}  // namespace build

void buildManagers(GameplayBuild& b) {
  fw::GameObject& root = b.scene->createRoot("GameManager");
  auto& look = root.addComponent<fw::SceneRenderSettings>().settings;
  look.skybox = b.look.sky;
  look.ambientLight = {0.42f, 0.44f, 0.48f, 1.0f};
  look.fog = fw::FogMode::Linear;
  look.fogColor = {0.78f, 0.85f, 0.92f, 1.0f};
  look.fogStart = 250.0f;
  look.fogEnd = 1400.0f;

  b.selection = &root.addComponent<LevelSeletion>();
  b.truckLoad = &root.addComponent<TruckLoad>();

  fw::GameObject& lighting = b.scene->createRoot("Lighting");
  fw::GameObject& sun = build::child(lighting, "Sun");
  sun.transform().setLocalEulerAngles({50.0f, 35.0f, 0.0f});
  auto& light = sun.addComponent<fw::Light>();
  light.color = {1.0f, 0.96f, 0.88f, 1.0f};
  light.intensity = 1.1f;
  // The flash of a lightning storm; night levels show it now and then. Over
  // the night's ambient light (and the headlights) it brightens the ground by
  // half, and leaves the whitest road paint short of 90% white.
  fw::GameObject& flash = build::child(lighting, "Lightning");
  flash.transform().setLocalEulerAngles({70.0f, -20.0f, 0.0f});
  auto& bolt = flash.addComponent<fw::Light>();
  bolt.color = {0.85f, 0.90f, 1.0f, 1.0f};
  bolt.intensity = 0.3f;
  flash.setActive(false);

  b.sounds_ = &b.scene->createRoot("Sounds");
  build::sound(*b.sounds_, "Thunder", b.sounds.thunder);

  // The endless road's generator has its own content; in the level modes it stays off.
  fw::GameObject& generator = b.scene->createRoot("LevelGenerator");
  generator.setActive(false);
  b.selection->levelGenerator = &generator;
}

namespace {

// Beyond this many times its largest size a sphere or cylinder is a few
// pixels across, and its plainer stand-in looks the same.
constexpr float kFarPerSize = 60.0f;
constexpr float kFarLeast = 20.0f;  // metres

// Every sphere and cylinder of the scene is drawn with fewer faces from afar.
void giveFarStandIns(GameplayBuild& b) {
  std::vector<fw::MeshRenderer*> renderers;
  for (const auto& root : b.scene->roots()) root->collectComponentsInChildren(renderers, true);
  for (fw::MeshRenderer* r : renderers) {
    const fw::Mesh* mesh = r->mesh.get();
    fw::Mesh* far = mesh == b.look.sphere ? b.look.farSphere : mesh == b.look.cylinder ? b.look.farCylinder : nullptr;
    if (far == nullptr || r->farMesh) continue;
    const fw::Vec3 size = r->worldBounds().size();
    r->farMesh.reset(far);
    r->farDistance = std::max(kFarLeast, kFarPerSize * std::max({size.x, size.y, size.z}));
  }
}

}  // namespace

fw::SceneRecipe gameplayScene(fw::AssetLibrary& assets, GameplayContent content) {
  auto shared = std::make_shared<const GameplayContent>(std::move(content));
  return {"GamePlay", [&assets, shared] {
            auto b = std::make_shared<GameplayBuild>(GameplayBuild{assets, *shared, gameplayAssets(assets),
                                                                   gameplaySounds(assets)});
            // The build keeps the content alive for as long as its steps may run.
            auto keep = [b, shared](auto step) { return [b, shared, step](fw::Scene& scene) { step(*b, scene); }; };
            return std::vector<fw::BuildStep>{
                keep([](GameplayBuild& g, fw::Scene& s) {
                  g.scene = &s;
                  buildManagers(g);
                }),
                keep([](GameplayBuild& g, fw::Scene&) { buildTownGround(g); }),
                keep([](GameplayBuild& g, fw::Scene&) { buildTownBlocks(g); }),
                keep([](GameplayBuild& g, fw::Scene&) { buildBus(g); }),
                keep([](GameplayBuild& g, fw::Scene&) { buildCameras(g); }),
                keep([](GameplayBuild& g, fw::Scene&) { buildNightStorm(g); }),
                keep([](GameplayBuild& g, fw::Scene&) { buildEndlessRoad(g); }),
                keep([](GameplayBuild& g, fw::Scene&) { buildHud(g); }),
                keep([](GameplayBuild& g, fw::Scene&) { buildPanels(g); }),
                keep([](GameplayBuild& g, fw::Scene&) { buildLevels(g, 1, 1, 5); }),
                keep([](GameplayBuild& g, fw::Scene&) { buildLevels(g, 1, 6, 10); }),
                keep([](GameplayBuild& g, fw::Scene&) { buildLevels(g, 2, 1, 5); }),
                keep([](GameplayBuild& g, fw::Scene&) { buildLevels(g, 2, 6, 10); }),
                keep([](GameplayBuild& g, fw::Scene&) { buildWorldReactions(g); }),
                keep([](GameplayBuild& g, fw::Scene&) {
                  finishWiring(g);
                  giveFarStandIns(g);
                }),
            };
          }};
}

}  // namespace fareway
