#pragma once

#include <cstddef>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/shape.hpp"
#include "engine/ui/text.hpp"
#include "game/guide/route_progress.hpp"

namespace fareway {

class LevelRoute;

// Shows the player the way: an arrow over the HUD toward the route a little
// ahead of the bus, and the next stop's name with its distance ("Pick-up:
// Depot Road — 230 m"). It follows the level's route to the stop that is
// waiting (the pick-up stop, then the drop stop once the door has opened),
// and on the endless road the road itself. The map, the stop approach, the
// way back onto the road and the indicator read where the bus is from it.
class RouteGuide : public fw::Behaviour {
  FW_COMPONENT(RouteGuide)
 public:
  enum class Leg { None, ToPickup, ToDrop, Endless };
  static constexpr float kLead = 25.0f;  // metres along the route ahead of the bus that the arrow points to
  static constexpr float kTurnNotice = 120.0f;  // metres before a turn that the turn note comes up

  fw::Ref<fw::GameObject> bus;       // the bus the player drives
  fw::Ref<fw::GameObject> panel;     // the arrow and the label, shown while there is a way to show
  fw::Ref<fw::Shape> arrow;          // turned toward the target
  fw::Ref<fw::Text> stopLabel;       // the stop's name and distance; hidden on the endless road
  fw::Ref<fw::GameObject> turnNote;  // shown while a turn of the route is near
  fw::Ref<fw::Text> turnLabel;       // "Turn right in 40 m", "Turn left now"
  float frontOverhang = 6.0f;        // metres from the bus's origin to its front

  // What the guide shows now.
  fw::Vec3 target{0.0f};  // world point, metres, that the arrow points to
  float bearing = 0.0f;   // degrees from the bus's heading to the target, + to the right
  float toStop = 0.0f;    // metres from the bus's front to the stop, along the route
  float offRoute = 0.0f;  // metres from the bus to the middle of the route's lane, + to its right
  bool onRoute = false;   // the bus is on the route (within RouteProgress::kOnRoute)
  float toTurn = -1.0f;   // metres from the bus to the next turn's bend, 0 inside it; -1 when none is near

  Leg leg() const { return leg_; }
  const RouteProgress& progress() const { return progress_; }
  // The bus was put back on the road at that point of the route.
  void putBackAt(std::size_t point) { progress_.rewindTo(point); }
  // The level's route and the stop it leads to; null on the endless road and between stops.
  LevelRoute* route() const { return route_.get(); }
  fw::GameObject* stop() const { return stop_.get(); }

  void Update() override;
  void reflect(fw::Reflection& r) override;

  // "230 m", "1.2 km": a distance as the label shows it.
  static std::string distanceText(float metres);
  // "Turn right in 40 m", "Turn left now": the turn note for a turn that many metres ahead.
  static std::string turnText(float degrees, float metres);

 private:
  Leg waitingLeg(const LevelRoute* route) const;
  void startLeg(Leg leg, LevelRoute* route);
  void followRoad();
  void show();
  void showTurn(const RouteProgress::Turn* turn);

  Leg leg_ = Leg::None;
  fw::Ref<LevelRoute> route_;
  fw::Ref<fw::GameObject> stop_;
  RouteProgress progress_;
  float stopAt_ = 0.0f;        // metres along the leg where the stop's volume begins
  std::size_t roadRoots_ = 0;  // root objects of the scene when the endless road was last followed
  std::string stopName_;
};

}  // namespace fareway
