#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/check_result.hpp"
#include "automation/scenario_display.hpp"
#include "automation/scenario_lexer.hpp"
#include "automation/target_resolver.hpp"
#include "engine/core/math.hpp"
#include "engine/core/signal.hpp"

namespace fw {
class Runtime;
class Behaviour;
}  // namespace fw

namespace fareway::scenario {

// The state of one scenario run that its commands share: the game, the frame
// time, bound names, marks, presets and the tally of checks.
class ScenarioContext {
 public:
  static constexpr double kDefaultFrameSeconds = 1.0 / 60.0;

  ScenarioContext(fw::Runtime& runtime, ScenarioDisplay& display, std::ostream& out, std::string file);
  ScenarioContext(const ScenarioContext&) = delete;
  ScenarioContext& operator=(const ScenarioContext&) = delete;
  ~ScenarioContext();

  fw::Runtime& runtime() const { return runtime_; }
  ScenarioDisplay& display() const { return display_; }
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  void setLine(int line) { line_ = line; }

  TargetResolver resolver() const { return TargetResolver(runtime_, bindings_); }
  Resolved resolve(const TargetExpr& target) const { return resolver().resolve(target); }
  fw::GameObject& object(const TargetExpr& target) const { return resolver().object(target); }

  double frameSeconds() const { return frameSeconds_; }
  void setFrameSeconds(double seconds) { frameSeconds_ = seconds; }
  // One frame of the game. Throws ScenarioError when a preset could not be
  // applied to an instance made during it.
  void runFrame();
  // Frames until that much unscaled time has passed.
  void runFor(double seconds);
  // Throws the first preset failure since the last call.
  void raiseDeferred();

  void bind(const std::string& name, const Resolved& what) { bindings_[name] = what.frozen(); }

  struct Mark {
    fw::Ref<fw::GameObject> object;
    fw::Vec3 position{0.0f};
    fw::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  void mark(fw::GameObject& object);
  const Mark* markOf(const fw::GameObject& object) const;

  // The count of a `probe NAME` callback. Callbacks share it with the
  // context and keep it alive, so a callback the game calls late is safe.
  std::shared_ptr<std::int64_t> probe(const std::string& name);
  std::int64_t probeCount(const std::string& name) const;

  // How far `clock advance` has moved the ad network's wall clock.
  std::chrono::system_clock::duration wallClockOffset() const { return wallClockOffset_; }
  void advanceWallClock(std::chrono::system_clock::duration by) { wallClockOffset_ += by; }

  std::uint64_t soundsMark() const { return soundsMark_; }
  void setSoundsMark(std::uint64_t mark) { soundsMark_ = mark; }

  struct Preset {
    std::string className;
    TargetExpr field;  // Class.field...
    Word value;
    std::optional<std::vector<Word>> list;  // the entries, for a list written [V, ...]
    int line = 0;
  };
  void addPreset(Preset preset) { presets_.push_back(std::move(preset)); }

  // Counts a check and prints its failure line.
  void report(const CheckResult& result);
  int passed() const { return passed_; }
  int failed() const { return failed_; }

 private:
  void applyPresets(fw::Behaviour& b);

  fw::Runtime& runtime_;
  ScenarioDisplay& display_;
  std::ostream& out_;
  std::string file_;
  int line_ = 0;
  double frameSeconds_ = kDefaultFrameSeconds;
  Bindings bindings_;
  std::vector<Mark> marks_;
  std::uint64_t soundsMark_ = 0;
  std::chrono::system_clock::duration wallClockOffset_{0};
  std::map<std::string, std::shared_ptr<std::int64_t>, std::less<>> probes_;
  std::vector<Preset> presets_;
  fw::Signal<fw::Behaviour&>::Id presetSubscription_ = 0;
  std::optional<std::pair<int, std::string>> deferred_;  // line and reason of a preset that failed
  int passed_ = 0;
  int failed_ = 0;
};

}  // namespace fareway::scenario
