/*
 * Drives the frames of a scenario run and carries its state from one command to the next. The
 * constructor hooks applyPresets into the runtime's beforeAwake signal, so presets are written in
 * the middle of a frame, from a call the engine makes. A preset that fails there is parked in
 * deferred_, and raiseDeferred throws it once the frame has returned. writeWord and writeList do
 * the writing and hand back a reason, where an empty string means success.
 */
#include "automation/scenario_context.hpp"

#include <algorithm>
#include <ostream>

#include "automation/scenario_error.hpp"
#include "automation/value_match.hpp"
#include "engine/core/runtime.hpp"

namespace fareway::scenario {

ScenarioContext::ScenarioContext(fw::Runtime& runtime, ScenarioDisplay& display, std::ostream& out,
                                 std::string file)
    : runtime_(runtime), display_(display), out_(out), file_(std::move(file)) {
  // The callback captures this, so the destructor has to unsubscribe it, and the runtime must
  // outlive the context.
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
  // A part frame rounds up: 0.04 s at 1/60 s a frame runs three frames, 0.05 s. Zero or less runs
  // none. The frame time must be above zero for the loop to end.
  while (elapsed < seconds - 1e-9) {
    runFrame();
    elapsed += frameSeconds_;
  }
}

void ScenarioContext::raiseDeferred() {
  if (!deferred_) return;
  // Moved out and cleared before the throw, so the same failure is not raised twice and a later
  // one can be stored.
  auto [line, reason] = std::move(*deferred_);
  deferred_.reset();
  throw ScenarioError(reason, line);
}

namespace {

// Writes one word into a field that holds a value; the reason when it cannot.
std::string writeWord(const Resolved& r, const Word& word, const std::string& field,
                      const TargetResolver& resolver) {
  if (r.kind != Resolved::Kind::Value || !r.hasField) {
    return field + " names " + describeResolved(r) + ", not a field that a value can be written to";
  }
  std::string why;
  if (auto v = valueFromWord(r.value, word, resolver, why)) {
    if (!r.field.set(*v)) why = "'" + word.text + "' does not fit " + field;
  }
  return why;
}

// Gives a list field exactly those entries; the reason when it cannot.
std::string writeList(const Resolved& r, const std::vector<Word>& entries, const std::string& field,
                      const TargetResolver& resolver) {
  if (r.kind != Resolved::Kind::Array) return field + " names " + describeResolved(r) + ", not a list";
  if (!r.field.resize(entries.size())) {
    return field + " holds exactly " + std::to_string(r.field.size()) + " entries, not " +
           std::to_string(entries.size());
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const fw::Field entry = r.field.element(i);
    if (entry.kind != fw::Field::Kind::Scalar) return field + "'s entries are records, not values";
    // writeWord refuses a target without a field, so the entry is wrapped with its own; its
    // present value is what the word is converted against.
    Resolved e = Resolved::ofValue(entry.get());
    e.field = entry;
    e.hasField = true;
    const std::string why = writeWord(e, entries[i], field + "[" + std::to_string(i) + "]", resolver);
    // Stops at the first bad entry; the entries before it stay written.
    if (!why.empty()) return why;
  }
  return {};
}

}  // namespace

void ScenarioContext::applyPresets(fw::Behaviour& b) {
  // Presets run in the order they were added, so of two for the same field the later one stands.
  for (const Preset& p : presets_) {
    if (b.className() != p.className) continue;
    std::string why;
    std::string lead = "preset " + p.field.text + ": ";
    try {
      const Resolved r = resolver().follow(Resolved::ofComponent(b), p.field);
      why = p.list ? writeList(r, *p.list, p.field.text, resolver())
                   : writeWord(r, p.value, p.field.text, resolver());
    } catch (const std::exception& e) {
      lead = "preset ";  // the reason names the target already
      why = e.what();
    }
    // Only the first failure is reported; the frame finishes before it is.
    if (!why.empty() && !deferred_) deferred_.emplace(p.line, lead + why);
  }
}

void ScenarioContext::mark(fw::GameObject& object) {
  // Marking an object again replaces its old mark, and marks whose object is gone are dropped on
  // the way.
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

std::shared_ptr<std::int64_t> ScenarioContext::probe(const std::string& name) {
  auto& counter = probes_[name];
  // A new name starts as a null pointer and is filled at once, which lets probeCount dereference
  // whatever it finds.
  if (counter == nullptr) counter = std::make_shared<std::int64_t>(0);
  return counter;
}

std::int64_t ScenarioContext::probeCount(const std::string& name) const {
  const auto it = probes_.find(name);
  return it == probes_.end() ? 0 : *it->second;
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
