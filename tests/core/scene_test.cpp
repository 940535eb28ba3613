/*
 * Runs small scripted scenes frame by frame and compares the callbacks they leave in a journal
 * with an exact expected list, to pin down how scenes are switched, loaded in the background, kept
 * alive and shut down. A shared world registers the scenes, whose builders attach recorders that
 * write `label.Callback` lines into one journal. A test opens a scene, empties the journal with
 * take(), makes a request on the runtime and then calls step(), because loads and destroys take
 * effect as frames run and not inside the call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "core_fixture.hpp"

namespace fw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::IsEmpty;
using ::testing::Pointwise;

// A script that publishes itself, as the game's singletons do.
class Singleton final : public Recorder {
  FW_COMPONENT(Singleton)
 public:
  using Recorder::Recorder;
  static inline Ref<Singleton> Instance;
  static inline Ref<GameObject> Panel;
  // The scene builder below adds the Panel child after this component, so finding it here depends
  // on Awake running once the whole object tree is built. The base call keeps the recorder's own
  // Awake behaviour.
  void Awake() override {
    Instance = this;
    Panel = gameObject().find("Panel");
    Recorder::Awake();
  }
};

// Loops until its owner lets it go. The name is taken by value because the coroutine frame
// outlives the call that created it; a reference to a temporary would dangle at the first resume.
Sequence ticker(Journal& journal, std::string name) {
  for (;;) {
    co_await NextFrame();
    journal.add(name + ".tick");
  }
}

// Build indices follow the order of registration: One is 0, Two is 1 and Big is 2. Adding a scene
// here would shift sceneCount() and the first refused index that the tests below expect.
class SceneWorld : public CoreWorld {
 public:
  SceneWorld() {
    // Static handles are shared by the tests of one process, so they are cleared before a new
    // world is built on them.
    Singleton::Instance = nullptr;
    Singleton::Panel = nullptr;
    addScene("One", [this](Scene& s) {
      GameObject& one = s.createRoot("One");
      // Both recorders sit on the same object and get their callbacks in the order they were
      // attached, which is why `one` comes before `single` in the expected lists.
      record(one, "one");
      record<Singleton>(one, "single");
      one.createChild("Panel");
    });
    addScene("Two", [this](Scene& s) { record(s.createRoot("Two"), "two"); });
    std::vector<BuildStep> steps;
    for (int i = 1; i <= 4; ++i) {
      const std::string n = std::to_string(i);
      // The number is captured by value since the step runs long after this loop has ended. Step
      // 2, for example, creates `Part2` with a recorder labelled `b2`.
      steps.push_back([this, n](Scene& s) { record(s.createRoot("Part" + n), std::string("b").append(n)); });
    }
    addSceneInSteps("Big", steps);
  }
};

class SceneTest : public ::testing::Test, public SceneWorld {};

// --- Switching

struct SwitchCase {
  std::string name;
  // Runs from inside an Update callback and returns whether the runtime took the request.
  std::function<bool(Runtime&)> request;
  bool accepted;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SwitchTable : public ::testing::TestWithParam<SwitchCase>, public SceneWorld {};

// The request is made in the middle of a frame. That frame must finish with the old scene, and the
// switch, or the refusal, shows in the next one.
TEST_P(SwitchTable, LoadSceneSwitchesAtTheStartOfTheNextFrame) {
  const SwitchCase& c = GetParam();
  journal.record("LateUpdate");
  open("One");
  journal.ignore("Update");
  journal.ignore("LateUpdate");
  journal.take();
  bool accepted = false;
  recorder("One", "one").on("Update", [&](Recorder& self) {
    // The hook removes itself so that the request is made once. In the refused cases One keeps
    // running, and a second Update would log a second error where exactly one is expected.
    self.on("Update", nullptr);
    accepted = c.request(runtime);
  });
  journal.record("LateUpdate");
  step();
  EXPECT_EQ(accepted, c.accepted);
  EXPECT_EQ(runtime.activeScene()->name(), "One");
  // LateUpdate still reaches the old scene after the request, so the load did not cut the frame
  // short.
  EXPECT_THAT(journal.take(), ElementsAre("one.LateUpdate", "single.LateUpdate"));

  // Posted work marks the start of the frame: its line has to come before the first OnDisable,
  // which places the switch after posted calls and before Update.
  runtime.post([this] { journal.add("main.posted"); });
  step();
  if (c.accepted) {
    EXPECT_EQ(runtime.activeScene()->name(), "Two");
    EXPECT_THAT(journal.take(),
                ElementsAre("main.posted", "one.OnDisable", "single.OnDisable", "one.OnDestroy", "single.OnDestroy",
                            "two.Awake", "two.OnEnable", "two.Start", "two.LateUpdate"));
    // An accepted request logs nothing, and that includes LastRequestWins, where the load of Big
    // is dropped quietly in favour of Two.
    EXPECT_TRUE(runtime.log().lines().empty());
  } else {
    EXPECT_EQ(runtime.activeScene()->name(), "One");
    EXPECT_THAT(journal.take(), ElementsAre("main.posted", "one.LateUpdate", "single.LateUpdate"));
    ASSERT_EQ(runtime.log().lines().size(), 1u);
    EXPECT_EQ(runtime.log().lines()[0].level, Log::Level::Error);
  }
}

// The refused cases sit on the edges: names are case-sensitive, so `two` does not match `Two`, and
// with three scenes the valid indices are 0 to 2, which makes 3 and -1 the nearest bad ones. A
// refused background load shows as a null operation.
const SwitchCase kSwitches[] = {
    {"ByName", [](Runtime& r) { return r.loadScene("Two"); }, true},
    {"ByBuildIndex", [](Runtime& r) { return r.loadScene(1); }, true},
    {"LastRequestWins",
     [](Runtime& r) {
       r.loadScene("Big");
       return r.loadScene("Two");
     },
     true},
    {"UnknownNameIsRefused", [](Runtime& r) { return r.loadScene("two"); }, false},
    {"BuildIndexPastTheListIsRefused", [](Runtime& r) { return r.loadScene(3); }, false},
    {"NegativeBuildIndexIsRefused", [](Runtime& r) { return r.loadScene(-1); }, false},
    {"UnknownNameForABackgroundLoadIsRefused", [](Runtime& r) { return r.loadSceneAsync("Three") != nullptr; },
     false},
};
INSTANTIATE_TEST_SUITE_P(Scenes, SwitchTable, ::testing::ValuesIn(kSwitches), CaseName());

TEST_F(SceneTest, BuildListMapsNamesAndIndices) {
  EXPECT_EQ(runtime.sceneCount(), 3);
  EXPECT_EQ(runtime.buildIndexOf("Two"), 1);
  EXPECT_EQ(runtime.buildIndexOf("Nowhere"), -1);
  EXPECT_EQ(runtime.sceneNameAt(2), "Big");
  open("Big");
  EXPECT_EQ(runtime.activeScene()->buildIndex(), 2);
}

TEST_F(SceneTest, ReloadingASceneBuildsFreshObjects) {
  open("One");
  // A weak handle to the old root tells the two builds apart: both roots are called One, but the
  // handle empties when the first is destroyed, while Instance is set again by the new Awake.
  Ref<GameObject> before = &object("One");
  runtime.loadScene("One");
  step();
  ASSERT_TRUE(Singleton::Instance);
  EXPECT_FALSE(before);
  EXPECT_EQ(Singleton::Instance->gameObject().name(), "One");
}

// --- Background loads

TEST_F(SceneTest, BackgroundLoadReportsProgressWhileTheOldSceneRuns) {
  open("One");
  journal.take();
  std::shared_ptr<AsyncOperation> op = runtime.loadSceneAsync("Big");
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->progress(), 0.0f);
  EXPECT_FALSE(op->isDone());

  // Big has four build steps and one is built per frame, so each adds a quarter of 0.9: 0.225,
  // 0.45, 0.675, 0.9. The last tenth is kept for the switch.
  std::vector<float> progress;
  for (int frame = 0; frame < 4; ++frame) {
    step();
    progress.push_back(op->progress());
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(runtime.activeScene()->name(), "One");
    EXPECT_THAT(journal.take(), ElementsAre("one.Update", "single.Update"));
  }
  EXPECT_THAT(progress, Pointwise(FloatNear(1e-6f), {0.225f, 0.45f, 0.675f, 0.9f}));

  // Built: a whole frame at 0.9, with the old scene still running, so a
  // loading screen can show itself complete.
  step();
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_THAT(journal.take(), ElementsAre("one.Update", "single.Update"));

  // Sixth frame: four to build, one held at 0.9, and now the switch.
  step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(runtime.activeScene()->name(), "Big");
  // The old scene is torn down completely before the new one wakes. Each new object then gets
  // Awake and OnEnable as a pair, all Starts follow, and the first Updates come in the same frame.
  EXPECT_THAT(journal.take(),
              ElementsAre("one.OnDisable", "single.OnDisable", "one.OnDestroy", "single.OnDestroy", "b1.Awake",
                          "b1.OnEnable", "b2.Awake", "b2.OnEnable", "b3.Awake", "b3.OnEnable", "b4.Awake",
                          "b4.OnEnable", "b1.Start", "b2.Start", "b3.Start", "b4.Start", "b1.Update", "b2.Update",
                          "b3.Update", "b4.Update"));
}

TEST_F(SceneTest, BackgroundLoadWithABudgetBuildsSeveralStepsAFrame) {
  open("One");
  // The budget leaves room for all four build steps in one frame. The frame held at 0.9 stays, so
  // the switch comes in the third frame instead of the sixth.
  runtime.setAsyncBudget(10.0);
  std::shared_ptr<AsyncOperation> op = runtime.loadSceneAsync("Big");
  step();
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  step();
  EXPECT_FALSE(op->isDone());
  step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(runtime.activeScene()->name(), "Big");
}

TEST_F(SceneTest, LoadSceneCancelsABackgroundLoad) {
  open("One");
  std::shared_ptr<AsyncOperation> op = runtime.loadSceneAsync("Big");
  step();
  runtime.loadScene("Two");
  // Six frames is as long as an uncancelled load of Big takes, so a load that had survived would
  // show by now.
  step(6);
  EXPECT_EQ(runtime.activeScene()->name(), "Two");
  EXPECT_FALSE(op->isDone());
  // Big's recorders alone have labels starting with `b`, so no such line means that not even its
  // built part was woken.
  for (const std::string& line : journal.lines()) EXPECT_NE(line.substr(0, 1), "b") << line;
}

// --- What survives a load

TEST_F(SceneTest, ObjectsKeptAcrossLoadsKeepRunning) {
  addScene("Keep", [this](Scene& s) {
    GameObject& keeper = s.createRoot("Keeper");
    // Moving the object from its own Awake takes it, together with its child, out of the scene
    // that is still being opened. `Local` stays behind as the control.
    record(keeper, "k").on("Awake", [](Recorder& self) { self.runtime().dontDestroyOnLoad(self.gameObject()); });
    record(keeper.createChild("Part"), "kp");
    record(s.createRoot("Local"), "l");
  });
  open("Keep");
  // A plain reference is enough here because the keeper outlives both loads below.
  Recorder& keeper = *runtime.persistentScene().find("Keeper")->getComponent<Recorder>();
  keeper.StartSequence(ticker(journal, "k"));
  journal.take();
  journal.ignore("Awake");
  journal.ignore("OnEnable");
  journal.ignore("Start");

  runtime.loadScene("Two");
  step();
  // The kept objects get no OnDisable or OnDestroy. They update after the active scene's objects,
  // and their sequence resumes after all the Updates.
  EXPECT_THAT(journal.take(),
              ElementsAre("l.OnDisable", "l.OnDestroy", "two.Update", "k.Update", "kp.Update", "k.tick"));
  runtime.loadScene("One");
  step();
  EXPECT_THAT(journal.take(), ElementsAre("two.OnDisable", "two.OnDestroy", "one.Update", "single.Update", "k.Update",
                                          "kp.Update", "k.tick"));
  EXPECT_EQ(runtime.persistentScene().roots().size(), 1u);
  EXPECT_EQ(keeper.gameObject().scene(), &runtime.persistentScene());
}

TEST_F(SceneTest, KeepingAChildKeepsItsWholeTree) {
  open("One");
  // Only the child is named, yet its root moves too: the active scene is left with no roots, and
  // the path `One/Panel` still resolves in the persistent scene.
  runtime.dontDestroyOnLoad(object("One/Panel"));
  EXPECT_EQ(runtime.activeScene()->roots().size(), 0u);
  runtime.loadScene("Two");
  step();
  ASSERT_NE(runtime.persistentScene().find("One/Panel"), nullptr);
  EXPECT_TRUE(Singleton::Instance);
}

TEST_F(SceneTest, StaticReferencesReadEmptyOnceTheirSceneUnloaded) {
  open("One");
  ASSERT_TRUE(Singleton::Instance);
  ASSERT_TRUE(Singleton::Panel);
  // A handle to the derived type converts to one of the base type, and the copy must empty along
  // with the original.
  const Ref<Recorder> asBase = Singleton::Instance;
  EXPECT_EQ(asBase.get(), Singleton::Instance.get());

  runtime.loadScene("Two");
  step();
  EXPECT_FALSE(Singleton::Instance);
  EXPECT_TRUE(Singleton::Instance == nullptr);
  EXPECT_EQ(Singleton::Instance.get(), nullptr);
  EXPECT_FALSE(Singleton::Panel);
  EXPECT_FALSE(asBase);
}

TEST_F(SceneTest, WeakReferencesEmptyAtTheEndOfTheFrameOfADestroy) {
  open("One");
  const Ref<GameObject> one = &object("One");
  const Ref<GameObject> panel = &object("One/Panel");
  const Ref<Recorder> recorderRef = &recorder("One", "one");
  const Ref<Singleton> single = Singleton::Instance;

  // destroy() only marks its target, which stays reachable until the frame ends. Destroying one
  // behaviour leaves its object and the other recorder alone.
  runtime.destroy(*single);
  EXPECT_TRUE(single);
  step();
  EXPECT_FALSE(single);
  EXPECT_TRUE(one);
  EXPECT_TRUE(recorderRef);

  // Destroying the object takes its child and its remaining recorder with it, so all three handles
  // empty in the same frame.
  runtime.destroy(*one);
  EXPECT_TRUE(one);
  EXPECT_TRUE(panel);
  step();
  EXPECT_FALSE(one);
  EXPECT_FALSE(panel);
  EXPECT_FALSE(recorderRef);
  // A handle set to a destroyed target stays empty.
  Ref<GameObject> late;
  EXPECT_FALSE(late);
  EXPECT_TRUE(late == nullptr);
}

TEST_F(SceneTest, BackgroundBuiltObjectsAreTheOnesThatGoLive) {
  open("One");
  Ref<GameObject> part;
  std::shared_ptr<AsyncOperation> op = runtime.loadSceneAsync("Big");
  step();
  // Built, not live: found through the scene under construction only.
  EXPECT_EQ(runtime.findActive("Part1"), nullptr);
  // One frame has run already, and these five make the six that the load needs.
  step(5);
  ASSERT_TRUE(op->isDone());
  part = runtime.findActive("Part1");
  ASSERT_TRUE(part);
  EXPECT_TRUE(part->getComponent<Recorder>()->isActiveAndEnabled());
}

TEST_F(SceneTest, ShutdownTellsTheLiveBehavioursTheApplicationQuits) {
  journal.ignore("Awake");
  journal.ignore("OnEnable");
  journal.ignore("Start");
  journal.ignore("Update");
  open("One");
  // A disabled behaviour is passed over at quit. The exact list further down also shows that
  // shutdown adds no OnDisable or OnDestroy lines.
  recorder("One", "single").setEnabled(false);
  journal.take();
  runtime.shutdown();
  EXPECT_THAT(journal.lines(), ElementsAre("one.OnApplicationQuit"));
}

TEST_F(SceneTest, ShutdownReachesABehaviourThatHasNotStartedYet) {
  journal.ignore("Awake");
  journal.ignore("OnEnable");
  journal.ignore("Start");
  journal.ignore("Update");
  journal.ignore("LateUpdate");
  open("One");
  auto spawned = std::make_unique<GameObject>("Spawned");
  spawned->addComponent<Recorder>("late", journal);
  // No step follows, so the new object is awake but has not had its Start when shutdown comes.
  runtime.instantiate(std::move(spawned));
  journal.take();
  runtime.shutdown();
  EXPECT_THAT(journal.lines(), ElementsAre("one.OnApplicationQuit", "single.OnApplicationQuit", "late.OnApplicationQuit"));
}

TEST_F(SceneTest, NoSceneMeansNoCallbacks) {
  // Stepping with nothing open is allowed and leaves the active scene null.
  step(3);
  EXPECT_EQ(runtime.activeScene(), nullptr);
  EXPECT_THAT(journal.lines(), IsEmpty());
}

Sequence ticksThroughOwner(Recorder& self) {
  for (;;) {
    co_await NextFrame();
    self.note("tick");
  }
}

// OnDisable and OnDestroy run while their scene unloads; whatever they spawn
// into it goes with it, torn down like the rest, and nothing of it keeps running.
TEST_F(SceneTest, ObjectsSpawnedWhileASceneUnloadsGoWithIt) {
  open("One");
  recorder("One", "one").on("OnDestroy", [this](Recorder& self) {
    auto spawn = std::make_unique<GameObject>("Spawn");
    // The hook has to be in place before instantiate(), which runs Awake at once: `spawn.Awake`
    // appears before `single.OnDestroy` in the list below. The spawned object never gets a Start.
    spawn->addComponent<Recorder>("spawn", journal).on("Awake", [](Recorder& s) {
      s.StartSequence(ticksThroughOwner(s));
    });
    self.runtime().instantiate(std::move(spawn));
  });
  journal.ignore("Update");
  journal.take();
  runtime.loadScene("Two");
  step(3);
  EXPECT_THAT(journal.lines(),
              ElementsAre("one.OnDisable", "single.OnDisable", "one.OnDestroy", "spawn.Awake", "spawn.OnEnable",
                          "single.OnDestroy", "spawn.OnDisable", "spawn.OnDestroy", "two.Awake", "two.OnEnable",
                          "two.Start"));
  EXPECT_EQ(runtime.sequences().size(), 0u);
  EXPECT_EQ(runtime.findActive("Spawn"), nullptr);
}

}  // namespace
}  // namespace fw::test
