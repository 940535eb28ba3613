/*
 * Checks which lifecycle callbacks a script gets, in what order and in which frame. Recorders
 * placed in small trees write their callbacks into a journal, and the tests compare its lines with
 * the ones expected. The table cases share one test body that builds a scene, opens it, may act on
 * it, and steps some frames. The single tests after them use the same journal and fixture for
 * lookups, execution order, scene order and spawning. Opening a scene already runs its load frame,
 * so journal.take() is what separates the lines of loading from those under test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core_fixture.hpp"

namespace fw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Lines = std::vector<std::string>;

// Attaches a recorder and returns it, so a case can chain a handler with on(). The enabled flag is
// set after the component is added, which works while a scene is being built because no callback
// has run yet: R3 in the first case gets Awake but no OnEnable or OnDisable.
template <class T = Recorder>
T& rec(GameObject& o, std::string name, Journal& journal, bool enabled = true) {
  T& r = o.addComponent<T>(std::move(name), journal);
  r.setEnabled(enabled);
  return r;
}

// Hands back the same object so the call can be wrapped around createRoot or createChild. The
// object is then already inactive when a recorder is added to it.
GameObject& inactive(GameObject& o) {
  o.setActive(false);
  return o;
}

// A scene with a recorder on every object of a small tree, run through one
// action after the frame it loads in; the journal shows the callbacks the
// action and the following frames caused.
struct LifecycleCase {
  std::string name;
  // Fills the scene before its load frame. Handlers registered here run after the builder has
  // returned, so they may capture only what outlives it, such as the journal or objects owned by
  // the scene.
  std::function<void(Scene&, Journal&)> build;
  // Runs after the load frame; without one the load frame itself is checked.
  std::function<void(CoreWorld&)> act;
  // With an action this counts the frames stepped after it. Without one the load frame is
  // included, so 2 means the load frame and one more.
  int frames = 1;
  // Compared in full and in order, so a surplus callback fails the case just as a missing one
  // does. An empty list asserts that nothing was called.
  Lines expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the raw bytes of the struct.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

using LifecycleTable = CoreTableTest<LifecycleCase>;

TEST_P(LifecycleTable, JournalShowsTheCallbacksInOrder) {
  const LifecycleCase& c = GetParam();
  addScene("Test", [&](Scene& s) { c.build(s, journal); });
  open("Test");
  if (c.act) {
    // Drops the lines of the load frame, so expected starts with the first callback the action
    // causes.
    journal.take();
    c.act(*this);
    step(c.frames);
  } else {
    // The load frame has run inside open, so a count of 1 steps no further and a count of 2 steps
    // once.
    step(c.frames - 1);
  }
  EXPECT_THAT(journal.lines(), ElementsAreArray(c.expected));
}

// Builds a detached tree with P1 on the top object and P2 on its child. Nothing is journalled
// until the tree enters a scene through instantiate, which takes over the ownership.
std::unique_ptr<GameObject> spawnTree(Journal& journal) {
  auto top = std::make_unique<GameObject>("Spawn");
  rec(*top, "P1", journal);
  rec(top->createChild("SpawnKid"), "P2", journal);
  return top;
}

// None of these cases has an action, so the expected lines begin with the very first Awake. Awake
// and OnEnable come as a pair for each behaviour, while Start and Update are later passes over all
// of them.
const LifecycleCase kSceneLoad[] = {
    {"AwakeForAllBeforeAnyStartInSceneOrder",
     [](Scene& s, Journal& j) {
       GameObject& root = s.createRoot("Root");
       rec(root, "R1", j);
       rec(root, "R2", j);
       // Being disabled does not hold back Awake while the object is active; R3 misses only
       // OnEnable, Start and Update.
       rec(root, "R3", j, false);
       rec(root.createChild("Child"), "C1", j);
       // An inactive object holds back even Awake, so H1 appears nowhere in the expected lines.
       rec(inactive(root.createChild("Hidden")), "H1", j);
       rec(s.createRoot("Second"), "S1", j);
     },
     nullptr, 1,
     {"R1.Awake", "R1.OnEnable", "R2.Awake", "R2.OnEnable", "R3.Awake", "C1.Awake", "C1.OnEnable", "S1.Awake",
      "S1.OnEnable", "R1.Start", "R2.Start", "C1.Start", "S1.Start", "R1.Update", "R2.Update", "C1.Update",
      "S1.Update"}},
    {"AwakeThatActivatesAnObjectWakesItAtOnce",
     [](Scene& s, Journal& j) {
       // Created before Waker, so it comes first in scene order. L1 therefore starts and updates
       // before W1, although W1 woke first.
       GameObject& later = inactive(s.createRoot("Later"));
       // The activation runs inside W1's Awake, which puts L1's Awake and OnEnable between
       // W1.Awake and W1.OnEnable. The captured name is a reference to the scene's object, so it
       // stays usable after the builder returns.
       rec(s.createRoot("Waker"), "W1", j).on("Awake", [&later](Recorder&) { later.setActive(true); });
       rec(later, "L1", j);
     },
     nullptr, 1,
     {"W1.Awake", "L1.Awake", "L1.OnEnable", "W1.OnEnable", "L1.Start", "W1.Start", "L1.Update", "W1.Update"}},
    {"StartThatActivatesAnObjectStartsItInTheSamePhase",
     [](Scene& s, Journal& j) {
       GameObject& later = inactive(s.createRoot("Later"));
       rec(later, "L1", j);
       // L1 wakes inside S1's Start and still gets its own Start before any Update. Its Update
       // then precedes S1's, because Later is the earlier root.
       rec(s.createRoot("Starter"), "S1", j).on("Start", [&later](Recorder&) { later.setActive(true); });
     },
     nullptr, 1,
     {"S1.Awake", "S1.OnEnable", "S1.Start", "L1.Awake", "L1.OnEnable", "L1.Start", "L1.Update", "S1.Update"}},
    {"StartThatSpawnsStartsTheSpawnInTheSamePhase",
     [](Scene& s, Journal& j) {
       // The spawned root goes behind Starter, so P1 and P2 update after S1, in the same frame in
       // which they were spawned and started.
       rec(s.createRoot("Starter"), "S1", j).on("Start", [&j](Recorder& self) {
         self.runtime().instantiate(spawnTree(j));
       });
     },
     nullptr, 1,
     {"S1.Awake", "S1.OnEnable", "S1.Start", "P1.Awake", "P1.OnEnable", "P2.Awake", "P2.OnEnable", "P1.Start",
      "P2.Start", "S1.Update", "P1.Update", "P2.Update"}},
    {"StartThatDeactivatesItsObjectGetsNoUpdate",
     [](Scene& s, Journal& j) {
       // OnDisable arrives during Start, and the Update pass of the same frame then leaves Q1 out.
       rec(s.createRoot("Quitter"), "Q1", j).on("Start", [](Recorder& self) { self.gameObject().setActive(false); });
     },
     nullptr, 1, {"Q1.Awake", "Q1.OnEnable", "Q1.Start", "Q1.OnDisable"}},
    {"OnEnableThatDisablesItselfGetsNoStart",
     [](Scene& s, Journal& j) {
       // Start is a later pass, so a behaviour that switches itself off in OnEnable is no longer
       // due for it and gets OnDisable instead.
       rec(s.createRoot("Shy"), "Y1", j).on("OnEnable", [](Recorder& self) { self.setEnabled(false); });
     },
     nullptr, 1, {"Y1.Awake", "Y1.OnEnable", "Y1.OnDisable"}},
    {"AwakeThatEnablesALaterBehaviourWakesThatOneFirst",
     [](Scene& s, Journal& j) {
       GameObject& obj = s.createRoot("Obj");
       // Index 1 is A2, which is added below but exists by the time the handler runs. It wakes
       // inside A1's Awake and is not woken again when its own turn comes; Start and Update go
       // back to component order.
       rec(obj, "A1", j).on("Awake", [](Recorder& self) {
         self.gameObject().getComponents<Recorder>()[1]->setEnabled(true);
       });
       rec(obj, "A2", j, false);
     },
     nullptr, 1,
     {"A1.Awake", "A2.Awake", "A2.OnEnable", "A1.OnEnable", "A1.Start", "A2.Start", "A1.Update", "A2.Update"}},
    {"AwakeThatDeactivatesItsObjectHoldsBackTheRest",
     [](Scene& s, Journal& j) {
       GameObject& obj = s.createRoot("Obj");
       // A1 never reaches OnEnable, so it gets no OnDisable either, and A2 does not even wake. The
       // second frame shows that nothing is made up for later.
       rec(obj, "A1", j).on("Awake", [](Recorder& self) { self.gameObject().setActive(false); });
       rec(obj, "A2", j);
     },
     nullptr, 2, {"A1.Awake"}},
};
// The three tables share one test suite, and the prefix given here keeps their instantiations
// apart.
INSTANTIATE_TEST_SUITE_P(SceneLoad, LifecycleTable, ::testing::ValuesIn(kSceneLoad), CaseName());

// Each case acts after the load frame, whose lines are dropped. A behaviour that woke during
// loading therefore shows no Awake here, and one that had started shows no Start.
const LifecycleCase kActivation[] = {
    {"ActivatingAnObjectWakesItAtOnceAndStartsItNextFrame",
     [](Scene& s, Journal& j) {
       GameObject& holder = inactive(s.createRoot("Holder"));
       rec(holder, "H1", j);
       // H2's first Awake comes with the activation even though it is disabled. The Awake and
       // OnEnable lines fall inside setActive, Start and Update in the frame after it.
       rec(holder, "H2", j, false);
     },
     [](CoreWorld& w) { w.object("Holder").setActive(true); }, 1,
     {"H1.Awake", "H1.OnEnable", "H2.Awake", "H1.Start", "H1.Update"}},
    {"ActivatingAnAncestorWakesTheActiveSubtreeOnly",
     [](Scene& s, Journal& j) {
       GameObject& top = inactive(s.createRoot("Top"));
       rec(top, "T1", j);
       GameObject& mid = top.createChild("Mid");
       rec(mid, "M1", j);
       // Leaf has its own flag off, so activating Top wakes T1 and M1 but leaves L1 asleep.
       rec(inactive(mid.createChild("Leaf")), "L1", j);
     },
     [](CoreWorld& w) { w.object("Top").setActive(true); }, 1,
     {"T1.Awake", "T1.OnEnable", "M1.Awake", "M1.OnEnable", "T1.Start", "M1.Start", "T1.Update", "M1.Update"}},
    {"ActivatingAnObjectUnderAnInactiveParentDoesNothing",
     [](Scene& s, Journal& j) {
       GameObject& top = inactive(s.createRoot("Top"));
       // An object is live only if its ancestors are active too. Setting Leaf's own flag changes
       // nothing while Top is off.
       rec(inactive(top.createChild("Leaf")), "L1", j);
     },
     [](CoreWorld& w) { w.object("Top/Leaf").setActive(true); }, 2, {}},
    {"ReactivationEnablesAgainWithoutAwakeOrStart",
     [](Scene& s, Journal& j) { rec(s.createRoot("Obj"), "O1", j); },
     [](CoreWorld& w) {
       // No frame passes between the two calls, yet both are journalled, since OnDisable and
       // OnEnable run inside setActive and are not merged into a net change.
       w.object("Obj").setActive(false);
       w.object("Obj").setActive(true);
     },
     1, {"O1.OnDisable", "O1.OnEnable", "O1.Update"}},
    {"DeactivatingAnObjectDisablesItsSubtree",
     [](Scene& s, Journal& j) {
       GameObject& obj = s.createRoot("Obj");
       rec(obj, "O1", j);
       rec(obj.createChild("Kid"), "K1", j);
       // X1 sits outside the deactivated tree; its Update proves that the frame ran while O1 and
       // K1 were skipped.
       rec(s.createRoot("Other"), "X1", j);
     },
     [](CoreWorld& w) { w.object("Obj").setActive(false); }, 1, {"O1.OnDisable", "K1.OnDisable", "X1.Update"}},
    {"DeactivatingAnAncestorDisablesTheLiveDescendants",
     [](Scene& s, Journal& j) {
       GameObject& top = s.createRoot("Top");
       GameObject& obj = top.createChild("Obj");
       rec(obj, "O1", j);
       // Neither O2, which is disabled, nor F1, whose object is off, was enabled before, so O1
       // alone gets OnDisable.
       rec(obj, "O2", j, false);
       rec(inactive(top.createChild("Off")), "F1", j);
     },
     [](CoreWorld& w) { w.object("Top").setActive(false); }, 1, {"O1.OnDisable"}},
    {"DisablingABehaviourStopsOnlyItsUpdates",
     [](Scene& s, Journal& j) {
       GameObject& obj = s.createRoot("Obj");
       rec(obj, "O1", j);
       rec(obj, "O2", j);
     },
     [](CoreWorld& w) { w.recorder("Obj", "O1").setEnabled(false); }, 1, {"O1.OnDisable", "O2.Update"}},
    {"EnablingABehaviourForTheFirstTimeStartsIt",
     [](Scene& s, Journal& j) { rec(s.createRoot("Obj"), "O1", j, false); },
     [](CoreWorld& w) { w.recorder("Obj", "O1").setEnabled(true); }, 1,
     {"O1.OnEnable", "O1.Start", "O1.Update"}},
    {"EnablingABehaviourOnAnInactiveObjectWaitsForTheObject",
     [](Scene& s, Journal& j) { rec(inactive(s.createRoot("Obj")), "O1", j, false); },
     [](CoreWorld& w) {
       // On an inactive object this only sets the flag. The marker written after a whole frame
       // shows that O1 stayed silent until the object itself was activated.
       w.object("Obj").getComponent<Recorder>()->setEnabled(true);
       w.step();
       w.journal.add("Obj.ActivatedHere");
       w.object("Obj").setActive(true);
     },
     1, {"Obj.ActivatedHere", "O1.Awake", "O1.OnEnable", "O1.Start", "O1.Update"}},
    {"AddingABehaviourToALiveObjectWakesItAtOnce",
     [](Scene& s, Journal&) { s.createRoot("Obj"); },
     [](CoreWorld& w) { rec(w.object("Obj"), "N1", w.journal); }, 1, {"N1.Awake", "N1.OnEnable", "N1.Start", "N1.Update"}},
    {"AddingABehaviourToAnInactiveObjectDoesNothing",
     [](Scene& s, Journal&) { inactive(s.createRoot("Obj")); },
     [](CoreWorld& w) { rec(w.object("Obj"), "N1", w.journal); }, 1, {}},
};
INSTANTIATE_TEST_SUITE_P(Activation, LifecycleTable, ::testing::ValuesIn(kActivation), CaseName());

// Spawned trees wake at once, while destruction waits for the end of the frame. OnDisable goes
// only to behaviours that were enabled at that point, and OnDestroy only to those that woke: a
// disabled one gets just OnDestroy, one on a never active object gets neither.
const LifecycleCase kSpawnAndDestroy[] = {
    {"SpawningWakesAtOnceAndStartsBeforeTheNextUpdate",
     [](Scene& s, Journal& j) { rec(s.createRoot("Old"), "X1", j); },
     [](CoreWorld& w) { w.runtime.instantiate(spawnTree(w.journal)); }, 1,
     {"P1.Awake", "P1.OnEnable", "P2.Awake", "P2.OnEnable", "P1.Start", "P2.Start", "X1.Update", "P1.Update",
      "P2.Update"}},
    {"SpawningDuringUpdateStartsNextFrame",
     [](Scene& s, Journal& j) {
       // By the time Update runs, the Start pass of this frame is over. P1 and P2 wake at once but
       // start and first update in the second frame.
       rec(s.createRoot("Spawner"), "X1", j).on("Update", [&j](Recorder& self) {
         // Makes the handler act once; left in place, it would spawn another tree in the second
         // frame.
         self.on("Update", nullptr);
         self.runtime().instantiate(spawnTree(j));
       });
     },
     nullptr, 2,
     {"X1.Awake", "X1.OnEnable", "X1.Start", "X1.Update", "P1.Awake", "P1.OnEnable", "P2.Awake", "P2.OnEnable",
      "P1.Start", "P2.Start", "X1.Update", "P1.Update", "P2.Update"}},
    {"SpawningUnderAnInactiveParentWaitsForTheParent",
     [](Scene& s, Journal&) { inactive(s.createRoot("Holder")); },
     [](CoreWorld& w) { w.runtime.instantiate(spawnTree(w.journal), &w.object("Holder")); }, 2, {}},
    {"SpawningAnInactiveTemplateDoesNothing",
     [](Scene&, Journal&) {},
     [](CoreWorld& w) {
       auto tree = spawnTree(w.journal);
       // Only the top object is switched off, yet P2 on its active child stays silent too.
       tree->setActive(false);
       w.runtime.instantiate(std::move(tree));
     },
     2, {}},
    {"DestroyIsDeferredToTheEndOfTheFrameAndTakesTheChildren",
     [](Scene& s, Journal& j) {
       GameObject& victim = s.createRoot("Victim");
       rec(victim, "V1", j);
       rec(victim.createChild("Kid"), "K1", j);
       // Killer is the last root, so V1 and K1 have updated before the destroy call. At the end of
       // the frame both are disabled first and then both destroyed, and the second frame holds
       // only X1.Update.
       rec(s.createRoot("Killer"), "X1", j);
     },
     [](CoreWorld& w) {
       w.recorder("Killer", "X1").on("Update", [](Recorder& self) {
         self.on("Update", nullptr);
         self.runtime().destroy(*self.runtime().activeScene()->find("Victim"));
       });
     },
     2,
     {"V1.Update", "K1.Update", "X1.Update", "V1.OnDisable", "K1.OnDisable", "V1.OnDestroy", "K1.OnDestroy",
      "X1.Update"}},
    {"DestroyingAComponentRemovesOnlyThatComponent",
     [](Scene& s, Journal& j) {
       GameObject& obj = s.createRoot("Obj");
       rec(obj, "O1", j);
       rec(obj, "O2", j);
     },
     [](CoreWorld& w) {
       w.recorder("Obj", "O2").on("Update", [](Recorder& self) {
         self.on("Update", nullptr);
         // getComponent returns the first match, O1, not the calling O2. O1 has updated already
         // and goes at the end of the frame; O2 carries on.
         self.runtime().destroy(*self.gameObject().getComponent<Recorder>());
       });
     },
     2, {"O1.Update", "O2.Update", "O1.OnDisable", "O1.OnDestroy", "O2.Update"}},
    {"ABehaviourDestroyedByAnEarlierOnesUpdateGetsNoUpdateOrLateUpdate",
     [](Scene& s, Journal& j) {
       GameObject& obj = s.createRoot("Obj");
       rec(obj, "O1", j);
       rec(obj, "O2", j);
     },
     [](CoreWorld& w) {
       // LateUpdate is journalled only on request. It is needed here to show that O2 misses both
       // per-frame calls.
       w.journal.record("LateUpdate");
       w.recorder("Obj", "O1").on("Update", [&w](Recorder& self) {
         self.on("Update", nullptr);
         // O2 is marked before its turn in the Update pass, so it is skipped at once, yet its
         // OnDisable and OnDestroy still wait for the end of the frame.
         self.runtime().destroy(w.recorder("Obj", "O2"));
       });
     },
     1, {"O1.Update", "O1.LateUpdate", "O2.OnDisable", "O2.OnDestroy"}},
    {"DestroyingADisabledBehaviourGivesOnlyOnDestroy",
     [](Scene& s, Journal& j) { rec(s.createRoot("Obj"), "O1", j, false); },
     [](CoreWorld& w) { w.runtime.destroy(w.object("Obj")); }, 1, {"O1.OnDestroy"}},
    {"DestroyingANeverActiveObjectGivesNoCallbacks",
     [](Scene& s, Journal& j) { rec(inactive(s.createRoot("Obj")), "O1", j); },
     [](CoreWorld& w) { w.runtime.destroy(w.object("Obj")); }, 1, {}},
    {"OnDestroyThatDestroysAnotherObjectIsHonouredInTheSameFrame",
     [](Scene& s, Journal& j) {
       rec(s.createRoot("First"), "F1", j).on("OnDestroy", [](Recorder& self) {
         // This request is made while the end of the frame is already being handled. With only one
         // frame stepped, S1's lines appear only if that same pass picks up the new request.
         self.runtime().destroy(*self.runtime().activeScene()->find("Second"));
       });
       rec(s.createRoot("Second"), "S1", j);
     },
     [](CoreWorld& w) {
       // S1 is still live when the frame's updates run, and its Update line would otherwise land
       // in the journal.
       w.journal.ignore("Update");
       w.runtime.destroy(w.object("First"));
     },
     1, {"F1.OnDisable", "F1.OnDestroy", "S1.OnDisable", "S1.OnDestroy"}},
    {"SpawnedUnderADyingObjectGoesWithIt",
     [](Scene& s, Journal& j) {
       rec(s.createRoot("Obj"), "O1", j).on("OnDestroy", [&j](Recorder& self) {
         // The tree wakes as usual under the dying parent, then is disabled and destroyed along
         // with it before any Start. The second frame shows that nothing of it is left.
         self.runtime().instantiate(spawnTree(j), &self.gameObject());
       });
     },
     [](CoreWorld& w) {
       w.journal.ignore("Update");
       w.runtime.destroy(w.object("Obj"));
     },
     2,
     {"O1.OnDisable", "O1.OnDestroy", "P1.Awake", "P1.OnEnable", "P2.Awake", "P2.OnEnable", "P1.OnDisable",
      "P2.OnDisable", "P1.OnDestroy", "P2.OnDestroy"}},
};
INSTANTIATE_TEST_SUITE_P(SpawnAndDestroy, LifecycleTable, ::testing::ValuesIn(kSpawnAndDestroy), CaseName());

TEST_F(CoreTest, DestroyedObjectsLeaveTheSceneAtTheEndOfTheFrame) {
  addScene("Test", [&](Scene& s) {
    GameObject& victim = s.createRoot("Victim");
    rec(victim.createChild("Kid"), "K1", journal);
    s.createRoot("Keeper");
  });
  open("Test");
  Scene& scene = *runtime.activeScene();
  runtime.destroy(object("Victim"));
  // Lookups skip it at once; it leaves the scene's roots at the end of the frame.
  EXPECT_EQ(scene.find("Victim"), nullptr);
  // Still 2, because the destroyed root keeps its place in the list until the frame ends, although
  // find no longer returns it.
  EXPECT_EQ(scene.roots().size(), 2u);
  step();
  EXPECT_EQ(scene.find("Victim"), nullptr);
  ASSERT_EQ(scene.roots().size(), 1u);
  EXPECT_EQ(scene.roots()[0]->name(), "Keeper");
  // Keeper was the second root with index 1; removing Victim has to renumber the roots behind it.
  EXPECT_EQ(scene.roots()[0]->siblingIndex(), 0);
}

TEST_F(CoreTest, DestroyedComponentIsNotFoundAnyMore) {
  addScene("Test", [&](Scene& s) {
    GameObject& obj = s.createRoot("Obj");
    rec(obj, "O1", journal);
    // A second class lets the lookup by type single out E1 while O1 stays on the same object.
    rec<EarlyRecorder>(obj, "E1", journal);
  });
  open("Test");
  GameObject& obj = object("Obj");
  runtime.destroy(*obj.getComponent<EarlyRecorder>());
  // Marked at once: a lookup in the same frame does not hand it out again.
  EXPECT_EQ(obj.getComponent<EarlyRecorder>(), nullptr);
  step();
  EXPECT_EQ(obj.components().size(), 1u);
  EXPECT_EQ(obj.getComponent<Recorder>()->name(), "O1");
}

// Classes with a lower execution order run first in every phase; scene order
// breaks ties, and holds across scenes too.
TEST_F(CoreTest, ExecutionOrderComesFirstInEveryPhase) {
  journal.record("LateUpdate");
  addScene("Test", [&](Scene& s) {
    // The recorders are added against their execution order: l1 comes second but must run last,
    // and e1 and e2 sit on later objects but must run before a1.
    GameObject& a = s.createRoot("A");
    rec(a, "a1", journal);
    rec<LateRecorder>(a, "l1", journal);
    GameObject& b = a.createChild("B");
    rec<EarlyRecorder>(b, "e1", journal);
    rec(b, "a2", journal);
    rec<EarlyRecorder>(s.createRoot("C"), "e2", journal);
  });
  open("Test");
  // Awake and OnEnable form one phase because each behaviour is enabled directly after it wakes.
  // Start, Update and LateUpdate each go over all behaviours separately.
  const Lines phases[] = {
      {"e1.Awake", "e1.OnEnable", "e2.Awake", "e2.OnEnable", "a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable",
       "l1.Awake", "l1.OnEnable"},
      {"e1.Start", "e2.Start", "a1.Start", "a2.Start", "l1.Start"},
      {"e1.Update", "e2.Update", "a1.Update", "a2.Update", "l1.Update"},
      {"e1.LateUpdate", "e2.LateUpdate", "a1.LateUpdate", "a2.LateUpdate", "l1.LateUpdate"},
  };
  Lines expected;
  for (const Lines& phase : phases) expected.insert(expected.end(), phase.begin(), phase.end());
  EXPECT_THAT(journal.take(), ElementsAreArray(expected));

  // Activated later, the same order holds for the behaviours that wake together.
  object("A").setActive(false);
  // Drops the OnDisable lines of the deactivation.
  journal.take();
  object("A").setActive(true);
  // e2 sits on the separate root C, which stayed active, so it gets no second OnEnable.
  EXPECT_THAT(journal.take(),
              ElementsAre("e1.OnEnable", "a1.OnEnable", "a2.OnEnable", "l1.OnEnable"));
}

// Scene order is depth first: every component of an object before any of its
// children, children in order, whatever the number of components.
TEST_F(CoreTest, SceneOrderIsDepthFirstWithComponentsBeforeChildren) {
  addScene("Test", [&](Scene& s) {
    GameObject& root = s.createRoot("Root");
    GameObject& first = root.createChild("First");
    // The deepest object gets its recorder first, so the order of adding cannot produce the
    // expected result by chance.
    rec(first.createChild("Grandchild"), "g", journal);
    rec(root, "r1", journal);
    rec(root, "r2", journal);
    rec(root, "r3", journal);
    rec(first, "f1", journal);
    rec(first, "f2", journal);
    rec(root.createChild("Second"), "s1", journal);
    rec(s.createRoot("Next"), "n1", journal);
  });
  open("Test");
  journal.take();
  step();
  EXPECT_THAT(journal.take(), ElementsAre("r1.Update", "r2.Update", "r3.Update", "f1.Update", "f2.Update",
                                          "g.Update", "s1.Update", "n1.Update"));

  // Moving an object moves its place in the order.
  object("Root/Second").setParent(nullptr);
  // As a root, Second goes behind Next, so s1 now updates after n1 instead of before it.
  step();
  EXPECT_THAT(journal.take(), ElementsAre("r1.Update", "r2.Update", "r3.Update", "f1.Update", "f2.Update",
                                          "g.Update", "n1.Update", "s1.Update"));
}

// Behaviours that join a running scene (spawned, added, enabled, activated)
// take their place in scene order, not the end of the list.
TEST_F(CoreTest, NewcomersUpdateInSceneOrder) {
  addScene("Test", [&](Scene& s) {
    GameObject& a = s.createRoot("A");
    rec(a, "a", journal);
    rec(a.createChild("A1"), "a1", journal);
    rec(inactive(a.createChild("A2")), "a2", journal);
    GameObject& b = s.createRoot("B");
    rec(b, "b1", journal, false);
    rec(b, "b2", journal);
  });
  open("Test");
  journal.ignore("Awake");
  journal.ignore("OnEnable");
  journal.ignore("Start");
  journal.take();

  // Returns a factory that builds the object when instantiate calls it. The name is copied into
  // the inner lambda because the parameter is gone by then.
  auto single = [&](std::string name) {
    return [this, name] {
      auto o = std::make_unique<GameObject>(name);
      rec(*o, name, journal);
      return o;
    };
  };
  runtime.instantiate(single("spawnedRoot"));
  runtime.instantiate(single("spawnedInA"), &object("A"));
  runtime.instantiate(single("spawnedInA1"), &object("A/A1"));
  rec(object("A"), "added", journal);
  recorder("B", "b1").setEnabled(true);
  object("A/A2").setActive(true);
  step();
  // Traced through the tree: A's components a and added come first, then A1 with its new child,
  // A2, and spawnedInA as A's last child. B follows with b1 before b2 despite b1's late enabling,
  // and the new root comes last.
  EXPECT_THAT(journal.take(), ElementsAre("a.Update", "added.Update", "a1.Update", "spawnedInA1.Update", "a2.Update",
                                          "spawnedInA.Update", "b1.Update", "b2.Update", "spawnedRoot.Update"));
}

// The journal is not emptied at any point, so the final check covers loading, the idle frames, the
// toggled child and the destruction.
TEST_F(CoreTest, BehavioursOnInactiveObjectsGetNoCallbacksAcrossFrames) {
  addScene("Test", [&](Scene& s) {
    GameObject& off = inactive(s.createRoot("Off"));
    rec(off, "O1", journal);
    rec(off.createChild("Kid"), "K1", journal);
  });
  open("Test");
  step(5);
  object("Off/Kid").setActive(false);
  object("Off/Kid").setActive(true);
  step();
  runtime.destroy(object("Off"));
  step();
  EXPECT_THAT(journal.lines(), IsEmpty());
}

// A component with no per-frame work keeps its lifecycle but is never called
// every frame.
class Quiet final : public Recorder {
  FW_COMPONENT(Quiet)
 public:
  using Recorder::Recorder;
  // Takes the component out of the per-frame calls only; Awake, OnEnable, Start and OnDisable do
  // not depend on it.
  bool receivesFrameUpdates() const override { return false; }
};

TEST_F(CoreTest, ComponentsWithoutFrameWorkGetTheirLifecycleButNoUpdates) {
  addScene("Test", [&](Scene& s) { s.createRoot("Root").addComponent<Quiet>("q", journal); });
  open("Test");
  step(2);
  object("Root").setActive(false);
  EXPECT_THAT(journal.lines(), ElementsAre("q.Awake", "q.OnEnable", "q.Start", "q.OnDisable"));
}

TEST_F(CoreTest, SpawnAtAPoseWakesWithThatPose) {
  addScene("Test", [&](Scene& s) { s.createRoot("Parent").transform().setLocalPosition({10, 0, 0}); });
  open("Test");
  // Starts away from the expected pose, so the check fails if Awake does not run.
  Vec3 seenInAwake{-1.0f};
  const ObjectTemplate tmpl = [&] {
    auto o = std::make_unique<GameObject>("Spawn");
    rec(*o, "P1", journal).on("Awake", [&](Recorder& self) { seenInAwake = self.transform().position(); });
    return o;
  };
  // The pose is in world space and must be in place before Awake runs, as the handler reads the
  // position there.
  GameObject& spawned = runtime.instantiate(tmpl, Vec3(1, 2, 3), quatFromEuler({0, 90, 0}), &object("Parent"));
  EXPECT_NEAR(glm::distance(seenInAwake, Vec3(1, 2, 3)), 0.0f, 1e-5f);
  EXPECT_TRUE(spawned.activeSelf());
  EXPECT_EQ(spawned.parent(), &object("Parent"));
  // The parent stands at x = 10 without rotation, so world x = 1 becomes local 1 - 10 = -9, and y
  // and z stay the same.
  EXPECT_NEAR(glm::distance(spawned.transform().localPosition(), Vec3(-9, 2, 3)), 0.0f, 1e-5f);
}

TEST_F(CoreTest, FindActiveSkipsInactiveAndDestroyedObjects) {
  addScene("Test", [&](Scene& s) {
    // Comes before the active Panel in scene order, so the search by name has to pass over it
    // instead of stopping at the first match.
    inactive(s.createRoot("Panel"));
    GameObject& holder = s.createRoot("Holder");
    holder.createChild("Panel").setTag("Shown");
    s.createRoot("Gone").setTag("Shown");
  });
  open("Test");
  EXPECT_EQ(runtime.findActive("Panel"), &object("Holder/Panel"));
  EXPECT_EQ(runtime.findWithTag("Shown"), &object("Holder/Panel"));
  EXPECT_EQ(runtime.findWithTag("shown"), nullptr);
  // Takes Holder's child out of the searches at once, without a step. By name only the inactive
  // Panel is left, so nothing is found; by tag the search moves on to Gone.
  runtime.destroy(object("Holder"));
  EXPECT_EQ(runtime.findActive("Panel"), nullptr);
  EXPECT_EQ(runtime.findWithTag("Shown"), &object("Gone"));
}

}  // namespace
}  // namespace fw::test
