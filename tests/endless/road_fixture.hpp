#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/media.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/store/preference_store.hpp"
#include "game/endless/level_chunk_data.hpp"
#include "game/endless/level_layout_generator.hpp"
#include "game/endless/trigger_exit.hpp"
#include "game/level/truck_load.hpp"
#include "game/transport/car_tag.hpp"

namespace fareway::test {

// A runtime with one scene, "Road": a generator object (inactive until
// start() is called), a "SpawnerPlayer", and a bus holder with TruckLoad.
// Chunk kinds are data assets whose templates make a root named after the
// kind with one exit volume.
class RoadTest : public ::testing::Test {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  RoadTest() {
    fw::installMedia(runtime);
    runtime.addModule<fw::PhysicsWorld>(runtime);
    runtime.setPreferenceStore(fw::PreferenceStore::inMemory());
    runtime.addScene(
        {"Road", [this] { return std::vector<fw::BuildStep>{[this](fw::Scene& s) { build(s); }}; }});
    runtime.random().seed(11);
  }

  // A kind of chunk with one template per variant name given.
  LevelChunkData& kind(const std::string& name, Direction entry, Direction exit,
                       fw::Vec2 size = {10.0f, 10.0f}, int variants = 1) {
    auto data = std::make_unique<LevelChunkData>(name);
    data->entryDirection = entry;
    data->exitDirection = exit;
    data->chunkSize = size;
    for (int v = 0; v < variants; ++v) {
      data->levelChunks.push_back([name, v] {
        auto root = std::make_unique<fw::GameObject>(name + "#" + std::to_string(v));
        fw::GameObject& exitVolume = root->createChild("Exit");
        exitVolume.addComponent<fw::BoxCollider>(fw::Vec3(4.0f)).setTrigger(true);
        exitVolume.addComponent<TriggerExit>();
        return root;
      });
    }
    return fw::mediaOf(runtime).assets.add(std::move(data));
  }

  // Loads the scene, then switches the generator on with this pool and first kind.
  void start(std::vector<LevelChunkData*> pool, LevelChunkData* first, int chunksToSpawn = 10,
             fw::Vec3 origin = fw::Vec3(0.0f)) {
    pool_ = std::move(pool);
    first_ = first;
    chunksToSpawn_ = chunksToSpawn;
    origin_ = origin;
    ASSERT_TRUE(runtime.loadScene(0));
    frames(1);
    generatorObject().setActive(true);
    frames(1);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime.frame(kFrame);
  }

  fw::GameObject& generatorObject() const { return *runtime.activeScene()->find("Generator"); }
  LevelLayoutGenerator& generator() const { return *generatorObject().getComponent<LevelLayoutGenerator>(); }
  fw::GameObject& bus() const { return *runtime.activeScene()->find("Bus"); }

  // The chunks laid so far, in the order they were laid.
  std::vector<fw::GameObject*> laid() const {
    std::vector<fw::GameObject*> out;
    for (const auto& root : runtime.activeScene()->roots()) {
      if (root->name().find('#') != std::string::npos) out.push_back(root.get());
    }
    return out;
  }

  TriggerExit& exitOf(fw::GameObject& chunk) const {
    return *chunk.find("Exit")->getComponent<TriggerExit>();
  }
  // The bus's collider (with CarTag) and a traffic car's (without).
  fw::Collider& busCollider() const { return *bus().find("Hull")->getComponent<fw::Collider>(); }
  fw::Collider& carCollider() const {
    return *runtime.activeScene()->find("Car")->getComponent<fw::Collider>();
  }
  int coins() { return runtime.prefs().getInt("endlessCoin", 0); }

  // Declared first: the runtime's teardown may still read it.
  fw::Runtime runtime;

 private:
  void build(fw::Scene& s) {
    fw::GameObject& holder = s.createRoot("Holder");
    fw::GameObject& b = s.createRoot("Bus");
    b.createChild("Hull").addComponent<fw::BoxCollider>(fw::Vec3(2.0f)).gameObject().addComponent<CarTag>();
    holder.addComponent<TruckLoad>().Truck1 = &b;
    s.createRoot("Car").addComponent<fw::BoxCollider>(fw::Vec3(2.0f));
    fw::GameObject& spawner = s.createRoot("SpawnerPlayer");
    spawner.transform().setPosition({3.0f, 0.0f, 12.0f});
    spawner.transform().setEulerAngles({0.0f, 90.0f, 0.0f});

    fw::GameObject& g = s.createRoot("Generator");
    g.setActive(false);
    auto& generator = g.addComponent<LevelLayoutGenerator>();
    for (LevelChunkData* k : pool_) generator.levelChunkData.emplace_back(k);
    generator.firstChunk = first_;
    generator.chunksToSpawn = chunksToSpawn_;
    generator.spawnOrigin = origin_;
  }

  std::vector<LevelChunkData*> pool_;
  LevelChunkData* first_ = nullptr;
  int chunksToSpawn_ = 10;
  fw::Vec3 origin_{0.0f};
};

}  // namespace fareway::test
