#include "game/guide/turn_indicator.hpp"

#include "engine/core/reflection.hpp"
#include "game/guide/route_guide.hpp"

namespace fareway {

void TurnIndicator::Update() {
  const RouteGuide* g = guide.get();
  const fw::CarController* c = car.get();
  ticking = false;
  if (g != nullptr && c != nullptr && c->engineRunning && g->onRoute && g->leg() != RouteGuide::Leg::None) {
    const float at = g->progress().place();
    const RouteProgress::Turn* turn = g->progress().nextTurn(at);
    ticking = turn != nullptr && at >= turn->start - kAhead;
  }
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
