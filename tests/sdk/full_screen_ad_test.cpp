/*
 * Runs the same checks on the interstitial, rewarded, rewarded interstitial and app open formats,
 * from the load request to the closed event. A load fills a LoadResult after the latency; the ad
 * is then shown, and it ends by being closed, watched to its end, destroyed or refused. Showing
 * and closing change the screen at once, while events and rewards arrive on later frames, so tests
 * check the screen first, then step a frame and read the log. Events and rewards share one log,
 * which makes their order part of what is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk_fixture.hpp"

namespace fw::test {
namespace {

using ads::AdErrorCode;
using ads::AdFormat;
using ads::Outcome;
using ads::ScriptTarget;

// Used for all four formats; the network here does not tie an id to a format.
constexpr const char* kInterstitialUnit = "ca-app-pub-3940256099942544/1033173712";

// Has no default label, so a compiler can warn when a new format is not handled. Banner leaves the
// switch and is answered by the return at the end.
ScriptTarget targetOf(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return ScriptTarget::Interstitial;
    case AdFormat::Rewarded:
      return ScriptTarget::Rewarded;
    case AdFormat::RewardedInterstitial:
      return ScriptTarget::RewardedInterstitial;
    case AdFormat::AppOpen:
      return ScriptTarget::AppOpen;
    case AdFormat::Banner:
      break;
  }
  return ScriptTarget::Banner;
}

// What an ad's events said, in order.
struct EventLog {
  std::vector<std::string> lines;
  // The subscriptions capture this log, so it must outlive the delivery of the ad's events.
  // Watching two ads with one log mixes their lines in order of arrival.
  void watch(ads::FullScreenAd& ad) {
    ad.fullScreenContentOpened().subscribe([this] { lines.push_back("opened"); });
    ad.impressionRecorded().subscribe([this] { lines.push_back("impression"); });
    ad.paid().subscribe([this](const ads::AdValue& v) {
      lines.push_back("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode);
    });
    ad.clicked().subscribe([this] { lines.push_back("clicked"); });
    ad.fullScreenContentClosed().subscribe([this] { lines.push_back("closed"); });
    ad.fullScreenContentFailed().subscribe(
        [this](const ads::AdError& e) { lines.push_back("failed " + e.message); });
  }
  // Leaves the log empty, so the next call returns only later lines.
  std::vector<std::string> take() { return std::exchange(lines, {}); }
};

class FullScreenAdTest : public SdkTest, public ::testing::WithParamInterface<AdFormat> {
 protected:
  void SetUp() override { serveRequests(); }
  AdFormat format() const { return GetParam(); }

  // A loaded ad of the test's format, with its events recorded.
  std::unique_ptr<ads::FullScreenAd> loaded() {
    // Uses EXPECT because GoogleTest's ASSERT macros work only in functions returning void. A
    // failed load therefore returns null, and callers have to assert on the ad before using it.
    LoadResult result;
    loadFullScreen(ads(), format(), kInterstitialUnit, result);
    advance(1.0);
    EXPECT_TRUE(result.ad != nullptr);
    if (result.ad) events.watch(*result.ad);
    // The explicit move is needed: a member of a local is not moved implicitly on return, and a
    // unique_ptr cannot be copied.
    return std::move(result.ad);
  }
  // The reward goes into the same log as the events, which lets a test check that it comes before
  // "closed". The callback is passed for every format, though only the rewarded ones are expected
  // to call it.
  void show(ads::FullScreenAd& ad) {
    showFullScreen(ad, [this](const ads::Reward& r) {
      events.lines.push_back("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
    });
  }

  // Takes the amount from the script, as it may differ between formats. The currency is fixed, so
  // this fits only tests that leave the scripted one alone.
  std::string paidLine() {
    return "paid " + std::to_string(ads().outcomes().ad(format()).paidValue.valueMicros) + " USD";
  }

  EventLog events;
};

INSTANTIATE_TEST_SUITE_P(Formats, FullScreenAdTest,
                         ::testing::Values(AdFormat::Interstitial, AdFormat::Rewarded,
                                           AdFormat::RewardedInterstitial, AdFormat::AppOpen),
                         [](const auto& info) {
                           std::string name(ads::adFormatName(info.param));
                           // GoogleTest allows no hyphen in a test name, so any in the format's
                           // name are removed.
                           std::erase(name, '-');
                           return name;
                         });

// --- Loading

struct LoadCase {
  // An empty code means that no error is expected, and the message is then not looked at. With
  // neither an ad nor a code, a case would describe a silent answer.
  const char* name;
  Outcome outcome;
  bool filled;
  std::optional<AdErrorCode> code;
  std::string message;
};

// A fixture apart from FullScreenAdTest, because its parameter is a pair of format and case.
class FullScreenLoadTest : public SdkTest,
                           public ::testing::WithParamInterface<std::tuple<AdFormat, LoadCase>> {
 protected:
  void SetUp() override { serveRequests(); }
};

TEST_P(FullScreenLoadTest, TheCompletionArrivesAfterTheLatencyWithWhatTheScriptSays) {
  const auto& [format, c] = GetParam();
  ASSERT_FALSE(ads().outcomes().apply(targetOf(format), c.outcome));
  LoadResult result;
  loadFullScreen(ads(), format, kInterstitialUnit, result);
  EXPECT_FALSE(result.called) << "never inside the call";
  // Two frames short of the latency, then three more below: the answer must fall inside that
  // window, with a frame to spare for rounding on the far side.
  advance(ads::kDefaultLatencySeconds - 2 * kFrame);
  EXPECT_FALSE(result.called) << "not before the latency has passed";
  advance(3 * kFrame);
  ASSERT_TRUE(result.called);
  // Guards against a completion that is called twice, which the called flag alone would not show.
  EXPECT_EQ(result.calls, 1);
  EXPECT_EQ(result.ad != nullptr, c.filled);
  // Has to stop the test on a mismatch, because the expected code is dereferenced below whenever
  // an error arrived.
  ASSERT_EQ(result.error.has_value(), c.code.has_value());
  if (result.error) {
    EXPECT_EQ(result.error->code, *c.code);
    EXPECT_EQ(result.error->message, c.message);
    EXPECT_EQ(result.error->domain, "fareway.ads");
    EXPECT_NE(result.error->toString().find("Message: " + c.message), std::string::npos)
        << result.error->toString();
    ASSERT_TRUE(result.error->responseInfo.has_value());
  }
  if (result.ad) {
    EXPECT_EQ(result.ad->format(), format);
    EXPECT_EQ(result.ad->unitId(), kInterstitialUnit);
    EXPECT_TRUE(result.ad->canShowAd());
    EXPECT_FALSE(result.ad->responseInfo().responseId.empty());
  }
  EXPECT_EQ(ads().requestCount(format), 1);
}

// Four formats times four outcomes make 16 tests. A scripted show failure loads like a normal
// fill, since it takes effect only when the ad is shown.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, FullScreenLoadTest,
    ::testing::Combine(
        ::testing::Values(AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial,
                          AdFormat::AppOpen),
        ::testing::Values(LoadCase{"fill", Outcome::fill(), true, std::nullopt, ""},
                          LoadCase{"noFill", Outcome::noFill(), false, AdErrorCode::NoFill, "No fill."},
                          LoadCase{"error", Outcome::error("Network unreachable"), false,
                                   AdErrorCode::InternalError, "Network unreachable"},
                          LoadCase{"showFail", Outcome::showFail("cannot present"), true, std::nullopt, ""})),
    [](const auto& info) {
      std::string name(ads::adFormatName(std::get<0>(info.param)));
      std::erase(name, '-');
      return name + "_" + std::get<1>(info.param).name;
    });

TEST_P(FullScreenAdTest, ANullOutcomeHandsBackNeitherAdNorError) {
  ASSERT_FALSE(ads().outcomes().apply(targetOf(format()), Outcome::null()));
  LoadResult result;
  loadFullScreen(ads(), format(), kInterstitialUnit, result);
  advance(1.0);
  // The completion still has to be called. Callers must therefore check the ad itself and cannot
  // take a missing error for success.
  ASSERT_TRUE(result.called);
  EXPECT_EQ(result.ad, nullptr);
  EXPECT_FALSE(result.error.has_value());
}

TEST_P(FullScreenAdTest, AScriptedLatencyIsHonouredInRealTime) {
  ASSERT_FALSE(ads().outcomes().apply(targetOf(format()), Outcome::latency(2.0)));
  // A paused game must not hold the answer back, so the latency is counted in unscaled time. The
  // two advances, 1.95 s and then 0.1 s, straddle the scripted 2 s.
  runtime().time().setTimeScale(0.0);
  LoadResult result;
  loadFullScreen(ads(), format(), kInterstitialUnit, result);
  advance(1.95);
  EXPECT_FALSE(result.called);
  advance(0.1);
  EXPECT_TRUE(result.called);
}

TEST_P(FullScreenAdTest, AnEmptyUnitIdIsAnInvalidRequest) {
  LoadResult result;
  // Blanks alone count as an empty id.
  loadFullScreen(ads(), format(), "  ", result);
  advance(1.0);
  ASSERT_TRUE(result.error.has_value());
  EXPECT_EQ(result.error->code, AdErrorCode::InvalidRequest);
  EXPECT_EQ(result.ad, nullptr);
}

// --- Showing and closing

TEST_P(FullScreenAdTest, AShownAdCoversTheScreenUntilClosedAndCannotBeShownAgain) {
  auto ad = loaded();
  ASSERT_TRUE(ad);
  show(*ad);
  // The ad is on screen as soon as show() returns, and is used up in the same moment; only its
  // events wait for the frame.
  EXPECT_EQ(ads().showingFormat(), format());
  EXPECT_FALSE(ad->canShowAd());
  EXPECT_TRUE(events.lines.empty()) << "events come between frames";
  frame();
  EXPECT_EQ(events.take(), (std::vector<std::string>{"opened", "impression", paidLine()}));

  ASSERT_TRUE(ads().closeFullScreenAd());
  EXPECT_FALSE(ads().showingFormat().has_value()) << "off the screen at once";
  EXPECT_TRUE(events.lines.empty());
  frame();
  EXPECT_EQ(events.take(), std::vector<std::string>{"closed"}) << "closed early: no reward";
  EXPECT_FALSE(ads().closeFullScreenAd()) << "nothing left to close";

  // A second show of a used ad does not take the screen. It is reported as an event, like any
  // other failure to show.
  show(*ad);
  frame();
  EXPECT_EQ(events.take(), std::vector<std::string>{"failed The ad has already been shown."});
  EXPECT_FALSE(ads().showingFormat().has_value());
}

TEST_P(FullScreenAdTest, WatchingToTheEndGrantsTheRewardThenCloses) {
  auto ad = loaded();
  ASSERT_TRUE(ad);
  show(*ad);
  frame();
  events.take();
  // Plays the ad to its end and closes it in one step, so the reward and the close are both
  // delivered by the next frame, reward first.
  ASSERT_TRUE(ads().watchFullScreenAd());
  EXPECT_FALSE(ads().showingFormat().has_value());
  frame();
  if (ads::isRewarded(format())) {
    EXPECT_EQ(events.take(), (std::vector<std::string>{"reward Reward 10", "closed"}));
  } else {
    EXPECT_EQ(events.take(), std::vector<std::string>{"closed"});
  }
  // Long enough for the normal watch time to run out as well, which must not grant a second
  // reward.
  advance(10.0);
  EXPECT_TRUE(events.lines.empty()) << "one reward at most";
}

TEST_P(FullScreenAdTest, ARewardIsEarnedAfterTheWatchTimeWhileTheAdStaysUp) {
  auto ad = loaded();
  ASSERT_TRUE(ad);
  runtime().time().setTimeScale(0.0);  // the game is paused under the ad
  show(*ad);
  frame();
  events.take();
  // The watch time is 5 s: this advance together with the frame above stays just short of it, and
  // the next 0.2 s passes it.
  advance(4.9);
  EXPECT_TRUE(events.lines.empty());
  if (ads::isRewarded(format())) {
    EXPECT_GT(*ads().fullScreenAdOnScreen()->rewardIn, 0.0);
  }
  advance(0.2);
  if (ads::isRewarded(format())) {
    EXPECT_EQ(events.take(), std::vector<std::string>{"reward Reward 10"});
    EXPECT_EQ(*ads().fullScreenAdOnScreen()->rewardIn, 0.0);
  } else {
    EXPECT_TRUE(events.lines.empty());
    // No value at all, as opposed to zero, marks an ad that has no reward to wait for.
    EXPECT_FALSE(ads().fullScreenAdOnScreen()->rewardIn.has_value());
  }
  EXPECT_EQ(ads().showingFormat(), format());
  // The reward was already granted on time, so watching to the end now only closes the ad.
  ads().watchFullScreenAd();
  frame();
  EXPECT_EQ(events.take(), std::vector<std::string>{"closed"});
}

TEST_P(FullScreenAdTest, AScriptedShowFailureIsReportedAndUsesTheAd) {
  auto ad = loaded();
  ASSERT_TRUE(ad);
  // Applied after the load, which shows that the script is consulted when the ad is shown and not
  // only when it is requested.
  ASSERT_FALSE(ads().outcomes().apply(targetOf(format()), Outcome::showFail("Cannot present now")));
  show(*ad);
  EXPECT_FALSE(ads().showingFormat().has_value());
  EXPECT_FALSE(ad->canShowAd());
  frame();
  EXPECT_EQ(events.take(), std::vector<std::string>{"failed Cannot present now"});
}

TEST_P(FullScreenAdTest, OnlyOneFullScreenAdIsUpAtATime) {
  auto first = loaded();
  auto second = loaded();
  ASSERT_TRUE(first && second);
  show(*first);
  // The refused ad is used up too and has to be loaded again. Only the last line of the log is
  // checked, since the first ad's own events are recorded there as well.
  show(*second);
  frame();
  EXPECT_EQ(events.take().back(), "failed Another full-screen ad is on screen.");
  EXPECT_FALSE(second->canShowAd());
}

TEST_P(FullScreenAdTest, AdsExpireByTheInjectedClock) {
  auto ad = loaded();
  ASSERT_TRUE(ad);
  const auto lifetime = ads::FullScreenAd::lifetime(format());
  EXPECT_EQ(lifetime, format() == AdFormat::AppOpen ? std::chrono::hours(4) : std::chrono::hours(1));
  // Stops one second short of the lifetime: 3599 s for most formats and 14399 s for app open. The
  // one second added below ends it.
  passWallTime(std::chrono::duration_cast<std::chrono::seconds>(lifetime) - std::chrono::seconds(1));
  EXPECT_TRUE(ad->canShowAd());
  passWallTime(std::chrono::seconds(1));
  EXPECT_FALSE(ad->canShowAd());
  // An expired ad is refused with its own message, so it can be told apart from one that was
  // already shown.
  show(*ad);
  frame();
  EXPECT_EQ(events.take(), std::vector<std::string>{"failed The ad has expired."});
  EXPECT_FALSE(ads().showingFormat().has_value());
}

TEST_P(FullScreenAdTest, PaidValuesKeepAll64Bits) {
  // The amount is above 2^32 = 4294967296, so anything on the way that kept only 32 bits would
  // turn it into 705032827.
  ads().outcomes().ad(format()).paidValue = {ads::AdValue::Precision::Precise, 5'000'000'123LL, "EUR"};
  auto ad = loaded();
  ASSERT_TRUE(ad);
  std::optional<ads::AdValue> paid;
  ad->paid().subscribe([&](const ads::AdValue& v) { paid = v; });
  show(*ad);
  frame();
  ASSERT_TRUE(paid.has_value());
  EXPECT_EQ(paid->valueMicros, 5'000'000'123LL);
  EXPECT_EQ(paid->currencyCode, "EUR");
  EXPECT_EQ(paid->precision, ads::AdValue::Precision::Precise);
}

TEST_P(FullScreenAdTest, AClosedHandlerMayDestroyItsAdAndLoadTheNext) {
  // How the game reloads a slot: from the ad's own closed event.
  LoadResult slot;
  loadFullScreen(ads(), format(), kInterstitialUnit, slot);
  advance(1.0);
  ASSERT_TRUE(slot.ad);
  int closed = 0;
  // Captures the slot by reference and both destroys the ad and reloads from within the ad's own
  // event. The delivery must therefore hold on to the handlers itself, or the second one below
  // would be lost with the ad.
  slot.ad->fullScreenContentClosed().subscribe([&] {
    ++closed;
    slot.ad.reset();
    loadFullScreen(ads(), format(), kInterstitialUnit, slot);
  });
  slot.ad->fullScreenContentClosed().subscribe([&] { ++closed; });  // a second handler still hears it
  showFullScreen(*slot.ad);
  frame();
  ads().closeFullScreenAd();
  frame();
  EXPECT_EQ(closed, 2);
  // The new request is under way but has not been answered, so the slot stays empty until the
  // latency passes.
  EXPECT_EQ(slot.ad, nullptr);
  advance(1.0);
  ASSERT_TRUE(slot.ad);
  EXPECT_TRUE(slot.ad->canShowAd());
  EXPECT_EQ(ads().requestCount(format()), 2);
}

TEST_P(FullScreenAdTest, ADestroyedAdLeavesTheScreenAndFallsSilent) {
  auto ad = loaded();
  ASSERT_TRUE(ad);
  show(*ad);
  // Comes before the first frame after show(), so the opened, impression and paid events are
  // already queued and have to be dropped. The 6 s that follow also outlast the watch time, so a
  // reward would be seen.
  ad->destroy();
  EXPECT_FALSE(ads().showingFormat().has_value());
  EXPECT_FALSE(ad->canShowAd());
  advance(6.0);
  EXPECT_TRUE(events.lines.empty()) << "not even the events already under way";
}

TEST_P(FullScreenAdTest, AnAdThatOutlivesTheNetworkStaysInert) {
  auto ad = loaded();
  ASSERT_TRUE(ad);
  // The ad now refers to a network that no longer exists. Each call below, and the destructor
  // after them, must notice that and do nothing.
  start();  // the old runtime and its network are gone
  EXPECT_FALSE(ad->canShowAd());
  show(*ad);
  ad->destroy();
  ad.reset();
}

TEST_P(FullScreenAdTest, TheDrawnViewHasACloseControlThatClosesIt) {
  ads().setDisplay({1920, 1080, 2.0f});
  auto ad = loaded();
  ASSERT_TRUE(ad);
  show(*ad);
  const auto view = ads().fullScreenAdOnScreen();
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(view->format, format());
  EXPECT_EQ(view->area, (Rect{0, 0, 1920, 1080}));
  // The control is 96 pixels square, 48 dp at scale 2, and stands 16 pixels from the top and right
  // edges, so it starts at x = 1808.
  EXPECT_EQ(view->closeControl, (Rect{1920 - 16 - 96, 16, 96, 96}));
  EXPECT_TRUE(ads().coversScreen());

  EXPECT_TRUE(ads().press({500, 500})) << "the ad takes every press";
  EXPECT_TRUE(ads().showingFormat().has_value());
  // Only the press on the ad's body counts as a click. This one closes the ad, so the log holds a
  // single "clicked" followed by "closed".
  EXPECT_TRUE(ads().press(view->closeControl.center()));
  EXPECT_FALSE(ads().showingFormat().has_value());
  frame();
  EXPECT_EQ(events.take(),
            (std::vector<std::string>{"opened", "impression", paidLine(), "clicked", "closed"}));
}

TEST_P(FullScreenAdTest, TheBackKeyClosesItAndItsCloseControlIsAFingerWide) {
  ads().setDisplay({1280, 720, 1.0f});
  EXPECT_FALSE(ads().key("escape")) << "with no ad on show the game gets the key";
  auto ad = loaded();
  ASSERT_TRUE(ad);
  show(*ad);
  const auto view = ads().fullScreenAdOnScreen();
  ASSERT_TRUE(view.has_value());
  EXPECT_GE(view->closeControl.width, 48.0f);
  EXPECT_GE(view->closeControl.height, 48.0f);
  // Unlike the consent dialog, which takes every key, a full-screen ad takes Escape alone and
  // leaves the others to the game.
  EXPECT_FALSE(ads().key("return")) << "only Escape closes it";
  EXPECT_TRUE(ads().showingFormat().has_value());
  EXPECT_TRUE(ads().key("escape"));
  EXPECT_FALSE(ads().showingFormat().has_value());
  frame();
  const std::vector<std::string> seen = events.take();
  // Calling back() on an empty vector is undefined, so an empty log has to end the test here.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), "closed");
  EXPECT_FALSE(ads().key("escape"));
}

}  // namespace
}  // namespace fw::test
