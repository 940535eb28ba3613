/*
 * Advances the current state's time and writes its clip's pose to the target objects. Both play
 * overloads and OnEnable lead to enter, which resets the time and evaluates at once; from then on
 * Update adds scaled time and evaluates again. Once a clip that does not loop has written its end
 * pose, settled_ stops Update until another state is entered.
 */
#include "engine/media/animator.hpp"

#include <algorithm>

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/alpha_target.hpp"

namespace fw {

const AnimatorState* Animator::currentState() const {
  const AnimatorController* c = controller.get();
  return c != nullptr && !current_.empty() ? c->state(current_) : nullptr;
}

void Animator::play(std::string_view state) {
  // The second test matters when the controller has changed: a current name it no longer knows
  // goes on to the overload below, which logs the error.
  if (state == current_ && currentState() != nullptr) return;
  play(state, 0.0f);
}

void Animator::play(std::string_view state, float normalizedTime) {
  const AnimatorController* c = controller.get();
  const AnimatorState* s = c != nullptr ? c->state(state) : nullptr;
  if (s == nullptr) {
    if (Runtime* r = runtimePtr()) {
      r->log().error("Animator on \"" + gameObject().name() + "\" has no state \"" + std::string(state) + "\"");
    }
    return;
  }
  const AnimationClip* clip = s->clip.get();
  const double duration = clip != nullptr ? clip->duration : 0.0;
  // Turns the fraction into seconds: 0.5 of a 2 second clip starts at 1. Negative fractions start
  // at 0, and so does a state without a clip.
  enter(state, std::max(0.0f, normalizedTime) * duration);
}

void Animator::enter(std::string_view state, double atSeconds) {
  current_ = std::string(state);
  stateTime_ = atSeconds;
  // Must be cleared before evaluate, which may set it again at once, as for a clip of zero
  // duration.
  settled_ = false;
  evaluate();
}

double Animator::normalizedTime() const {
  const AnimatorState* s = currentState();
  const AnimationClip* clip = s != nullptr ? s->clip.get() : nullptr;
  // Nothing to divide by: a missing clip or a pose clip counts as fully played.
  if (clip == nullptr || clip->duration <= 0.0) return 1.0;
  const double n = stateTime_ / clip->duration;
  return clip->loop ? n : std::min(n, 1.0);
}

bool Animator::finished() const {
  const AnimatorState* s = currentState();
  const AnimationClip* clip = s != nullptr ? s->clip.get() : nullptr;
  return clip != nullptr && !clip->loop && stateTime_ >= clip->duration;
}

GameObject* Animator::resolve(const std::string& path) {
  for (Binding& b : bindings_) {
    if (b.path != path) continue;
    // A live object stays bound to its path without another search. An empty binding is searched
    // for again on each call, so a child that appears later is still found.
    if (GameObject* o = b.object.get()) return o;
    b.object.reset(path.empty() ? &gameObject() : gameObject().find(path));
    return b.object.get();
  }
  GameObject* o = path.empty() ? &gameObject() : gameObject().find(path);
  bindings_.push_back({path, Ref<GameObject>(o)});
  return o;
}

void Animator::evaluate() {
  const AnimatorState* s = currentState();
  const AnimationClip* clip = s != nullptr ? s->clip.get() : nullptr;
  if (clip == nullptr) return;
  const double t = clip->clipTime(stateTime_);
  for (const AnimationTrack& track : clip->tracks) {
    // sample would return zero for a track without keys, and writing that would collapse a scale
    // or move the object.
    if (track.keys.empty()) continue;
    GameObject* target = resolve(track.target);
    if (target == nullptr) continue;
    const Vec3 v = track.sample(t);
    switch (track.property) {
      case TrackProperty::LocalPosition:
        target->transform().setLocalPosition(v);
        break;
      case TrackProperty::LocalEulerAngles:
        target->transform().setLocalEulerAngles(v);
        break;
      case TrackProperty::LocalScale:
        target->transform().setLocalScale(v);
        break;
      case TrackProperty::Alpha:
        for (const auto& component : target->components()) {
          if (auto* a = dynamic_cast<AlphaTarget*>(component.get())) a->setAnimatedAlpha(v.x);
        }
        break;
    }
  }
  // A clip that holds its end pose is written once more and then left alone,
  // so that a resting door does not look moved to the physics every frame.
  if (!clip->loop && stateTime_ >= clip->duration) settled_ = true;
}

void Animator::OnEnable() {
  const AnimatorController* c = controller.get();
  // Only when no state was entered yet, so enabling again resumes where the animator stopped.
  if (current_.empty() && c != nullptr && !c->defaultState().empty()) enter(c->defaultState(), 0.0);
}

void Animator::Update() {
  const AnimatorState* s = currentState();
  // Time stands still too once settled, so stateTime stays at the first value that reached the
  // end.
  if (s == nullptr || settled_) return;
  stateTime_ += time().deltaTime() * static_cast<double>(s->speed) * static_cast<double>(speed);
  evaluate();
}

void Animator::reflect(Reflection& r) {
  r.field("speed", speed);
  // The cast picks the overload that takes only a name.
  r.operation("play", static_cast<void (Animator::*)(std::string_view)>(&Animator::play));
}

}  // namespace fw
