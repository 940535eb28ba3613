// The pause panel's SAVE REPLAY, pressed with the mouse or with its key F9,
// saves the last minutes of the run as a replay under replays/ in the data
// folder, once a press, and says so over the picture, as F9 does anywhere in
// the window.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include "app/window/windowed_runner.hpp"
#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_module.hpp"
#include "game/level/game_play.hpp"
#include "render/renderer.hpp"
#include "render_fixture.hpp"
#include "replay/game_version.hpp"
#include "replay/recording.hpp"
#include "replay/replay_reader.hpp"
#include "replay/start_state.hpp"
#include "script_statics.hpp"
#include "temp_folder.hpp"

namespace fareway {
namespace {

namespace fs = std::filesystem;

// Outdoor level 1 in a recorded 1280 x 720 window, paused.
class PausePanelReplay : public ::testing::Test {
 protected:
  PausePanelReplay() {
    test::resetScriptStatics();
    fw::test::testDisplay();
    installGame(runtime);
    WindowedOptions options;
    options.dataFolder = folder.path();
    recording =
        std::make_unique<replay::Recording>(runtime, replay::captureStart(runtime, folder.path(), 3, true),
                                            replay::Recording::kWindowTickSeconds, std::nullopt);
    runner = std::make_unique<WindowedRunner>(runtime, options, nullptr, err);
    runner->setPacing(false);
    runner->setRecording(recording.get());
  }

  void SetUp() override {
    test::selectLevel(1, 1, 1);
    ASSERT_TRUE(runtime.loadScene("GamePlay"));
    frames(3);
    GamePlay* game = GamePlay::Instance.get();
    ASSERT_NE(game, nullptr);
    game->Pause();
    frames(2);
    ASSERT_TRUE(game->pausePanel->activeInHierarchy());
    button = game->pausePanel->find("Card/SaveReplay");
    ASSERT_NE(button, nullptr);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) runner->frame();
  }
  void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void tap(SDL_Keycode k) {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = k;
      e.key.windowID = runner->window().id();
      push(e);
      frames(1);
    }
  }
  void click(const fw::Vec2& at) {
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.windowID = runner->window().id();
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(at.x);
      e.button.y = static_cast<int>(at.y);
      push(e);
      frames(1);
    }
  }
  fw::Rect rectOfButton() const {
    return fw::RectLayout::placementOf(*button, runtime.module<fw::UiModule>()->screen()).rect;
  }
  fw::test::Picture picture() {
    const int w = runner->window().drawableWidth();
    const int h = runner->window().drawableHeight();
    runner->renderer().drawFrame(runtime, w, h, {true, true});
    return {w, h, runner->renderer().readPixels(w, h)};
  }
  // The replays saved so far.
  std::vector<fs::path> saved() const {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder.path() / "replays", ec))
      files.push_back(entry.path());
    return files;
  }

  fw::test::TempFolder folder;
  fw::Runtime runtime;
  std::ostringstream err;
  std::unique_ptr<replay::Recording> recording;
  std::unique_ptr<WindowedRunner> runner;
  fw::GameObject* button = nullptr;  // the pause card's SAVE REPLAY
};

TEST_F(PausePanelReplay, AClickSavesTheRunAsAReplayAndSaysSoOverThePicture) {
  const fw::test::Picture before = picture();
  ASSERT_TRUE(saved().empty());
  click(rectOfButton().center());
  const std::vector<fs::path> files = saved();
  ASSERT_EQ(files.size(), 1u) << "no replay under " << (folder.path() / "replays").string();
  EXPECT_EQ(files[0].extension(), ".fwreplay");
  EXPECT_EQ(runner->notice(), "Replay saved: " + files[0].string());
  EXPECT_NO_THROW(replay::ReplayReader::open(files[0], replay::gameVersion()));
  // The line is drawn in a band along the bottom of the picture.
  const fw::test::Picture after = picture();
  EXPECT_GT(after.countChanged(before, 0, after.height - 60, after.width, 50), after.width * 10)
      << "no notice along the bottom of the picture";
}

// The drive's panels take the keyboard through their buttons' keys (the
// arrows steer the bus): SAVE REPLAY's is F9, which the window also hears.
TEST_F(PausePanelReplay, ItsKeyF9PressesItAndEachPressSavesOneReplay) {
  const fw::GameObject* hint = button->find("KeyHint");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->getComponent<fw::Text>()->text(), "F9");
  tap(SDLK_F9);
  EXPECT_EQ(runtime.calls().count("GamePlay", "SaveReplay"), 1) << "F9 did not press SAVE REPLAY";
  ASSERT_EQ(saved().size(), 1u) << "the window's F9 and the button's make one save";
  const fs::path first = saved()[0];
  tap(SDLK_F9);
  const std::vector<fs::path> files = saved();
  ASSERT_EQ(files.size(), 2u);
  const fs::path second = files[0] == first ? files[1] : files[0];
  EXPECT_EQ(runner->notice(), "Replay saved: " + second.string());
}

}  // namespace
}  // namespace fareway
