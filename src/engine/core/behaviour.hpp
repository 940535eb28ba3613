#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/sequence.hpp"

namespace fw {

class Collider;
struct Collision;
class Time;
class Input;
class Log;
class Random;
class PreferenceStore;

// A component with the lifecycle. The contract every script relies on:
//
// - Awake runs once, the first time the object is active in hierarchy in a
//   live scene (at scene load for active objects, before any Start of that
//   scene), whether or not the behaviour is enabled.
// - OnEnable runs each time the behaviour becomes enabled on an object active
//   in hierarchy; OnDisable when either stops being true, and before OnDestroy.
// - Start runs once, before the first Update, in the frame's start phase
//   after the behaviour first became enabled and active; behaviours that a
//   Start activates are started in the same phase.
// - Update and LateUpdate run every frame for started, enabled behaviours on
//   active objects. Behaviours on inactive objects get no callbacks at all.
// - Within one phase behaviours run in scene order (depth first, children in
//   order, components in order), except that a lower executionOrder() runs
//   first. The phases of a frame are listed in FRAME.md beside this file.
// - A sequence started here belongs to this behaviour: it runs at once up to
//   its first wait, resumes after Update in start order, and stops for good
//   when the object stops being active in hierarchy, is destroyed or its scene
//   unloads. Disabling the behaviour alone does not stop it. Stopping it from
//   inside its own step is safe: the step finishes and it never resumes.
// - Destroy is deferred to the end of the frame; OnDisable and OnDestroy run then.
class Behaviour : public Component {
 public:
  bool enabled() const override { return enabled_; }
  void setEnabled(bool enabled) override;
  // Enabled and on an object active in hierarchy of a live scene.
  bool isActiveAndEnabled() const { return enableCalled_; }
  // Lower runs first within a phase; scene order breaks ties.
  virtual int executionOrder() const { return 0; }
  // False for components with no per-frame work (colliders, renderers,
  // labels): they stay off the update list, so a frame costs only what updates.
  virtual bool receivesFrameUpdates() const { return true; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(Collision&) {}
  virtual void OnApplicationQuit() {}

  void StartSequence(Sequence sequence);
  void StopAllSequences();
  int runningSequences() const { return sequenceCount_; }

  // Calls method on this behaviour after seconds of scaled time.
  template <class T>
  void Invoke(void (T::*method)(), double seconds) {
    StartSequence(invokeLater(static_cast<T*>(this), method, seconds));
  }

 protected:
  // The first line of each public operation of a game script:
  // countCall(__func__), so that checks can tell how often it ran.
  void countCall(std::string_view operation) const;

  const Time& time() const;
  Input& input() const;
  Log& log() const;
  Random& random() const;
  PreferenceStore& prefs() const;

 private:
  friend class Runtime;
  friend class SequenceScheduler;
  template <class T>
  static Sequence invokeLater(T* self, void (T::*method)(), double seconds) {
    co_await Wait(seconds);
    (self->*method)();
  }

  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;
  bool started_ = false;
  bool startPending_ = false;
  bool updateListed_ = false;
  bool inUpdateVector_ = false;
  int sequenceCount_ = 0;
};

}  // namespace fw
