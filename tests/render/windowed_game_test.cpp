/*
 * Plays the game in a real SDL window on a test display and checks pictures, input and exit codes.
 * The first tests hold a Runtime and a WindowedRunner in this process: they push SDL events into
 * SDL's queue, and the events take effect at the next runner->frame(), so the checks follow that
 * call. open() has to come first, because the fixture's constructor makes no runner. The last
 * tests start the built program as a child process with a prepared environment and judge its exit
 * status, its captured output and the picture it wrote.
 */
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "app/window/windowed_runner.hpp"
#include "content/game_setup.hpp"
#include "drawn_buttons.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/hold_button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_layout.hpp"
#include "game/level/game_play.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "render/png_file.hpp"
#include "render_fixture.hpp"
#include "script_statics.hpp"
#include "temp_folder.hpp"
#include "vehicle/mobile_buttons.hpp"

extern char** environ;

namespace fareway {
namespace {

using test::resetScriptStatics;
using test::selectLevel;

using fw::test::Picture;

namespace fs = std::filesystem;

using fw::test::TempFolder;

// The game as the application installs it, in a 1280 x 720 window on the test display.
class WindowedGame : public ::testing::Test {
 protected:
  // The script statics outlive a single Runtime, so they are reset before the game is installed;
  // otherwise a test would start with what the one before it left. The test display is asked for
  // before open() makes a window.
  WindowedGame() {
    resetScriptStatics();
    fw::test::testDisplay();
    installGame(runtime);
  }
  // Messages of the runner land in err, where a test can search them. Call this before using
  // runner, which is null until then.
  void open(WindowedOptions options = {}) {
    runner = std::make_unique<WindowedRunner>(runtime, std::move(options), nullptr, err);
    runner->setPacing(false);
  }
  // Draws the runtime's present state anew and reads it back. It steps no frame, so a test calls
  // runner->frame() first when something has changed. The size is the drawable's, in pixels, which
  // can differ from the window's size on a scaled display.
  Picture picture(bool withUi = true) {
    const int w = runner->window().drawableWidth();
    const int h = runner->window().drawableHeight();
    runner->renderer().drawFrame(runtime, w, h, {withUi, true});
    return {w, h, runner->renderer().readPixels(w, h)};
  }
  // Pushes an SDL event into the window's queue, as the desktop would.
  void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

