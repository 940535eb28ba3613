/*
 * Runs whole scenario scripts through the runner, mostly against the arena, and checks the exit
 * status, both text streams and sometimes the runtime afterwards. The status sorts the outcomes: 0
 * when the checks held, 1 when a check failed or the game threw, 2 when the script itself is
 * wrong. Failed checks and the totals go to the output stream, and the reason for a wrong script
 * goes to the error stream. A script is parsed to its end before its first command runs, whereas
 * objects and fields of a scene are looked up when their line is reached. Many expected numbers
 * rest on a load running one frame of its own.
 */
#include <gtest/gtest.h>

#include "arena.hpp"

namespace fareway::testing {
namespace {

// --- Files

TEST(ScenarioFiles, AFileWhoseChecksAllHoldExitsZero) {
  ArenaRun arena;
  const RunResult r = arena.runFile(fixture("arena_passes.scn"));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "8 passed, 0 failed\n");
  EXPECT_EQ(r.err, "");
}

TEST(ScenarioFiles, EachFailedCheckPrintsOneLineAndTheRunGoesOn) {
  ArenaRun arena;
  // The path is kept because every failure line leads with it exactly as it was passed in.
  const std::string file = fixture("arena_fails.scn");
  const RunResult r = arena.runFile(file);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out,
            file + ":2: expected Probe.speed = 4, got 3\n" + file +
                ":4: expected log \"no such line\", got no such line among the 1 written since the last log "
                "clear\n" +
                file + ":5: expected /World/Stops/Drop active true within 0.5 s, got false\n" +
                "1 passed, 3 failed\n");
}

TEST(ScenarioFiles, AWrongFileRunsNothingAndNamesFileAndLine) {
  ArenaRun arena;
  const std::string file = fixture("arena_wrong.scn");
  const RunResult r = arena.runFile(file);
  EXPECT_EQ(r.status, 2);
  // The whole error text is compared, so this also pins the usage hint that follows a bad
  // argument.
  EXPECT_EQ(r.err, file + ":3: BOOL: 'ture' is not true or false (usage: expect active TARGET BOOL)\n");
  // Not even the totals are printed when the script cannot be run.
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(arena.runtime().activeScene(), nullptr) << "the load on line 1 must not have run";
}

TEST(ScenarioFiles, AMissingFileIsAWrongFile) {
  ArenaRun arena;
  const RunResult r = arena.runFile(fixture("no_such_file.scn"));
  EXPECT_EQ(r.status, 2);
  // With no line to blame, the reason follows the file name directly, without a number.
  EXPECT_TRUE(contains(r.err, "no_such_file.scn: cannot read the scenario")) << r.err;
}

// --- Wrong files

struct WrongFile {
  std::string text;
  // Counted from 1, with blank and comment lines included.
  int line;
  // A part of the message, not the whole of it, so a case can leave out the usage hint or the end
  // of a long list.
  std::string reason;
};

class WrongFiles : public ::testing::TestWithParam<WrongFile> {};

