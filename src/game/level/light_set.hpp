#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/sequence.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/media/material.hpp"

namespace fw {
class Reflection;
}

namespace fareway {

// Turns the indoor levels into a stormy night: night sky, dimmed ambient
// light, the daylight off, the headlights on, and lightning with thunder at
// random intervals for as long as the scene runs. Other modes keep the day.
class LightSet : public fw::Behaviour {
  FW_COMPONENT(LightSet)
 public:
  // Whole seconds between lightning strikes: drawn from [kMinPause, kMaxPause).
  static constexpr int kMinPause = 3;
  static constexpr int kMaxPause = 8;
  // Seconds each flash and each dark gap between the two flashes lasts (scaled time).
  static constexpr double kFlashSeconds = 0.2;
  static constexpr fw::Color kNightAmbient{0.5f, 0.5f, 0.5f, 1.0f};

  fw::Ref<fw::GameObject> Light1;           // carries the daylight's light component
  fw::Ref<fw::GameObject> Light2;           // the lightning flash
  fw::Ref<fw::GameObject> Bus1_HeadLights;  // headlights of the first bus body
  fw::Ref<fw::GameObject> Bus2_HeadLights;  // headlights of the second bus body
  fw::Ref<fw::Material> mat1;               // the night sky

 private:
  float time = 0.0f;  // seconds of the pause before the coming strike

 public:
  fw::Ref<fw::AudioSource> Thunder;

  void reflect(fw::Reflection& r) override;

  void Start() override;

  void Skybox_Fun();
  void lighting_T();

 private:
  fw::Sequence LightBlink();
};

}  // namespace fareway
