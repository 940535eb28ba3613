/*
 * Checks the engine's small services one by one: opening web addresses, focus, device memory, keys
 * and axes, signals, the log and random numbers. Addresses and keys are laid out in tables, where
 * each row runs as a test of its own on a fresh object, so a new case is a new row. The key tests
 * hinge on order: reports come first, beginFrame turns them into the state of the frame, and then
 * the keys are read. The signal tests change the subscriber list from inside a handler to pin down
 * when such a change takes effect. One test needs a running scene and so uses the CoreTest
 * fixture.
 */
#include "engine/core/services.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core_fixture.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/signal.hpp"

namespace fw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// --- Web addresses

struct UrlCase {
  std::string name;
  std::string url;
  bool accepted;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UrlCase. With it a failure shows the row's name instead of a dump of the struct's bytes.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.name; }

class UrlTable : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlTable, OnlyPlainHttpsAddressesAreOpened) {
  const UrlCase& c = GetParam();
  Services services;  // headless unless told otherwise: records, never starts a browser
  // The check and the opening are tested side by side, so that openUrl cannot drift from the rule
  // that isSafeHttpsUrl states.
  EXPECT_EQ(Services::isSafeHttpsUrl(c.url), c.accepted);
  EXPECT_EQ(services.openUrl(c.url), c.accepted);
  if (c.accepted) {
    EXPECT_THAT(services.openedUrls(), ElementsAre(c.url));
  } else {
    // Returning false is not enough: a refused address must leave no trace in the record either.
    EXPECT_THAT(services.openedUrls(), IsEmpty());
  }
}

// The accepted rows show how wide the rule is: a port, a numeric host, escapes, a query and a
// fragment all pass. The EmbeddedNul row passes its length because a plain literal would end at
// the NUL: 8 characters of scheme, 11 of host, the slash and the NUL make 21. Without the length
// the string would be an ordinary address of 20 characters.
const UrlCase kUrls[] = {
    {"StorePage", "https://play.google.com/store/apps/details?id=com.example.bus", true},
    {"BareHost", "https://example.com", true},
    {"PageWithQueryAndFragment", "https://example.com/a%20b/privacy-policy.html?x=1&y=2#top", true},
    {"HostWithPort", "https://example.com:8443/path", true},
    {"NumericHost", "https://192.168.0.1/", true},
    {"Empty", "", false},
    {"SchemeOnly", "https://", false},
    {"PlainHttp", "http://example.com", false},
    {"LocalFile", "file:///etc/passwd", false},
    {"Script", "javascript:alert(1)", false},
    {"SchemeWithoutSlashes", "https:example.com", false},
    {"NoHostThenAPath", "https:///etc/passwd", false},
    {"NoHostThenAQuery", "https://?q=1", false},
    {"NoHostThenUserInfo", "https://@example.com", false},
    {"OptionAsHost", "https://--new-window", false},
    {"OptionBeforeTheScheme", "--https://example.com", false},
    {"LeadingSpace", " https://example.com", false},
    {"InnerSpace", "https://example.com/a b", false},
    {"Newline", "https://example.com/\n--new-window", false},
    {"Tab", "https://example.com/\t", false},
    {"EmbeddedNul", std::string("https://example.com/\0x", 21), false},
    {"DoubleQuote", "https://example.com/\"x\"", false},
    {"SingleQuote", "https://example.com/it's", false},
    {"Backtick", "https://example.com/`id`", false},
    {"Backslash", "https://example.com\\evil", false},
    {"Delete", "https://example.com/\x7f", false},
    {"NonAscii", "https://ex\xc3\xa4mple.com", false},
};
INSTANTIATE_TEST_SUITE_P(Services, UrlTable, ::testing::ValuesIn(kUrls), CaseName());

TEST(ServicesTest, OpenedAddressesAreRecordedInOrder) {
  Services services;
  services.openUrl("https://example.com/one");
  // Refused for its scheme, and placed between two good ones to show that it neither leaves a gap
  // nor stops later calls.
  services.openUrl("http://example.com/refused");
  services.openUrl("https://example.com/two");
  EXPECT_THAT(services.openedUrls(), ElementsAre("https://example.com/one", "https://example.com/two"));
}

