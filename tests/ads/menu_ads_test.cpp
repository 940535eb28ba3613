// The whole game from its start-up scene: the ad objects come up with it and
// outlive the scene changes, and the menu's placements reach the facade.
#include <gtest/gtest.h>

#include "ads_fixture.hpp"
#include "content/game_setup.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "sdk/ads/mobile_ads.hpp"

namespace fareway::test {
namespace {

using Menu = MainMenuControllerOrvantaQX_Ridemark;
constexpr double kFrame = 1.0 / 60.0;

class GameAds : public ::testing::Test {
 protected:
  GameAds() {
    resetScriptStatics();
    GameOptions options;
    options.dataFolder = folder.path();
    installGame(runtime, options);
  }
  ~GameAds() override { resetScriptStatics(); }
  void advance(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) runtime.frame(kFrame);
  }

  TempFolder folder;
  fw::Runtime runtime;
};

TEST_F(GameAds, TheStartUpSceneBringsTheAdObjectsAndTheyOutliveTheMenu) {
  runtime.loadScene(0);
  runtime.frame(kFrame);
  runtime.frame(kFrame);
  ASSERT_NE(Menu::Instance.get(), nullptr);
  AdsController* facade = AdsController::Instance.get();
  ASSERT_NE(facade, nullptr);
  EXPECT_EQ(facade->gameObject().scene(), &runtime.persistentScene());
  ASSERT_NE(FirebaseAnalyticsHandler::Instance.get(), nullptr);
  EXPECT_EQ(FirebaseAnalyticsHandler::Instance->gameObject().scene(), &runtime.persistentScene());
  EXPECT_TRUE(facade->TestMode) << "the shipped configuration is in test mode";
  ASSERT_NE(facade->_admobManager.get(), nullptr);
  EXPECT_EQ(facade->_admobManager->_BannerAdUnit.size(), 3u);

  // The menu asked for the top banner when it started.
  EXPECT_TRUE(facade->_admobManager->_bannerShowing[0]);
  // The network answers once consent is given and it has started; the
  // app-open ad of the start-up window then covers the banner until closed.
  advance(2.0);
  fw::ads::MobileAds& network = *runtime.module<fw::ads::MobileAds>();
  EXPECT_EQ(network.showingFormat(), fw::ads::AdFormat::AppOpen);
  network.closeFullScreenAd();
  advance(0.5);
  EXPECT_EQ(fw::ads::bannerState(facade->_admobManager->_bannerViews[0].get()), fw::ads::BannerState::Shown);

  // A mode command runs the countdown with the game paused.
  Menu::Instance->Modeselection("Outdoor");
  EXPECT_TRUE(facade->_LoadingAdStuff._Timer_Panel->activeSelf());
  EXPECT_DOUBLE_EQ(runtime.time().timeScale(), 0.0);
  advance(5.2);
  EXPECT_DOUBLE_EQ(runtime.time().timeScale(), 1.0);

  // Back to the menu by build index: the same facade.
  runtime.loadScene(1);
  runtime.frame(kFrame);
  EXPECT_EQ(AdsController::Instance.get(), facade);
}

TEST_F(GameAds, WithoutAFacadeTheMenuStillWorks) {
  runtime.loadScene("MainMenu");
  runtime.frame(kFrame);
  ASSERT_EQ(AdsController::Instance.get(), nullptr);
  Menu::Instance->Modeselection("Outdoor");
  EXPECT_EQ(Menu::mode, 1);
  EXPECT_DOUBLE_EQ(runtime.time().timeScale(), 1.0);
}

}  // namespace
}  // namespace fareway::test
