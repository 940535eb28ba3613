// The menu scene in a runtime of its own, for what a scenario cannot see:
// how often the tap plays, the requests to the ad facade and the clean quit.
#include <gtest/gtest.h>

#include <sstream>

#include "app/headless_runner.hpp"
#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/media/audio_system.hpp"
#include "engine/media/render_world.hpp"
#include "frame_step.hpp"
#include "game/ads/ads_controller.hpp"
#include "game/menu/keep_alive.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "game/menu/scene_load.hpp"
#include "game/menu/splash_loading.hpp"
#include "game/state/progress.hpp"

namespace fareway {
namespace {

using Menu = MainMenuControllerOrvantaQX_Ridemark;

class MenuScene : public ::testing::Test {
 protected:
  void SetUp() override { installGame(runtime); }

  Menu& openMenu() {
    runtime.loadScene("MainMenu");
    runtime.frame(kFrame);
    Menu* menu = Menu::Instance.get();
    if (menu == nullptr) throw std::runtime_error("the menu did not come up");
    return *menu;
  }
  std::size_t tapsSince(std::uint64_t mark) {
    return runtime.module<fw::AudioSystem>()->playCountSince(*Menu::Instance->BtnTapSound, mark);
  }
  std::uint64_t mark() { return runtime.module<fw::AudioSystem>()->mark(); }

