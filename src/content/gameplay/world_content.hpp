#pragma once

namespace fw {
class GameObject;
}

namespace fareway {

struct GameplayBuild;

// The indoor levels' stormy night: a LightSet on the scene's lighting that
// dims the day, lights both bodies' headlights and flashes the lightning with
// its thunder. Needs the lighting, the sounds and the bus built.
void buildNightStorm(GameplayBuild& b);

// The level timer in the heads-up display's top bar: the time and level
// number displays (which the level set-up hides in endless mode), the hit
// count, and the TimerTest on the time display.
void buildLevelTimer(GameplayBuild& b, fw::GameObject& topBar);

// The town's reacting objects: parked cars that yield while the bus is
// beside them, blinking bollards, gates on the roads out of town, a raised
// road over a river with fall surfaces, windmills, spinning signs, scrolling
// advertising boards and a conveyor. Needs the levels built.
void buildWorldReactions(GameplayBuild& b);

}  // namespace fareway
