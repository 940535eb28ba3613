// The rules of a scenario's lines: plain decimal numbers, flags compared as
// booleans, lists written [V, V, ...], the default number tolerance, and
// what makes a file wrong (a folder, a key the game does not know, a run
// time beyond a day of game time).

#include <gtest/gtest.h>

#include <filesystem>

#include "arena.hpp"
#include "temp_folder.hpp"

namespace fareway::testing {
namespace {

// --- The default tolerance of numbers: 1e-4.

struct Near {
  std::string held;
  std::string written;
  bool holds;
};

class DefaultTolerance : public ::testing::TestWithParam<Near> {};

TEST_P(DefaultTolerance, NumbersMatchWithinATenThousandth) {
  ArenaRun arena;
  // The preset comes before the load because it acts on the Probe that the load creates.
  const RunResult r = arena.run("preset Probe.ratio " + GetParam().held +
                                "\nload Arena\nexpect field Probe.ratio " + GetParam().written);
  EXPECT_EQ(r.status, GetParam().holds ? 0 : 1) << r.out << r.err;
}

// 3.00005 is 0.00005 away from 3 and matches, while 3.0002 is 0.0002 away and doesn't. Writing
// ~0.01 after the number replaces the default, so 3.001 then matches 3.
INSTANTIATE_TEST_SUITE_P(Table, DefaultTolerance,
                         ::testing::Values(Near{"3.00005", "3", true}, Near{"2.99995", "3", true},
                                           Near{"3.001", "3", false}, Near{"3.0002", "3", false},
                                           Near{"3.001", "3 ~0.01", true}, Near{"-0.00005", "0", true}));

// --- Flags and lists

TEST(Flags, AFieldDeclaredAsAFlagIsComparedAsABoolean) {
  // lamps starts as {0, 1} and horn as 0, so the last check is the one meant to fail.
  ArenaRun arena;
  const RunResult r = arena.run(
      "load Arena\n"
      "expect field Probe.horn false\n"
      "expect field Probe.lamps[1] true\n"
      "expect field Probe.lamps[0] off\n"
      "expect field Probe.lamps[1] false\n");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, "test.scn:5: expected Probe.lamps[1] = false, got true\n3 passed, 1 failed\n");
}

// A preset list replaces the old entries and their number: stops grows from three to four, and
// ratios loses its one default entry. Names may be quoted or bare, and spaces after commas are
// optional.
TEST(PresetLists, GiveAListExactlyThoseEntries) {
  ArenaRun arena;
  const RunResult r = arena.run(
      "preset Probe.stops [4, 5, 6, 7]\n"
      "preset Probe.names [\"a b\",\"c\", d]\n"
      "preset Probe.ratios []\n"
      "preset Probe.doors [/World/Bus, /World/Stops/Drop]\n"
      "preset Probe.lamps [true,no]\n"
      "load Arena\n"
      "expect field Probe.stops[3] 7\n"
      "expect field Probe.names[0] \"a b\"\n"
      "expect field Probe.names[2] \"d\"\n"
      "expect field Probe.doors[1] /World/Stops/Drop\n"
      "expect field Probe.lamps[0] true\n"
      "expect field Probe.lamps[1] false\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // Awake set Instance during the load, and the runtime in arena keeps the Probe alive, so whole
  // lists, including the empty one, can be compared directly.
  Probe& probe = *Probe::Instance;
  EXPECT_EQ(probe.stops, (std::vector<int>{4, 5, 6, 7}));
  EXPECT_EQ(probe.names, (std::vector<std::string>{"a b", "c", "d"}));
  EXPECT_TRUE(probe.ratios.empty());
  EXPECT_EQ(probe.doors.size(), 2u);
}

TEST(PresetLists, AnEntryThatDoesNotFitIsAnErrorOfTheFile) {
  ArenaRun arena;
  const RunResult r = arena.run("preset Probe.stops [1, two]\nload Arena", "bad.scn");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "bad.scn:1: preset Probe.stops: 'two' is not a whole number\n");
  const RunResult notAList = arena.run("preset Probe.speed [1]\nload Arena", "bad.scn");
  EXPECT_EQ(notAList.status, 2);
  EXPECT_EQ(notAList.err, "bad.scn:1: preset Probe.speed: Probe.speed names 3, not a list\n");
}

// --- Files

TEST(ScenarioFiles, AFolderIsNotAScenario) {
  // A folder fails before any scenario line is run, so the message carries the path without a line
  // number and no summary is printed.
  ArenaRun arena;
  fw::test::TempFolder folder;
  const RunResult r = arena.runFile(folder.path().string());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, folder.path().string() + ": cannot read the scenario: it is a folder\n");
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace fareway::testing