TEST_P(WrongFiles, ExitTwoWithFileLineAndReason) {
  // A new arena for each case, so that names bound with let, presets and loaded scenes cannot leak
  // from one to the next.
  ArenaRun arena;
  const RunResult r = arena.run(GetParam().text, "bad.scn");
  EXPECT_EQ(r.status, 2) << r.out;
  const std::string lead = "bad.scn:" + std::to_string(GetParam().line) + ": ";
  // Searching backwards from position 0 can match at the very start alone, so this is a
  // starts-with test.
  EXPECT_EQ(r.err.rfind(lead, 0), 0u) << r.err;
  EXPECT_TRUE(contains(r.err, GetParam().reason)) << r.err;
  // The run stops at its first fault, so one line is all that may appear.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, WrongFiles,
    ::testing::Values(
        WrongFile{"launch\nfly away", 2, "unknown command 'fly'"},
        WrongFile{"\"launch\"", 1, "unknown command 'launch'"},
        WrongFile{"frames ten", 1, "N: 'ten' is not a whole number"},
        WrongFile{"frames 1.5", 1, "N: '1.5' is not a whole number"},
        WrongFile{"dt -1", 1, "SECONDS must be more than 0"}, WrongFile{"dt 2", 1, "at most 1 second"},
        WrongFile{"advance soon", 1, "SECONDS: 'soon' is not a number"},
        WrongFile{"expect timescale 1,5", 1, "X: '1,5' is not a number"},
        WrongFile{"# fine\nexpect log \"never closed", 2, "unterminated quote"},
        WrongFile{"load Arena\nexpect active /Nope true", 2, "/Nope: no object at /Nope"},
        WrongFile{"expect active /World", 1, "missing BOOL (usage: expect active TARGET BOOL)"},
        WrongFile{"expect field", 1, "missing TARGET (usage: expect field TARGET VALUE [~TOL])"},
        WrongFile{"prefs set coins", 1, "missing INT"}, WrongFile{"let", 1, "missing NAME"},
        WrongFile{"launch now", 1, "unexpected 'now' after the last argument"},
        WrongFile{"expect quit please", 1, "unexpected 'please'"},
        WrongFile{"expect flying /World", 1, "unknown check 'flying'"},
        WrongFile{"until expect active /World true", 1, "without 'expect'"},
        WrongFile{"expect field $x 1", 1, "$x is not bound"},
        WrongFile{"let x /World\nexpect field $y 1", 2, "$y is not bound"},
        WrongFile{"expect active /World maybe", 1, "BOOL: 'maybe' is not true or false"},
        WrongFile{"expect active /World/ true", 1, "bad target '/World/'"},
        WrongFile{"load Nowhere", 1, "no scene 'Nowhere' in the build list (0 Arena, 1 Second)"},
        WrongFile{"load 7", 1, "no scene '7'"},
        WrongFile{"load Arena\nexpect field Probe.speed fast", 2,
                  "'fast' cannot be compared: the target holds a number"},
        WrongFile{"load Arena\nexpect field Probe.ready 3", 2, "the target holds a boolean"},
        WrongFile{"load Arena\nexpect field Probe.stops 3", 2, "names an array of 3, not a value"},
        WrongFile{"prefs set coins many", 1, "INT: 'many' is not a whole number"},
        WrongFile{"prefs set coins 99999999999", 1, "outside"},
        WrongFile{"prefs move coins", 1, "set or delete must be one of set, delete"},
        WrongFile{"expect prefs coins lots", 1, "INT or absent: 'lots' is not a whole number"},
        WrongFile{"select speed=3", 1, "'speed=3' is not mode=M, levelNo=L or carNumber=C"},
        WrongFile{"select mode=1 mode=2", 1, "mode is given twice"}, WrongFile{"select", 1, "missing mode=M"},
        WrongFile{"preset Probe 3", 1, "'Probe' is not Class.field"},
        WrongFile{"preset Probe.target/Door 3", 1, "is not Class.field"},
        WrongFile{"preset Ghost.speed 3", 1, "no script class named 'Ghost'"},
        WrongFile{"preset Probe.speed fast\nload Arena", 1,
                  "preset Probe.speed: 'fast' is not a whole number"},
        WrongFile{"preset Probe.nope 1\nload Arena", 1, "Probe has no field 'nope'"},
        WrongFile{"key escape sideways", 1, "down or up must be one of down, up"},
        WrongFile{"focus elsewhere", 1, "background or foreground must be one of background, foreground"},
        WrongFile{"mark", 1, "missing TARGET"}, WrongFile{"log wipe", 1, "clear must be one of clear"},
        WrongFile{"until active /World true within 0", 1, "within: '0' is not a number of seconds above 0"},
        WrongFile{"expect position /World 1 2", 1, "missing Z"},
        WrongFile{"expect position /World 1 2 3 ~x", 1, "tolerance: '~x'"},
        WrongFile{"load Arena\nexpect moved /World 1", 2, "/World has no mark"},
        WrongFile{"expect count 9x 1", 1, "'9x' is not a class name"},
        WrongFile{"expect count Ghost 0", 1, "no script class named 'Ghost'"},
        WrongFile{"load Arena\ncall Probe Add five", 2,
                  "call Probe.Add: argument 1: 'five' is not a whole number"},
        WrongFile{"load Arena\ncall Probe Add", 2, "call Probe.Add: it takes 1 argument, not 0"},
        WrongFile{"load Arena\ncall Probe Fly", 2, "Probe has no operation Fly"},
        WrongFile{"load Arena\npress /World", 2, "/World has no button"},
        WrongFile{"expect played /World\nexpect enabled /World Probe maybe", 2, "BOOL: 'maybe'"},
        WrongFile{"load Arena\nexpect enabled /World Camera true", 2, "/World has no Camera component"},
        WrongFile{"window 10 10", 1, "W: 10 is outside 64 to 16384"},
        WrongFile{"window 800", 1, "missing H (usage: window W H | window portrait | window landscape)"},
        WrongFile{"window sideways", 1, "W: 'sideways' is not a whole number"},
        WrongFile{"window portrait 2", 1, "unexpected '2'"}, WrongFile{"click", 1, "missing TARGET"},
        WrongFile{"load Arena\nclick /World", 2, "/World is not a UI element: no canvas above it"},
        WrongFile{"screenshot", 1, "missing FILE"}, WrongFile{"screenshot \"\"", 1, "FILE must not be empty"},
        WrongFile{"expect on-screen /World", 1, "missing BOOL (usage: expect on-screen TARGET BOOL)"},
        WrongFile{"expect controls-on-screen now", 1, "unexpected 'now'"},
        // Plain decimal numbers only.
        WrongFile{"prefs set coins +5", 1, "INT: '+5' is not a whole number"},
        WrongFile{"advance 1e300", 1, "SECONDS: '1e300' is not a number"},
        WrongFile{"expect timescale 0x10", 1, "X: '0x10' is not a number"},
        WrongFile{"expect timescale .5", 1, "X: '.5' is not a number"},
        WrongFile{"expect timescale 1.", 1, "X: '1.' is not a number"},
        WrongFile{"expect timescale inf", 1, "X: 'inf' is not a number"},
        WrongFile{"dt 1e-2", 1, "SECONDS: '1e-2' is not a number"},
        WrongFile{"frames +3", 1, "N: '+3' is not a whole number"},
        // A run time beyond 24 hours of game time.
        WrongFile{"advance 86401", 1, "SECONDS: 86401 s is beyond 24 hours of game time"},
        WrongFile{"until active /World true within 90000", 1,
                  "within: 90000 s is beyond 24 hours of game time"},
        WrongFile{"frames 5184001", 1, "N: 5184001 frames of 0.0166667 s are beyond 24 hours of game time"},
        WrongFile{"dt 1\nframes 86401", 2, "N: 86401 frames of 1 s are beyond 24 hours"},
        WrongFile{"drive /World within 100000", 1, "SECONDS: 100000 s is beyond 24 hours"},
        WrongFile{"play-level within 86400.5", 1, "beyond 24 hours"},
        // A key the game does not know.
        WrongFile{"key nosuchkey down", 1, "NAME: 'nosuchkey' is not a key the game knows"},
        WrongFile{"key f13 down", 1, "'f13' is not a key the game knows"},
        // The second edition's set-up lines.
        WrongFile{"ads banner paid 5 dollars", 1, "CURRENCY: 'dollars' is not a currency code"},
        WrongFile{"ads banner paid lots USD", 1, "MICROS: 'lots' is not a whole number"},
        WrongFile{"ads consent paid 5 USD", 1, "paid applies to an ad kind, not to consent"},
        WrongFile{"ads banner stored-given", 1, "stored-given applies to consent only"},
        WrongFile{"clock advance -1", 1, "HOURS must not be negative"},
        WrongFile{"clock forward 1", 1, "advance must be one of advance"},
        WrongFile{"loading hold 0.95", 1, "P: a background load reports 0 to 0.9 while it builds, not 0.95"},
        WrongFile{"loading wait", 1, "hold or release must be one of hold, release"},
        WrongFile{"place 1 2 3", 1, "missing YAW"},
        WrongFile{"preset Probe.stops [1, 2", 1, "the list has no closing ]"},
        WrongFile{"preset Probe.stops [1,, 2]", 1, "an empty entry in the list"},
        WrongFile{"preset Probe.stops [1 2]", 1, "entries of a list are parted by commas"},
        WrongFile{"expect played /World x", 1, "N: 'x' is not a whole number"},
        WrongFile{"expect no-event", 1, "missing \"NAME\""}));

