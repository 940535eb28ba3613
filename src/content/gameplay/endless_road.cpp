#include "content/gameplay/endless_road.hpp"

#include <stdexcept>

#include "content/endless/chunk_templates.hpp"
#include "content/endless/endless_surroundings.hpp"
#include "content/gameplay/gameplay_build.hpp"
#include "content/world/world_assets.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/mesh.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/collider.hpp"
#include "game/endless/event_manager.hpp"
#include "game/endless/level_layout_generator.hpp"
#include "game/level/level_seletion.hpp"
#include "game/transport/car_tag.hpp"

namespace fareway {

namespace {

constexpr float kGroundSize = 2400.0f;  // metres across the ground plane under the bus
constexpr float kGroundRepeat = 10.0f;  // metres per repeat of the grass
constexpr float kGroundBelowChunks = 0.02f;  // metres the solid grass lies below a chunk's own ground

// The kind's data asset, made once per run with its templates.
LevelChunkData& chunkData(GameplayBuild& b, const WorldAssets& look, const ChunkKind& kind) {
  return b.library.findOrAdd<LevelChunkData>("EndlessChunk " + kind.name, [&] {
    auto data = std::make_unique<LevelChunkData>("EndlessChunk " + kind.name);
    data->chunkSize = kind.size;
    data->entryDirection = kind.entry;
    data->exitDirection = kind.exit;
    for (const std::string& v : kind.variants)
      data->levelChunks.push_back(chunkTemplate(b.library, look, kind, v));
    return data;
  });
}

void tagColliders(fw::GameObject& o) {
  if (o.getComponent<fw::Collider>() != nullptr && o.getComponent<CarTag>() == nullptr)
    o.addComponent<CarTag>();
  for (const auto& c : o.children()) tagColliders(*c);
}

}  // namespace

void buildEndlessRoad(GameplayBuild& b) {
  fw::GameObject* generatorObject = b.selection->levelGenerator.get();
  if (generatorObject == nullptr || b.bus == nullptr) {
    throw std::logic_error(
        "gameplay scene: the endless road needs the generator object and the bus built first");
  }
  const ChunkCatalogue& catalogue = b.content.endless;
  const WorldAssets look = worldAssets(b.library, b.look);

  // The first chunk, where the road starts; it comes on with the generator.
  auto start = chunkTemplate(b.library, look, catalogue.first, catalogue.first.variants.front())();
  start->setName("EndlessStart");
  start->setActive(false);
  fw::GameObject& first = b.scene->addRoot(std::move(start));

  auto& generator = generatorObject->addComponent<LevelLayoutGenerator>();
  generator.firstChunk = &chunkData(b, look, catalogue.first);
  for (const ChunkKind& kind : catalogue.kinds) {
    LevelChunkData& data = chunkData(b, look, kind);
    for (int i = 0; i < kind.weight; ++i) generator.levelChunkData.emplace_back(&data);
  }
  generator.chunksToSpawn = catalogue.chunksAhead;
  generator.spawnOrigin = first.transform().position();
  generatorObject->addComponent<EventManager>();

  fw::Mesh* plane = &b.library.findOrAdd<fw::Mesh>("EndlessGround", [] {
    return fw::Mesh::plane("EndlessGround", kGroundSize, kGroundSize, 1, kGroundSize / kGroundRepeat);
  });
  // The grass is solid wherever the bus goes, as in the town: off the road
  // the bus drives on it, and it carries the bus where a chunk has gone.
  fw::GameObject& ground = generatorObject->createChild("Ground");
  ground.addComponent<fw::MeshRenderer>(plane, b.look.grass);
  ground.addComponent<fw::BoxCollider>(fw::Vec3(kGroundSize, 1.0f, kGroundSize),
                                       fw::Vec3(0.0f, -0.5f - kGroundBelowChunks, 0.0f));
  auto& around = generatorObject->addComponent<EndlessSurroundings>();
  around.firstChunk = &first;
  around.ground = &ground;
  around.bus = b.bus;

  // The chunk exits count the bus by this marker on the object of the collider that leaves them.
  if (b.bus->getComponent<CarTag>() == nullptr) b.bus->addComponent<CarTag>();
  tagColliders(*b.bus);
}

}  // namespace fareway
