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
  fw::AudioClip* door = nullptr;            // the door sliding open with a hiss
  fw::AudioClip* horn = nullptr;
  fw::AudioClip* engineVoice = nullptr;     // the starter turning the engine over, then idling
  fw::AudioClip* arrivedChime = nullptr;    // announcement at the pick-up stop
  fw::AudioClip* servicesChime = nullptr;   // announcement at the drop stop
  fw::AudioClip* coinCount = nullptr;
  fw::AudioClip* trafficNoise = nullptr;    // a parked car's horn when the bus passes close
  fw::AudioClip* thunder = nullptr;
  fw::AudioClip* wind = nullptr;
};

GameplaySounds gameplaySounds(fw::AssetLibrary& library);

}  // namespace fareway