// Commands whose subsystem the run does not have (the arena installs no ad
// network, no analytics service and no menu selection) parse in full, then
// stop the run before anything runs.
class NotAvailable : public ::testing::TestWithParam<std::string> {};

TEST_P(NotAvailable, ExitTwoSayingSo) {
  ArenaRun arena;
  const RunResult r = arena.run("load Arena\n" + GetParam() + "\n", "later.scn");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_EQ(r.err.rfind("later.scn:2: ", 0), 0u) << r.err;
  EXPECT_TRUE(contains(r.err, "not available yet")) << r.err;
  // No totals either: the run ended before a check could be counted.
  EXPECT_EQ(r.out, "");
}

// Each entry is well formed, so the missing service is the one thing that can be wrong with it.
// The until entry makes sure that a wait on such a check is refused outright and not reported as a
// wait that ran out.
INSTANTIATE_TEST_SUITE_P(MissingServices, NotAvailable,
                         ::testing::Values("ads interstitial no-fill", "ads banner paid 5 USD",
                                           "ads consent stored-given", "ads banner error \"timeout\"",
                                           "ads rewarded latency 2",
                                           "ads consent consent-error \"no network\"", "close-ad", "watch-ad",
                                           "analytics available", "analytics unavailable Firebase",
                                           "expect banner top shown", "expect showing-ad app-open",
                                           "expect no-ad", "expect event \"ad_impression\"",
                                           "expect event \"ad_paid\" \"value\" \"120\"", "expect events 3",
                                           "until no-ad within 5", "select mode=1 levelNo=2"));

