// A scenario run in a real window (`--scenario FILE --window`): the same
// commands, with frames drawn, the window's size changed by `window` and its
// picture written by `screenshot`.

#include "app/window/scenario_window.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>

#include "automation/scenario_runner.hpp"
#include "content/game_setup.hpp"
#include "engine/ui/ui_module.hpp"
#include "render_fixture.hpp"
#include "temp_folder.hpp"

namespace fareway {
namespace {

namespace fs = std::filesystem;

// Width and height from a PNG file's header; zeros when it is not one.
std::pair<std::uint32_t, std::uint32_t> pngSize(const fs::path& file) {
  // A PNG file begins with an 8-byte signature, followed by the length and type of its first
  // chunk, 4 bytes each; width and height come next, at bytes 16 and 20.
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // A missing file or one shorter than 24 bytes leaves the stream failed.
  if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
  auto word = [&](int at) {
    // PNG stores numbers with the high byte first: 00 00 05 00 is 5 * 256 = 1280. Each byte is
    // widened before its shift, so that the top one does not overflow an int.
    return std::uint32_t{header[at]} << 24 | std::uint32_t{header[at + 1]} << 16 |
           std::uint32_t{header[at + 2]} << 8 | std::uint32_t{header[at + 3]};
  };
  return {word(16), word(20)};
}

class ScenarioInAWindow : public ::testing::Test {
 protected:
  ScenarioInAWindow() {
    // The X server has to be up before the runner opens its window.
    fw::test::testDisplay();
    installGame(runtime);
    display = std::make_unique<ScenarioWindow>(std::make_unique<WindowedRunner>(runtime, WindowedOptions{}, nullptr, err));
    // The ScenarioWindow has taken over the runner, so this pointer is good as long as display
    // lives.
    runner = &display->runner();
  }
  int run(const std::string& text, bool windowed = true) {
    scenario::ScenarioRunner scenario(runtime);
    // Without this call the scenario runs headless, although the window exists in the fixture all
    // the same.
    if (windowed) scenario.setDisplay(display.get());
    // The text comes from memory; "window.scn" is just the name that error messages give it.
    status = scenario.runText(text, "window.scn", out, err);
    return status;
  }

  fw::Runtime runtime;
  std::ostringstream out;
  std::ostringstream err;
  // Declared after runtime and err, which the runner was given, so that it is destroyed before
  // them.
  std::unique_ptr<ScenarioWindow> display;
  WindowedRunner* runner = nullptr;
  int status = -1;
  fw::test::TempFolder folder;
};

TEST_F(ScenarioInAWindow, EveryFrameIsDrawnAndTheScreenshotIsTheWindowsPicture) {
  const fs::path picture = folder / "menu.png";
  ASSERT_EQ(run("launch\nframes 9\nscreenshot " + picture.string()), 0) << out.str() << err.str();
  // One frame comes from launch and nine from the frames command.
  EXPECT_EQ(runner->framesDrawn(), 10);
  EXPECT_EQ(pngSize(picture), std::make_pair(1280u, 720u));
}

TEST_F(ScenarioInAWindow, TheWindowTakesTheSizeAndOrientationTheScenarioAsksFor) {
  const fs::path picture = folder / "portrait.png";
  ASSERT_EQ(run("launch\nwindow 800 600\nwindow portrait\nframes 1\nscreenshot " + picture.string()), 0)
      << out.str() << err.str();
  // Portrait turns the 800 x 600 asked for into 600 x 800; window, UI and screenshot have to agree
  // on it.
  EXPECT_EQ(runner->window().drawableWidth(), 600);
  EXPECT_EQ(runner->window().drawableHeight(), 800);
  EXPECT_EQ(runtime.module<fw::UiModule>()->screenSize(), fw::Vec2(600.0f, 800.0f));
  EXPECT_EQ(pngSize(picture), std::make_pair(600u, 800u));
}

TEST_F(ScenarioInAWindow, HeadlessTheScreenshotWritesNothing) {
  const fs::path picture = folder / "none.png";
  ASSERT_EQ(run("launch\nscreenshot " + picture.string(), false), 0) << out.str() << err.str();
  EXPECT_FALSE(fs::exists(picture));
  EXPECT_EQ(runner->framesDrawn(), 0);
}

TEST_F(ScenarioInAWindow, APictureThatCannotBeWrittenIsAnErrorOfTheFile) {
  EXPECT_EQ(run("launch\nscreenshot " + (folder / "no/such/folder/x.png").string()), 2);
  EXPECT_NE(err.str().find("window.scn:2: screenshot "), std::string::npos) << err.str();
}

}  // namespace
}  // namespace fareway
