#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/runtime.hpp"

namespace fw::test {

// What the recording behaviours saw, as "Name.Callback" lines in call order.
class Journal {
 public:
  void add(std::string line) {
    const std::string callback = line.substr(line.find('.') + 1);
    if (ignored_.count(callback) == 0) lines_.push_back(std::move(line));
  }
  // The lines so far; the journal starts empty again.
  std::vector<std::string> take() { return std::exchange(lines_, {}); }
  const std::vector<std::string>& lines() const { return lines_; }
  void ignore(std::string callback) { ignored_.insert(std::move(callback)); }
  void record(const std::string& callback) { ignored_.erase(callback); }

 private:
  std::vector<std::string> lines_;
  std::set<std::string> ignored_;
};

// Appends "Name.Callback" for every lifecycle callback; a test hangs its own
// action on a callback with on().
class Recorder : public Behaviour {
  FW_COMPONENT(Recorder)
 public:
  using Hook = std::function<void(Recorder&)>;

  Recorder(std::string name, Journal& journal) : name_(std::move(name)), journal_(&journal) {}

  const std::string& name() const { return name_; }
  // An empty hook removes the one on that callback.
  Recorder& on(const std::string& callback, Hook hook) {
    if (hook) {
      hooks_[callback] = std::move(hook);
    } else {
      hooks_.erase(callback);
    }
    return *this;
  }
  void note(std::string_view what) { journal_->add(name_ + "." + std::string(what)); }
  Journal& journal() const { return *journal_; }

  void Awake() override { call("Awake"); }
  void OnEnable() override { call("OnEnable"); }
  void Start() override { call("Start"); }
  void Update() override { call("Update"); }
  void LateUpdate() override { call("LateUpdate"); }
  void OnDisable() override { call("OnDisable"); }
  void OnDestroy() override { call("OnDestroy"); }
  void OnApplicationQuit() override { call("OnApplicationQuit"); }
  // A plain operation for Invoke.
  void Ping() { call("Ping"); }

 private:
  void call(const std::string& callback) {
    note(callback);
    if (auto it = hooks_.find(callback); it != hooks_.end()) {
      // The hook may replace itself; keep it alive while it runs.
      Hook hook = it->second;
      hook(*this);
    }
  }

  std::string name_;
  Journal* journal_;
  std::map<std::string, Hook> hooks_;
};

// Classes that declare an execution order, to run before and after the rest.
class EarlyRecorder final : public Recorder {
  FW_COMPONENT(EarlyRecorder)
 public:
  using Recorder::Recorder;
  static constexpr int kExecutionOrder = -100;
  int executionOrder() const override { return kExecutionOrder; }
};

class LateRecorder final : public Recorder {
  FW_COMPONENT(LateRecorder)
 public:
  using Recorder::Recorder;
  static constexpr int kExecutionOrder = 100;
  int executionOrder() const override { return kExecutionOrder; }
};

// A runtime with scenes built by the test itself, stepped at the headless
// frame time. LateUpdate is left out of the journal unless a test asks for it.
class CoreWorld {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  CoreWorld() { journal.ignore("LateUpdate"); }
  virtual ~CoreWorld() = default;

  // Adds a scene built in one step.
  void addScene(std::string name, std::function<void(Scene&)> build) {
    addSceneInSteps(std::move(name), {std::move(build)});
  }
  void addSceneInSteps(std::string name, std::vector<BuildStep> steps) {
    runtime.addScene({std::move(name), [steps] { return steps; }});
  }
  // Loads the scene and runs the frame it switches in.
  void open(std::string_view name) {
    ASSERT_TRUE(runtime.loadScene(name));
    step();
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.frame(kFrame);
  }
  std::uint64_t frameCount() { return runtime.time().frameCount(); }

  // An object of the active scene by path; fails the test when missing.
  GameObject& object(std::string_view path) {
    Scene* scene = runtime.activeScene();
    GameObject* o = scene != nullptr ? scene->find(path) : nullptr;
    if (o == nullptr) {
      ADD_FAILURE() << "no object " << path << " in the active scene";
      throw std::runtime_error("missing object");
    }
    return *o;
  }
  // The recorder of that name on the object at path.
  Recorder& recorder(std::string_view path, std::string_view name) {
    for (Recorder* r : object(path).getComponents<Recorder>()) {
      if (r->name() == name) return *r;
    }
    ADD_FAILURE() << "no recorder " << name << " on " << path;
    throw std::runtime_error("missing recorder");
  }

  template <class T = Recorder>
  T& record(GameObject& o, std::string name) {
    return o.addComponent<T>(std::move(name), journal);
  }

  // Declared first: the runtime's teardown still writes to it.
  Journal journal;
  Runtime runtime;
};

class CoreTest : public ::testing::Test, public CoreWorld {};

template <class Case>
class CoreTableTest : public ::testing::TestWithParam<Case>, public CoreWorld {};

// Names a parameterised case after its `name` member.
struct CaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return info.param.name;
  }
};

}  // namespace fw::test
