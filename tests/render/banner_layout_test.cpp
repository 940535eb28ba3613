// With the top banner up, every control of the menu's screens and of the
// drive is on screen, clear of the banner and of every other control, takes
// a click at its middle and is drawn where it is laid out: in a landscape
// and in a portrait window.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/window/windowed_runner.hpp"
#include "content/game_setup.hpp"
#include "drawn_buttons.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_module.hpp"
#include "game/ads/ads_controller.hpp"
#include "game/level/game_play.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "render_fixture.hpp"
#include "sdk/ads/mobile_ads.hpp"
#include "temp_folder.hpp"
#include "vehicle/mobile_buttons.hpp"

namespace fareway {
namespace {

using Menu = MainMenuControllerOrvantaQX_Ridemark;

struct WindowSize {
  const char* name;
  int width;
  int height;
  // Pixels each control is at least wide and high: big enough to hit with
  // a finger or the mouse without aiming at the common sizes, and at odd
  // ones, where everything is drawn smaller, still not a sliver.
  float smallest;
};

std::string pathOf(const fw::GameObject& o) {
  return o.parent() != nullptr ? pathOf(*o.parent()) + "/" + o.name() : "/" + o.name();
}

void collectControls(fw::GameObject& o, std::vector<fw::Selectable*>& out) {
  if (!o.activeInHierarchy()) return;
  for (auto* s : o.getComponents<fw::Selectable>()) {
    if (s->acceptsPress()) out.push_back(s);
  }
  for (const auto& c : o.children()) collectControls(*c, out);
}

// The game with its ad network, started as the player starts it, in a window
// of the test's size, until the menu shows with the top banner over it.
class BannerLayout : public ::testing::TestWithParam<WindowSize> {
 protected:
  void SetUp() override {
    fw::test::testDisplay();
    GameOptions options;
    options.dataFolder = folder.path();
    installGame(runtime, options);
    WindowedOptions window;
    window.window.width = GetParam().width;
    window.window.height = GetParam().height;
    runner = std::make_unique<WindowedRunner>(runtime, window, nullptr, err);
    runner->setPacing(false);
    ads = runtime.module<fw::ads::MobileAds>();
    ui = runtime.module<fw::UiModule>();
    ASSERT_NE(ads, nullptr);
    ASSERT_EQ(ui->screenSize(), fw::Vec2(GetParam().width, GetParam().height));
    // No app-open ad at start-up: it would take the banner down while it shows.
    ads->outcomes().apply(fw::ads::ScriptTarget::AppOpen, fw::ads::Outcome::noFill());
    runtime.loadScene(0);
    ASSERT_TRUE(runUntil([&] { return Menu::Instance && !ads->bannersOnScreen().empty(); }))
        << "no menu with a banner";
    // The countdown before a full-screen ad is another check's business.
    AdsController::Instance->_LoadingAdStuff._CountdownTime = 0;
  }

  bool runUntil(const std::function<bool()>& done, double seconds = 30.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      runner->frame();
    }
    return true;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runner->frame();
  }
  // A full-screen ad that came up (after a countdown, or an app-open ad when
  // the window took the focus) is closed, as the player would, and the
  // banner is back.
  void closeAd() {
    frames(2);
    runUntil(
        [&] {
          ads->closeFullScreenAd();
          return !ads->bannersOnScreen().empty();
        },
        5.0);
    frames(2);
  }

  std::string adLog() {
    std::string out;
    for (const auto& line : runtime.log().lines()) {
      if (line.text.find("#ADs#") != std::string::npos) out += line.text + "\n";
    }
    return out;
  }

  void expectReachable(const std::string& screen) {
    SCOPED_TRACE(screen);
    closeAd();
    const std::vector<fw::ads::BannerOnScreen> banners = ads->bannersOnScreen();
    ASSERT_FALSE(banners.empty()) << "the top banner is down; the ad log:\n" << adLog();
    EXPECT_FALSE(ads->fullScreenAdOnScreen().has_value());
    std::vector<fw::Selectable*> controls;
    for (const auto& root : runtime.activeScene()->roots()) collectControls(*root, controls);
    ASSERT_FALSE(controls.empty());
    const fw::UiScreen now = ui->screen();
    const fw::Rect window{0.0f, 0.0f, now.size.x, now.size.y};
    const float smallest = GetParam().smallest;
    std::vector<std::pair<fw::Selectable*, fw::Rect>> placed;
    for (fw::Selectable* control : controls) {
      const std::string name = pathOf(control->gameObject());
      const fw::Rect rect = fw::RectLayout::placementOf(control->gameObject(), now).rect;
      const fw::Rect inside = window.intersection(rect);
      EXPECT_TRUE(inside.width >= rect.width - 0.5f && inside.height >= rect.height - 0.5f)
          << name << " runs off the window";
      EXPECT_GE(rect.width, smallest) << name;
      EXPECT_GE(rect.height, smallest) << name;
      for (const auto& banner : banners)
        EXPECT_FALSE(banner.rect.overlaps(rect)) << name << " is under the banner";
      EXPECT_EQ(ui->hitTest(rect.center()), control) << name << " does not take a click at its middle";
      for (const auto& [other, otherRect] : placed) {
        EXPECT_FALSE(rect.overlaps(otherRect)) << name << " overlaps " << pathOf(other->gameObject());
      }
      placed.emplace_back(control, rect);
    }
    const int w = runner->window().drawableWidth();
    const int h = runner->window().drawableHeight();
    fw::test::expectButtonsDrawn(
        runtime,
        [&] {
          runner->renderer().drawFrame(runtime, w, h, {true, true});
          return fw::test::Picture{w, h, runner->renderer().readPixels(w, h)};
        },
        screen + "-" + GetParam().name);
  }

