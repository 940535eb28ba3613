/*
 * Joins the lanes of the active chunks into one world-space path. A first pass converts each lane
 * and remembers which point lies nearest to the start position; a second pass copies from there to
 * the end of the last lane. The order of the scene's roots decides the order of the lanes.
 */
#include "game/guide/chunk_route.hpp"

#include <limits>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "game/guide/route_progress.hpp"

namespace fareway {

std::vector<fw::Vec3> ChunkRoute::laneAhead(const fw::Scene& scene, const fw::Vec3& from, float* cruiseKmh) {
  std::vector<std::vector<fw::Vec3>> lanes;
  std::size_t nearestLane = 0;
  std::size_t nearestPoint = 0;
  float best = std::numeric_limits<float>::max();
  for (const auto& root : scene.roots()) {
    const auto* route = root->getComponent<ChunkRoute>();
    if (route == nullptr || !root->activeSelf() || route->lane.size() < 2) continue;
    if (cruiseKmh != nullptr) *cruiseKmh = route->cruiseKmh;
    std::vector<fw::Vec3> lane;
    lane.reserve(route->lane.size());
    for (const fw::Vec3& p : route->lane) lane.push_back(root->transform().transformPoint(p));
    for (std::size_t i = 0; i < lane.size(); ++i) {
      const float d = glm::distance(RouteProgress::onGround(lane[i]), RouteProgress::onGround(from));
      if (d < best) {
        best = d;
        // This lane is pushed only after the loop, so the current size is the index it will get.
        nearestLane = lanes.size();
        nearestPoint = i;
      }
    }
    lanes.push_back(std::move(lane));
  }
  std::vector<fw::Vec3> path;
  for (std::size_t l = nearestLane; l < lanes.size(); ++l) {
    // Only the nearest lane is cut short; later lanes start at their first point.
    const std::size_t first = l == nearestLane ? (nearestPoint > 0 ? nearestPoint - 1 : 0) : 0;
    for (std::size_t i = first; i < lanes[l].size(); ++i) {
      // One lane ends where the next begins: keep the join once.
      if (!path.empty() && glm::distance(path.back(), lanes[l][i]) < 0.01f) continue;
      path.push_back(lanes[l][i]);
    }
  }
  return path;
}

}  // namespace fareway
