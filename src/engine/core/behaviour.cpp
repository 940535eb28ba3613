#include "engine/core/behaviour.hpp"

#include "engine/core/runtime.hpp"

namespace fw {

void Behaviour::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (Runtime* r = runtimePtr()) r->enabledChanged(*this);
}

void Behaviour::StartSequence(Sequence sequence) {
  // A sequence needs a live owner; one started on an inactive object never runs.
  Runtime* r = runtimePtr();
  if (r == nullptr || !gameObject().activeInHierarchy()) return;
  r->sequences().start(*this, std::move(sequence));
}

void Behaviour::StopAllSequences() {
  if (Runtime* r = runtimePtr()) r->sequences().stopAll(*this);
}

void Behaviour::countCall(std::string_view operation) const {
  // A script that is not in a live scene yet (or any more) still counts where it can.
  if (Runtime* r = runtimePtr()) r->calls().add(className(), operation);
}

const Time& Behaviour::time() const { return runtime().time(); }
Input& Behaviour::input() const { return runtime().input(); }
Log& Behaviour::log() const { return runtime().log(); }
Random& Behaviour::random() const { return runtime().random(); }
PreferenceStore& Behaviour::prefs() const { return runtime().prefs(); }

}  // namespace fw
