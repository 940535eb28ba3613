// Every control of every menu screen can be reached by a pointer: a press at
// its centre lands on it, not on a panel, a pop-up or another control.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_module.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"

namespace fareway {
namespace {

using Menu = MainMenuControllerOrvantaQX_Ridemark;

struct Screen {
  const char* name;
  std::function<void(Menu&)> open;
  std::size_t controls;  // interactable controls on show
};

// The way a player reaches the mode selection: play, then select in the garage.
void toModes(Menu& m) {
  m.MainMenuSelection("play");
  m.truckSelection("select");
}

class MenuLayout : public ::testing::TestWithParam<Screen> {};

void collect(fw::GameObject& o, std::vector<fw::Selectable*>& out) {
  if (!o.activeInHierarchy()) return;
  for (auto* s : o.getComponents<fw::Selectable>()) {
    if (s->acceptsPress()) out.push_back(s);
  }
  for (const auto& c : o.children()) collect(*c, out);
}

TEST_P(MenuLayout, EachControlTakesAPressAtItsCentre) {
  fw::Runtime runtime;
  installGame(runtime);
  runtime.loadScene("MainMenu");
  runtime.frame(1.0 / 60.0);
  Menu& menu = *Menu::Instance.get();
  GetParam().open(menu);

  auto* ui = runtime.module<fw::UiModule>();
  std::vector<fw::Selectable*> controls;
  for (const auto& root : runtime.activeScene()->roots()) collect(*root, controls);
  EXPECT_EQ(controls.size(), GetParam().controls);
  for (fw::Selectable* control : controls) {
    const fw::Rect rect = fw::RectLayout::placementOf(control->gameObject(), ui->screenSize()).rect;
    EXPECT_GT(rect.width, 40.0f) << control->gameObject().name();
    EXPECT_GT(rect.height, 40.0f) << control->gameObject().name();
    EXPECT_TRUE(rect.x >= 0.0f && rect.y >= 0.0f && rect.x + rect.width <= ui->screenSize().x &&
                rect.y + rect.height <= ui->screenSize().y)
        << control->gameObject().name() << " leaves the screen";
    EXPECT_EQ(ui->hitTest(rect.center()), control) << control->gameObject().name() << " is covered";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout,
                         ::testing::Values(
                             // play, settings, rate us, more, privacy, exit
                             Screen{"MainMenu", [](Menu&) {}, 6},
                             // two sliders, two control types, three qualities, four resolutions, back
                             Screen{"Settings", [](Menu& m) { m.MainMenuSelection("setting"); }, 12},
                             Screen{"SettingChanged",
                                    [](Menu& m) {
                                      m.MainMenuSelection("setting");
                                      m.Quality("low");
                                    },
                                    12},
                             Screen{"Exit", [](Menu& m) { m.MainMenuSelection("exit"); }, 2},
                             // back, right arrow, select
                             Screen{"GarageFirstBus", [](Menu& m) { m.MainMenuSelection("play"); }, 3},
                             // back, both arrows, buy
                             Screen{"GarageForSale",
                                    [](Menu& m) {
                                      m.MainMenuSelection("play");
                                      m.CarNumberIncrease();
                                    },
                                    4},
                             Screen{"ModeSelection", toModes, 4},
                             // level 1, the locks of the nine shut levels (they answer a tap) and back
                             Screen{"OutdoorLevels",
                                    [](Menu& m) {
                                      toModes(m);
                                      m.Modeselection("Outdoor");
                                    },
                                    11},
                             Screen{"IndoorLevels",
                                    [](Menu& m) {
                                      toModes(m);
                                      m.Modeselection("Indoor");
                                    },
                                    11}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace fareway