// This script has two faults, a bad ad kind and a service the arena lacks, and the bad word is the
// one reported. The shared name does not clash with the table above, whose tests GoogleTest lists
// under MissingServices/NotAvailable.
TEST(NotAvailable, ArgumentsAreStillCheckedFirst) {
  ArenaRun arena;
  const RunResult r = arena.run("ads sideways fill\n", "later.scn");
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(contains(r.err, "TARGET must be one of banner, interstitial")) << r.err;
}

// --- Commands

TEST(Commands, PresetSetsFieldsOfInstancesBeforeTheyWake) {
  ArenaRun arena;
  // The presets are given before the load, and speedAtAwake reads 9, so the value was in place
  // when Probe woke. A class preset reaches its instances as each one wakes: the walker on /Hidden
  // still has speed 0 after the load and gets 2.5 once the object is shown.
  const RunResult r = arena.run(
      "preset Probe.speed 9\n"
      "preset Probe.settings.depth 5\n"
      "preset Probe.title \"big bus\"\n"
      "preset Probe.target /World/Stops\n"
      "preset Walker.speed 2.5\n"
      "load Arena\n"
      "expect field Probe.speedAtAwake 9\n"
      "expect field Probe.settings.depth 5\n"
      "expect field Probe.title \"big bus\"\n"
      "expect log \"probe big bus started\"\n"
      "expect field Probe.target /World/Stops\n"
      "expect field Walker#4.speed 0\n"  // /Hidden has not woken yet
      "expect field Walker#2.speed 2.5\n"
      "until active /Hidden true\n"
      "expect field Walker#4.speed 2.5\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // Eight expects and one until: a wait that succeeds counts as one passed check.
  EXPECT_EQ(r.out, "9 passed, 0 failed\n");
}

TEST(Commands, UntilRunsFramesUntilItHoldsOrItsTimeIsUp) {
  ArenaRun arena;
  // The load runs one frame and the failed wait 60 more, 1 s at 1/60 s each, which makes 61 steps.
  // /Hidden is already shown by then, so the next until holds at once and runs no frame. With dt
  // 0.25 a second is just 4 frames, giving 65.
  const RunResult r = arena.run(
      "load Arena\n"
      "until field Probe.speed 100 within 1\n"  // 60 frames at 1/60 s, then fails
      "expect field /World/Bus|Walker.steps 61\n"
      "until active /Hidden true\n"  // shown once a second of game time has passed
      "expect field /World/Bus|Walker.steps 61\n"
      "dt 0.25\n"
      "until field Probe.speed 100 within 1\n"
      "expect field /World/Bus|Walker.steps 65\n");
  EXPECT_EQ(r.status, 1);
  // A wait that runs out does not end the script. Both are reported with the last value seen, and
  // the checks after them still run.
  EXPECT_EQ(r.out,
            "test.scn:2: expected Probe.speed = 100 within 1 s, got 3\n"
            "test.scn:7: expected Probe.speed = 100 within 1 s, got 3\n"
            "4 passed, 2 failed\n");
}

TEST(Commands, UntilWaitsForATargetThatIsNotThereYet) {
  ArenaRun arena;
  // Inside an until, a tag that finds no object means not yet, so the wait goes on and its failure
  // reports the lookup's reason. The second until names no limit, so the default must outlast the
  // second that passes before /Hidden appears. It also needs the value tested after each frame,
  // since steps equals 3 for one frame and then moves on.
  const RunResult r = arena.run(
      "load Arena\n"
      "until field @Hidden none within 0.1\n"  // no such tag: a check that cannot hold yet
      "until field /Hidden|Walker.steps 3\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "test.scn:2: expected field @Hidden none within 0.1 s, got @Hidden: no object tagged \"Hidden\" "
            "is active\n"
            "1 passed, 1 failed\n");
}

TEST(Commands, UntilStopsAtANameThatCanNeverResolve) {
  ArenaRun arena;
  // A missing object may still turn up, but the fields of a class are fixed, so waiting could not
  // help. This makes the script wrong, with status 2, instead of a wait that failed with status 1.
  const RunResult r = arena.run("load Arena\nuntil field Probe.nope 1 within 5\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(contains(r.err, "test.scn:2: Probe.nope: Probe has no field 'nope'")) << r.err;
}

TEST(Commands, FramesAdvanceAndDtStepTheClock) {
  ArenaRun arena;
  // Steps add up as 1 for the load and 9 for frames, which is 10; then 0.5 s at 1/60 s is 30 more,
  // and 1 s at 0.1 s is 10 more, making 50. Asking for 0 frames is allowed and runs none.
  const RunResult r = arena.run(
      "load Arena\n"
      "frames 9\n"
      "expect field /World/Bus|Walker.steps 10\n"
      "advance 0.5\n"
      "expect field /World/Bus|Walker.steps 40\n"
      "dt 0.1\n"
      "advance 1\n"
      "expect field /World/Bus|Walker.steps 50\n"
      "frames 0\n"
      "expect field /World/Bus|Walker.steps 50\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // The first 40 frames last 1/60 s each, the load's frame included, and the last 10 make up 1 s.
  // The runtime's real time thus follows the scripted steps and not the wall clock, which keeps
  // the result the same on a slow machine.
  EXPECT_NEAR(arena.runtime().time().realtimeSinceStartup(), 40.0 / 60.0 + 1.0, 1e-9);
}

TEST(Commands, MarkMovedTurnedAndWhereObjectsAre) {
  ArenaRun arena;
  // The mark is set after the load's own frame, so moved and turned give exactly one second's
  // worth, 2 m and 45 degrees. Position and rotation include that first frame: 2 + 2/60 = 2.0333 m
  // and 45 + 45/60 = 45.75 degrees. The line with 360 must hold as well, since angles a full turn
  // apart are equal.
  const RunResult r = arena.run(
      "preset Walker.speed 2\n"
      "preset Walker.turnRate 45\n"
      "load Arena\n"
      "mark /World/Stops/Pickup\n"
      "advance 1\n"
      "expect moved /World/Stops/Pickup 2 ~0.001\n"
      "expect turned /World/Stops/Pickup 45 ~0.01\n"
      "expect position /World/Stops/Pickup 0 0 2.0333 ~0.001\n"
      "expect rotation /World/Stops/Pickup 0 45.75 0 ~0.01\n"
      "expect rotation /World/Stops/Pickup 0 45.75 360 ~0.01\n"
      "expect moved /World/Stops/Pickup 3\n"
      "expect same-position /World/Bus/Door /World/Bus/Seat\n"
      "expect same-rotation /World/Bus/Door /World/Bus\n"
      "expect scale /World 1 1 1\n"
      "expect parent /World/Bus/Door /World/Bus\n"
      "expect parent /World none\n"
      "expect parent /World/Bus /World/Stops\n");
  EXPECT_EQ(r.status, 1) << r.err;
  // The parent check looks at the direct parent: the bus sits under /World, beside /World/Stops. A
  // root object has the parent none, which the line before relies on.
  EXPECT_EQ(r.out,
            "test.scn:11: expected /World/Stops/Pickup moved 3 m, got 2 m\n"
            "test.scn:17: expected /World/Bus under /World/Stops, got /World\n"
            "10 passed, 2 failed\n");
}

TEST(Commands, CallOperationsAsAControlWould) {
  ArenaRun arena;
  // Speed starts at 3, Grow makes it 4 and Add 5 makes it 9. The operation's parameter decides how
  // an argument is read, so the bare 42 reaches Rename as text. Quit is noted for the check but
  // does not end the script: Visit is called after it and its address is still recorded.
  const RunResult r = arena.run(
      "load Arena\n"
      "call Probe Grow\n"
      "call /World Add 5\n"  // an object: the first of its components with that operation
      "call Probe Rename \"night bus\"\n"
      "call Probe Rename 42\n"
      "expect field Probe.speed 9\n"
      "expect field Probe.title \"42\"\n"
      "call Probe Quit\n"
      "call Probe Visit\n"
      "expect quit\n"
      "expect url \"https://example.org/fareway\"\n"
      "expect url \"https://example.org/other\"\n");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out,
            "test.scn:12: expected url \"https://example.org/other\" opened, got opened "
            "\"https://example.org/fareway\"\n"
            "4 passed, 1 failed\n");
}

TEST(Commands, KeysFocusSeedMemoryLogAndPrefs) {
  ArenaRun arena;
  // Key names ignore case, so Escape down and escape up are the same key. Held over three frames
  // it counts as one press. Going to the background and back makes two focus changes. Seeding with
  // 7 again before the second Roll must bring back the first result. The log clear removes the
  // line written at start, and the rename after it does not write that line again.
  const RunResult r = arena.run(
      "load Arena\n"
      "key Escape down\n"
      "frames 3\n"
      "key escape up\n"
      "frames 1\n"
      "expect field Probe.escapes 1\n"
      "focus background\n"
      "expect field Probe.focused false\n"
      "focus foreground\n"
      "expect field Probe.focusChanges 2\n"
      "seed 7\n"
      "call Probe Roll\n"
      "let first Probe.roll\n"
      "seed 7\n"
      "call Probe Roll\n"
      "expect field Probe.roll =$first\n"
      "device-memory 512\n"
      "call Probe ReadMemory\n"
      "expect field Probe.memory 512\n"
      "prefs set levels 3\n"
      "expect prefs levels 3\n"
      "expect prefs coins absent\n"
      "expect prefs levels absent\n"
      "log clear\n"
      "call Probe Rename x\n"
      "expect no-log \"probe bus started\"\n"
      "expect enabled /World Probe true\n"
      "expect count Walker 5\n"
      "expect count Probe 1\n"
      "expect scene Second\n");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out,
            "test.scn:23: expected prefs \"levels\" absent, got 3\n"
            "test.scn:30: expected scene Second, got Arena (build index 0)\n"
            "11 passed, 2 failed\n");
  // Read from the runtime and not through a check, to prove that prefs set wrote to the store the
  // game itself uses.
  EXPECT_EQ(arena.runtime().prefs().getInt("levels"), 3);
}

TEST(Commands, SelectSetsTheMenuSelectionWhenTheGameHasIt) {
  // The arena does not register the menu class; the game does (game_setup_test.cpp).
  ArenaRun arena;
  // The argument is well formed, so the refusal is about the missing menu; a bad one such as
  // speed=3 is turned down for its wording instead.
  const RunResult r = arena.run("select carNumber=2\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(contains(r.err, "select is not available yet")) << r.err;
}

TEST(Commands, AGameThatThrowsEndsTheRunAsAFailure) {
  // Built by hand instead of through ArenaRun, because the only scene wanted is one whose build
  // step throws.
  fw::Runtime runtime;
  runtime.addScene({"Broken", [] {
                      return std::vector<fw::BuildStep>{
                          [](fw::Scene&) { throw std::runtime_error("data/level1.txt:3: no such stop"); }};
                    }});
  scenario::ScenarioRunner runner(runtime);
  std::ostringstream out;
  std::ostringstream err;
  // The exception must be caught inside runText; if it came through, the test would end here
  // without a status.
  const int status = runner.runText("launch\nexpect quit\n", "broken.scn", out, err);
  // The script is well formed and the game is what broke, so this counts as a failure and not as a
  // wrong script.
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(runner.gameStopped());
  EXPECT_EQ(
      out.str(),
      "broken.scn:1: expected the game to keep running, got it stopped: data/level1.txt:3: no such stop\n"
      "0 passed, 1 failed\n");
}

}  // namespace
}  // namespace fareway::testing