  void openGameplay() {
    Menu::mode = 1;
    Menu::levelNo = 1;
    Menu::carNumber = 1;
    ASSERT_TRUE(runtime.loadScene("GamePlay"));
    ASSERT_TRUE(runUntil([] { return GamePlay::Instance.get() != nullptr; }));
    frames(3);
  }

  fw::test::TempFolder folder;
  fw::Runtime runtime;
  std::ostringstream err;
  std::unique_ptr<WindowedRunner> runner;
  fw::ads::MobileAds* ads = nullptr;
  fw::UiModule* ui = nullptr;
};

TEST_P(BannerLayout, EveryMenuScreen) {
  Menu& m = *Menu::Instance.get();
  const auto show = [&](const std::string& screen, const std::function<void()>& open) {
    open();
    frames(2);
    expectReachable(screen);
  };
  show("MainMenu", [] {});
  show("Settings", [&] { m.MainMenuSelection("setting"); });
  show("SettingChanged", [&] { m.Quality("low"); });
  show("Exit", [&] {
    m.MainMenuSelection("backfromsetting");
    m.MainMenuSelection("exit");
  });
  show("GarageFirstBus", [&] {
    m.ExitSelection("no");
    m.MainMenuSelection("play");
  });
  show("GarageForSale", [&] { m.CarNumberIncrease(); });
  show("ModeSelection", [&] {
    m.CarNumberDecrease();
    m.truckSelection("select");
  });
  show("OutdoorLevels", [&] { m.Modeselection("Outdoor"); });
  show("IndoorLevels", [&] {
    m.MainMenuSelection("backfromlevel");
    m.Modeselection("Indoor");
  });
}

TEST_P(BannerLayout, TheDriveAndItsPanels) {
  openGameplay();
  GamePlay& game = *GamePlay::Instance.get();
  expectReachable("Briefing");
  game.ObjectivePanel->setActive(false);
  game.EngineBtn->setActive(true);
  frames(1);
  expectReachable("EngineButton");
  game.EngineStartCalling();
  game.EngineBtn->setActive(false);
  auto* buttons = game.gameObject().getComponent<fw::MobileButtons>();
  ASSERT_NE(buttons, nullptr);
  buttons->setSteeringMode(fw::SteeringMode::SteeringWheel);
  frames(1);
  expectReachable("DriveWheel");
  buttons->setSteeringMode(fw::SteeringMode::Arrows);
  frames(1);
  expectReachable("DriveArrows");
  game.DoorButton->setActive(true);
  frames(1);
  expectReachable("AtAStop");

  game.Pause();
  expectReachable("Paused");
  game.Resume();
  game.LevelComplete();
  expectReachable("LevelComplete");

  openGameplay();
  GamePlay::Instance->LevelFail();
  expectReachable("LevelFailed");
}

TEST_P(BannerLayout, EscapeClosesAFullScreenAdAndIsNotTheGamesThen) {
  Menu& m = *Menu::Instance.get();
  ASSERT_TRUE(runUntil([&] {
    AdsController::Instance->ShowInterstitialAd_Admob();
    return ads->fullScreenAdOnScreen().has_value();
  })) << "no interstitial on show";
  const auto escape = [&] {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = SDLK_ESCAPE;
      e.key.windowID = runner->window().id();
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    frames(2);
  };
  escape();
  EXPECT_FALSE(ads->fullScreenAdOnScreen().has_value()) << "Escape closes the ad";
  EXPECT_FALSE(m.exitPanel->activeSelf()) << "the main menu did not see that Escape";
  escape();
  EXPECT_TRUE(m.exitPanel->activeSelf()) << "with no ad on show Escape is the game's";
}

INSTANTIATE_TEST_SUITE_P(Windows, BannerLayout,
                         ::testing::Values(WindowSize{"Landscape", 1280, 720, 40.0f},
                                           WindowSize{"Portrait", 720, 1280, 40.0f},
                                           WindowSize{"Square", 900, 900, 28.0f},
                                           WindowSize{"TallNarrow", 600, 1200, 28.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fareway
