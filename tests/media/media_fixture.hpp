#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/media/media.hpp"
#include "engine/media/null_audio_backend.hpp"

namespace fw::test {

// A runtime with the media modules and a scene list whose scenes a test
// builds with a function of its own.
class MediaTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  MediaTest() : media(installMedia(runtime)) {
    for (const char* name : {"First", "Second"}) {
      runtime.addScene({name, [this, name] {
                          return std::vector<BuildStep>{[this, name](Scene& s) {
                            if (builders_.count(name) != 0) builders_[name](s);
                          }};
                        }});
    }
  }

  // Builds the scene with fn, switches to it and runs its first frame.
  void load(const std::function<void(Scene&)>& fn, const std::string& scene = "First") {
    builders_[scene] = fn;
    ASSERT_TRUE(runtime.loadScene(scene));
    runtime.frame(kFrame);
  }
  // Runs frames of kFrame until about that many seconds have passed.
  void advance(double seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) runtime.frame(kFrame);
  }
  NullAudioBackend& device() { return static_cast<NullAudioBackend&>(media.audio.backend()); }
  int errorLines() {
    int n = 0;
    for (const auto& line : runtime.log().lines()) n += line.level == Log::Level::Error ? 1 : 0;
    return n;
  }

  Runtime runtime;
  MediaModules media;

 private:
  std::map<std::string, std::function<void(Scene&)>> builders_;
};

}  // namespace fw::test
