#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/media/media.hpp"
#include "engine/store/preference_store.hpp"
#include "script_statics.hpp"

namespace fareway::test {

// A runtime with the media modules and an in-memory store, and one scene
// whose objects each test builds with build().
class WorldTest : public ::testing::Test {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  WorldTest() {
    resetScriptStatics();
    fw::installMedia(runtime);
    runtime.setPreferenceStore(fw::PreferenceStore::inMemory());
    runtime.addScene({"World", [this] {
                        return std::vector<fw::BuildStep>{[this](fw::Scene& s) {
                          if (build_) build_(s);
                        }};
                      }});
  }

  // Loads the scene with those objects and runs its first frame.
  void open(std::function<void(fw::Scene&)> build) {
    build_ = std::move(build);
    ASSERT_TRUE(runtime.loadScene(0));
    frames(1);
  }
  void frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) runtime.frame(dt);
  }
  // Frames until that much scaled time (at time scale 1) has passed.
  void advance(double seconds) {
    const double until = runtime.time().realtimeSinceStartup() + seconds - 1e-9;
    while (runtime.time().realtimeSinceStartup() < until) runtime.frame(kFrame);
  }
  fw::GameObject& object(const char* path) const { return *runtime.activeScene()->find(path); }

  // Declared first: the runtime's teardown may still read it.
  fw::Runtime runtime;

 private:
  std::function<void(fw::Scene&)> build_;
};

}  // namespace fareway::test
