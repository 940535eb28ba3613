#include "content/endless/chunk_templates.hpp"

#include <cmath>
#include <memory>

#include "content/endless/chunk_geometry.hpp"
#include "game/guide/chunk_route.hpp"
#include "content/world/world_pieces.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/mesh.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/box_set_collider.hpp"
#include "game/endless/trigger_exit.hpp"

namespace fareway {

namespace {

using namespace endless;

constexpr float kExitDepth = 8.0f;      // metres of the exit volume along the road, inside the chunk
constexpr float kExitReach = 19.0f;     // metres the exit volume reaches each side of the centre line
constexpr float kExitHeight = 8.0f;     // metres
constexpr float kCruiseKmh = 40.0f;
constexpr float kLaneStep = 10.0f;      // metres between the points of a straight lane
constexpr float kTreeSide = 16.0f;      // metres from the centre line to the roadside trees
constexpr float kLineWidth = 0.18f;     // metres
constexpr float kTrafficSpeed = 2.0f;   // metres per second
constexpr float kSpawnerAlong = 12.0f;  // metres from the start of the first chunk to where the bus starts

// What every copy of one template shares.
struct Layout {
  ChunkKind kind;
  std::string variant;
  WorldAssets a;
  bool raised = false;
  world::RaisedRoad raise;
  std::vector<fw::Vec3> centre;  // the road's centre line, ground level
  std::vector<fw::Vec3> lane;    // the bus's lane, at the road's height
  fw::Mesh* road = nullptr;      // flat roads only
  fw::Mesh* line = nullptr;
};

std::vector<fw::Vec3> densify(const std::vector<fw::Vec3>& line, float step) {
  std::vector<fw::Vec3> out;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const float piece = glm::distance(line[i], line[i + 1]);
    const int parts = std::max(1, static_cast<int>(std::ceil(piece / step)));
    for (int k = 0; k < parts; ++k)
      out.push_back(line[i] + (line[i + 1] - line[i]) * (static_cast<float>(k) / parts));
  }
  out.push_back(line.back());
  return out;
}

std::string sideCode(Direction d) { return std::string(directionName(d)).substr(0, 1); }

fw::Mesh* strip(fw::AssetLibrary& lib, const std::string& name, const std::vector<fw::Vec3>& centre,
                float width, float lift) {
  return &lib.findOrAdd<fw::Mesh>(name, [&] {
    std::vector<fw::Vec3> points;
    for (const fw::Vec3& p : centre) points.emplace_back(p.x, lift, p.z);
    return fw::Mesh::roadStrip(name, points, width, 10.0f);
  });
}

// A pose beside the centre line: along metres from the entry, right metres to its right.
struct Pose {
  fw::Vec3 at{0.0f};
  float yaw = 0.0f;  // degrees of the road's heading there
};

Pose beside(const Layout& l, float along, float right) {
  fw::Vec2 h{0.0f, 1.0f};
  const fw::Vec3 c = pointAlong(l.centre, along, &h);
  Pose p;
  p.at = {c.x + h.y * right, l.raised ? world::raisedHeight(l.raise, along) : 0.0f, c.z - h.x * right};
  p.yaw = glm::degrees(std::atan2(h.x, h.y));
  return p;
}

void box(fw::GameObject& parent, const char* name, const fw::Vec2& min, const fw::Vec2& max) {
  fw::GameObject& g = parent.createChild(name);
  const fw::Vec2 mid = (min + max) * 0.5f;
  g.transform().setLocalPosition({mid.x, -0.5f, mid.y});
  g.addComponent<fw::BoxCollider>(fw::Vec3(max.x - min.x, 1.0f, max.y - min.y));
}

// The chunk's own ground, exactly under its footprint: the endless ground
// lies a little lower under everything, so that what stands under the bus
// tells which chunk it is on (the passed chunk stays until the bus is off it).
void ground(fw::GameObject& root, const Layout& l) {
  const Footprint f = footprint(l.kind.entry, l.kind.exit, l.kind.size);
  const fw::Vec2 min = f.min;
  const fw::Vec2 max = f.max;
  if (!l.raised) {
    box(root, "Ground", min, max);
    return;
  }
  // Only the low ends are ground to leave the road onto; the rest is the raised road's fall surface.
  const float low = world::raisedLowEnd(l.raise);
  box(root, "GroundIn", min, {max.x, low});
  box(root, "GroundOut", {min.x, l.raise.length - low}, max);
}

// The chunk's trees, drawn, and the boxes that stop the bus at their trunks
// and keep the chase camera out of their crowns.
struct Trees {
  std::vector<fw::BoxSetCollider::Box> trunks;
  std::vector<fw::BoxSetCollider::Box> crowns;
};

void tree(fw::GameObject& parent, const Layout& l, const fw::Vec3& at, float height, Trees& trees) {
  fw::GameObject& t = parent.createChild("Tree");
  t.transform().setLocalPosition(at);
  world::part(t, "Trunk", l.a.cylinder, l.a.hut, {0.0f, height * 0.25f, 0.0f}, {0.45f, height * 0.5f, 0.45f});
  world::part(t, "Crown", l.a.sphere, l.a.ground, {0.0f, height * 0.7f, 0.0f},
              {height * 0.55f, height * 0.6f, height * 0.55f});
  trees.trunks.push_back({at + fw::Vec3(0.0f, height * 0.25f, 0.0f), {0.45f, height * 0.5f, 0.45f}});
  trees.crowns.push_back(
      {at + fw::Vec3(0.0f, height * 0.7f, 0.0f), {height * 0.55f, height * 0.6f, height * 0.55f}});
}

void dress(fw::GameObject& root, const Layout& l) {
  const WorldAssets& a = l.a;
  const float length = lengthOf(l.centre);
  const std::string& v = l.variant;
  const fw::Vec2 in = outward(opposite(l.kind.entry));  // the road's heading as it comes in
  const bool leftBend =
      !isStraight(l.kind.entry, l.kind.exit) && outward(l.kind.exit) == fw::Vec2(-in.y, in.x);
  fw::GameObject& things = root.createChild("Layout");

  // Trees along both sides, thinned where a layout needs the room.
  Trees trees;
  const bool busySide = v == "tollgate" || v == "conveyor" || v == "advert";
  for (float along = 8.0f; along < length - 4.0f; along += 24.0f) {
    for (float side : {-kTreeSide, kTreeSide}) {
      if (busySide && side > 0.0f) continue;
      if (!isStraight(l.kind.entry, l.kind.exit) && (side > 0.0f) != leftBend)
        continue;  // only round the outside
      const Pose p = beside(l, along, side);
      if (l.raised && p.at.y > 0.0f) continue;
      tree(things, l, {p.at.x, 0.0f, p.at.z}, 6.0f + std::fmod(along, 3.0f), trees);
    }
  }
  if (!trees.trunks.empty()) {
    things.addComponent<fw::BoxSetCollider>(std::move(trees.trunks));
    things.addComponent<fw::BoxSetCollider>(std::move(trees.crowns)).setSightOnly(true);
  }

  if (v == "start") {
    fw::GameObject& spawner = things.createChild("SpawnerPlayer");
    spawner.transform().setLocalPosition(beside(l, kSpawnerAlong, kLaneOffset).at);
    spawner.transform().setLocalEulerAngles({0.0f, beside(l, kSpawnerAlong, 0.0f).yaw, 0.0f});
    const Pose arch = beside(l, kSpawnerAlong + 14.0f, 0.0f);
    for (float side : {-kRoadHalfWidth - 0.6f, kRoadHalfWidth + 0.6f}) {
      world::part(things, "ArchPost", a.box, a.post,
                  beside(l, kSpawnerAlong + 14.0f, side).at + fw::Vec3(0, 3.0f, 0), {0.4f, 6.0f, 0.4f})
          .addComponent<fw::BoxCollider>(fw::Vec3(1.0f));
    }
    world::part(things, "ArchBanner", a.box, a.advert, arch.at + fw::Vec3(0.0f, 5.6f, 0.0f),
                {2.0f * kRoadHalfWidth + 1.6f, 1.0f, 0.2f}, {0.0f, arch.yaw, 0.0f})
        .addComponent<fw::BoxCollider>(fw::Vec3(1.0f))
        .setSightOnly(true);
  } else if (v == "hearts") {
    for (float share : {0.3f, 0.5f, 0.7f}) world::heart(things, a, beside(l, length * share, kLaneOffset).at);
  } else if (v == "roadworks") {
    // On the shoulder beside the bus's lane: a bus that keeps its lane passes clear.
    const Pose p = beside(l, length * 0.5f, 5.9f);
    world::hurdle(things, a, p.at, p.yaw, {1.8f, 1.5f, 8.0f});
    for (float along : {length * 0.5f - 7.0f, length * 0.5f + 7.0f}) {
      world::blinkingObstacle(things, a, beside(l, along, 8.6f).at, true);
    }
  } else if (v == "traffic") {
    // Oncoming, in the other lane.
    const Pose p = beside(l, length * 0.35f, -kLaneOffset);
    world::trafficCar(things, a, p.at, p.yaw + 180.0f, static_cast<int>(length) / 10, kTrafficSpeed);
  } else if (v == "windmills") {
    world::windmill(things, a, beside(l, length * 0.5f, leftBend ? 30.0f : -30.0f).at,
                    beside(l, length * 0.5f, 0).yaw + 90.0f);
    if (isStraight(l.kind.entry, l.kind.exit))
      world::windmill(things, a, beside(l, length * 0.2f, 34.0f).at, 20.0f);
  } else if (v == "advert") {
    const Pose p = beside(l, length * 0.5f, 13.0f);
    world::advertBoard(things, a, p.at, p.yaw + 180.0f);
  } else if (v == "tollgate") {
    const Pose p = beside(l, length * 0.5f, 0.0f);
    world::gate(things, a, p.at, p.yaw, kRoadHalfWidth);
  } else if (v == "conveyor") {
    const Pose p = beside(l, length * 0.5f, 13.0f);
    world::conveyor(things, a, p.at, p.yaw, 16.0f);
  } else if (v == "barrels") {
    const float outside = leftBend ? 9.0f : -9.0f;
    for (float share : {0.3f, 0.5f, 0.7f})
      world::blinkingObstacle(things, a, beside(l, length * share, outside).at, true);
  } else if (v == "sign") {
    world::spinningSign(things, a, beside(l, length * 0.5f, leftBend ? 11.0f : -11.0f).at);
  } else if (v == "bridge") {
    world::river(things, a, {0.0f, 0.03f, length * 0.5f}, {200.0f, 16.0f}, 90.0f);
  } else if (v == "flyover") {
    world::windmill(things, a, beside(l, length * 0.5f, 32.0f).at, 250.0f);
    world::spinningSign(things, a, beside(l, length * 0.5f, -12.0f).at);
  }
}

std::unique_ptr<fw::GameObject> build(const Layout& l) {
  auto root = std::make_unique<fw::GameObject>(l.kind.name + "." + l.variant);
  auto& route = root->addComponent<ChunkRoute>();
  route.lane = l.lane;
  route.cruiseKmh = kCruiseKmh;

  ground(*root, l);
  if (l.raised) {
    world::raisedRoad(*root, l.a, fw::Vec3(0.0f), 0.0f, l.raise);
  } else {
    root->createChild("Road").addComponent<fw::MeshRenderer>(l.road, l.a.road);
    root->createChild("CentreLine").addComponent<fw::MeshRenderer>(l.line, l.a.marking);
  }

  // The exit volume: just inside the side the road leaves by, across the road and its verges.
  const fw::Vec2 out = outward(l.kind.exit);
  const fw::Vec3 exit =
      exitPoint(l.kind.exit, l.kind.size) - fw::Vec3(out.x, 0.0f, out.y) * (kExitDepth * 0.5f);
  fw::GameObject& volume = root->createChild("Exit");
  volume.transform().setLocalPosition(exit);
  const bool northward = l.kind.exit == Direction::North;
  const fw::Vec3 size = northward ? fw::Vec3(2.0f * kExitReach, kExitHeight, kExitDepth)
                                  : fw::Vec3(kExitDepth, kExitHeight, 2.0f * kExitReach);
  volume.addComponent<fw::BoxCollider>(size, fw::Vec3(0.0f, kExitHeight * 0.5f - 1.0f, 0.0f))
      .setTrigger(true);
  volume.addComponent<TriggerExit>();

  dress(*root, l);
  return root;
}

}  // namespace

