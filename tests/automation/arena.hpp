#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "automation/scenario_runner.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"

namespace fareway::testing {

inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A script with a field of every kind the scenario language reaches.
class Probe : public fw::Behaviour {
  FW_COMPONENT(Probe)

 public:
  struct Settings {
    int depth = 2;
    std::string label = "deep";
    fw::Ref<fw::GameObject> anchor;
    void reflect(fw::Reflection& r) {
      r.field("depth", depth);
      r.field("label", label);
      r.field("anchor", anchor);
    }
  };

  static inline int counter = 0;
  static inline fw::Ref<Probe> Instance;

  int speed = 3;
  double ratio = 0.5;
  bool ready = true;
  std::string title = "bus";
  fw::Vec3 offset{1.0f, 2.0f, 3.0f};
  fw::Ref<fw::GameObject> target;
  fw::Ref<fw::Component> partner;
  std::vector<int> stops{10, 20, 30};
  std::vector<fw::Ref<fw::GameObject>> doors;
  std::vector<std::string> names{"first"};
  std::vector<double> ratios{0.5};
  std::vector<std::uint8_t> lamps{0, 1};  // flags
  std::uint8_t horn = 0;                  // a flag
  Settings settings;
  double revealAfter = 1.0;  // seconds of game time before /Hidden is shown
  int speedAtAwake = -1;     // speed as Awake saw it
  int escapes = 0;           // frames in which escape went down
  int focusChanges = 0;
  bool focused = true;
  int roll = -1;
  int memory = 0;  // megabytes, as ReadMemory saw it

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Grow() {
    countCall(__func__);
    ++speed;
  }
  void Rename(std::string name) { title = std::move(name); }
  void Add(int n) {
    countCall(__func__);
    speed += n;
  }
  // Grows twice from code, and once more half a second of game time later.
  void GrowTwice() {
    countCall(__func__);
    Grow();
    Grow();
    Invoke(&Probe::Grow, 0.5);
  }
  void Move(fw::Vec3 by, bool twice) { offset += twice ? by * 2.0f : by; }
  // Calls done when ready, else failed (either may be empty).
  void Try(int times, std::function<void()> done, std::function<void()> failed) {
    for (int i = 0; i < times; ++i) {
      if (ready && done) done();
      if (!ready && failed) failed();
    }
  }
  void Quit();
  void Visit();
  void Vanish();
  void Roll() { roll = random().range(0, 1000000); }
  void ReadMemory();
  void Hide() {
    if (target) target->setActive(false);
  }

  static void reflectStatics(fw::Reflection& r) { r.field("counter", counter); }
  void reflect(fw::Reflection& r) override;

 private:
  fw::Signal<bool>::Id focusSubscription_ = 0;
};

// Several instances and no Instance; walks forward at speed and turns.
class Walker : public fw::Behaviour {
  FW_COMPONENT(Walker)

 public:
  float speed = 0.0f;     // metres per second along the world z axis
  float turnRate = 0.0f;  // degrees per second about the world y axis
  int steps = 0;

  void Update() override;
  void reflect(fw::Reflection& r) override;
};

// The test world: "Arena" (build index 0) and "Second" (build index 1), both
// with Probe and Walker registered in the runtime's script registry.
//
// Arena:  /World                   Probe (the Instance)
//         /World/Bus   tag Player  Walker, Walker
//         /World/Bus/Door
//         /World/Bus/Seat
//         /World/Stops/Pickup      Walker
//         /World/Stops/Drop        Walker (inactive object)
//         /Hidden      (inactive)  Walker
// Second: /Other                   Walker
void installArena(fw::Runtime& runtime);

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// A fresh runtime with the arena installed, and runs of scenarios on it.
class ArenaRun {
 public:
  ArenaRun();
  fw::Runtime& runtime() { return *runtime_; }
  RunResult run(std::string_view text, const std::string& file = "test.scn");
  RunResult runFile(const std::string& path);

 private:
  std::unique_ptr<fw::Runtime> runtime_;
};

// The path of a fixture file in tests/automation/fixtures.
std::string fixture(std::string_view name);

}  // namespace fareway::testing
