// Every target form resolved against the arena scene (arena.hpp), through
// `expect field`, as a scenario reaches it.

#include <gtest/gtest.h>

#include "arena.hpp"

namespace fareway::testing {
namespace {

// One row of the table: the two strings are spliced into "expect field <target> <value>". The
// value may be a literal, another target for the same object, or '=' and a target whose value must
// match, as in "=Walker#1.steps".
struct Resolves {
  std::string target;
  std::string value;
};

// The plain TEST cases further down share only the name. gtest registers the table's cases as
// EveryForm/TargetResolves, so a suite without a fixture can stand beside it.
class TargetResolves : public ::testing::TestWithParam<Resolves> {};

// Each row loads the arena afresh, so no row sees what another has changed. The exact summary
// matters as well as the status: it proves that one expectation really ran. Probe.speed with 3,
// for example, runs "load Arena" and then "expect field Probe.speed 3".
TEST_P(TargetResolves, ToWhatTheFormNames) {
  ArenaRun arena;
  const std::string line = "expect field " + GetParam().target + " " + GetParam().value;
  const RunResult r = arena.run("load Arena\n" + line + "\n");
  EXPECT_EQ(r.status, 0) << line << "\n" << r.out << r.err;
  EXPECT_EQ(r.out, "1 passed, 0 failed\n");
}

// The rows lean on each other and on the arena's layout. Walker#0 to Walker#4 follow scene order
// and count the inactive /Hidden, so adding, removing or moving a Walker there shifts these
// numbers and the "5 live instances" reasons in the table of failures. Probe.ratio is matched with
// both 0.5 and 0.50004, so numbers compare with a small tolerance, while "yes" stands for true and
// quotes around a text are dropped.
INSTANTIATE_TEST_SUITE_P(
    EveryForm, TargetResolves,
    ::testing::Values(
        // paths, scenes, tags; inactive objects resolve by path
        Resolves{"/World/Bus", "@Player"}, Resolves{"Arena:/World/Bus/Door", "/World/Bus/Door"},
        Resolves{"/Hidden", "/Hidden"}, Resolves{"/World/Stops/Drop", "Probe.settings.anchor"},
        // the live instance (its Instance) and its fields, static ones too
        Resolves{"Probe", "/World"}, Resolves{"Probe.speed", "3"}, Resolves{"Probe.counter", "0"},
        Resolves{"Probe.ratio", "0.5"}, Resolves{"Probe.ratio", "0.50004"}, Resolves{"Probe.ready", "true"},
        Resolves{"Probe.ready", "yes"}, Resolves{"Probe.title", "bus"}, Resolves{"Probe.title", "\"bus\""},
        Resolves{"Probe.offset", "\"1 2 3\""}, Resolves{"Probe.target", "/World/Bus"},
        Resolves{"Probe.partner", "/World/Stops/Pickup"}, Resolves{"Probe.partner", "Walker#2"},
        // arrays and records
        Resolves{"Probe.stops[1]", "20"}, Resolves{"Probe.doors[1]", "/World/Stops/Pickup"},
        Resolves{"Probe.settings.depth", "2"}, Resolves{"Probe.settings.label", "deep"},
        // through references to objects and components
        Resolves{"Probe.target/Door", "/World/Bus/Door"}, Resolves{"Probe.partner/..", "/World/Stops"},
        Resolves{"Probe.settings.anchor|Walker.steps", "0"},
        // instances by number, in scene order, active or not
        Resolves{"Walker#0", "/World/Bus"}, Resolves{"Walker#2", "/World/Stops/Pickup"},
        Resolves{"Walker#3", "/World/Stops/Drop"}, Resolves{"Walker#4", "/Hidden"},
        Resolves{"Walker#3.steps", "0"}, Resolves{"Walker#0.steps", "=Walker#1.steps"},
        // children by name and number, parent, root
        Resolves{"/World/Bus/#1", "/World/Bus/Seat"}, Resolves{"/World/Bus/Door/..", "/World/Bus"},
        Resolves{"/World/Bus/Door/^", "/World"}, Resolves{"/World/Bus/../Stops/#0", "/World/Stops/Pickup"},
        // a component's field on an object
        Resolves{"/World/Bus|Walker.steps", "1"}, Resolves{"@Player|Walker.speed", "0"},
        Resolves{"/World|Probe.title", "=Probe.title"}));

// A bare class name works here because the scene holds a single Walker, which the count confirms.
// In the arena the same name is refused, since five are live and none is preferred.
TEST(TargetResolves, ClassWithoutInstanceIsItsOnlyLiveInstance) {
  ArenaRun arena;
  const RunResult r = arena.run("load Second\nexpect field Walker /Other\nexpect count Walker 1\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

// A binding holds the object itself, not the text that found it: $bus still resolves after Hide
// has made it inactive, and its Walker can still be read. Vanish then destroys it, and the binding
// must report that both before and after the next frame. The Walkers drop from the arena's five to
// three, while the bound stop value stays 10.
TEST(TargetResolves, BoundNamesKeepWhatTheyNamedWhenItIsDeactivatedOrDestroyed) {
  ArenaRun arena;
  const RunResult r = arena.run(
      "load Arena\n"
      "let bus @Player\n"
      "let firstStop Probe.stops[0]\n"
      "let stops Probe.stops\n"
      "call Probe Hide\n"
      "expect active $bus false\n"
      "expect field $bus /World/Bus\n"
      "expect field $bus|Walker.steps 1\n"
      "expect field $stops[2] 30\n"
      "call Probe Vanish\n"
      "expect destroyed $bus\n"  // on its way out: lookups no longer find it
      "frames 1\n"
      "expect destroyed $bus\n"
      "expect destroyed /World/Bus\n"
      "expect destroyed /World/Stops\n"
      "expect count Walker 3\n"
      "expect field $firstStop 10\n");
  // Ten expectations run and the one on /World/Stops is meant to fail, which shows that
  // "destroyed" does not pass for an object that is still there. A failed expectation gives status
  // 1 and does not end the run: the two after it are still counted.
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(
      r.out,
      "test.scn:15: expected /World/Stops destroyed, got /World/Stops still there\n9 passed, 1 failed\n");
}

// Asking whether $bus is destroyed is a valid question, but stepping through it to a child is not.
// That gives status 2, a wrong file, rather than the status 1 of a failed expectation, even though
// the value asked for is "none".
TEST(TargetResolves, ABoundObjectThatIsGoneCannotBeReachedThrough) {
  ArenaRun arena;
  const RunResult r =
      arena.run("load Arena\nlet bus @Player\ncall Probe Vanish\nframes 1\nexpect field $bus/Door none\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("test.scn:5: $bus/Door: what $bus named has been destroyed"), std::string::npos)
      << r.err;
}

// The reason is a fragment looked for anywhere in the error, so a row can quote just the part that
// tells its failure from the others.
struct Unresolved {
  std::string target;
  std::string reason;
};

class TargetDoesNotResolve : public ::testing::TestWithParam<Unresolved> {};

TEST_P(TargetDoesNotResolve, IsAWrongFileNamingLineAndReason) {
  ArenaRun arena;
  const RunResult r = arena.run("load Arena\n\nexpect field " + GetParam().target + " 0\n");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_EQ(r.err.rfind("test.scn:3: " + GetParam().target + ": ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(GetParam().reason), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "") << "no summary for a wrong file";
}

// Each row is well formed and fails only against the loaded scene. A plain path is looked up
// whole, so /World/Bus/Nope is reported in full, while Probe.target/Nope first reaches the bus and
// then names the missing child. Numbers count from 0: the bus has 2 children, so #1 is its last,
// and an array of 3 ends at entry 2.
INSTANTIATE_TEST_SUITE_P(
    EveryForm, TargetDoesNotResolve,
    ::testing::Values(Unresolved{"/World/Nope", "no object at /World/Nope"},
                      Unresolved{"Nope:/World", "no loaded scene named \"Nope\""},
                      Unresolved{"Walker", "5 live instances of Walker"},
                      Unresolved{"Ghost", "no script class named 'Ghost'"},
                      Unresolved{"Probe.nope", "Probe has no field 'nope'"},
                      Unresolved{"Probe.settings.nope", "the record has no field 'nope'"},
                      Unresolved{"Walker#9", "there are 5 live instances of Walker"},
                      Unresolved{"Probe.stops[5]", "entry 5 of an array of 3"},
                      Unresolved{"/World/Bus/#7", "has 2 children"},
                      Unresolved{"/World/..", "is a root object"},
                      Unresolved{"/World|Camera", "has no Camera component"},
                      Unresolved{"@Nobody", "no object tagged \"Nobody\""},
                      Unresolved{"/World/Bus/Nope", "no object at /World/Bus/Nope in the loaded scenes"},
                      Unresolved{"Probe.target/Nope", "/World/Bus has no child \"Nope\""},
                      Unresolved{"Probe.target.speed", "asks an object for a field"},
                      Unresolved{"Probe.speed/Door", "where an object is needed"},
                      Unresolved{"Probe.speed[0]", "[i] needs an array"}));

}  // namespace
}  // namespace fareway::testing
