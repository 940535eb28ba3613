// Operations as code reaches them: `call` with several arguments, vectors,
// booleans and callbacks that count (`probe NAME`), `spawn`, and the checks
// of what ran (`expect calls`, `expect probe`), counted wherever the call
// comes from.

#include <gtest/gtest.h>

#include "arena.hpp"

namespace fareway::testing {
namespace {

// Probe starts with speed 3 and offset (1, 2, 3). Add 4 gives 7. The first Move is doubled to (2,
// 0, -4) and gives (3, 2, -1); the second, sent by object path and with commas in its vector, adds
// (0.5, 0.5, 0) once and gives (3.5, 2.5, -1).
TEST(Call, PassesEveryKindOfArgument) {
  ArenaRun arena;
  const RunResult r = arena.run(
      "load Arena\n"
      "call Probe Add 4\n"
      "call Probe Rename \"long bus\"\n"
      "call Probe Move \"1 0 -2\" true\n"
      "call /World Move \"0.5, 0.5, 0\" off\n"
      "expect field Probe.speed 7\n"
      "expect field Probe.title \"long bus\"\n"
      "expect field Probe.offset \"3.5 2.5 -1\"\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "3 passed, 0 failed\n");
}

// A probe's count adds up over calls that hand out the same name. The loaded Probe keeps ready
// true despite the preset, so done runs 2 + 3 = 5 times and failed stays at 0.
TEST(Call, ProbesCountTheCallbacksTheGameMakes) {
  ArenaRun arena;
  const RunResult r = arena.run(
      "load Arena\n"
      "call Probe Try 2 probe done probe failed\n"
      "expect probe done 2\n"
      "expect probe failed 0\n"
      "preset Probe.ready false\n"
      "call Probe Try 3 probe done probe failed\n"
      "expect probe done 4\n"
      "expect probe failed 0\n");
  EXPECT_EQ(r.status, 1);
  // The preset applies to instances made later; the probe still stands ready.
  EXPECT_EQ(r.out, "test.scn:7: expected probe done called 4 times, got 5\n3 passed, 1 failed\n");
}

// countCall in the operation's own body does the counting, so calls from C++ and through Invoke
// count like those from a scenario. The third Grow arrives after 0.5 seconds of game time, the
// delay GrowTwice asks for.
TEST(Call, CountsEveryRunOfAnOperationWhoeverCallsIt) {
  ArenaRun arena;
  const RunResult r = arena.run(
      "load Arena\n"
      "call Probe GrowTwice\n"
      "expect calls Probe.GrowTwice 1\n"
      "expect calls Probe.Grow 2\n"  // from the code of GrowTwice
      "advance 0.5\n"
      "expect calls Probe.Grow 3\n"  // and its delayed call
      "calls clear\n"
      "expect calls Probe.Grow 0\n"
      "call Probe Grow\n"
      "expect calls Probe.Grow 1\n"
      "expect calls Probe.Add 0\n"
      "expect calls Probe.Grow 2\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "test.scn:12: expected Probe.Grow called 2 times since the last calls clear, got 1\n"
            "6 passed, 1 failed\n");
}

// Indices start at 0 and include inactive objects: the Bus has 0 and 1, Pickup 2, Drop 3, the
// spawned child 4, Hidden 5 and the spawned root 6. The child therefore pushes Hidden's Walker
// from 4 to 5.
TEST(Spawn, MakesAnInstanceThatWakesAsASceneObjectWould) {
  ArenaRun arena;
  const RunResult r = arena.run(
      "load Arena\n"
      "expect count Walker 5\n"
      "preset Walker.speed 6\n"
      "spawn Walker\n"
      "spawn Walker under /World/Stops\n"
      "expect count Walker 7\n"
      // In scene order: the new root comes last, the new child after /World/Stops/Drop.
      "expect field Walker#6.speed 6\n"
      "expect parent Walker#4 /World/Stops\n"
      "expect field Walker#4.speed 6\n"
      "frames 1\n"
      "expect field Walker#6.steps 1\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "6 passed, 0 failed\n");
}

struct WrongCall {
  std::string text;
  std::string reason;
};

class WrongCalls : public ::testing::TestWithParam<WrongCall> {};

TEST_P(WrongCalls, AreErrorsOfTheFile) {
  ArenaRun arena;
  const RunResult r = arena.run("load Arena\n" + GetParam().text, "bad.scn");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_EQ(r.err.rfind("bad.scn:2: ", 0), 0u) << r.err;
  EXPECT_TRUE(contains(r.err, GetParam().reason)) << r.err;
}

// probe NAME counts as one argument, so Try 1 probe a passes two. Quoted digits stay text and
// don't fit a whole number, and 99999999999 is beyond the range of the int that Add takes.
INSTANTIATE_TEST_SUITE_P(
    Table, WrongCalls,
    ::testing::Values(
        // An argument an operation does not take.
        WrongCall{"call Probe Grow 5", "call Probe.Grow: it takes 0 arguments, not 1"},
        WrongCall{"call Probe Try 1 probe a", "call Probe.Try: it takes 3 arguments, not 2"},
        WrongCall{"call Probe Add 2.5", "argument 1: '2.5' is not a whole number"},
        WrongCall{"call Probe Add \"3\"", "argument 1: '3' is not a whole number"},
        WrongCall{"call Probe Add +3", "argument 1: '+3' is not a whole number"},
        WrongCall{"call Probe Move \"1 2\" true", "argument 1: '1 2' is not a vector \"X Y Z\""},
        WrongCall{"call Probe Move \"1 2 3\" 1", "argument 2: '1' is not true or false"},
        WrongCall{"call Probe Try 1 done probe b", "argument 2: 'done' is not a callback; write probe NAME"},
        WrongCall{"call Probe Try probe a probe b probe c",
                  "argument 1: probe a is a callback, and this argument is a whole number"},
        WrongCall{"call Probe Add 99999999999", "argument 1: 99999999999 is out of range"},
        WrongCall{"call Probe Try 1 probe 9 probe b", "probe NAME: '9' is not a name"},
        WrongCall{"expect probe never 1", "no call before this line hands out probe never"},
        WrongCall{"expect calls Probe.Fly 0", "Probe has no operation Fly"},
        WrongCall{"expect calls Ghost.Grow 0", "no script class named 'Ghost'"},
        WrongCall{"expect calls Probe 0", "'Probe' is not Class.OPERATION"},
        WrongCall{"spawn Ghost", "no script class named 'Ghost'"},
        WrongCall{"spawn Walker beside /World", "under must be one of under"},
        WrongCall{"calls forget", "clear must be one of clear"}));

}  // namespace
}  // namespace fareway::testing
