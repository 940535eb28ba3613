// What a player sees on the screen: where UI elements lie at the window's
// size, what covers them (another element, a banner, a full-screen ad, the
// consent dialog), and a click that reaches whatever is topmost there.

#include <gtest/gtest.h>

#include <memory>

#include "arena.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_module.hpp"
#include "sdk/ads/banner_view.hpp"
#include "sdk/ads/interstitial_ad.hpp"
#include "sdk/ads/mobile_ads.hpp"
#include "temp_folder.hpp"

namespace fareway::testing {
namespace {

// A canvas laid out for 1280 x 720, so that one reference pixel is one
// screen pixel in the default headless window:
//   /Canvas            Probe; every button below grows it
//   /Canvas/Play       button (540, 300) 200 x 80, with /Canvas/Play/Caption over it
//   /Canvas/Covered    button (100, 400) 200 x 80 under /Canvas/Shade (50, 350) 400 x 200
//   /Canvas/Edge       button (1200, 600) 200 x 80: past the right edge
//   /Canvas/Top        button (540, 0) 200 x 40: where a top banner goes
//   /Canvas/Locked     button (900, 100) 100 x 50, not interactable
//   /Canvas/Wide       image (140, 500) 1000 x 60: too wide for a portrait window
//   /Canvas/Off        button, inactive
//   /World             no canvas above it
fw::GameObject& box(fw::GameObject& parent, const std::string& name, float x, float y, float w, float h) {
  fw::GameObject& o = parent.createChild(name);
  o.addComponent<fw::RectLayout>().box({0.0f, 0.0f}, {w, h}, {x, y});
  o.addComponent<fw::Image>();
  return o;
}

fw::Button& button(fw::GameObject& parent, const std::string& name, float x, float y, float w, float h) {
  fw::GameObject& o = box(parent, name, x, y, w, h);
  auto& b = o.addComponent<fw::Button>();
  b.onClick.add(parent, "Probe", "Grow");
  return b;
}

void installScreen(fw::Runtime& runtime) {
  runtime.addScene({"Screen", [] {
                      return std::vector<fw::BuildStep>{[](fw::Scene& s) {
                        fw::GameObject& canvas = s.createRoot("Canvas");
                        auto& c = canvas.addComponent<fw::Canvas>();
                        c.referenceResolution = {1280.0f, 720.0f};
                        canvas.addComponent<Probe>();
                        fw::Button& play = button(canvas, "Play", 540, 300, 200, 80);
                        play.gameObject().createChild("Caption").addComponent<fw::Text>().setText("Play");
                        button(canvas, "Covered", 100, 400, 200, 80);
                        box(canvas, "Shade", 50, 350, 400, 200);
                        button(canvas, "Edge", 1200, 600, 200, 80);
                        button(canvas, "Top", 540, 0, 200, 40);
                        button(canvas, "Locked", 900, 100, 100, 50).interactable = false;
                        box(canvas, "Wide", 140, 500, 1000, 60);
                        button(canvas, "Off", 0, 0, 10, 10).gameObject().setActive(false);
                        s.createRoot("World");
                      }};
                    }});
}

class ScreenChecks : public ::testing::Test {
 protected:
  explicit ScreenChecks(bool consentDialog = false)
      : ads(arena.runtime().addModule<fw::ads::MobileAds>(
            arena.runtime(), fw::ads::MobileAds::Settings{folder.path(), consentDialog})) {
    installScreen(arena.runtime());
    // The network serves nothing before consent and its start; a dialog test asks itself.
    if (!consentDialog) ads.consentInformation().answerFromEarlierRun(fw::ads::ConsentChoice::Consented);
    ads.initialize({});
    EXPECT_EQ(arena.run("load Screen").status, 0);
  }
  int grown() { return Probe::Instance->speed - 3; }

  fw::test::TempFolder folder;
  ArenaRun arena;
  fw::ads::MobileAds& ads;
};

TEST_F(ScreenChecks, EveryCoveredOrCutControlIsNamedWithWhatCoversIt) {
  const RunResult r = arena.run("expect controls-on-screen");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "test.scn:1: expected every active, interactable control on screen, got "
            "/Canvas/Covered covered by /Canvas/Shade at (200, 440); "
            "/Canvas/Edge outside the window: (1200, 600, 200, 80) (x, y, w, h)\n"
            "0 passed, 1 failed\n");
}

TEST_F(ScreenChecks, OneElementIsOnScreenWhenDrawnInsideTheWindowAndUncovered) {
  const RunResult r = arena.run(
      "expect on-screen /Canvas/Play true\n"
      "expect on-screen /Canvas/Play/Caption true\n"
      "expect on-screen /Canvas/Locked true\n"
      "expect on-screen /Canvas/Shade true\n"
      "expect on-screen /Canvas/Covered false\n"
      "expect on-screen /Canvas/Edge false\n"
      "expect on-screen /Canvas/Off false\n"
      "expect on-screen /Canvas/Covered true\n"
      "expect on-screen /Canvas/Off true\n"
      "expect on-screen /Canvas/Play false\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "test.scn:8: expected /Canvas/Covered on screen, got covered by /Canvas/Shade at (200, 440)\n"
            "test.scn:9: expected /Canvas/Off on screen, got not drawn (inactive, or its canvas is off)\n"
            "test.scn:10: expected /Canvas/Play not on screen, got on screen at (640, 340)\n"
            "7 passed, 3 failed\n");
}

TEST_F(ScreenChecks, AnObjectOffEveryCanvasIsAWrongTarget) {
  const RunResult r = arena.run("expect on-screen /World true");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "test.scn:1: /World is not a UI element: no canvas above it\n");
}

