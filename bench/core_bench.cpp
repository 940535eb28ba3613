#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/runtime.hpp"

namespace {

using namespace fw;

constexpr double kFrame = 1.0 / 60.0;

// A typical small script: reads the clock and keeps a value of its own.
class Spinner final : public Behaviour {
  FW_COMPONENT(Spinner)
 public:
  void Update() override { angle += 90.0 * time().deltaTime(); }
  double angle = 0.0;  // degrees
};

// Waits a frame, again and again.
class Waiter final : public Behaviour {
  FW_COMPONENT(Waiter)
 public:
  explicit Waiter(bool scaled) : scaled_(scaled) {}
  void Start() override { StartSequence(loop()); }
  Sequence loop() {
    for (;;) {
      if (scaled_) {
        co_await Wait(kFrame);
      } else {
        co_await NextFrame();
      }
      ++resumes;
    }
  }
  std::int64_t resumes = 0;

 private:
  bool scaled_;
};

// `objects` objects in trees of a hundred (a root and its children), every
// `spacing`-th one carrying a Spinner; the scene is loaded and started.
void buildScene(Runtime& runtime, int objects, int spacing) {
  runtime.addScene({"Bench", [objects, spacing] {
                      return std::vector<BuildStep>{[objects, spacing](Scene& s) {
                        GameObject* root = nullptr;
                        for (int i = 0; i < objects; ++i) {
                          GameObject& o = i % 100 == 0 ? *(root = &s.createRoot("Root" + std::to_string(i)))
                                                       : root->createChild("Object" + std::to_string(i));
                          if (i % spacing == 0) o.addComponent<Spinner>();
                        }
                      }};
                    }});
  runtime.loadScene("Bench");
  runtime.frame(kFrame);
  runtime.frame(kFrame);
}

void runFrames(benchmark::State& state, Runtime& runtime, int active) {
  for (auto _ : state) runtime.frame(kFrame);
  state.SetItemsProcessed(state.iterations() * active);
  state.counters["active"] = active;
}

// One frame of a scene in which 1% of the objects carry an active behaviour.
void BM_FrameOnePercentActive(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  Runtime runtime;
  buildScene(runtime, objects, 100);
  runFrames(state, runtime, objects / 100);
}
BENCHMARK(BM_FrameOnePercentActive)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// One frame with 1,000 active behaviours among more and more objects: the
// objects without behaviours should cost (next to) nothing.
void BM_FrameThousandActive(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  Runtime runtime;
  buildScene(runtime, objects, objects / 1'000);
  runFrames(state, runtime, 1'000);
}
BENCHMARK(BM_FrameThousandActive)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// One frame among 1,000 active behaviours in which one object is spawned and
// one destroyed, as effects come and go: the update list changes every frame.
void BM_FrameSpawnAndDestroy(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  Runtime runtime;
  buildScene(runtime, objects, objects / 1'000);
  const ObjectTemplate effect = [] {
    auto o = std::make_unique<GameObject>("Effect");
    o->addComponent<Spinner>();
    return o;
  };
  GameObject* last = nullptr;
  for (auto _ : state) {
    if (last != nullptr) runtime.destroy(*last);
    last = &runtime.instantiate(effect);
    runtime.frame(kFrame);
  }
  state.counters["active"] = 1'000;
}
BENCHMARK(BM_FrameSpawnAndDestroy)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// A frame of an empty scene: the fixed cost the figures above include.
void BM_FrameEmptyScene(benchmark::State& state) {
  Runtime runtime;
  buildScene(runtime, 0, 1);
  runFrames(state, runtime, 0);
}
BENCHMARK(BM_FrameEmptyScene);

// Sequences that wait one frame and resume, `range(0)` of them each frame;
// the time per item is one wait and resume, with the frame's share.
void sequenceFrames(benchmark::State& state, bool scaled) {
  const int count = static_cast<int>(state.range(0));
  Runtime runtime;
  runtime.addScene({"Waiters", [count, scaled] {
                      return std::vector<BuildStep>{[count, scaled](Scene& s) {
                        for (int i = 0; i < count; ++i) s.createRoot("Waiter").addComponent<Waiter>(scaled);
                      }};
                    }});
  runtime.loadScene("Waiters");
  runtime.frame(kFrame);
  runtime.frame(kFrame);
  Waiter* probe = runtime.activeScene()->roots().front()->getComponent<Waiter>();
  const std::int64_t before = probe->resumes;
  for (auto _ : state) runtime.frame(kFrame);
  if (probe->resumes - before != state.iterations()) state.SkipWithError("a sequence missed a frame");
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_SequenceNextFrame(benchmark::State& state) { sequenceFrames(state, false); }
BENCHMARK(BM_SequenceNextFrame)->Arg(1)->Arg(1'000);

void BM_SequenceScaledWait(benchmark::State& state) { sequenceFrames(state, true); }
BENCHMARK(BM_SequenceScaledWait)->Arg(1)->Arg(1'000);

}  // namespace