fw::ObjectTemplate chunkTemplate(fw::AssetLibrary& library, const WorldAssets& look,
                                 const ChunkKind& kind, const std::string& variant) {
  auto l = std::make_shared<Layout>();
  l->kind = kind;
  l->variant = variant;
  l->a = look;
  l->raised = variant == "bridge" || variant == "flyover";
  l->centre = densify(centreLine(kind.entry, kind.exit, kind.size), kLaneStep);
  l->raise.length = lengthOf(l->centre);
  std::vector<fw::Vec3> lane = offsetLine(l->centre, kLaneOffset);
  float along = 0.0f;
  for (std::size_t i = 0; i < lane.size(); ++i) {
    if (i > 0)
      along += glm::distance(fw::Vec2(l->centre[i - 1].x, l->centre[i - 1].z),
                             fw::Vec2(l->centre[i].x, l->centre[i].z));
    lane[i].y = l->raised ? world::raisedHeight(l->raise, along) : 0.0f;
  }
  l->lane = std::move(lane);
  if (!l->raised) {
    const std::string key = "Endless " + sideCode(kind.entry) + sideCode(kind.exit) + " " +
                            std::to_string(static_cast<int>(kind.size.x)) + "x" +
                            std::to_string(static_cast<int>(kind.size.y));
    l->road = strip(library, key + " road", l->centre, 2.0f * kRoadHalfWidth, kRoadY);
    l->line = strip(library, key + " line", l->centre, kLineWidth, kRoadY + 0.01f);
  }
  return [l] { return build(*l); };
}

}  // namespace fareway
