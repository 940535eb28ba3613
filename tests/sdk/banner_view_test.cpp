/*
 * Drives banner views through load, show, hide, destroy and press, and checks what each step
 * leaves in the view's state, in the list of banners on screen and in the events it fires. The
 * fixture makes a view with recorders attached, the test moves time on by frames, and take() hands
 * over what was recorded since the last look. Load answers arrive on later frames, so a test has
 * to advance before it expects anything. Parameterised suites cover failed loads, the seven
 * positions and the adaptive size rule.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk_fixture.hpp"

namespace fw::test {
namespace {

using ads::AdPosition;
using ads::AdSize;
using ads::BannerState;
using ads::BannerView;
using ads::Outcome;
using ads::ScriptTarget;

constexpr const char* kUnit = "ca-app-pub-3940256099942544/6300978111";

// The recorders capture this fixture, so a view must not fire after the fixture is gone. The views
// are locals of the test bodies and so die before it does.
class BannerViewTest : public SdkTest {
 protected:
  void SetUp() override { serveRequests(); }
  // Subscribes to all five events before handing the view out, so nothing is missed and the
  // recorder is registered ahead of any handler a test adds. No load is started here; a test calls
  // loadAd itself and can first script an outcome or set a display.
  std::unique_ptr<BannerView> makeView(AdSize size = AdSize::banner(),
                                       AdPosition position = AdPosition::Top) {
    auto view = std::make_unique<BannerView>(ads(), kUnit, size, position);
    view->loaded().subscribe([this] { events.push_back("loaded"); });
    view->loadFailed().subscribe([this](const ads::AdError& e) { events.push_back("failed " + e.message); });
    view->impressionRecorded().subscribe([this] { events.push_back("impression"); });
    view->paid().subscribe(
        [this](const ads::AdValue& v) { events.push_back("paid " + std::to_string(v.valueMicros)); });
    view->clicked().subscribe([this] { events.push_back("clicked"); });
    return view;
  }
  // Empties the log as it returns it, so the next take() shows only newer events. A call whose
  // result is dropped serves to clear the log.
  std::vector<std::string> take() { return std::exchange(events, {}); }

  std::vector<std::string> events;
};

TEST_F(BannerViewTest, AViewGoesOnScreenWhenItsAdLoads) {
  auto view = makeView();
  EXPECT_EQ(view->state(), BannerState::Hidden);
  view->loadAd({});
  // Stops two frames short of the latency, which leaves room for rounding in the summed frame
  // times while still proving that nothing arrives early.
  advance(ads::kDefaultLatencySeconds - 2 * kFrame);
  EXPECT_TRUE(take().empty());
  EXPECT_TRUE(ads().bannersOnScreen().empty());
  // Ends at the first frame that records something, so that "loaded" is seen alone; the impression
  // and the payment belong to the frame after. Three tries cover the two frames held back and one
  // more for rounding.
  for (int i = 0; i < 3 && events.empty(); ++i) frame();
  EXPECT_EQ(take(), std::vector<std::string>{"loaded"});
  EXPECT_TRUE(view->isLoaded());
  EXPECT_EQ(view->state(), BannerState::Shown);
  ASSERT_EQ(ads().bannersOnScreen().size(), 1u);
  frame();
  // The payment is in micros: 600 stands for 0.0006 of a currency unit.
  EXPECT_EQ(take(), (std::vector<std::string>{"impression", "paid 600"}));
  EXPECT_TRUE(view->responseInfo().has_value());
}

TEST_F(BannerViewTest, ALoadedHandlerThatHidesTheViewKeepsItFromEverShowing) {
  auto view = makeView();
  BannerView* raw = view.get();
  bool everDrawn = false;
  // The view is hidden twice: by the direct call while the load is under way, and again from
  // inside the loaded event. Neither the end of the load nor the frame that delivers it may put
  // the banner up in between.
  view->loaded().subscribe([&] { raw->hide(); });
  view->loadAd({});
  view->hide();  // hidden while it loads
  for (int i = 0; i < 60; ++i) {
    frame();  // what the frame drew is what is on screen at its end
    // Latches, so a banner drawn in just one of the sixty frames is enough to fail the test.
    everDrawn = everDrawn || !ads().bannersOnScreen().empty();
  }
  EXPECT_FALSE(everDrawn);
  EXPECT_EQ(view->state(), BannerState::Hidden);
  EXPECT_TRUE(view->isLoaded());
  EXPECT_EQ(take(), std::vector<std::string>{"loaded"}) << "no impression while hidden";

  // The ad stayed loaded while hidden, so show() needs no new load, and the impression held back
  // until now is recorded on the next frame.
  view->show();
  EXPECT_EQ(view->state(), BannerState::Shown);
  frame();
  EXPECT_EQ(take(), (std::vector<std::string>{"impression", "paid 600"}));
  // The impression belongs to the ad and not to the showing, so a second hide and show of the same
  // ad must add neither an impression nor a payment.
  view->hide();
  view->show();
  frame();
  EXPECT_TRUE(take().empty()) << "one impression per ad";
}

TEST_F(BannerViewTest, HideShowAndDestroy) {
  auto view = makeView();
  view->loadAd({});
  advance(1.0);
  // Drops the events of the load, so the last take() of this test sees only what follows.
  take();
  view->hide();
  EXPECT_EQ(view->state(), BannerState::Hidden);
  EXPECT_TRUE(ads().bannersOnScreen().empty());
  view->show();
  EXPECT_EQ(view->state(), BannerState::Shown);
  view->destroy();
  EXPECT_EQ(view->state(), BannerState::None);
  EXPECT_TRUE(ads().bannersOnScreen().empty());
  // Destruction is final: show() and loadAd() on a destroyed view are accepted but change nothing,
  // and a full second later there is still no state, no banner and no event.
  view->show();
  view->loadAd({});
  advance(1.0);
  EXPECT_EQ(view->state(), BannerState::None);
  EXPECT_TRUE(take().empty());
  // The free function accepts a null pointer and gives the same answer as for a destroyed view, so
  // a caller need not tell the two apart.
  EXPECT_EQ(ads::bannerState(nullptr), BannerState::None);
}

TEST_F(BannerViewTest, ADestroyedViewGetsNoAnswerToItsLoad) {
  auto view = makeView();
  view->loadAd({});
  // The request is already under way here, so its answer comes due during the advance and has to
  // be dropped.
  view->destroy();
  advance(1.0);
  EXPECT_TRUE(take().empty());
}

TEST_F(BannerViewTest, AViewFreedWhileLoadingIsForgotten) {
  auto view = makeView();
  view->loadAd({});
  // Here the object itself is gone, not just destroyed by call, so the pending answer must not
  // reach through a pointer to it. The log lives in the fixture and would still show a stray
  // event.
  view.reset();
  advance(1.0);
  EXPECT_TRUE(take().empty());
  EXPECT_TRUE(ads().bannersOnScreen().empty());
}

// The events are the complete list expected, not a sample: an empty one means the load must end in
// silence. The name becomes part of the test's name, where GoogleTest accepts only letters, digits
// and underscores.
struct FailCase {
  const char* name;
  Outcome outcome;
  std::vector<std::string> events;
};

class BannerFailTest : public BannerViewTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(BannerFailTest, AFailedLoadLeavesTheViewOffScreen) {
  // Scripted before the load begins. If apply() returns something true the test ends here, because
  // the checks below mean nothing without the scripted outcome.
  ASSERT_FALSE(ads().outcomes().apply(ScriptTarget::Banner, GetParam().outcome));
  auto view = makeView();
  view->loadAd({});
  // Much longer than the other tests wait, so that a late or repeated event would be caught as
  // well.
  advance(5.0);
  EXPECT_EQ(take(), GetParam().events);
  EXPECT_EQ(view->state(), BannerState::Hidden);
  EXPECT_FALSE(view->isLoaded());
}

// The null outcome reports neither success nor failure. The view must still end up hidden and not
// loaded, just as it does after a reported error.
INSTANTIATE_TEST_SUITE_P(Outcomes, BannerFailTest,
                         ::testing::Values(FailCase{"noFill", Outcome::noFill(), {"failed No fill."}},
                                           FailCase{
                                               "error", Outcome::error("Timed out"), {"failed Timed out"}},
                                           FailCase{"null", Outcome::null(), {}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(BannerViewTest, ANewLoadReplacesOneUnderWay) {
  auto view = makeView();
  view->loadAd({});
  frame();
  // The first load has had one frame and no answer yet. Only one set of events may come out of the
  // two loads, although both count as requests.
  view->loadAd({});
  advance(2.0);
  EXPECT_EQ(take(), (std::vector<std::string>{"loaded", "impression", "paid 600"}));
  EXPECT_EQ(ads().requestCount(ads::AdFormat::Banner), 2);
}

TEST_F(BannerViewTest, ALoadedHandlerMayDestroyItsView) {
  auto view = makeView();
  // Frees the view while its own loaded event is still being delivered, so the delivery must not
  // use the view once its handlers have run. The missing impression shows that nothing carried on
  // with the freed view.
  view->loaded().subscribe([&] { view.reset(); });
  view->loadAd({});
  advance(1.0);
  EXPECT_EQ(view, nullptr);
  EXPECT_EQ(take(), std::vector<std::string>{"loaded"});
}

// The rectangle is x, y, width and height in pixels, with y growing downwards.
struct PlaceCase {
  AdPosition position;
  Rect rect;
};

class BannerPlaceTest : public BannerViewTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(BannerPlaceTest, AMediumRectangleAtEachPositionInPixels) {
  ads().setDisplay({1280, 720, 2.0f});  // the rectangle is 600 x 500 pixels
  auto view = makeView(AdSize::mediumRectangle(), GetParam().position);
  // The place is known before any ad is loaded, and the banner drawn later must land on exactly
  // the same rectangle.
  EXPECT_EQ(view->screenRect(), GetParam().rect);
  view->loadAd({});
  advance(1.0);
  const auto drawn = ads().bannersOnScreen();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].rect, GetParam().rect);
  EXPECT_EQ(drawn[0].position, GetParam().position);
  EXPECT_EQ(drawn[0].unitId, kUnit);
}

// With a 600 x 500 banner on 1280 x 720, the middle column starts at (1280 - 600) / 2 = 340 and
// the right one at 1280 - 600 = 680. The bottom row starts at 720 - 500 = 220, and the centre at
// half of that, 110.
INSTANTIATE_TEST_SUITE_P(Positions, BannerPlaceTest,
                         ::testing::Values(PlaceCase{AdPosition::Top, {340, 0, 600, 500}},
                                           PlaceCase{AdPosition::Bottom, {340, 220, 600, 500}},
                                           PlaceCase{AdPosition::TopLeft, {0, 0, 600, 500}},
                                           PlaceCase{AdPosition::TopRight, {680, 0, 600, 500}},
                                           PlaceCase{AdPosition::BottomLeft, {0, 220, 600, 500}},
                                           PlaceCase{AdPosition::BottomRight, {680, 220, 600, 500}},
                                           PlaceCase{AdPosition::Center, {340, 110, 600, 500}}),
                         [](const auto& info) {
                           return std::string(ads::adPositionName(info.param.position));
                         });

TEST(AdSizeTest, TheFixedSizes) {
  EXPECT_EQ(AdSize::banner().toString(), "Banner 320x50");
  EXPECT_EQ(AdSize::mediumRectangle().toString(), "MediumRectangle 300x250");
  EXPECT_EQ(AdSize::fullBanner().toString(), "FullBanner 468x60");
  EXPECT_EQ(AdSize::leaderboard().toString(), "Leaderboard 728x90");
}

// The requested width and the expected width and height are in dp, while the display is given in
// pixels with its scale: {720, 1280, 2.0f} is 360 x 640 dp. kFullWidth asks for the whole width in
// the given orientation.
struct AdaptiveCase {
  const char* name;
  ads::Display display;
  ads::Orientation orientation;
  int widthDp;
  int width;
  int height;
};

class AdaptiveSizeTest : public ::testing::TestWithParam<AdaptiveCase> {};

TEST_P(AdaptiveSizeTest, HeightFollowsWidthWithinTheLimits) {
  const auto& c = GetParam();
  const AdSize size = AdSize::anchoredAdaptive(c.display, c.orientation, c.widthDp);
  EXPECT_EQ(size.type(), AdSize::Type::AnchoredAdaptive);
  EXPECT_EQ(size.width(), c.width);
  EXPECT_EQ(size.height(), c.height);
}

// The height starts as width * 50 / 320, is capped by 15% of the screen height and by 90, and
// never falls below 50. On the desktop 1920 gives 300, 15% of 1080 is 162, and 90 wins. In
// neverBelow50 the width gives 100 and 15% of 200 is only 30, so the floor of 50 wins over the
// cap. A requested width of 200 gives 31 and is lifted to 50 too.
INSTANTIATE_TEST_SUITE_P(
    Displays, AdaptiveSizeTest,
    ::testing::Values(
        // A 360 x 640 dp phone held upright: 360 * 50 / 320 = 56.
        AdaptiveCase{
            "phonePortrait", {720, 1280, 2.0f}, ads::Orientation::Portrait, AdSize::kFullWidth, 360, 56},
        // Turned: 640 wide, but 15% of a 360 dp height is 54.
        AdaptiveCase{
            "phoneLandscape", {1280, 720, 2.0f}, ads::Orientation::Landscape, AdSize::kFullWidth, 640, 54},
        // The orientation asked for, not the one the display is in.
        AdaptiveCase{"portraitOfLandscape",
                     {1280, 720, 2.0f},
                     ads::Orientation::Portrait,
                     AdSize::kFullWidth,
                     360,
                     56},
        AdaptiveCase{
            "wideDesktop", {1920, 1080, 1.0f}, ads::Orientation::Landscape, AdSize::kFullWidth, 1920, 90},
        AdaptiveCase{
            "neverBelow50", {640, 200, 1.0f}, ads::Orientation::Landscape, AdSize::kFullWidth, 640, 50},
        AdaptiveCase{"narrowWidthAsked", {1920, 1080, 1.0f}, ads::Orientation::Landscape, 200, 200, 50}),
    [](const auto& info) { return info.param.name; });

TEST_F(BannerViewTest, AnAdaptiveViewKeepsItsSizeWhenTheDisplayTurns) {
  ads().setDisplay({720, 1280, 2.0f});
  const AdSize portrait = ads().currentOrientationAnchoredAdaptiveSize();
  EXPECT_EQ(portrait, AdSize::anchoredAdaptive(ads().display(), ads::Orientation::Portrait));
  auto view = makeView(portrait, AdPosition::Top);
  ads().setDisplay({1280, 720, 2.0f});
  EXPECT_EQ(view->size(), portrait);
  // The portrait size is 360 x 56 dp, which at scale 2 is 720 x 112 pixels. The size stays, but
  // the position is worked out from the new display: centred in 1280, the banner starts at x =
  // 280.
  EXPECT_EQ(view->screenRect(), (Rect{(1280 - 720) / 2.0f, 0, 720, 112}));
  EXPECT_NE(ads().currentOrientationAnchoredAdaptiveSize(), portrait) << "a view made now gets the new size";
}

TEST_F(BannerViewTest, APressOnAShownBannerIsAClick) {
  auto view = makeView(AdSize::banner(), AdPosition::BottomLeft);
  // The result of press() tells whether an ad took the press. A view that has not loaded takes
  // none, even where its banner is going to be.
  EXPECT_FALSE(ads().press({10, 710})) << "nothing on screen yet";
  view->loadAd({});
  advance(1.0);
  take();
  // A banner covers only its own rectangle, so a press elsewhere is not taken and causes no click.
  EXPECT_FALSE(ads().press({640, 360}));
  EXPECT_TRUE(ads().press({10, 710}));
  // The click is delivered on the frame after the press, like the other events.
  frame();
  EXPECT_EQ(take(), std::vector<std::string>{"clicked"});
}

TEST_F(BannerViewTest, ItsTextFormNamesUnitSizeAndPosition) {
  auto view = makeView(AdSize::leaderboard(), AdPosition::BottomRight);
  EXPECT_EQ(view->toString(), std::string("BannerView(") + kUnit + ", Leaderboard 728x90, BottomRight)");
}

}  // namespace
}  // namespace fw::test
