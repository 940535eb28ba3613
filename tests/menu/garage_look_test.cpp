// What the garage and the level selection show a player before a press
// tells them: a buy button out of reach while the coins fall short (that
// still answers), and a shut level's tile that answers a tap with the lock's
// sound and a shake.
#include <gtest/gtest.h>

#include "content/game_setup.hpp"
#include "content/menu/buy_button_look.hpp"
#include "content/menu/locked_tile.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/media/audio_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_module.hpp"
#include "frame_step.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "script_statics.hpp"

namespace fareway {
namespace {

using Menu = MainMenuControllerOrvantaQX_Ridemark;

class MenuLooks : public ::testing::Test {
 protected:
  void SetUp() override {
    installGame(runtime);
    test::resetScriptStatics();
  }

  Menu& openMenu() {
    runtime.loadScene("MainMenu");
    runtime.frame(kFrame);
    return *Menu::Instance.get();
  }
  // A pointer's press at the middle of where the object is drawn, as a player's tap.
  bool tap(fw::GameObject& o) {
    fw::UiModule& ui = *runtime.module<fw::UiModule>();
    return ui.pointerPress(fw::RectLayout::placementOf(o, ui.screenSize()).rect.center());
  }
  void frames(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) runtime.frame(kFrame);
  }

  fw::Runtime runtime;
};

struct BuyCase {
  const char* name;
  int bus;
  int coins;
  int missing;  // coins the look says are missing; 0: the button looks ready
};

class BuyLook : public MenuLooks, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(BuyLook, ShowsWhetherTheCoinsSufficeAndThePressStillAnswers) {
  const BuyCase& c = GetParam();
  runtime.prefs().setInt("coins", c.coins);
  Menu& menu = openMenu();
  menu.MainMenuSelection("play");
  for (int bus = 1; bus < c.bus; ++bus) menu.CarNumberIncrease();
  runtime.frame(kFrame);

  fw::GameObject& buy = *menu.BuyButton;
  ASSERT_TRUE(buy.activeInHierarchy());
  auto* look = buy.getComponent<BuyButtonLook>();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->missingCoins(), c.missing);
  const fw::Color face = buy.getComponent<fw::Image>()->color;
  const fw::Color expected = c.missing > 0 ? look->outOfReach : look->ready;
  EXPECT_EQ(face.r, expected.r);
  EXPECT_EQ(face.g, expected.g);
  EXPECT_EQ(face.b, expected.b);
  // Greyed means plainly duller than the ready green.
  if (c.missing > 0) {
    EXPECT_LT(face.g, look->ready.g * 0.75f);
  }
  fw::Text& shortfall = *look->shortfall;
  EXPECT_EQ(shortfall.gameObject().activeInHierarchy(), c.missing > 0);
  if (c.missing > 0) {
    EXPECT_EQ(shortfall.text(), std::to_string(c.missing) + " MORE COINS");
  }

