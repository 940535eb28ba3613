#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/core/signal.hpp"
#include "game/endless/level_chunk_data.hpp"

namespace fw {
class Reflection;
}

namespace fareway {

// Lays the endless road: a run of chunks ahead of the bus when the mode
// starts, and one more at the far end each time the bus leaves a chunk.
// Each new chunk's entry side faces the previous chunk's exit side; chunks
// are never turned, so a bend is a kind whose exit is not opposite its entry.
class LevelLayoutGenerator : public fw::Behaviour {
  FW_COMPONENT(LevelLayoutGenerator)
 public:
  std::vector<fw::Ref<LevelChunkData>> levelChunkData;  // the pool; a kind listed twice is twice as likely
  fw::Ref<LevelChunkData> firstChunk;     // the kind of the chunk the scene holds at the start of the road
  fw::Ref<LevelChunkData> previousChunk;  // the kind laid last
  fw::Vec3 spawnOrigin{0.0f};             // world metres added to every spawn position
  fw::Vec3 spawnPosition{0.0f};           // metres from spawnOrigin to the last chunk laid
  int chunksToSpawn = 10;

  void reflect(fw::Reflection& r) override;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  // Chooses the kind of the next chunk and moves spawnPosition on to it;
  // null (and spawnPosition unchanged) when the pool has no kind that can follow.
  LevelChunkData* PickNextChunk();
  void PickAndSpawnChunk();
  void UpdateSpawnOrigin(fw::Vec3 originDelta);

 private:
  fw::Signal<>::Id subscription_ = 0;  // on TriggerExit::OnChunkExited while enabled
};

}  // namespace fareway
