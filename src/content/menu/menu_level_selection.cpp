// The level selection: one panel of ten level buttons for each level mode,
// with lock images and done marks that the level lock display sets.
#include <memory>
#include <string>
#include <vector>

#include "content/menu/locked_tile.hpp"
#include "content/menu/menu_build.hpp"
#include "content/ui_kit.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/audio_clip.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/text.hpp"
#include "game/menu/level_lock_images.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"

namespace fareway {

using namespace ui_kit;

namespace {

constexpr int kLevelsPerPanel = 10;

// How the level buttons of a panel are laid out, from the panel's middle.
struct Grid {
  int columns;
  fw::Vec2 button;  // reference pixels
  float gap;        // reference pixels between buttons
  float top;        // reference pixels from the panel's middle to the first row's middle

  fw::Vec2 at(int level) const {
    const int column = (level - 1) % columns;
    const int row = (level - 1) / columns;
    const float width = static_cast<float>(columns) * button.x + static_cast<float>(columns - 1) * gap;
    return {-width * 0.5f + button.x * 0.5f + static_cast<float>(column) * (button.x + gap),
            top + static_cast<float>(row) * (button.y + gap)};
  }
};
// Two rows of five in landscape; four rows of three, in a taller panel, in portrait.
constexpr Grid kLandscape{5, {220.0f, 190.0f}, 40.0f, -30.0f};
constexpr Grid kPortrait{3, {260.0f, 200.0f}, 40.0f, -330.0f};
constexpr fw::Color kLock{0.10f, 0.10f, 0.12f, 0.78f};
constexpr fw::Color kDone{0.20f, 0.70f, 0.32f, 1.0f};

// A lock's clunk: the bolt's click, then a low thud.
std::unique_ptr<fw::AudioClip> makeLockClunk() {
  auto click = fw::AudioClip::synthesise(
      "click", {fw::Waveform::Noise, 0.0f, 0.0f, 0.025, 0.001f, 0.02f, 0.45f, {}, 7});
  auto thud = fw::AudioClip::synthesise(
      "thud", {fw::Waveform::Square, 190.0f, 95.0f, 0.14, 0.002f, 0.1f, 0.4f, {}, 1});
  std::vector<float> samples = click->samples();
  samples.insert(samples.end(), thud->samples().begin(), thud->samples().end());
  return std::make_unique<fw::AudioClip>("LockClunk", std::move(samples));
}

struct LevelArrays {
  std::vector<fw::Ref<fw::GameObject>>& locks;
  std::vector<fw::Ref<fw::GameObject>>& done;
  std::vector<fw::Ref<fw::GameObject>>& buttons;
};

fw::GameObject& levelPanel(MenuBuild& build, fw::GameObject& screen, std::string name, std::string title,
                           LevelArrays arrays, fw::AudioSource& lockSound) {
  auto& c = *build.controller;
  fw::GameObject& o = box(screen, std::move(name), {{0.5f, 0.5f}, {1400.0f, 700.0f}, {0.0f, 40.0f}});
  inPortrait(o, {{0.5f, 0.5f}, {1000.0f, 1200.0f}, {0.0f, 0.0f}});
  o.setActive(false);
  label(o, "Title", {{0.5f, 0.0f}, {1000.0f, 90.0f}}, std::move(title), 66.0f);
  for (int level = 1; level <= kLevelsPerPanel; ++level) {
    const std::string n = std::to_string(level);
    fw::Button& b = button(o, "Level" + n, {{0.5f, 0.5f}, kLandscape.button, kLandscape.at(level)}, n, c,
                           "LevelsSelection", "Level" + n);
    inPortrait(b, {{0.5f, 0.5f}, kPortrait.button, kPortrait.at(level)});
    // The keyboard starts on the furthest open: the level to play next.
    b.firstFocus = true;
    if (level < kLevelsPerPanel) {
      fw::Image& done = image(b.gameObject(), "Done", {{1.0f, 0.0f}, {110.0f, 44.0f}, {-8.0f, 8.0f}}, kDone);
      label(done.gameObject(), "Caption", {{0.5f, 0.5f}, {110.0f, 44.0f}}, "DONE", 28.0f);
      done.raycastTarget = false;
      done.gameObject().setActive(false);
      arrays.done.emplace_back(done.gameObject());
    }
    if (level > 1) {
      b.interactable = false;
      // The lock takes the taps the shut tile lets through, and answers them.
      fw::GameObject& lock = panel(b.gameObject(), "Lock", kLock, true);
      label(lock, "Caption", {{0.5f, 1.0f}, {200.0f, 44.0f}, {0.0f, -10.0f}}, "LOCKED", 28.0f);
      auto& answer = lock.addComponent<LockedTile>();
      answer.tile = b.gameObject().getComponent<fw::RectLayout>();
      answer.lockSound = &lockSound;
      lock.addComponent<fw::Button>().onClick.add(answer, "Tapped");
      arrays.locks.emplace_back(lock);
      arrays.buttons.emplace_back(b.gameObject());
    }
  }
  return o;
}

}  // namespace

void buildLevelSelection(MenuBuild& build) {
  auto& c = *build.controller;
  fw::GameObject& screen = panel(*build.canvas, "levelSelectionPanel", {0.0f, 0.0f, 0.0f, 0.3f}, false);
  c.levelSelectionPanel = screen;
  // The lock display sits on the always-active canvas, so it is built as the scene starts.
  auto& locks = build.canvas->addComponent<LevelLockImages>();
  auto& lockSound = build.sounds->createChild("LockSound").addComponent<fw::AudioSource>();
  lockSound.clip = &build.assets.findOrAdd<fw::AudioClip>("LockClunk", makeLockClunk);
  c.LevelPanel.emplace_back(levelPanel(build, screen, "OutdoorLevels", "OUTDOOR LEVELS",
                                       {locks.LockImage, locks.TaskDone, locks.LevelBtns}, lockSound));
  c.LevelPanel.emplace_back(levelPanel(build, screen, "IndoorLevels", "INDOOR LEVELS",
                                       {locks.LockImage1, locks.TaskDone1, locks.LevelBtns1}, lockSound));
  button(screen, "BackButton", {{0.0f, 1.0f}, {260.0f, 100.0f}, {40.0f, -40.0f}}, "BACK", c,
         "MainMenuSelection", "backfromlevel", colors::kQuiet);
}

}  // namespace fareway
