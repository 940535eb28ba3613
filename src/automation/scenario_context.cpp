#include "automation/scenario_context.hpp"

#include <algorithm>
#include <ostream>

#include "automation/scenario_error.hpp"
#include "automation/value_match.hpp"
#include "engine/core/runtime.hpp"

namespace fareway::scenario {

ScenarioContext::ScenarioContext(fw::Runtime& runtime, const ScenarioHooks& hooks, ScenarioDisplay& display,
                                 std::ostream& out, std::string file)
    : runtime_(runtime), hooks_(hooks), display_(display), out_(out), file_(std::move(file)) {
  presetSubscription_ = runtime_.beforeAwake().subscribe([this](fw::Behaviour& b) { applyPresets(b); });
}

ScenarioContext::~ScenarioContext() { runtime_.beforeAwake().unsubscribe(presetSubscription_); }

void ScenarioContext::runFrame() {
  display_.frame(frameSeconds_);
  raiseDeferred();
}

void ScenarioContext::runFor(double seconds) {
  // Whole frames; the small allowance keeps 1 s at 1/60 s a frame at 60 frames.
  double elapsed = 0.0;
  while (elapsed < seconds - 1e-9) {
    runFrame();
    elapsed += frameSeconds_;
  }
}

void ScenarioContext::raiseDeferred() {
  if (!deferred_) return;
  auto [line, reason] = std::move(*deferred_);
  deferred_.reset();
  throw ScenarioError(reason, line);
}

void ScenarioContext::applyPresets(fw::Behaviour& b) {
  for (const Preset& p : presets_) {
    if (b.className() != p.className) continue;
    std::string why;
    std::string lead = "preset " + p.field.text + ": ";
    try {
      const Resolved r = resolver().follow(Resolved::ofComponent(b), p.field);
      if (r.kind != Resolved::Kind::Value || !r.hasField) {
        why = p.field.text + " names " + describeResolved(r) + ", not a field that a value can be written to";
      } else if (auto v = valueFromWord(r.value, p.value, resolver(), why)) {
        if (!r.field.set(*v)) why = "'" + p.value.text + "' does not fit " + p.field.text;
      }
    } catch (const std::exception& e) {
      lead = "preset ";  // the reason names the target already
      why = e.what();
    }
    // Only the first failure is reported; the frame finishes before it is.
    if (!why.empty() && !deferred_) deferred_.emplace(p.line, lead + why);
  }
}

void ScenarioContext::mark(fw::GameObject& object) {
  std::erase_if(marks_, [&](const Mark& m) { return !m.object || m.object.get() == &object; });
  marks_.push_back(
      {fw::Ref<fw::GameObject>(&object), object.transform().position(), object.transform().rotation()});
}

const ScenarioContext::Mark* ScenarioContext::markOf(const fw::GameObject& object) const {
  for (const Mark& m : marks_) {
    if (m.object.get() == &object) return &m;
  }
  return nullptr;
}

void ScenarioContext::report(const CheckResult& result) {
  if (result.holds) {
    ++passed_;
    return;
  }
  ++failed_;
  out_ << file_ << ":" << line_ << ": expected " << result.expected << ", got " << result.got << "\n";
}

}  // namespace fareway::scenario
