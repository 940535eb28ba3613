/*
 * Describes the menu scene as a list of build steps that share one MenuBuild. The first step makes
 * the controller and the empty parent objects and stores pointers to them; the later steps hang
 * their own content on those, so it has to run first. The music and the button tap are synthesised
 * in code and kept in the asset library under their names.
 */
#include "content/menu/menu_scene.hpp"

#include <array>
#include <memory>

#include "content/menu/menu_build.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/audio_clip.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/media/scene_render_settings.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"

namespace fareway {

namespace {

constexpr float kNoteSeconds = 0.25f;
constexpr std::size_t kMenuNotes = 32;  // of the melody, one after another

// A calm eight-second loop: an arpeggio over a slow bass line.
std::vector<float> menuMusicSamples() {
  constexpr std::array<float, kMenuNotes> melody{
      523.3f,  659.3f, 784.0f, 659.3f, 587.3f, 698.5f, 880.0f, 698.5f, 523.3f, 659.3f, 784.0f,
      1046.5f, 987.8f, 784.0f, 659.3f, 587.3f, 440.0f, 523.3f, 659.3f, 523.3f, 493.9f, 587.3f,
      784.0f,  587.3f, 523.3f, 659.3f, 784.0f, 659.3f, 587.3f, 493.9f, 440.0f, 392.0f};
  constexpr std::array<float, 4> bass{130.8f, 146.8f, 110.0f, 98.0f};
  const int rate = fw::AudioClip::kDefaultRate;
  // Samples in one melody note; every start position below is a multiple of it.
  const auto noteSamples = static_cast<std::size_t>(kNoteSeconds * static_cast<float>(rate));
  std::vector<float> samples(noteSamples * melody.size(), 0.0f);
  // Adds a note onto what is already in the buffer, so bass and melody sound together. Anything
  // past the end of the buffer is dropped, which keeps the loop at its exact length.
  auto mix = [&](const fw::SynthRecipe& recipe, std::size_t at) {
    const std::vector<float> note = fw::AudioClip::synthesiseSamples(recipe, rate);
    for (std::size_t s = 0; s < note.size() && at + s < samples.size(); ++s) samples[at + s] += note[s];
  };
  for (std::size_t n = 0; n < melody.size(); ++n) {
    mix({fw::Waveform::Triangle, melody[n], melody[n], kNoteSeconds, 0.01f, 0.12f, 0.28f, {}, 1},
        n * noteSamples);
  }
  // One bass note lasts eight melody notes, 8 * 0.25 = 2 seconds, so the four of them cover the
  // same 32 notes as the melody.
  const std::size_t bar = noteSamples * 8;
  for (std::size_t b = 0; b < bass.size(); ++b) {
    mix({fw::Waveform::Sine, bass[b], bass[b], kNoteSeconds * 8, 0.05f, 0.4f, 0.35f, {bass[b] * 1.5f}, 1},
        b * bar);
  }
  return samples;
}

// Written when the sound device first asks for it.
std::unique_ptr<fw::AudioClip> makeMenuMusic() {
  const int rate = fw::AudioClip::kDefaultRate;
  const auto noteSamples = static_cast<std::size_t>(kNoteSeconds * static_cast<float>(rate));
  // The length is given here before any sample exists, so this arithmetic has to match the buffer
  // size in menuMusicSamples.
  return std::make_unique<fw::AudioClip>("MenuMusic", noteSamples * kMenuNotes, rate, menuMusicSamples);
}

std::unique_ptr<fw::AudioClip> makeTap() {
  return fw::AudioClip::synthesise(
      "ButtonTap", {fw::Waveform::Square, 1400.0f, 900.0f, 0.06, 0.002f, 0.03f, 0.35f, {}, 1});
}

}  // namespace

void buildMenuRoot(MenuBuild& build, fw::Scene& scene) {
  fw::GameObject& root = scene.createRoot("MainMenuController");
  build.root = &root;
  auto& look = root.addComponent<fw::SceneRenderSettings>().settings;
  look.ambientLight = {0.36f, 0.38f, 0.44f, 1.0f};

  auto& controller = root.addComponent<MainMenuControllerOrvantaQX_Ridemark>();
  build.controller = &controller;
  controller.links = build.links;

  // Later steps reach these parents only through build: the level selection, for one, adds its
  // lock sound under sounds.
  build.sounds = &root.createChild("Sounds");
  build.showroom = &root.createChild("Showroom");
  build.lighting = &root.createChild("Lighting");
  build.cameras = &root.createChild("Cameras");
  build.poses = &root.createChild("Poses");
  build.canvas = &root.createChild("MenuCanvas");
  build.loadingTip = &root.createChild("LoadingTip");
  // Inactive from the start, so the tip stays hidden while the later steps fill it in.
  build.loadingTip->setActive(false);

  auto& music = build.sounds->createChild("Music").addComponent<fw::AudioSource>();
  music.clip = &build.assets.findOrAdd<fw::AudioClip>("MenuMusic", makeMenuMusic);
  music.loop = true;
  controller.Music = &music;
  auto& tap = build.sounds->createChild("BtnTapSound").addComponent<fw::AudioSource>();
  tap.clip = &build.assets.findOrAdd<fw::AudioClip>("ButtonTap", makeTap);
  controller.BtnTapSound = &tap;
}

// The recipe keeps a reference to assets, so the library must outlive it; links is copied.
fw::SceneRecipe mainMenuScene(fw::AssetLibrary& assets, MenuLinks links) {
  return {"MainMenu", [&assets, links] {
            // Made afresh each time the recipe is run, so no pointer into an earlier scene is
            // reused. Each step holds a share, which keeps the MenuBuild alive until the last step
            // is gone, even when the steps run in different frames.
            auto build = std::make_shared<MenuBuild>(MenuBuild{assets, links});
            return std::vector<fw::BuildStep>{
                [build](fw::Scene& scene) { buildMenuRoot(*build, scene); },
                [build](fw::Scene&) { buildShowroom(*build); },
                [build](fw::Scene&) { buildDisplayBuses(*build, 1, 2); },
                [build](fw::Scene&) { buildDisplayBuses(*build, 3, 4); },
                [build](fw::Scene&) { buildMainScreens(*build); },
                [build](fw::Scene&) { buildGarageScreens(*build); },
                [build](fw::Scene&) { buildLevelSelection(*build); },
                [build](fw::Scene&) { buildLoadingScreen(*build); },
            };
          }};
}

}  // namespace fareway