TEST(ServicesTest, FocusChangesAreRaisedOnce) {
  Services services;
  std::vector<bool> seen;
  services.focusChanged().subscribe([&](bool focused) { seen.push_back(focused); });
  // The first false is a change, as services start out focused; the second repeats the state and
  // raises nothing. Three calls therefore give two entries, false and true.
  services.setFocused(false);
  services.setFocused(false);
  services.setFocused(true);
  EXPECT_THAT(seen, ElementsAre(false, true));
  EXPECT_TRUE(services.focused());
}

TEST(ServicesTest, DeviceMemoryCanBeOverridden) {
  Services services;
  // The real amount differs between machines, so only its sign can be checked; the override below
  // is what can be compared exactly.
  EXPECT_GT(services.deviceMemoryMB(), 0);
  services.overrideDeviceMemoryMB(1536);
  EXPECT_EQ(services.deviceMemoryMB(), 1536);
}

// --- Keys

// Per frame: what the backend reports before it ("down", "up", "release all"),
// and what the frame sees of the key: "pressed", "held" or "-".
struct KeyCase {
  std::string name;
  // One inner list for each frame, empty when nothing is reported before it. It needs as many
  // entries as seen, since the test adds one result per list and compares the two vectors whole.
  std::vector<std::vector<std::string>> reports;
  std::vector<std::string> seen;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

// Plays one row: for each frame it hands over the reports, begins the frame and notes what the key
// looks like. "down" and "up" before the same frame still give "pressed" there, so a quick tap is
// not lost, and "-" in the frame after.
TEST_P(KeyTable, PressedOnlyInTheFirstFrameHeldWhileDown) {
  const KeyCase& c = GetParam();
  Input input;
  std::vector<std::string> seen;
  for (const auto& reports : c.reports) {
    for (const std::string& r : reports) {
      // The words must be spelled exactly as here, as any other word matches none of the three
      // lines and reports nothing.
      if (r == "down") input.reportKeyDown("space");
      if (r == "up") input.reportKeyUp("space");
      if (r == "release all") input.releaseAll();
    }
    input.beginFrame();
    EXPECT_FALSE(input.getKey("escape"));
    // Asked before getKey, because a key pressed this frame counts as held too. With the questions
    // the other way round, "pressed" would not be noted at all.
    if (input.getKeyDown("space")) {
      EXPECT_TRUE(input.getKey("space")) << "a key pressed this frame is also held";
      seen.push_back("pressed");
    } else {
      seen.push_back(input.getKey("space") ? "held" : "-");
    }
  }
  EXPECT_EQ(seen, c.seen);
}

// In ReleaseAndPressBetweenFrames the key is down at both frames, yet the second reads "pressed":
// the release in between counts. A repeated "down" without a release reads "held".
const KeyCase kKeys[] = {
    {"PressHoldRelease", {{"down"}, {}, {}, {"up"}, {}}, {"pressed", "held", "held", "-", "-"}},
    {"TapBetweenTwoFramesCountsOnce", {{"down", "up"}, {}}, {"pressed", "-"}},
    {"RepeatedDownWhileHeldIsNoNewPress", {{"down"}, {"down"}, {"down"}}, {"pressed", "held", "held"}},
    {"ReleaseAndPressBetweenFramesIsANewPress",
     {{"down"}, {"up", "down"}, {}},
     {"pressed", "pressed", "held"}},
    {"ReleaseAllLetsGo", {{"down"}, {"release all"}, {}}, {"pressed", "-", "-"}},
    {"UpWithoutDown", {{"up"}, {}}, {"-", "-"}},
};
INSTANTIATE_TEST_SUITE_P(Input, KeyTable, ::testing::ValuesIn(kKeys), CaseName());

TEST(InputTest, AxesReadZeroUntilSetAndAfterReleaseAll) {
  Input input;
  EXPECT_EQ(input.axis("steer"), 0.0f);
  input.setAxis("steer", -0.5f);
  input.setAxis("throttle", 1.0f);
  // A later value replaces the earlier one instead of adding to it: -0.5 and then 0.25 reads 0.25.
  // Axes also answer at once, with no beginFrame in between, unlike keys.
  input.setAxis("steer", 0.25f);
  EXPECT_EQ(input.axis("steer"), 0.25f);
  input.releaseAll();
  EXPECT_EQ(input.axis("steer"), 0.0f);
  EXPECT_EQ(input.axis("throttle"), 0.0f);
}

// Every script of a frame sees the same keys: one reported in the middle of
// Update shows in the next frame, for all.
TEST_F(CoreTest, KeysReportedDuringAFrameShowInTheNextFrame) {
  std::vector<std::string> seen;
  addScene("Keys", [&](Scene& s) {
    GameObject& o = s.createRoot("Reader");
    record(o, "first").on("Update", [&](Recorder& self) {
      seen.push_back(std::string("first:") + (self.runtime().input().getKeyDown("escape") ? "pressed" : "-"));
      // Reported after this recorder has read the key and before the second one does, so the
      // second would be the one to see it too early.
      if (self.runtime().time().frameCount() == 2) self.runtime().input().reportKeyDown("escape");
    });
    record(o, "second").on("Update", [&](Recorder& self) {
      seen.push_back(std::string("second:") +
                     (self.runtime().input().getKeyDown("escape") ? "pressed" : "-"));
    });
  });
  open("Keys");
  step(2);
  // Three frames of two readings. The key goes down in the middle of the second frame, and both
  // recorders see it in the third.
  EXPECT_THAT(seen,
              ElementsAre("first:-", "second:-", "first:-", "second:-", "first:pressed", "second:pressed"));
}

// --- Signals

TEST(SignalTest, RaiseCallsEverySubscriberInOrder) {
  Signal<char, int> signal;
  std::vector<std::pair<char, int>> calls;
  const auto note = [&](char who, int v) { calls.emplace_back(who, v); };
  signal.subscribe([&](char, int v) { note('a', v); });
  const auto b = signal.subscribe([&](char, int v) { note('b', v); });
  // Passes on the character that was raised, while the other two note their own letter, so the
  // list shows both the order of the calls and the arguments.
  signal.subscribe([&](char who, int v) { note(who, v); });
  signal.raise('c', 1);
  signal.unsubscribe(b);
  // An id that was not handed out is ignored; the two subscribers left still get the next raise.
  signal.unsubscribe(12345);
  signal.raise('z', 2);
  using P = std::pair<char, int>;
  EXPECT_THAT(calls, ElementsAre(P('a', 1), P('b', 1), P('c', 1), P('a', 2), P('z', 2)));
  EXPECT_EQ(signal.size(), 2u);
}

// Changes made while a raise is under way apply from the next raise on: the
// raise under way finishes with the list it began with.
TEST(SignalTest, SubscribingDuringARaiseTakesEffectNextRaise) {
  Signal<> signal;
  std::vector<std::string> calls;
  signal.subscribe([&] {
    calls.push_back("first");
    // The guard lets only the first raise add a subscriber. In the second raise calls already
    // holds two entries at this point, so "late" is added once and runs once.
    if (calls.size() == 1) signal.subscribe([&] { calls.push_back("late"); });
  });
  signal.raise();
  EXPECT_THAT(calls, ElementsAre("first"));
  signal.raise();
  EXPECT_THAT(calls, ElementsAre("first", "first", "late"));
}

TEST(SignalTest, UnsubscribingItselfDuringARaiseIsSafe) {
  Signal<> signal;
  std::vector<std::string> calls;
  // Declared ahead of the handler, which captures it by reference: the id is known only when
  // subscribe returns, and the handler reads it later, during the raise.
  Signal<>::Id once = 0;
  once = signal.subscribe([&] {
    calls.push_back("once");
    signal.unsubscribe(once);
  });
  signal.subscribe([&] { calls.push_back("always"); });
  signal.raise();
  signal.raise();
  // "always" follows "once" in the first raise, so removing an entry does not make the raise skip
  // its neighbour.
  EXPECT_THAT(calls, ElementsAre("once", "always", "always"));
}

TEST(SignalTest, UnsubscribingAnotherDuringARaiseStopsItFromTheNextRaise) {
  Signal<> signal;
  std::vector<std::string> calls;
  Signal<>::Id victim = 0;
  signal.subscribe([&] {
    calls.push_back("killer");
    signal.unsubscribe(victim);
  });
  victim = signal.subscribe([&] { calls.push_back("victim"); });
  signal.raise();
  signal.raise();
  // The victim still runs in the raise that removes it. In the second raise the killer
  // unsubscribes an id already gone, which changes nothing.
  EXPECT_THAT(calls, ElementsAre("killer", "victim", "killer"));
}

TEST(SignalTest, ClearingDuringARaiseFinishesTheRaise) {
  Signal<> signal;
  int calls = 0;
  signal.subscribe([&] {
    ++calls;
    signal.clear();
  });
  signal.subscribe([&] { ++calls; });
  signal.raise();
  signal.raise();
  // Both handlers run in the first raise, although the first of them empties the list; the second
  // raise finds nobody, so the count stays at 2.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(signal.size(), 0u);
}

// --- Log and random numbers

TEST(LogTest, KeepsLinesAndWritesThemToTheFile) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("fareway-core-log-" + std::to_string(::getpid()) + ".txt");
  std::filesystem::remove(file);
  {
    // The inner scope ends the log before the file is read back, so the check does not rest on
    // when lines are flushed.
    Log log;
    ASSERT_TRUE(log.openFile(file));
    log.info("Switch Control");
    log.error("no scene named \"Nowhere\" in the build list");
    EXPECT_TRUE(log.contains("Switch Control"));
    // contains compares whole lines; part of one is not a match.
    EXPECT_FALSE(log.contains("Switch"));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[1].level, Log::Level::Error);
  }
  std::ifstream in(file);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Errors get a prefix in the file, while info lines are written bare.
  EXPECT_EQ(text, "Switch Control\nerror: no scene named \"Nowhere\" in the build list\n");
  std::filesystem::remove(file);
}

