#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/shape.hpp"

namespace fareway {

class LevelRoute;
class RouteGuide;

// The small map in a corner of the HUD, north up: the town's streets (drawn
// once by the scene), the level's route, the stop the guide leads to and the
// bus, turned as it heads. The leg still to come is drawn dimmer. The map
// switches itself off on the endless road, whose guide is the arrow alone.
class RouteMap : public fw::Behaviour {
  FW_COMPONENT(RouteMap)
 public:
  static constexpr float kRouteWidth = 0.014f;  // of the map's width: the route's line

  fw::Ref<RouteGuide> guide;
  fw::Ref<fw::Shape> firstLeg;                    // to the pick-up stop
  fw::Ref<fw::Shape> secondLeg;                   // on to the drop stop
  fw::Ref<fw::GameObject> stopMarker;             // where the stop the guide leads to is
  fw::Ref<fw::GameObject> busMarker;              // where the bus is; its Shape turns with the bus
  fw::Color aheadColor{0.25f, 1.0f, 0.4f, 1.0f};  // the leg being driven
  fw::Color laterColor{0.35f, 0.6f, 1.0f, 0.8f};  // the leg after it
  fw::Vec2 centre{0.0f};                          // world x and z at the map's middle, metres
  float metres = 680.0f;                          // metres of the world across the map
  float pixels = 300.0f;  // reference pixels across the map, where the markers are laid out

  // Where a world point lies on the map, as a fraction of its rect ((0, 0)
  // top left: north-west), for a map of that centre and span.
  static fw::Vec2 toMap(const fw::Vec3& world, const fw::Vec2& centre, float metres);
  // A route's line on the map as bands of that width, leaving out points that go straight on.
  static void drawLine(fw::Shape& shape, const std::vector<fw::Vec3>& line, const fw::Vec2& centre,
                       float metres, float width);

  void Update() override;
  void reflect(fw::Reflection& r) override;

 private:
  void drawRoute(LevelRoute& route);
  void place(fw::GameObject& marker, const fw::Vec3& world, float yawDegrees);

  fw::Ref<LevelRoute> drawn_;  // the route on the map now
};

}  // namespace fareway
