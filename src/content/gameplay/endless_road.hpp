#pragma once

namespace fareway {

struct GameplayBuild;

// The endless road of the gameplay scene: the chunk generator on the level
// set-up's generator object with the pool of chunk kinds from the data, the
// first chunk (with "SpawnerPlayer") where the road starts, the ground under
// the bus, and the marker the chunk exits look for on the bus's colliders.
// Needs the managers and the bus built.
void buildEndlessRoad(GameplayBuild& b);

}  // namespace fareway
