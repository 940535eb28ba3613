#include "game/guide/turn_indicator.hpp"

#include "engine/core/reflection.hpp"
#include "game/guide/route_guide.hpp"

namespace fareway {

void TurnIndicator::Update() {
  const RouteGuide* g = guide.get();
  const fw::CarController* c = car.get();
  ticking = false;
  // The guide knows how far the next turn is (0 in its bend, below 0 when none is near).
  if (g != nullptr && c != nullptr && c->engineRunning) ticking = g->toTurn >= 0.0f && g->toTurn <= kAhead;
  fw::AudioSource* s = tick.get();
  if (ticking && s != nullptr && !s->isPlaying()) s->play();
}

void TurnIndicator::reflect(fw::Reflection& r) {
  r.field("guide", guide);
  r.field("car", car);
  r.field("tick", tick);
  r.field("ticking", ticking);
}

}  // namespace fareway
