// The route guide on the HUD: the arrow with the next stop's name and
// distance, the small map of the town with the route and the bus, the
// "back on the road" button, and the scripts behind them (the stop approach
// and the turn indicator among them).

#include "content/gameplay/gameplay_build.hpp"
#include "content/gameplay/town_layout.hpp"
#include "content/ui_kit.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/shape.hpp"
#include "engine/ui/text.hpp"
#include "game/guide/back_on_road.hpp"
#include "game/guide/route_guide.hpp"
#include "game/guide/route_map.hpp"
#include "game/guide/stop_approach.hpp"
#include "game/guide/turn_indicator.hpp"
#include "vehicle/car_controller.hpp"

namespace fareway {

namespace {

using ui_kit::Place;
namespace colors = ui_kit::colors;

constexpr float kMapPixels = 300.0f;       // reference pixels across the map
constexpr float kMapMetres = 680.0f;       // metres of the town across the map
constexpr float kStreetWidth = 0.012f;     // of the map's width
constexpr float kEndlessRoadRight = 4.0f;  // metres from the bus's lane to the endless road's right edge
constexpr float kEndlessRoadLeft = 10.0f;  // and to its left edge
constexpr fw::Color kArrowColor{0.25f, 1.0f, 0.4f, 1.0f};
constexpr fw::Color kStreetColor{0.55f, 0.58f, 0.62f, 0.9f};

// An arrow pointing up in its rect.
void arrowShape(fw::Shape& s) {
  s.addTriangle({0.5f, 0.0f}, {0.95f, 0.5f}, {0.05f, 0.5f});
  s.addQuad({0.32f, 0.5f}, {0.68f, 0.5f}, {0.68f, 1.0f}, {0.32f, 1.0f});
}

fw::Shape& shape(fw::GameObject& parent, std::string name, const Place& place, const fw::Color& color) {
  fw::Shape& s = ui_kit::box(parent, std::move(name), place).addComponent<fw::Shape>();
  s.color = color;
  return s;
}

RouteGuide& buildArrowPanel(GameplayBuild& b, fw::GameObject& guideObject) {
  auto& guide = guideObject.addComponent<RouteGuide>();
  guide.bus = b.bus;
  guide.frontOverhang = bus_frame::kFront;
  fw::GameObject& panel = ui_kit::box(*b.hud, "GuidePanel", {{0.5f, 0.0f}, {860.0f, 96.0f}, {0.0f, 124.0f}});
  // Below the top bar, which a portrait screen moves a row lower.
  ui_kit::inPortrait(ui_kit::keepSafe(panel), {{0.5f, 0.0f}, {860.0f, 96.0f}, {0.0f, 260.0f}});
  panel.addComponent<fw::Image>(colors::kPanel).raycastTarget = false;
  panel.setActive(false);
  guide.panel = &panel;
  fw::Shape& arrow = shape(panel, "Arrow", {{0.0f, 0.5f}, {80.0f, 80.0f}, {16.0f, 0.0f}}, kArrowColor);
  arrowShape(arrow);
  guide.arrow = &arrow;
  fw::Text& label =
      ui_kit::label(panel, "StopLabel", {{1.0f, 0.5f}, {740.0f, 80.0f}, {-16.0f, 0.0f}}, "", 44.0f);
  label.alignment = fw::TextAnchor::MiddleLeft;
  label.wrap = false;
  guide.stopLabel = &label;

  // The next turn, called out under the panel while it is near.
  fw::GameObject& note = ui_kit::box(*b.hud, "TurnNote", {{0.5f, 0.0f}, {520.0f, 64.0f}, {0.0f, 228.0f}});
  ui_kit::inPortrait(ui_kit::keepSafe(note), {{0.5f, 0.0f}, {520.0f, 64.0f}, {0.0f, 364.0f}});
  note.addComponent<fw::Image>(colors::kPanel).raycastTarget = false;
  note.setActive(false);
  fw::Text& turn = ui_kit::label(note, "TurnLabel", {{0.5f, 0.5f}, {500.0f, 56.0f}, {0.0f, 0.0f}}, "", 40.0f,
                                 colors::kCoin);
  turn.wrap = false;
  guide.turnNote = &note;
  guide.turnLabel = &turn;
  return guide;
}

void buildMap(GameplayBuild& b, RouteGuide& guide) {
  fw::GameObject& map =
      ui_kit::box(*b.hud, "RouteMap", {{0.0f, 0.0f}, {kMapPixels, kMapPixels}, {30.0f, 124.0f}});
  ui_kit::inPortrait(ui_kit::keepSafe(map), {{0.0f, 0.0f}, {kMapPixels, kMapPixels}, {30.0f, 380.0f}});
  map.addComponent<fw::Image>(colors::kPanel).raycastTarget = false;
  auto& routeMap = map.addComponent<RouteMap>();
  routeMap.guide = &guide;
  routeMap.metres = kMapMetres;
  routeMap.pixels = kMapPixels;
  const Place whole{{0.5f, 0.5f}, {kMapPixels, kMapPixels}, {0.0f, 0.0f}};

  fw::Shape& streets = shape(map, "Streets", whole, kStreetColor);
  town::forEachStreet([&](bool alongX, float v) {
    const fw::Vec3 a = alongX ? fw::Vec3(-town::kGridHalf, 0.0f, v) : fw::Vec3(v, 0.0f, -town::kGridHalf);
    const fw::Vec3 c = alongX ? fw::Vec3(town::kGridHalf, 0.0f, v) : fw::Vec3(v, 0.0f, town::kGridHalf);
    streets.addBand(RouteMap::toMap(a, routeMap.centre, kMapMetres),
                    RouteMap::toMap(c, routeMap.centre, kMapMetres), kStreetWidth);
  });
  routeMap.secondLeg = &shape(map, "DropLeg", whole, routeMap.laterColor);
  routeMap.firstLeg = &shape(map, "PickupLeg", whole, routeMap.aheadColor);
  fw::Shape& stop = shape(map, "StopMarker", {{0.5f, 0.5f}, {22.0f, 22.0f}, {0.0f, 0.0f}}, colors::kCoin);
  stop.addQuad({0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f});
  routeMap.stopMarker = &stop.gameObject();
  fw::Shape& bus = shape(map, "BusMarker", {{0.5f, 0.5f}, {30.0f, 30.0f}, {0.0f, 0.0f}}, colors::kText);
  arrowShape(bus);
  routeMap.busMarker = &bus.gameObject();
}

}  // namespace

void buildGuide(GameplayBuild& b) {
  fw::GameObject& guideObject = b.hud->createChild("RouteGuide");
  RouteGuide& guide = buildArrowPanel(b, guideObject);
  buildMap(b, guide);
  auto* car = b.bus->getComponent<fw::CarController>();

  auto& approach = guideObject.addComponent<StopApproach>();
  approach.guide = &guide;
  approach.car = car;

  auto& indicator = guideObject.addComponent<TurnIndicator>();
  indicator.guide = &guide;
  indicator.car = car;
  indicator.tick = &build::sound(*b.sounds_, "IndicatorTick", b.sounds.indicator);

  auto& back = guideObject.addComponent<BackOnRoad>();
  back.guide = &guide;
  back.bus = b.bus;
  back.roadRight = kEndlessRoadRight;
  back.roadLeft = kEndlessRoadLeft;
  fw::Button& button =
      ui_kit::button(*b.hud, "BackOnRoadButton", {{1.0f, 0.0f}, {300.0f, 90.0f}, {-30.0f, 150.0f}},
                     "BACK ON ROAD", back, "PutBack", std::nullopt, colors::kQuiet);
  ui_kit::inPortrait(ui_kit::keepSafe(button), {{1.0f, 0.0f}, {300.0f, 90.0f}, {-30.0f, 380.0f}});
  button.gameObject().setActive(false);
  back.button = &button.gameObject();
}

}  // namespace fareway
