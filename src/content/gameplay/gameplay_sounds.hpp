#pragma once

namespace fw {
class AssetLibrary;
class AudioClip;
}  // namespace fw

namespace fareway {

// Every sound of the gameplay scene, synthesised once per run. Each is one
// row of the table of named generators in gameplay_sounds.cpp.
struct GameplaySounds {
  fw::AudioClip* music = nullptr;           // looping drive music
  fw::AudioClip* click = nullptr;           // a button
  fw::AudioClip* door = nullptr;            // the pneumatic door opening: valve, air, leaves, stop
  fw::AudioClip* horn = nullptr;
  fw::AudioClip* engineVoice = nullptr;     // the starter turning the engine over, then idling
  fw::AudioClip* arrivedChime = nullptr;    // announcement at the pick-up stop
  fw::AudioClip* servicesChime = nullptr;   // announcement at the drop stop
  fw::AudioClip* coinCount = nullptr;
  fw::AudioClip* trafficNoise = nullptr;    // a parked car's horn when the bus passes close
  fw::AudioClip* thunder = nullptr;
  fw::AudioClip* wind = nullptr;
  fw::AudioClip* engineLoop = nullptr;      // the engine running, recorded at idle; looped at its speed's pitch
  fw::AudioClip* tyreScrub = nullptr;       // looped while the tyres scrub in a hard turn
  fw::AudioClip* brakeHiss = nullptr;       // the air brakes when the bus comes to a stop
  fw::AudioClip* doorClose = nullptr;       // the pneumatic door shutting as the bus pulls away
  fw::AudioClip* clockTick = nullptr;       // each of the level clock's last ten seconds
  fw::AudioClip* indicator = nullptr;       // one tick and tock of the indicator, near a turn of the route
};

GameplaySounds gameplaySounds(fw::AssetLibrary& library);

}  // namespace fareway