  fw::Runtime runtime;
  std::ostringstream err;
  // Declared last so that it is destroyed first, while the runtime and the stream it was built on
  // still exist.
  std::unique_ptr<WindowedRunner> runner;
};

TEST_F(WindowedGame, TheFirstFramesOfTheMenuAndTheDriveShowTheirButtons) {
  open();
  const bool menu = runtime.buildIndexOf("MainMenu") >= 0;
  const bool gameplay = runtime.buildIndexOf("GamePlay") >= 0;
  auto draw = [&] { return picture(); };
  if (!menu && !gameplay) {
    // Only the start-up scene is built: it has no camera and no canvas, so its first frame is black.
    runtime.loadScene(0);
    runner->frame();
    const Picture p = picture();
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);
    EXPECT_EQ(p.countDiffering(0, 0, p.width, p.height, {0, 0, 0, 255}, 0), 0);
    GTEST_LOG_(INFO)
        << "the menu and gameplay scenes are not in the build list yet; checked the start-up scene";
    return;
  }
  if (menu) {
    ASSERT_TRUE(runtime.loadScene("MainMenu"));
    runner->frame();
    fw::test::expectButtonsDrawn(runtime, draw, "MainMenu");
  }
  if (gameplay) {
    // The selection the menu makes for the first outdoor level with the free bus.
    selectLevel(1, 1, 1);
    ASSERT_TRUE(runtime.loadScene("GamePlay"));
    runner->frame();
    fw::test::expectButtonsDrawn(runtime, draw, "GamePlay");
  }
}

TEST_F(WindowedGame, TheDrivingControlsOfBothSteeringModesShowOnceTheDriveStarts) {
  if (runtime.buildIndexOf("GamePlay") < 0) GTEST_SKIP() << "the gameplay scene is not in the build list yet";
  open();
  selectLevel(1, 1, 1);
  ASSERT_TRUE(runtime.loadScene("GamePlay"));
  runner->frame();
  GamePlay* game = GamePlay::Instance.get();
  ASSERT_NE(game, nullptr);
  game->EngineStartCalling();
  runner->frame();
  ASSERT_TRUE(game->ControlBtns && game->ControlBtns->activeInHierarchy());
  auto draw = [&] { return picture(); };
  auto* buttons = game->gameObject().getComponent<fw::MobileButtons>();
  ASSERT_NE(buttons, nullptr);
  for (const fw::SteeringMode mode : {fw::SteeringMode::SteeringWheel, fw::SteeringMode::Arrows}) {
    buttons->setSteeringMode(mode);
    runner->frame();
    fw::test::expectButtonsDrawn(runtime, draw,
                                 mode == fw::SteeringMode::Arrows ? "DriveArrows" : "DriveWheel");
  }
}

// A scene of one button for the input checks.
class WindowInput : public WindowedGame {
 protected:
  // Builds a scene whose layout the tests can count out in window pixels: the canvas's reference
  // resolution equals the 1280 x 720 window, so one canvas unit is one pixel. The build step sets
  // pedal, so the pointer is of use only once the scene has been loaded.
  void SetUp() override {
    runtime.addScene(
        {"InputTest", [this] {
           return std::vector<fw::BuildStep>{[this](fw::Scene& s) {
             fw::GameObject& canvas = s.createRoot("Canvas");
             canvas.addComponent<fw::Canvas>().referenceResolution = {1280.0f, 720.0f};
             fw::GameObject& b = canvas.createChild("Button");
             // Size 200 x 100 at 100, 50 covers x 100..300 and y 50..150, so a press at 150, 100
             // hits and one at 500, 100 misses.
             b.addComponent<fw::RectLayout>().box({0.0f, 0.0f}, {200.0f, 100.0f}, {100.0f, 50.0f});
             b.addComponent<fw::Image>(fw::Color{1, 0, 0, 1});
             fw::Button& button = b.addComponent<fw::Button>();
             button.clicked.subscribe([this] { ++clicks; });
             fw::GameObject& p = canvas.createChild("Pedal");
             p.addComponent<fw::RectLayout>().box({0.0f, 0.0f}, {200.0f, 200.0f}, {800.0f, 400.0f});
             p.addComponent<fw::Image>(fw::Color{0, 1, 0, 1});
             pedal = &p.addComponent<fw::HoldButton>();
           }};
         }});
    open();
    ASSERT_TRUE(runtime.loadScene("InputTest"));
    runner->frame();
  }
  SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    e.window.windowID = runner->window().id();
    return e;
  }
  // Only the keycode is filled in. The scancode stays 0, which SDL defines as unknown, so a key is
  // recognised by its keycode here.
  SDL_Event key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.windowID = runner->window().id();
    return e;
  }
  // SDL_Event is a union, so the member that belongs to the type has to be filled. A motion
  // carries a mask of the held buttons (SDL_BUTTON_LMASK), a press or release the number of one
  // button (SDL_BUTTON_LEFT).
  SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = runner->window().id();
      e.motion.state = SDL_BUTTON_LMASK;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = runner->window().id();
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  // A finger at window pixels x, y of the 1280 x 720 window.
  SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window: x 900 becomes 900 / 1280 = 0.703125,
    // and y 450 would become 0.625.
    e.tfinger.x = x / 1280.0f;
    e.tfinger.y = y / 720.0f;
    return e;
  }
  int clicks = 0;
  fw::HoldButton* pedal = nullptr;  // at 800..1000 x 400..600
};

// Two presses arrive in one frame and just the one inside the button counts. No release is pushed,
// so the count of 1 also shows that a button fires on the press.
TEST_F(WindowInput, AMousePressReachesTheButtonUnderIt) {
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.windowID = runner->window().id();
  press.button.x = 150;  // inside the button at 100..300, 50..150
  press.button.y = 100;
  push(press);
  press.button.x = 500;  // beside it
  push(press);
  runner->frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowInput, TheMouseHoldsAPedalUntilItsButtonComesUpWhereverItIs) {
  push(mouse(SDL_MOUSEBUTTONDOWN, 900, 500));
  runner->frame();
  EXPECT_TRUE(pedal->held());
  push(mouse(SDL_MOUSEMOTION, 150, 100));  // dragged over the push button
  runner->frame();
  EXPECT_TRUE(pedal->held());
  push(mouse(SDL_MOUSEBUTTONUP, 150, 100));
  runner->frame();
  EXPECT_FALSE(pedal->held());
  EXPECT_EQ(clicks, 0) << "letting go over a button presses nothing";
}