TEST(LogTest, KeepsThisRunsAndThePreviousRunsFileAndCutsALongOne) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("fareway-core-logs-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto file = folder / "fareway.log";
  const auto slurp = [](const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  };
  // Each pass stands for one run of the program, and its log is gone before the next one opens the
  // same path. After three passes the file holds the third run, ".1" the second, and the first is
  // dropped.
  for (const char* run : {"first", "second", "third"}) {
    Log log;
    ASSERT_TRUE(log.openFile(file, 64));
    log.info(std::string(run) + " run");
    for (int i = 0; i < 100; ++i) log.info("a line that the cap will cut");
    EXPECT_EQ(log.lines().size(), 101u) << "lines in memory are not cut";
  }
  const std::string last = slurp(file);
  // rfind with position 0 looks only at the start of the text, so this asks whether it begins with
  // the line.
  EXPECT_EQ(last.rfind("third run\n", 0), 0u) << last;
  EXPECT_LE(last.size(), 64u + 100u);
  // 23 is the length of the expected ending, newline included; change both together.
  EXPECT_EQ(last.substr(last.size() - 23), "one run's log may hold\n") << "the last line says it was cut";
  EXPECT_EQ(slurp(folder / "fareway.log.1").rfind("second run\n", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(folder / "fareway.log.2"));
  std::filesystem::remove_all(folder);
}

TEST(RandomTest, RangesStayInsideTheirBoundsAndSeedsRepeat) {
  Random a(7);
  Random b(7);
  bool sawLow = false;
  bool sawHigh = false;
  for (int i = 0; i < 1000; ++i) {
    // The upper bound of a whole-number range is left out, so 0 to 4 gives 0, 1, 2 or 3. Both
    // generators draw once per turn, which keeps their sequences in step for the comparison.
    const int v = a.range(0, 4);
    EXPECT_EQ(v, b.range(0, 4));
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 4);
    sawLow |= v == 0;
    sawHigh |= v == 3;
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(a.range(5, 5), 5);
  // An empty or reversed range gives back its first bound.
  EXPECT_EQ(a.range(5, 2), 5);
  const float f = a.range(1.0f, 2.0f);
  EXPECT_GE(f, 1.0f);
  EXPECT_LE(f, 2.0f);
}

}  // namespace
}  // namespace fw::test
