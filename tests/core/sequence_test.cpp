/*
 * Checks on which frame a suspended coroutine resumes and what ends it early, using scripts that
 * write to a journal and a frame counter as the clock. The world here owns two recorders on one
 * object, O1 and O2, and mutes the lifecycle callbacks so that the journal holds mostly what the
 * coroutines write. A test starts a coroutine through a behaviour, which ties it to that behaviour
 * and its object, then steps frames and compares lines, frame numbers or the count of sequences
 * left in the runtime. Frames last a sixtieth of a second, so 0.1 seconds is six of them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "core_fixture.hpp"

namespace fw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Ties a line to its frame, as in `S.1@8`, so that order and timing are checked together.
std::string at(std::string_view what, std::uint64_t frame) { return std::string(what) + "@" + std::to_string(frame); }

// Writes its line when the coroutine frame goes, however the sequence ends.
struct Cleanup {
  // Held by reference, so the journal must outlive the coroutine frames that carry a Cleanup.
  Journal& journal;
  std::string line;
  ~Cleanup() { journal.add(line); }
};

// Writes the result through a reference, so the caller's optional must stay alive for as long as
// the sequence can still resume. An empty optional means the wait is not over.
Sequence waitOnce(Runtime& runtime, WaitAwaiter wait, std::optional<std::uint64_t>& resumedAt) {
  co_await wait;
  resumedAt = runtime.time().frameCount();
}

// Notes "Name.tick" after every wait of `seconds`, for ever.
Sequence ticker(Journal& journal, std::string name, double seconds) {
  Cleanup cleanup{journal, name + ".cleanup"};
  for (;;) {
    co_await Wait(seconds);
    journal.add(name + ".tick");
  }
}

// Notes "Name.<step>@<frame>" at the start of every step.
Sequence steps(Runtime& runtime, Journal& journal, std::string name, std::vector<WaitAwaiter> waits) {
  // The waits live in the coroutine frame because they are passed by value. Two waits give three
  // lines: `.0` before the first, `.1` before the second and `.end` after it.
  int index = 0;
  for (WaitAwaiter wait : waits) {
    journal.add(at(name + "." + std::to_string(index++), runtime.time().frameCount()));
    co_await wait;
  }
  journal.add(at(name + ".end", runtime.time().frameCount()));
}

// O1 and O2 share one object, so a test can tell what follows the object from what follows the
// behaviour. `Other` starts inactive and serves as an unrelated object or as an inactive parent.
class SequenceWorld : public CoreWorld {
 public:
  SequenceWorld() {
    addScene("Test", [this](Scene& s) {
      GameObject& top = s.createRoot("Top");
      GameObject& owner = top.createChild("Owner");
      record(owner, "O1");
      record(owner, "O2");
      s.createRoot("Other").setActive(false);
    });
    addScene("Empty", [](Scene&) {});
    // Muted here for every test of this world; a test that needs one of these callbacks turns it
    // on again with record().
    journal.ignore("Awake");
    journal.ignore("OnEnable");
    journal.ignore("Start");
    journal.ignore("Update");
    journal.ignore("OnDisable");
    journal.ignore("OnDestroy");
  }
  Recorder& owner() { return recorder("Top/Owner", "O1"); }
  // Counts exact matches of a whole line, not of a prefix.
  std::size_t count(std::string_view line) const {
    return static_cast<std::size_t>(std::count(journal.lines().begin(), journal.lines().end(), line));
  }
};

// --- When a wait is over

struct WaitCase {
  std::string name;
  double timeScale;
  WaitAwaiter wait;
  int framesBefore;    // frames run before the sequence starts
  int expectedFrames;  // frames until it resumes; -1: not within ten seconds
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

// Each case gets a fresh world, so a time scale set by one cannot leak into the next.
class WaitTable : public ::testing::TestWithParam<WaitCase>, public SequenceWorld {};

TEST_P(WaitTable, ResumesAfterTheExpectedNumberOfFrames) {
  const WaitCase& c = GetParam();
  open("Test");
  // Lets a case start late. After 36000 frames, ten minutes, a wait of 0.1 seconds must still take
  // six frames, so the clock's rounding may not add up to an extra one.
  step(c.framesBefore);
  runtime.time().setTimeScale(c.timeScale);
  std::optional<std::uint64_t> resumedAt;
  const std::uint64_t startedAt = frameCount();
  owner().StartSequence(waitOnce(runtime, c.wait, resumedAt));
  // Stops at the resume, or after 600 frames, the ten seconds that stand for "never".
  for (int i = 0; i < 600 && !resumedAt; ++i) step();
  if (c.expectedFrames < 0) {
    // The message reads the optional only when the check fails, which is when it holds a value.
    EXPECT_FALSE(resumedAt.has_value()) << "resumed after " << (*resumedAt - startedAt) << " frames";
    EXPECT_EQ(owner().runningSequences(), 1);
  } else {
    ASSERT_TRUE(resumedAt.has_value());
    EXPECT_EQ(*resumedAt - startedAt, static_cast<std::uint64_t>(c.expectedFrames));
    EXPECT_EQ(owner().runningSequences(), 0);
  }
}

const WaitCase kWaits[] = {
    {"ZeroSecondsIsTheNextFrame", 1.0, Wait(0.0), 0, 1},
    {"ZeroSecondsIsTheNextFrameAtTimeScaleZero", 0.0, Wait(0.0), 0, 1},
    {"NextFrameAtTimeScaleZero", 0.0, NextFrame(), 0, 1},
    {"ZeroRealSecondsIsTheNextFrame", 0.0, WaitRealtime(0.0), 0, 1},
    {"ATenthOfASecondIsSixFrames", 1.0, Wait(0.1), 0, 6},
    {"ATenthOfASecondIsSixFramesTenMinutesIn", 1.0, Wait(0.1), 36000, 6},
    {"OneFrameTimeIsOneFrame", 1.0, Wait(1.0 / 60.0), 0, 1},
    {"LessThanAFrameIsOneFrame", 1.0, Wait(0.001), 0, 1},
    {"HalfAFrameMoreIsAFrameMore", 1.0, Wait(0.05 + 1.0 / 120.0), 0, 4},
    {"OneSecondIsSixtyFrames", 1.0, Wait(1.0), 0, 60},
    {"ScaledWaitRunsSlowerAtHalfScale", 0.5, Wait(0.1), 0, 12},
    {"ScaledWaitStandsStillAtTimeScaleZero", 0.0, Wait(0.1), 0, -1},
    {"RealTimeWaitIgnoresTimeScaleZero", 0.0, WaitRealtime(0.1), 0, 6},
    {"RealTimeWaitIgnoresDoubleScale", 2.0, WaitRealtime(0.5), 0, 30},
};
INSTANTIATE_TEST_SUITE_P(Sequences, WaitTable, ::testing::ValuesIn(kWaits), CaseName());

TEST_F(CoreTest, ScaledWaitPausedByTimeScaleZeroGoesOnWhenTimeResumes) {
  addScene("Test", [this](Scene& s) { record(s.createRoot("Owner"), "O1"); });
  open("Test");
  std::optional<std::uint64_t> resumedAt;
  const std::uint64_t startedAt = frameCount();
  recorder("Owner", "O1").StartSequence(waitOnce(runtime, Wait(0.1), resumedAt));
  // Half of the six-frame wait passes before time stops. It must keep that half: 3 frames, 100
  // paused and 3 more make the 106 expected at the end.
  step(3);
  runtime.time().setTimeScale(0.0);
  step(100);
  EXPECT_FALSE(resumedAt.has_value());
  runtime.time().setTimeScale(1.0);
  step(3);
  ASSERT_TRUE(resumedAt.has_value());
  EXPECT_EQ(*resumedAt - startedAt, 106u);
}

// --- What stops a sequence

struct StopCase {
  std::string name;
  // Does the thing under test right after the sequence has started, before any frame has run.
  std::function<void(SequenceWorld&)> act;
  // Runs twelve frames after act, to show that a stopped sequence stays stopped.
  std::function<void(SequenceWorld&)> later;
  bool keepsRunning;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

// Uses a ticker on O1 with a 0.1-second wait, so its first tick is due on the sixth frame, after
// each stopping action has taken effect.
class StopTable : public ::testing::TestWithParam<StopCase>, public SequenceWorld {};

TEST_P(StopTable, SequenceStopsOnlyWhenItsObjectGoes) {
  const StopCase& c = GetParam();
  open("Test");
  owner().StartSequence(ticker(journal, "O1", 0.1));
  c.act(*this);
  step(12);
  // An empty function means there is nothing more to do after the act; calling it unchecked would
  // throw.
  if (c.later) c.later(*this);
  step(30);
  if (c.keepsRunning) {
    // 12 and 30 frames make 42, and one tick every 6 frames gives 7.
    EXPECT_EQ(count("O1.tick"), 7u);
    EXPECT_EQ(count("O1.cleanup"), 0u);
    EXPECT_EQ(runtime.sequences().size(), 1u);
  } else {
    // The act comes before the first tick is due, so a stopped ticker has written none, even after
    // its object was switched on again.
    EXPECT_EQ(count("O1.tick"), 0u);
    // The coroutine itself is gone, its locals destroyed.
    EXPECT_EQ(count("O1.cleanup"), 1u);
    EXPECT_EQ(runtime.sequences().size(), 0u);
  }
}

// Reactivation must not bring a stopped sequence back.
void reactivateOwner(SequenceWorld& w) { w.object("Top/Owner").setActive(true); }

// Sequences follow the active state of their object, inherited from its ancestors, and the life of
// their behaviour. Merely disabling the behaviour does not stop them, nor does anything done to a
// sibling behaviour or another object.
const StopCase kStops[] = {
    {"DeactivatingTheObjectStopsIt", [](SequenceWorld& w) { w.object("Top/Owner").setActive(false); },
     reactivateOwner, false},
    {"DeactivatingAnAncestorStopsIt", [](SequenceWorld& w) { w.object("Top").setActive(false); },
     [](SequenceWorld& w) { w.object("Top").setActive(true); }, false},
    {"DeactivatingAndReactivatingAtOnceStopsIt",
     [](SequenceWorld& w) {
       // No frame runs between the two calls, so the stop has to happen in the deactivation
       // itself; a check made at the next frame would find the object active again.
       w.object("Top/Owner").setActive(false);
       w.object("Top/Owner").setActive(true);
     },
     nullptr, false},
    {"MovingUnderAnInactiveParentStopsIt",
     [](SequenceWorld& w) { w.object("Top/Owner").setParent(&w.object("Other")); }, nullptr, false},
    {"DestroyingTheObjectStopsIt", [](SequenceWorld& w) { w.runtime.destroy(w.object("Top/Owner")); }, nullptr,
     false},
    {"DestroyingTheBehaviourStopsIt", [](SequenceWorld& w) { w.runtime.destroy(w.owner()); }, nullptr, false},
    {"StopAllSequencesStopsIt", [](SequenceWorld& w) { w.owner().StopAllSequences(); }, nullptr, false},
    {"UnloadingTheSceneStopsIt", [](SequenceWorld& w) { w.runtime.loadScene("Empty"); }, nullptr, false},
    {"DisablingTheBehaviourKeepsItRunning", [](SequenceWorld& w) { w.owner().setEnabled(false); }, nullptr, true},
    {"DestroyingAnotherBehaviourKeepsItRunning",
     [](SequenceWorld& w) { w.runtime.destroy(w.recorder("Top/Owner", "O2")); }, nullptr, true},
    {"DeactivatingAnotherObjectKeepsItRunning",
     [](SequenceWorld& w) {
       // `Other` is built inactive, so it must be switched on first for the deactivation to be a
       // real change.
       w.object("Other").setActive(true);
       w.object("Other").setActive(false);
     },
     nullptr, true},
};
INSTANTIATE_TEST_SUITE_P(Sequences, StopTable, ::testing::ValuesIn(kStops), CaseName());

class SequenceTest : public ::testing::Test, public SequenceWorld {};

TEST_F(SequenceTest, StartRunsAtOnceUpToTheFirstWait) {
  open("Test");
  const std::uint64_t f = frameCount();
  // The first step runs inside StartSequence: its line is in the journal before any frame has been
  // stepped.
  owner().StartSequence(steps(runtime, journal, "S", {NextFrame(), NextFrame()}));
  EXPECT_THAT(journal.take(), ElementsAre(at("S.0", f)));
  step(2);
  EXPECT_THAT(journal.take(), ElementsAre(at("S.1", f + 1), at("S.end", f + 2)));
}

TEST_F(SequenceTest, SequenceStartedOnAnInactiveObjectNeverRuns) {
  open("Test");
  object("Top").setActive(false);
  // Not even `S.0` is written, so the coroutine's body does not run on being called, and
  // StartSequence drops it when the object is inactive. Reactivating the object does not start it
  // later.
  owner().StartSequence(steps(runtime, journal, "S", {NextFrame()}));
  object("Top").setActive(true);
  step(3);
  EXPECT_THAT(journal.lines(), IsEmpty());
  EXPECT_EQ(owner().runningSequences(), 0);
}

// Notes two lines in each of `count` steps.
Sequence twoLinesAStep(Journal& journal, std::string name, int count) {
  for (int i = 0; i < count; ++i) {
    journal.add(name + "." + std::to_string(i) + "a");
    journal.add(name + "." + std::to_string(i) + "b");
    co_await NextFrame();
  }
}

// Two sequences take turns only where one waits; resuming comes after every
// Update and before every LateUpdate of the frame.
TEST_F(SequenceTest, TwoSequencesInterleaveOnlyAtWaits) {
  open("Test");
  owner().StartSequence(twoLinesAStep(journal, "A", 3));
  // B has two steps to A's three. On the second frame it resumes, finds its loop done and ends
  // without a line, so A writes alone.
  owner().StartSequence(twoLinesAStep(journal, "B", 2));
  journal.record("Update");
  journal.record("LateUpdate");
  step(2);
  EXPECT_THAT(journal.lines(), ElementsAre("A.0a", "A.0b", "B.0a", "B.0b",                          //
                                           "O1.Update", "O2.Update",                                //
                                           "A.1a", "A.1b", "B.1a", "B.1b",                          //
                                           "O1.LateUpdate", "O2.LateUpdate", "O1.Update", "O2.Update",  //
                                           "A.2a", "A.2b",                                          //
                                           "O1.LateUpdate", "O2.LateUpdate"));
}

TEST_F(SequenceTest, DueSequencesResumeInTheOrderTheyWereStarted) {
  addScene("Two", [this](Scene& s) {
    record(s.createRoot("First"), "F1");
    record(s.createRoot("Second"), "S1");
  });
  open("Two");
  // `Late` is started first, on the object that comes second in the scene. It must still finish
  // before `Also` on frame 6, which shows that ties go by starting order and not by scene order.
  // `Early` is due on frame 3, started later or not.
  const std::uint64_t f = frameCount();
  recorder("Second", "S1").StartSequence(steps(runtime, journal, "Late", {Wait(0.1)}));
  recorder("First", "F1").StartSequence(steps(runtime, journal, "Early", {Wait(0.05)}));
  recorder("First", "F1").StartSequence(steps(runtime, journal, "Also", {Wait(0.1)}));
  journal.take();
  step(6);
  EXPECT_THAT(journal.lines(), ElementsAre(at("Early.end", f + 3), at("Late.end", f + 6), at("Also.end", f + 6)));
}

Sequence deactivatesItsOwnObject(Journal& journal, GameObject& self) {
  journal.add("S.before");
  // The sequence is stopped here while its own code is running. Its frame can be freed only once
  // the step reaches the next wait, so the following line still runs and the one after the wait
  // does not.
  self.setActive(false);
  journal.add("S.after");
  co_await NextFrame();
  journal.add("S.resumed");
}

TEST_F(SequenceTest, StepThatDeactivatesItsOwnObjectFinishesAndNeverResumes) {
  journal.record("OnDisable");
  open("Test");
  GameObject& owner = object("Top/Owner");
  recorder("Top/Owner", "O1").StartSequence(deactivatesItsOwnObject(journal, owner));
  // OnDisable is nested between the two lines of the step, so it runs inside setActive(). Both
  // recorders on the object get it.
  EXPECT_THAT(journal.take(), ElementsAre("S.before", "O1.OnDisable", "O2.OnDisable", "S.after"));
  EXPECT_EQ(recorder("Top/Owner", "O1").runningSequences(), 0);
  step();
  owner.setActive(true);
  step(3);
  EXPECT_THAT(journal.lines(), IsEmpty());
  EXPECT_EQ(runtime.sequences().size(), 0u);
}

Sequence stopsItself(Journal& journal, Behaviour& self) {
  co_await NextFrame();
  journal.add("S.stopping");
  // Other sequences of this behaviour are destroyed during this call, but the caller's own frame
  // has to last until its step is over.
  self.StopAllSequences();
  journal.add("S.stepFinished");
  co_await NextFrame();
  journal.add("S.resumed");
}

TEST_F(SequenceTest, StoppingFromInsideItsOwnStepFinishesTheStepAndStopsTheRest) {
  open("Test");
  owner().StartSequence(stopsItself(journal, owner()));
  // With a zero wait the ticker is due on the same frame, but after the first sequence, which was
  // started earlier. It is stopped before its turn, so it leaves a cleanup line and no tick.
  owner().StartSequence(ticker(journal, "Other", 0.0));
  step(4);
  EXPECT_THAT(journal.lines(), ElementsAre("S.stopping", "Other.cleanup", "S.stepFinished"));
  EXPECT_EQ(owner().runningSequences(), 0);
  EXPECT_EQ(runtime.sequences().size(), 0u);
}

Sequence startsAnother(Runtime& runtime, Journal& journal, Behaviour& self) {
  co_await NextFrame();
  journal.add(at("Outer.step", runtime.time().frameCount()));
  // Starting from inside a running step nests: the inner first step completes before the outer one
  // goes on.
  self.StartSequence(steps(runtime, journal, "Inner", {NextFrame()}));
  journal.add(at("Outer.afterStart", runtime.time().frameCount()));
}

TEST_F(SequenceTest, SequenceStartedByASequenceRunsAtOnceAndResumesNextFrame) {
  open("Test");
  const std::uint64_t f = frameCount();
  owner().StartSequence(startsAnother(runtime, journal, owner()));
  step(2);
  // `Inner.end` falls on f+2 and not f+1, so a sequence started while others are resuming waits
  // for the next frame like any other.
  EXPECT_THAT(journal.lines(), ElementsAre(at("Outer.step", f + 1), at("Inner.0", f + 1),
                                           at("Outer.afterStart", f + 1), at("Inner.end", f + 2)));
}

TEST_F(SequenceTest, InvokeCallsTheMethodAfterScaledSeconds) {
  journal.record("Ping");
  open("Test");
  Recorder& o2 = recorder("Top/Owner", "O2");
  const std::uint64_t f = frameCount();
  std::vector<std::uint64_t> pings;
  owner().on("Ping", [&](Recorder&) { pings.push_back(frameCount() - f); });
  // The offset marks calls that reach O2: an unwanted one on frame 30 would appear as 1030.
  o2.on("Ping", [&](Recorder&) { pings.push_back(1000 + frameCount() - f); });
  owner().Invoke(&Recorder::Ping, 0.1);
  owner().Invoke(&Recorder::Ping, 0.0);
  o2.Invoke(&Recorder::Ping, 0.5);
  // A disabled behaviour still gets its delayed call; a deactivated one does not.
  owner().setEnabled(false);
  // Twelve frames cover both of O1's calls, on frames 1 and 6, but not O2's, due on frame 30.
  // Switching the object off and on again cancels that one, and the 60 frames that follow would
  // expose it.
  step(12);
  object("Top/Owner").setActive(false);
  object("Top/Owner").setActive(true);
  step(60);
  EXPECT_THAT(pings, ElementsAre(1u, 6u));
}

TEST_F(SequenceTest, InvokeStandsStillAtTimeScaleZero) {
  journal.record("Ping");
  open("Test");
  owner().Invoke(&Recorder::Ping, 0.1);
  runtime.time().setTimeScale(0.0);
  // Sixty frames at scale zero use up none of the delay, so the full six frames are still needed
  // afterwards.
  step(60);
  EXPECT_THAT(journal.lines(), IsEmpty());
  runtime.time().setTimeScale(1.0);
  step(6);
  EXPECT_THAT(journal.lines(), ElementsAre("O1.Ping"));
}

TEST_F(SequenceTest, SequenceOfADestroyedObjectIsGoneBeforeItsMemory) {
  // Sequences of objects destroyed by a scene switch never touch freed memory
  // (the sanitizer build checks this one).
  open("Test");
  // One sequence is due every frame and the other is in the middle of a longer wait when the scene
  // goes, so both states are covered. Reloading the same scene builds new owners, which must not
  // inherit the old sequences.
  owner().StartSequence(ticker(journal, "O1", 0.0));
  recorder("Top/Owner", "O2").StartSequence(ticker(journal, "O2", 0.1));
  step();
  runtime.loadScene("Test");
  step(10);
  EXPECT_EQ(count("O1.cleanup"), 1u);
  EXPECT_EQ(count("O2.cleanup"), 1u);
  EXPECT_EQ(runtime.sequences().size(), 0u);
}

// Notes through its owner each frame, so a sequence that outlived its owner
// would touch freed memory (the sanitizer build reports it).
Sequence notesThroughOwner(Recorder& self) {
  // The wait comes first, so starting it writes nothing; a tick means that it was resumed at least
  // once.
  for (;;) {
    co_await NextFrame();
    self.note("tick");
  }
}

struct LateStartCase {
  std::string name;
  std::string callback;  // where the sequence is started
  // Ends the owner's life in some way, which brings about the callback named above.
  std::function<void(SequenceWorld&)> end;
};
void PrintTo(const LateStartCase& c, std::ostream* os) { *os << c.name; }

class LateStartTable : public ::testing::TestWithParam<LateStartCase>, public SequenceWorld {};

// A sequence started while the behaviour is being torn down never outlives it.
TEST_P(LateStartTable, SequenceStartedDuringTeardownIsStoppedWithIt) {
  const LateStartCase& c = GetParam();
  journal.record("Update");
  open("Test");
  // The hook starts the sequence at a point where the teardown is already under way, so a single
  // sweep made before the callbacks would miss it.
  owner().on(c.callback, [](Recorder& self) { self.StartSequence(notesThroughOwner(self)); });
  c.end(*this);
  // A surviving sequence would tick on the next frame, so five frames are ample to catch it.
  step(5);
  EXPECT_EQ(count("O1.tick"), 0u);
  EXPECT_EQ(runtime.sequences().size(), 0u);
}

// Both teardown callbacks are tried for a destroyed object and for an unloaded scene, and
// OnDestroy also for a behaviour destroyed on its own.
const LateStartCase kLateStarts[] = {
    {"OnDisableOfADestroyedObject", "OnDisable", [](SequenceWorld& w) { w.runtime.destroy(w.object("Top/Owner")); }},
    {"OnDestroyOfADestroyedObject", "OnDestroy", [](SequenceWorld& w) { w.runtime.destroy(w.object("Top/Owner")); }},
    {"OnDestroyOfADestroyedBehaviour", "OnDestroy", [](SequenceWorld& w) { w.runtime.destroy(w.owner()); }},
    {"OnDisableOfAnUnloadedScene", "OnDisable", [](SequenceWorld& w) { w.runtime.loadScene("Empty"); }},
    {"OnDestroyOfAnUnloadedScene", "OnDestroy", [](SequenceWorld& w) { w.runtime.loadScene("Empty"); }},
};
INSTANTIATE_TEST_SUITE_P(Sequences, LateStartTable, ::testing::ValuesIn(kLateStarts), CaseName());

}  // namespace
}  // namespace fw::test
