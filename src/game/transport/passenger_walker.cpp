/*
 * Walks a passenger along a list of points and plays an arrival once the last is reached. Start
 * aims at the first point and pick turns walking on; from then on each Update moves, advances the
 * destination and tests for the end, in that order. The counter is the index in points of the
 * current destination, so the two must change together.
 */
#include "game/transport/passenger_walker.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/animator.hpp"

namespace fareway {

namespace {

// Moves from toward to by at most step, landing exactly on to when it is that close.
fw::Vec3 moveTowards(const fw::Vec3& from, const fw::Vec3& to, float step) {
  const fw::Vec3 delta = to - from;
  const float distance = glm::length(delta);
  // The zero test matters when step is negative, as with a negative speed: distance <= step then
  // fails even at distance 0, and the division below would be by zero.
  if (distance <= step || distance == 0.0f) return to;
  // With 10 metres to go and a step of 0.5, delta is scaled by 0.05.
  return from + delta * (step / distance);
}

}  // namespace

void PassengerWalker::reflect(fw::Reflection& r) {
  r.field("points", points);
  r.field("speed", speed);
  r.field("counter", counter);
  r.field("iswalk", iswalk);
  r.field("destination", destination);
  r.field("Passenger_Point", Passenger_Point);
  r.operation("pick", &PassengerWalker::pick);
}

void PassengerWalker::Start() {
  destination = points.empty() ? nullptr : points.front();
  pick();
  counter = 0;
}

void PassengerWalker::pick() {
  countCall(__func__);
  playAnimation("Walk");
  iswalk = true;
}

void PassengerWalker::playAnimation(std::string_view state) {
  if (auto* animator = gameObject().getComponent<fw::Animator>()) animator->play(state);
}

void PassengerWalker::Update() { walkStep(); }

void PassengerWalker::walkStep() {
  fw::GameObject* target = destination.get();
  // The empty test also protects points.back() further down, which needs at least one element.
  if (target == nullptr || points.empty()) return;
  fw::Transform& self = transform();

  if (iswalk) {
    const fw::Vec3 goal = target->transform().position();
    const float step = speed * static_cast<float>(time().deltaTime());
    self.setPosition(moveTowards(self.position(), goal, step));
    self.lookAt(goal, fw::Vec3(0.0f, 1.0f, 0.0f));
  }

  // Both tests run in the same frame, so the frame that reaches the last point ends the walk.
  const int last = static_cast<int>(points.size()) - 1;
  // The counter test keeps counter + 1 inside points: with three points last is 2, so the walk
  // advances from 0 and 1 and stays at 2.
  if (glm::distance(self.position(), target->transform().position()) <= kReachDistance && counter <= last - 1) {
    destination = points[static_cast<std::size_t>(counter + 1)];
    ++counter;
  }

  fw::GameObject* end = points.back().get();
  const bool atEnd = end != nullptr && glm::distance(self.position(), end->transform().position()) <= kReachDistance;
  // Arrival counts only on the frame that comes within reach. While the passenger stays there
  // atLastPoint_ is true, so the animation and DisableCutScene are not started again every frame.
  const bool arrived = atEnd && !atLastPoint_;
  // Stored before the early return, so that moving away from the last point makes a later arrival
  // count again.
  atLastPoint_ = atEnd;
  if (!arrived) return;

  iswalk = false;
  if (fw::GameObject* place = Passenger_Point.get()) {
    self.setPositionAndRotation(place->transform().position(), place->transform().rotation());
  }
  playAnimation(arrivalState());
  StartSequence(DisableCutScene());
}

}  // namespace fareway
