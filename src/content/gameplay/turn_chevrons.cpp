// Chevrons painted in the bus's lane before each turn of a route, pointing
// the way it turns, so that a corner reads from the chase camera before the
// guide lane bends out of its view.

#include <string>

#include "content/gameplay/level_parts.hpp"
#include "content/gameplay/town_grid.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/material.hpp"
#include "engine/media/mesh.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "game/guide/route_progress.hpp"

namespace fareway::level_parts {

namespace {

constexpr float kChevronsBefore[] = {7.0f, 16.0f, 25.0f, 34.0f};  // metres before a turn's bend
// A chevron lies across the lane with its tip toward the turn; seen low
// from behind the bus, its span along the lane is what shows.
constexpr float kLength = 2.4f;     // metres from a chevron's tip back to its arms' ends
constexpr float kSpan = 4.4f;       // metres between the ends of its arms
constexpr float kThickness = 0.6f;  // metres across an arm
constexpr float kLean = 0.25f;      // how far the tip points ahead as well as into the turn
constexpr float kLift = 0.05f;      // metres above the road, clear of the guide lane

void flatQuad(fw::Mesh& m, const fw::Vec3& a, const fw::Vec3& b, const fw::Vec3& c, const fw::Vec3& d) {
  const auto first = static_cast<std::uint32_t>(m.vertices.size());
  for (const fw::Vec3& p : {a, b, c, d}) m.vertices.push_back({p, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f}});
  // Faces up, whichever way round the corners were given.
  const bool up = glm::cross(b - a, c - a).y > 0.0f;
  const std::uint32_t order[6] = {0, 1, 2, 0, 2, 3};
  for (int k = 0; k < 6; ++k) m.indices.push_back(first + order[up ? k : 5 - k]);
}

// One chevron at p whose tip points along `toward`, flat on the road.
void chevron(fw::Mesh& m, const fw::Vec3& p, const fw::Vec3& toward) {
  const fw::Vec3 across{toward.z, 0.0f, -toward.x};
  const fw::Vec3 tip = p + toward * (kLength * 0.5f);
  for (float side : {-1.0f, 1.0f}) {
    const fw::Vec3 end = p - toward * (kLength * 0.5f) + across * (side * kSpan * 0.5f);
    const fw::Vec3 along = glm::normalize(end - tip);
    const fw::Vec3 half = fw::Vec3(along.z, 0.0f, -along.x) * (kThickness * 0.5f);
    flatQuad(m, tip - half, tip + half, end + half, end - half);
  }
}

}  // namespace

void turnChevrons(GameplayBuild& b, fw::GameObject& parent, const std::vector<fw::Vec3>& lane,
                  const std::string& meshName) {
  const RouteProgress route(lane);
  if (route.turns().empty()) return;
  fw::Mesh* mesh = &b.library.findOrAdd<fw::Mesh>(meshName, [&] {
    auto m = std::make_unique<fw::Mesh>(meshName);
    for (const RouteProgress::Turn& turn : route.turns()) {
      const float side = turn.degrees > 0.0f ? 1.0f : -1.0f;
      for (float before : kChevronsBefore) {
        const float s = turn.start - before;
        if (s < kLength) continue;
        const fw::Vec3 ahead = route.headingAt(s);
        const fw::Vec3 right{ahead.z, 0.0f, -ahead.x};
        const fw::Vec3 p = route.pointAt(s) + fw::Vec3(0.0f, town::kRoadY + kLift, 0.0f);
        chevron(*m, p, glm::normalize(right * side + ahead * kLean));
      }
    }
    m->recalculateBounds();
    return m;
  });
  fw::Material* paint = &b.library.findOrAdd<fw::Material>("TurnChevron", [] {
    return std::make_unique<fw::Material>("TurnChevron", fw::ShaderKind::Unlit,
                                          fw::Color{1.0f, 0.92f, 0.3f, 1.0f});
  });
  fw::GameObject& marks = parent.createChild("TurnChevrons");
  // The mesh is in world metres, wherever its parent stands.
  marks.transform().setPosition(fw::Vec3(0.0f));
  marks.transform().setRotation(fw::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  marks.addComponent<fw::MeshRenderer>(mesh, paint);
}

}  // namespace fareway::level_parts