  // Out of reach or not, the button takes the tap: a purchase, or the not-enough pop-up.
  ASSERT_TRUE(tap(buy));
  if (c.missing > 0) {
    EXPECT_TRUE(menu.PopUpEnough->activeSelf());
    EXPECT_EQ(runtime.prefs().getInt("coins"), c.coins);
  } else {
    EXPECT_TRUE(menu.PopUpSuccess->activeSelf());
    EXPECT_TRUE(menu.SelectButton->activeSelf());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Garage, BuyLook,
    ::testing::Values(BuyCase{"OneCoinShortOfBus2", 2, 3999, 1}, BuyCase{"ExactlyEnoughForBus2", 2, 4000, 0},
                      BuyCase{"NoCoinsForBus3", 3, 0, 6000}, BuyCase{"PlentyForBus4", 4, 30000, 0},
                      BuyCase{"EnoughForBus2NotForBus4", 4, 5000, 20000}),
    [](const ::testing::TestParamInfo<BuyCase>& info) { return std::string(info.param.name); });

// The look follows the coins as they change, without another arrow press.
TEST_F(MenuLooks, TheBuyLookFollowsTheCoins) {
  Menu& menu = openMenu();
  menu.MainMenuSelection("play");
  menu.CarNumberIncrease();
  runtime.frame(kFrame);
  auto& look = *menu.BuyButton->getComponent<BuyButtonLook>();
  EXPECT_EQ(look.missingCoins(), 4000);
  runtime.prefs().setInt("coins", 4500);
  runtime.frame(kFrame);
  EXPECT_EQ(look.missingCoins(), 0);
  EXPECT_FALSE(look.shortfall->gameObject().activeInHierarchy());
}

class LockedLevels : public MenuLooks {
 protected:
  fw::GameObject& levelButton(Menu& menu, int panel, int level) {
    return *menu.LevelPanel[static_cast<std::size_t>(panel)]->find("Level" + std::to_string(level));
  }
  std::size_t locksSince(std::uint64_t mark) {
    fw::AudioSource& lock =
        *runtime.activeScene()->find("MainMenuController/Sounds/LockSound")->getComponent<fw::AudioSource>();
    return runtime.module<fw::AudioSystem>()->playCountSince(lock, mark);
  }
};

TEST_F(LockedLevels, AShutTileAnswersATapWithTheLockAndAShake) {
  Menu& menu = openMenu();
  menu.MainMenuSelection("play");
  menu.truckSelection("select");
  menu.Modeselection("Outdoor");
  runtime.frame(kFrame);
  fw::GameObject& tile = levelButton(menu, 0, 3);
  auto& layout = *tile.getComponent<fw::RectLayout>();
  const fw::Vec2 rest = layout.offset;
  // A portrait screen lays the tile out by its portrait form: that one shakes as well.
  ASSERT_TRUE(layout.portrait.has_value());
  const fw::Vec2 restPortrait = layout.portrait->offset;

  const std::uint64_t before = runtime.module<fw::AudioSystem>()->mark();
  ASSERT_TRUE(tap(tile));
  EXPECT_EQ(locksSince(before), 1u);
  EXPECT_EQ(Menu::levelNo, 1) << "a shut level does not start";
  EXPECT_FALSE(menu.loadingPanel->activeSelf());

  // It swings to both sides of its place while the shake lasts, and comes back.
  float left = 0.0f;
  float right = 0.0f;
  for (int i = 0; i < static_cast<int>(LockedTile::kShakeSeconds / kFrame); ++i) {
    runtime.frame(kFrame);
    left = std::min(left, layout.offset.x - rest.x);
    right = std::max(right, layout.offset.x - rest.x);
    EXPECT_EQ(layout.offset.y, rest.y);
    EXPECT_NEAR(layout.portrait->offset.x - restPortrait.x, layout.offset.x - rest.x, 1e-3f);
    EXPECT_EQ(layout.portrait->offset.y, restPortrait.y);
  }
  EXPECT_LT(left, -LockedTile::kShakePixels * 0.4f);
  EXPECT_GT(right, LockedTile::kShakePixels * 0.4f);
  frames(0.1);
  EXPECT_EQ(layout.offset.x, rest.x);
  EXPECT_EQ(layout.offset.y, rest.y);
  EXPECT_EQ(layout.portrait->offset, restPortrait);

  // Leaving the panel mid-shake puts the tile back in its place.
  ASSERT_TRUE(tap(tile));
  frames(0.05);
  menu.MainMenuSelection("backfromlevel");
  runtime.frame(kFrame);
  EXPECT_EQ(layout.offset.x, rest.x);
}

// The shake runs on real time: under an ad's countdown the menu's time stands still.
TEST_F(LockedLevels, TheShakeRunsWhileTimeStandsStill) {
  Menu& menu = openMenu();
  menu.MainMenuSelection("play");
  menu.truckSelection("select");
  menu.Modeselection("Indoor");
  runtime.time().setTimeScale(0.0);
  runtime.frame(kFrame);
  fw::GameObject& tile = levelButton(menu, 1, 2);
  const fw::Vec2 rest = tile.getComponent<fw::RectLayout>()->offset;
  ASSERT_TRUE(tap(tile));
  frames(0.06);
  EXPECT_NE(tile.getComponent<fw::RectLayout>()->offset.x, rest.x);
}

// An opened level's tile takes the tap itself: no lock sound, the level starts.
TEST_F(LockedLevels, AnOpenedTileStartsItsLevel) {
  runtime.prefs().setInt("levels", 3);
  Menu& menu = openMenu();
  menu.MainMenuSelection("play");
  menu.truckSelection("select");
  menu.Modeselection("Outdoor");
  runtime.frame(kFrame);
  const std::uint64_t before = runtime.module<fw::AudioSystem>()->mark();
  ASSERT_TRUE(tap(levelButton(menu, 0, 3)));
  EXPECT_EQ(locksSince(before), 0u);
  EXPECT_EQ(Menu::levelNo, 3);
  EXPECT_TRUE(menu.loadingPanel->activeSelf());
}

}  // namespace
}  // namespace fareway
