#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class Scene;

// A background scene load: the scene is built step by step across frames
// while the old one keeps running. Once built it reports 0.9 for one whole
// frame, so a loading screen can show itself complete, and switches in at the
// start of the frame after that.
class AsyncOperation {
 public:
  // 0 to 0.9 while building, 1 once the scene has switched in.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  const std::string& sceneName() const { return sceneName_; }

 private:
  friend class Runtime;
  std::string sceneName_;
  int buildIndex_ = -1;
  std::unique_ptr<Scene> scene_;
  std::vector<std::function<void(Scene&)>> steps_;
  std::size_t nextStep_ = 0;
  std::uint64_t builtInFrame_ = 0;  // the frame whose slice ran the last step; 0 while building
  float progress_ = 0.0f;
  bool held_ = false;  // reports progress_ and builds nothing until released
  bool done_ = false;
  bool cancelled_ = false;
};

}  // namespace fw