TEST_F(ScreenChecks, AClickReachesWhatIsTopmostAtTheElementsCentre) {
  // The shade takes the click meant for the control under it; a locked
  // control lets it through to nothing.
  EXPECT_EQ(arena.run("click /Canvas/Play\nclick /Canvas/Covered\nclick /Canvas/Locked").status, 0);
  EXPECT_EQ(grown(), 1);
}

TEST_F(ScreenChecks, AClickWhereNoFingerCanTouchPressesNothing) {
  // The edge control's centre lies past the right edge of the window.
  EXPECT_EQ(arena.run("click /Canvas/Edge\nclick /Canvas/Top").status, 0);
  EXPECT_EQ(grown(), 1) << "only the click on a control inside the window";
}

TEST_F(ScreenChecks, ABannerCoversWhatLiesUnderItAndTakesItsClicks) {
  fw::ads::BannerView banner(ads, "unit", fw::ads::AdSize::banner(), fw::ads::AdPosition::Top);
  int clicks = 0;
  banner.clicked().subscribe([&] { ++clicks; });
  banner.loadAd({});
  const RunResult r = arena.run(
      "advance 1\n"
      "expect on-screen /Canvas/Top true\n"
      "expect on-screen /Canvas/Play true\n"
      "click /Canvas/Top\n"
      "frames 1");
  EXPECT_EQ(r.out,
            "test.scn:2: expected /Canvas/Top on screen, got covered by a banner ad (Banner 320x50, Top) at "
            "(640, 20)\n1 passed, 1 failed\n");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(grown(), 0);
}

TEST_F(ScreenChecks, AFullScreenAdCoversEverythingUntilItIsClosed) {
  std::unique_ptr<fw::ads::InterstitialAd> ad;
  fw::ads::InterstitialAd::load(ads, "unit", {}, [&](auto loaded, auto) { ad = std::move(loaded); });
  EXPECT_EQ(arena.run("advance 1").status, 0);
  ASSERT_NE(ad, nullptr);
  int clicks = 0;
  ad->clicked().subscribe([&] { ++clicks; });
  ad->show();
  const RunResult r = arena.run(
      "frames 1\n"
      "expect on-screen /Canvas/Play false\n"
      "click /Canvas/Play\n"
      "expect on-screen /Canvas/Play true\n"
      "close-ad\n"
      "frames 1\n"
      "click /Canvas/Play\n");
  EXPECT_EQ(r.out,
            "test.scn:4: expected /Canvas/Play on screen, got covered by the interstitial ad at (640, 340)\n"
            "1 passed, 1 failed\n");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(grown(), 1) << "only the click after the ad was closed reaches the button";
}

TEST_F(ScreenChecks, TheWindowsSizeAndOrientationMoveTheLayoutAndTheAds) {
  const RunResult r = arena.run(
      "expect on-screen /Canvas/Wide true\n"
      "window portrait\n"
      "expect on-screen /Canvas/Wide false\n"
      "window landscape\n"
      "expect on-screen /Canvas/Wide true\n"
      "window 640 360\n"
      "expect on-screen /Canvas/Wide true\n"
      "expect on-screen /Canvas/Edge false\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(ads.display().width, 640);
  EXPECT_EQ(ads.display().height, 360);
  EXPECT_EQ(arena.runtime().module<fw::UiModule>()->screenSize(), fw::Vec2(640.0f, 360.0f));
}

class ConsentDialogOnScreen : public ScreenChecks {
 protected:
  ConsentDialogOnScreen() : ScreenChecks(true) {}
};

TEST_F(ConsentDialogOnScreen, TheDialogCoversEveryControlAndTakesTheirClicks) {
  bool answered = false;
  ads.consentInformation().gatherConsent({}, [&](auto) { answered = true; });
  const RunResult r = arena.run(
      "advance 1\n"
      "expect controls-on-screen\n"
      "click /Canvas/Play\n"
      "frames 1\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("/Canvas/Play covered by the consent dialog at (640, 340)"), std::string::npos)
      << r.out;
  EXPECT_EQ(grown(), 0);
  EXPECT_FALSE(answered) << "the click fell on the dialog beside its buttons";
}

}  // namespace
}  // namespace fareway::testing
