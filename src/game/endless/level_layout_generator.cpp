/*
 * Lays the endless road chunk by chunk, each joined to the one before. Start lays the opening
 * stretch, and after that each chunk exit event adds one more. PickNextChunk finds a kind that
 * fits the last exit and moves spawnPosition on; PickAndSpawnChunk then picks one of its templates
 * and places it. previousChunk and spawnPosition together describe the end of the road and must
 * advance together, or the next chunk is joined at the wrong place.
 */
#include "game/endless/level_layout_generator.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "game/endless/trigger_exit.hpp"
#include "game/level/truck_load.hpp"
#include "vehicle/follow_camera.hpp"

namespace fareway {

void LevelLayoutGenerator::reflect(fw::Reflection& r) {
  r.field("levelChunkData", levelChunkData);
  r.field("firstChunk", firstChunk);
  r.field("previousChunk", previousChunk);
  r.field("spawnOrigin", spawnOrigin);
  r.field("spawnPosition", spawnPosition);
  r.field("chunksToSpawn", chunksToSpawn);
  r.operation("PickNextChunk", &LevelLayoutGenerator::PickNextChunk);
  r.operation("PickAndSpawnChunk", &LevelLayoutGenerator::PickAndSpawnChunk);
  r.operation("UpdateSpawnOrigin", &LevelLayoutGenerator::UpdateSpawnOrigin);
}

void LevelLayoutGenerator::OnEnable() {
  // The callback holds a handle instead of a bare this, so an event that arrives after the
  // generator is gone does nothing.
  subscription_ = TriggerExit::OnChunkExited.subscribe([self = fw::Ref<LevelLayoutGenerator>(this)] {
    if (LevelLayoutGenerator* generator = self.get()) generator->PickAndSpawnChunk();
  });
}

void LevelLayoutGenerator::OnDisable() {
  // Exactly this generator's subscription goes; the others stay.
  TriggerExit::OnChunkExited.unsubscribe(subscription_);
  subscription_ = 0;
}

void LevelLayoutGenerator::Start() {
  // Must come before the loop, as PickNextChunk needs a chunk to follow on from. firstChunk itself
  // is not laid here: the first chunk placed already lies one step beyond the starting
  // spawnPosition.
  previousChunk = firstChunk;
  for (int i = 0; i < chunksToSpawn; ++i) PickAndSpawnChunk();

  TruckLoad* load = TruckLoad::Instance.get();
  fw::GameObject* spawner = runtime().findActive("SpawnerPlayer");
  if (spawner == nullptr)
    log().error("Endless road: there is no active object named \"SpawnerPlayer\" to start the bus at");
  if (load != nullptr && spawner != nullptr) {
    if (fw::GameObject* bus = load->Truck1.get()) {
      bus->transform().setPositionAndRotation(spawner->transform().position(),
                                              spawner->transform().rotation());
    }
  }
  // Independent of the spawner: the camera setting is changed even when the bus could not be
  // placed.
  if (load != nullptr && load->Cam) {
    if (auto* follow = load->Cam->getComponent<fw::FollowCamera>()) follow->occlusion = false;
  }
}

void LevelLayoutGenerator::Update() {
  if (input().getKeyDown("t")) PickAndSpawnChunk();
}

LevelChunkData* LevelLayoutGenerator::PickNextChunk() {
  countCall(__func__);
  const LevelChunkData* previous = previousChunk.get();
  if (previous == nullptr) {
    log().error("Endless road: no chunk has been laid to follow on from");
    return nullptr;
  }
  // A road that leaves eastward comes into the next chunk through its west side, so an East exit
  // calls for kinds with a West entry.
  const Direction entry = opposite(previous->exitDirection);
  std::vector<LevelChunkData*> fitting;
  for (const auto& kind : levelChunkData) {
    if (kind && kind->entryDirection == entry) fitting.push_back(kind.get());
  }
  // Moving on without a chunk to lay would leave a gap in the road.
  if (fitting.empty()) {
    log().error("Endless road: no chunk kind enters from the " + std::string(directionName(entry)) +
                " to follow \"" + previous->name() + "\"");
    return nullptr;
  }
  // The step uses the size of the chunk being left, not of the one picked: from x = 20, a 10 metre
  // wide chunk with an East exit leads to x = 30. This happens on each successful pick, so a
  // caller that then lays nothing has to put the old position back.
  spawnPosition += stepThrough(previous->exitDirection, previous->chunkSize);
  return fitting[static_cast<std::size_t>(random().range(0, static_cast<int>(fitting.size())))];
}

void LevelLayoutGenerator::PickAndSpawnChunk() {
  countCall(__func__);
  // Kept because PickNextChunk moves the position before a template is known to exist. Without the
  // restore below, a failed attempt would leave a gap one chunk long.
  const fw::Vec3 before = spawnPosition;
  LevelChunkData* kind = PickNextChunk();
  if (kind == nullptr) return;
  if (kind->levelChunks.empty()) {
    spawnPosition = before;
    log().error("Endless road: the chunk kind \"" + kind->name() + "\" has no template to lay");
    return;
  }
  const auto index = static_cast<std::size_t>(random().range(0, static_cast<int>(kind->levelChunks.size())));
  const fw::ObjectTemplate& chunk = kind->levelChunks[index];
  if (!chunk) {
    spawnPosition = before;
    log().error("Endless road: template " + std::to_string(index) + " of the chunk kind \"" + kind->name() +
                "\" is empty");
    return;
  }
  // Recorded only once a template is certain, so after a failure the next attempt still follows on
  // from the last chunk laid.
  previousChunk = kind;
  // Each chunk gets the same rotation, so a bend comes from the kind chosen and not from turning a
  // template. The origin is added only here, which keeps spawnPosition relative to it.
  runtime().instantiate(chunk, spawnOrigin + spawnPosition, fw::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void LevelLayoutGenerator::UpdateSpawnOrigin(fw::Vec3 originDelta) {
  countCall(__func__);
  // Deltas add up and affect only chunks laid from now on; those already placed are not moved
  // here.
  spawnOrigin += originDelta;
}

}  // namespace fareway