  fw::Runtime runtime;
};

// The stored resolution is in force from the menu's first frame; a value the
// game does not offer (an older or edited store) reads as Auto.
TEST_F(MenuScene, TheStoredResolutionIsAppliedWhenTheMenuWakes) {
  auto* world = runtime.module<fw::RenderWorld>();
  ASSERT_NE(world, nullptr);
  const std::pair<int, int> cases[] = {{50, 50}, {100, 100}, {0, 0}, {33, 0}};
  for (const auto& [stored, applied] : cases) {
    runtime.prefs().setInt(keys::resolution, stored);
    Menu& menu = openMenu();
    EXPECT_EQ(world->resolution(), applied) << stored;
    ASSERT_EQ(menu.ResolutionMarks.size(), 4u);
    int uncovered = 0;
    for (const auto& mark : menu.ResolutionMarks) uncovered += mark->activeSelf() ? 0 : 1;
    EXPECT_EQ(uncovered, 1) << stored;
  }
  Menu::Instance->Resolution("75");
  EXPECT_EQ(world->resolution(), 75);
  EXPECT_EQ(runtime.prefs().getInt(keys::resolution), 75);
}

TEST_F(MenuScene, StartTapsOnceForTheGarageRefresh) {
  const std::uint64_t before = mark();
  openMenu();
  EXPECT_EQ(tapsSince(before), 1u);
}

// An arrow taps, then the garage refresh taps again; also at the ends.
TEST_F(MenuScene, AnArrowPressTapsTwice) {
  Menu& menu = openMenu();
  for (int press = 0; press < 4; ++press) {
    const std::uint64_t before = mark();
    menu.CarNumberIncrease();
    EXPECT_EQ(tapsSince(before), 2u) << "increase " << press;
  }
  const std::uint64_t before = mark();
  menu.CarNumberDecrease();
  EXPECT_EQ(tapsSince(before), 2u);
}

TEST_F(MenuScene, PurchasesAndBackKeyDoNotTap) {
  Menu& menu = openMenu();
  runtime.prefs().setInt("coins", 10000);
  menu.CarNumberIncrease();
  std::uint64_t before = mark();
  menu.BuyMethod();
  EXPECT_EQ(runtime.prefs().getInt("Truck1"), 1);
  EXPECT_EQ(tapsSince(before), 0u);

  menu.truckSelection("backfromtruck");
  before = mark();
  runtime.input().reportKeyDown("escape");
  runtime.frame(kFrame);
  EXPECT_TRUE(menu.exitPanel->activeSelf());
  EXPECT_EQ(tapsSince(before), 0u);
}

// A balance of exactly the price buys the bus and leaves nothing; one coin
// less buys nothing.
struct PurchaseCase {
  const char* name;
  int bus;
  int coins;
  const char* key;
  int coinsAfter;
  int ownedAfter;
};

class Purchase : public MenuScene, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(Purchase, TheBalanceMustCoverThePrice) {
  const PurchaseCase& c = GetParam();
  Menu& menu = openMenu();
  runtime.prefs().setInt("coins", c.coins);
  while (Menu::carNumber < c.bus) menu.CarNumberIncrease();
  menu.BuyMethod();
  EXPECT_EQ(runtime.prefs().getInt("coins"), c.coinsAfter);
  EXPECT_EQ(runtime.prefs().getInt(c.key), c.ownedAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, Purchase,
                         ::testing::Values(PurchaseCase{"Bus2AtThePrice", 2, 4000, "Truck1", 0, 1},
                                           PurchaseCase{"Bus2OneShort", 2, 3999, "Truck1", 3999, 0},
                                           PurchaseCase{"Bus3AtThePrice", 3, 6000, "Truck2", 0, 1},
                                           PurchaseCase{"Bus4AtThePrice", 4, 25000, "Truck3", 0, 1},
                                           PurchaseCase{"Bus4OneShort", 4, 24999, "Truck3", 24999, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuScene, WithoutAnAdFacadeTheRequestsAreSkipped) {
  Menu& menu = openMenu();
  EXPECT_FALSE(AdsController::Instance);
  menu.Modeselection("Outdoor");
  EXPECT_EQ(Menu::mode, 1);
  EXPECT_TRUE(menu.levelSelectionPanel->activeSelf());
}

// "yes" ends a run at once with exit status 0.
TEST_F(MenuScene, QuitEndsTheRunCleanly) {
  Menu& menu = openMenu();
  menu.ExitSelection("yes");
  std::ostringstream out;
  HeadlessRunner runner(1'000'000, kFrame, out);
  EXPECT_EQ(runner.run(runtime), 0);
  EXPECT_NE(out.str().find("ran 0 frames"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("asked to quit"), std::string::npos) << out.str();
}

// Either start-up loader opens the menu at once, from whichever scene holds it.
template <class Loader>
void expectLoaderOpensMenu() {
  fw::Runtime runtime;
  installGame(runtime);
  runtime.loadScene(2);
  runtime.frame(kFrame);
  ASSERT_NE(runtime.activeScene()->name(), "MainMenu");
  auto tree = std::make_unique<fw::GameObject>("Loader");
  tree->addComponent<Loader>();
  runtime.instantiate(std::move(tree));
  runtime.frame(kFrame);  // the loader starts and asks for the menu
  runtime.frame(kFrame);  // the switch
  EXPECT_EQ(runtime.activeScene()->name(), "MainMenu");
  EXPECT_EQ(runtime.activeScene()->buildIndex(), 1);
}

TEST(StartUpLoaders, SplashLoadingOpensTheMenuByName) { expectLoaderOpensMenu<splash_loading>(); }
TEST(StartUpLoaders, SceneLoadOpensBuildIndexOne) { expectLoaderOpensMenu<SceneLoad>(); }

// The kept object and everything under its root outlive later scene changes.
TEST(KeepAliveScript, KeepsItsRootAcrossSceneLoads) {
  fw::Runtime runtime;
  installGame(runtime);
  runtime.loadScene("MainMenu");
  runtime.frame(kFrame);
  auto tree = std::make_unique<fw::GameObject>("Kept");
  tree->createChild("Child").addComponent<KeepAlive>();
  fw::Ref<fw::GameObject> kept(runtime.instantiate(std::move(tree)));
  runtime.frame(kFrame);
  runtime.loadScene(2);
  runtime.frame(kFrame);
  runtime.loadScene("MainMenu");
  runtime.frame(kFrame);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->scene(), &runtime.persistentScene());
  EXPECT_NE(kept->find("Child"), nullptr);
}

}  // namespace
}  // namespace fareway