// Fingers are told apart by id. Finger 4 goes down and up within one frame and still counts as a
// click, while its release leaves the pedal alone, because finger 3 holds that; 950, 550 is still
// inside 800..1000 x 400..600.
TEST_F(WindowInput, OneFingerHoldsThePedalWhileAnotherPresses) {
  push(finger(SDL_FINGERDOWN, 3, 900.0f, 500.0f));
  runner->frame();
  EXPECT_TRUE(pedal->held());
  push(finger(SDL_FINGERDOWN, 4, 150.0f, 100.0f));
  push(finger(SDL_FINGERUP, 4, 150.0f, 100.0f));
  push(finger(SDL_FINGERMOTION, 3, 950.0f, 550.0f));
  runner->frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(pedal->held());
  push(finger(SDL_FINGERUP, 3, 950.0f, 550.0f));
  runner->frame();
  EXPECT_FALSE(pedal->held());
}

TEST_F(WindowInput, FocusLossLetsGoOfAHeldPedal) {
  push(mouse(SDL_MOUSEBUTTONDOWN, 900, 500));
  runner->frame();
  ASSERT_TRUE(pedal->held());
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  runner->frame();
  EXPECT_FALSE(pedal->held()) << "its up will never come";
}

TEST_F(WindowInput, KeysReachTheInputAndFocusLossReleasesThem) {
  push(key(SDLK_ESCAPE, true));
  push(key(SDLK_LEFT, true));
  runner->frame();
  EXPECT_TRUE(runtime.input().getKeyDown("escape"));
  EXPECT_TRUE(runtime.input().getKey("left"));

  std::vector<bool> changes;
  runtime.services().focusChanged().subscribe([&](bool f) { changes.push_back(f); });
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  runner->frame();
  EXPECT_FALSE(runtime.services().focused());
  EXPECT_FALSE(runtime.input().getKey("left")) << "a key held while focus went is not stuck";
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  runner->frame();
  EXPECT_TRUE(runtime.services().focused());
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(WindowInput, TheUiFollowsTheWindowSizeAndF11SwitchesFullscreen) {
  EXPECT_EQ(runtime.module<fw::UiModule>()->screenSize(), fw::Vec2(1280.0f, 720.0f));
  SDL_SetWindowSize(runner->window().handle(), 640, 480);
  // The window system answers a resize in its own time, so the loop polls: up to 100 rounds of 10
  // ms, about a second of waiting. The check after it fails if the size never arrived.
  for (int i = 0; i < 100 && runtime.module<fw::UiModule>()->screenSize() != fw::Vec2(640.0f, 480.0f); ++i) {
    SDL_Delay(10);
    runner->frame();
  }
  EXPECT_EQ(runtime.module<fw::UiModule>()->screenSize(), fw::Vec2(640.0f, 480.0f));

  EXPECT_FALSE(runner->window().fullscreen());
  push(key(SDLK_F11, true));
  runner->frame();
  EXPECT_TRUE(runner->window().fullscreen());
  EXPECT_TRUE(runtime.input().getKeyDown("f11"));
}

TEST_F(WindowedGame, TheScreenshotIsTakenAfterItsFramesAndEndsTheRun) {
  TempFolder folder;
  WindowedOptions options;
  options.window.width = 640;
  options.window.height = 360;
  options.screenshot = folder.path() / "shot.png";
  options.afterFrames = 3;
  // open() takes its options by value, so the copy kept here still has the path for stbi_load.
  open(options);
  runtime.loadScene(0);
  EXPECT_EQ(runner->run(runtime), 0);
  EXPECT_EQ(runner->framesDrawn(), 3);
  int w = 0;
  int h = 0;
  int channels = 0;
  stbi_uc* png = stbi_load(options.screenshot->c_str(), &w, &h, &channels, 4);
  ASSERT_NE(png, nullptr) << stbi_failure_reason();
  stbi_image_free(png);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
}

TEST_F(WindowedGame, AScreenshotThatCannotBeWrittenFailsTheRunWithItsReason) {
  WindowedOptions options;
  options.screenshot = "/nonexistent-folder/shot.png";
  open(options);
  EXPECT_EQ(runner->run(runtime), 1);
  EXPECT_NE(err.str().find("cannot write the screenshot /nonexistent-folder/shot.png"), std::string::npos)
      << err.str();
}

// --- The program itself

struct ProgramRun {
  // Stays -1 when the program could not be started or was ended by a signal, a value that no exit
  // code can equal.
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the built program to its end and returns its exit code and output. Output goes to files in
// folder and not through pipes, so a program that writes a lot cannot block on a full pipe while
// waitpid waits for it.
ProgramRun runGame(const std::vector<std::string>& args, bool display, const fs::path& folder) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // rfind(prefix, 0) looks at position 0 alone, so it is a starts-with test. Both names go even
    // when a display is wanted: the test display is added below, and a Wayland one from the
    // desktop would offer SDL a second choice.
    if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0) continue;
    if (entry.rfind("ASAN_OPTIONS=", 0) == 0) continue;
    env.push_back(entry);
  }
  if (display) env.push_back("DISPLAY=" + fw::test::testDisplay().name());
  // In a sanitizer build the program's leak check would also see what Mesa
  // keeps after it unloads (with nothing left to tell it apart by); the same
  // windowed code runs leak-checked in this test program's own process.
  env.push_back("ASAN_OPTIONS=detect_leaks=0");
  env.push_back("SDL_AUDIODRIVER=dummy");
  std::vector<std::string> argv{FAREWAY_BINARY, "--data-dir", (folder / "data").string()};
  argv.insert(argv.end(), args.begin(), args.end());

  // posix_spawn wants arrays of char* that end in a null pointer. The pointers lead into the
  // strings of env and argv, so neither vector may change from here until the spawn.
  auto pointers = [](std::vector<std::string>& v) {
    std::vector<char*> p;
    for (auto& s : v) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
  };
  std::vector<char*> envp = pointers(env);
  std::vector<char*> argp = pointers(argv);
  const std::string outFile = (folder / "out.txt").string();
  const std::string errFile = (folder / "err.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = 0;
  ProgramRun run;
  // posix_spawn returns 0 on success and an error number otherwise; after a failure status keeps
  // its -1.
  if (posix_spawn(&pid, FAREWAY_BINARY, &actions, nullptr, argp.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  auto slurp = [](const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  run.out = slurp(outFile);
  run.err = slurp(errFile);
  return run;
}

TEST(WindowedProgram, WritesTheScreenshotOfTheWindowAtItsSize) {
  TempFolder folder;
  const fs::path shot = folder.path() / "menu.png";
  const ProgramRun run = runGame({"--size", "800x450", "--screenshot", shot.string(), "--after-frames", "2"},
                                 true, folder.path());
  ASSERT_EQ(run.status, 0) << run.err;
  int w = 0;
  int h = 0;
  int channels = 0;
  stbi_uc* png = stbi_load(shot.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(png, nullptr) << stbi_failure_reason();
  stbi_image_free(png);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 450);
  EXPECT_NE(run.err.find("window 800x450, OpenGL"), std::string::npos) << run.err;
}

TEST(WindowedProgram, WithoutADisplayItSaysSoInOneLineAndRunsHeadless) {
  TempFolder folder;
  const ProgramRun run = runGame({"--frames", "3"}, false, folder.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("; running headless instead\n"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("ran 3 frames"), std::string::npos) << run.out;
}

// A screenshot has no headless fallback, unlike the plain run above. Status 1, and not the -1 of a
// crash, shows that the program itself gave up.
TEST(WindowedProgram, AScreenshotWithoutADisplayFails) {
  TempFolder folder;
  const ProgramRun run = runGame({"--screenshot", (folder.path() / "x.png").string()}, false, folder.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(fs::exists(folder.path() / "x.png"));
}

}  // namespace
}  // namespace fareway
