// The shared environment of both level modes: a town of blocks on the
// street grid, with the outskirts around it and the ground to the horizon.

#include <cmath>
#include <cstdint>

#include "content/gameplay/gameplay_build.hpp"
#include "content/gameplay/mesh_batch.hpp"
#include "content/gameplay/town_grid.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "game/level/level_seletion.hpp"

namespace fareway {

namespace {

constexpr float kDash = 3.0f;             // metres of a centre-line dash
constexpr float kDashGap = 6.0f;          // metres between dashes
constexpr float kLineWidth = 0.18f;       // metres
constexpr float kEdgeLine = 6.4f;         // metres from the centre line to the edge line
constexpr float kKerbWidth = 0.35f;       // metres
constexpr float kKerbHeight = 0.16f;      // metres
constexpr float kSlabHeight = 0.12f;      // metres: pavement and verges above the road
constexpr float kCountryRoadReach = 1600.0f;  // metres: the roads out of town run this far

// A small, fixed pseudo-random sequence, so the town looks the same on every run.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ % 10000u) / 10000.0f;
  }
  float range(float lo, float hi) { return lo + (hi - lo) * next(); }

 private:
  std::uint32_t state_;
};

fw::Mesh* cached(fw::AssetLibrary& lib, const std::string& name, const std::function<void(MeshBatch&)>& fill) {
  return &lib.findOrAdd<fw::Mesh>(name, [&] {
    MeshBatch batch(name);
    fill(batch);
    return batch.finish();
  });
}

fw::GameObject& drawn(fw::GameObject& parent, const std::string& name, fw::Mesh* mesh, fw::Material* material) {
  fw::GameObject& o = parent.createChild(name);
  o.addComponent<fw::MeshRenderer>(mesh, material);
  return o;
}

// Street centre lines: along X at each grid z, along Z at each grid x.
template <class F>
void forEachStreet(F&& f) {
  for (float v = -town::kGridHalf; v <= town::kGridHalf + 1.0f; v += town::kSpacing) {
    f(true, v);   // along X, at z = v
    f(false, v);  // along Z, at x = v
  }
}

// Blocks between the streets: centre and whether it lies in the built-up town.
template <class F>
void forEachBlock(F&& f) {
  for (float x = -town::kGridHalf + town::kSpacing * 0.5f; x < town::kGridHalf; x += town::kSpacing) {
    for (float z = -town::kGridHalf + town::kSpacing * 0.5f; z < town::kGridHalf; z += town::kSpacing) {
      f(fw::Vec2(x, z), std::fabs(x) < town::kTownHalf && std::fabs(z) < town::kTownHalf);
    }
  }
}

void addRoads(MeshBatch& m) {
  const float reach = town::kGridHalf + town::kRoadHalfWidth;
  forEachStreet([&](bool alongX, float v) {
    const fw::Vec3 c = alongX ? fw::Vec3(0.0f, town::kRoadY, v) : fw::Vec3(v, town::kRoadY, 0.0f);
    m.addQuad(c, {2.0f * town::kRoadHalfWidth, 2.0f * reach}, alongX ? 90.0f : 0.0f, 8.0f);
  });
  // The roads out of town, through the outskirts to the horizon.
  for (int side = 0; side < 4; ++side) {
    const float yaw = 90.0f * static_cast<float>(side);
    const fw::Vec2 dir{std::sin(glm::radians(yaw)), std::cos(glm::radians(yaw))};
    const float mid = (reach + kCountryRoadReach) * 0.5f;
    m.addQuad(town::ground(dir * mid, town::kRoadY), {2.0f * town::kRoadHalfWidth, kCountryRoadReach - reach}, yaw, 8.0f);
  }
}

// Dashed centre lines and solid edge lines on every street between crossings.
void addMarkings(MeshBatch& m) {
  const float y = town::kRoadY + 0.01f;
  const float clear = town::kRoadHalfWidth + 1.0f;  // no lines across a crossing
  forEachStreet([&](bool alongX, float v) {
    for (float a = -town::kGridHalf; a < town::kGridHalf - 1.0f; a += town::kSpacing) {
      const float from = a + clear;
      const float to = a + town::kSpacing - clear;
      auto place = [&](float along, float across) {
        return alongX ? fw::Vec3(along, y, v + across) : fw::Vec3(v + across, y, along);
      };
      const float yaw = alongX ? 90.0f : 0.0f;
      for (float s = from; s + kDash <= to; s += kDash + kDashGap) {
        m.addQuad(place(s + kDash * 0.5f, 0.0f), {kLineWidth, kDash}, yaw);
      }
      for (float side : {-kEdgeLine, kEdgeLine}) m.addQuad(place((from + to) * 0.5f, side), {kLineWidth, to - from}, yaw);
    }
  });
}

}  // namespace

void buildTownGround(GameplayBuild& b) {
  fw::GameObject& env = b.scene->createRoot("Environment");
  env.setActive(false);  // the level set-up shows it in the level modes
  b.selection->Environment = &env;

  fw::GameObject& ground = drawn(env, "Ground", cached(b.library, "TownGround", [](MeshBatch& m) {
    m.addQuad({0.0f, 0.0f, 0.0f}, {2.0f * town::kGroundHalf, 2.0f * town::kGroundHalf}, 0.0f, 12.0f);
  }), b.look.grass);
  ground.addComponent<fw::BoxCollider>(fw::Vec3(2.0f * town::kGroundHalf, 1.0f, 2.0f * town::kGroundHalf),
                                       fw::Vec3(0.0f, -0.5f, 0.0f));
  drawn(env, "Roads", cached(b.library, "TownRoads", addRoads), b.look.asphalt);
  drawn(env, "Markings", cached(b.library, "TownMarkings", addMarkings), b.look.marking);
}

void buildTownBlocks(GameplayBuild& b) {
  fw::GameObject& env = *b.selection->Environment;
  const float inner = town::kSpacing * 0.5f - town::kRoadHalfWidth;  // half size of a block inside its kerbs

  drawn(env, "Pavements", cached(b.library, "TownPavements", [&](MeshBatch& m) {
    forEachBlock([&](fw::Vec2 c, bool built) {
      if (built) m.addBox(town::ground(c), {2 * inner, kSlabHeight, 2 * inner}, 0.0f, 4.0f);
    });
  }), b.look.pavement);
  drawn(env, "Verges", cached(b.library, "TownVerges", [&](MeshBatch& m) {
    forEachBlock([&](fw::Vec2 c, bool built) {
      if (!built) m.addBox(town::ground(c), {2 * inner, kSlabHeight * 0.5f, 2 * inner}, 0.0f, 10.0f);
    });
  }), b.look.grass);
  drawn(env, "Kerbs", cached(b.library, "TownKerbs", [&](MeshBatch& m) {
    forEachBlock([&](fw::Vec2 c, bool) {
      for (int side = 0; side < 4; ++side) {
        const float yaw = 90.0f * static_cast<float>(side);
        const fw::Vec2 out{std::sin(glm::radians(yaw)), std::cos(glm::radians(yaw))};
        m.addBox(town::ground(c + out * (inner - kKerbWidth * 0.5f)), {2 * inner, kKerbHeight, kKerbWidth}, yaw);
      }
    });
  }), b.look.kerb);

  // Buildings stand behind the pavement in a ring round each town block; the
  // outskirts get a farmhouse or two among fields and trees.
  for (int f = 0; f < 4; ++f) {
    const std::string name = "TownBuildings" + std::to_string(f + 1);
    drawn(env, name, cached(b.library, name, [&](MeshBatch& m) {
      Dice dice(static_cast<std::uint32_t>(17 + f));
      int index = 0;
      forEachBlock([&](fw::Vec2 c, bool built) {
        const float setback = inner - town::kSidewalk;  // the buildings' fronts
        for (int side = 0; side < 4; ++side) {
          const float yaw = 90.0f * static_cast<float>(side);
          const fw::Vec2 out{std::sin(glm::radians(yaw)), std::cos(glm::radians(yaw))};
          const fw::Vec2 along{out.y, -out.x};
          const int count = built ? 3 : 1;
          for (int k = 0; k < count; ++k, ++index) {
            if (index % 4 != f) continue;
            const float width = built ? dice.range(18.0f, 24.0f) : 12.0f;
            const float depth = built ? dice.range(14.0f, 20.0f) : 10.0f;
            const float height = built ? dice.range(9.0f, 33.0f) : 6.0f;
            const float slot = built ? (static_cast<float>(k) - 1.0f) * 26.0f : 10.0f;
            if (!built && (side % 2) == 1) continue;
            const fw::Vec2 at = c + out * (setback - depth * 0.5f) + along * slot;
            m.addBox(town::ground(at), {width, height, depth}, yaw, 3.0f);
          }
        }
      });
    }), b.look.facades[static_cast<std::size_t>(f)]);
  }

  // Trees: along the pavements in town, in clumps in the outskirts, and along the country roads.
  auto treeSpots = [&](const std::function<void(fw::Vec2, float)>& put) {
    Dice dice(5);
    forEachBlock([&](fw::Vec2 c, bool built) {
      const int count = built ? 4 : 14;
      for (int i = 0; i < count; ++i) {
        if (built) {
          const float yaw = 90.0f * static_cast<float>(i);
          const fw::Vec2 out{std::sin(glm::radians(yaw)), std::cos(glm::radians(yaw))};
          put(c + out * (inner - 1.6f) + fw::Vec2(out.y, -out.x) * 38.0f, 5.0f);
        } else {
          put(c + fw::Vec2(dice.range(-inner + 4, inner - 4), dice.range(-inner + 4, inner - 4)), dice.range(5, 9));
        }
      }
    });
    for (float s = town::kGridHalf + 30.0f; s < kCountryRoadReach; s += 45.0f) {
      for (float side : {-14.0f, 14.0f}) {
        put({side, s}, 7.0f);
        put({side, -s}, 7.0f);
        put({s, side}, 7.0f);
        put({-s, side}, 7.0f);
      }
    }
  };
  drawn(env, "TreeTrunks", cached(b.library, "TreeTrunks", [&](MeshBatch& m) {
    treeSpots([&](fw::Vec2 p, float h) {
      m.addMesh(*b.look.cylinder, glm::scale(glm::translate(fw::Mat4(1.0f), town::ground(p, h * 0.25f)),
                                             fw::Vec3(0.45f, h * 0.5f, 0.45f)));
    });
  }), b.look.bark);
  drawn(env, "TreeCrowns", cached(b.library, "TreeCrowns", [&](MeshBatch& m) {
    treeSpots([&](fw::Vec2 p, float h) {
      m.addMesh(*b.look.sphere, glm::scale(glm::translate(fw::Mat4(1.0f), town::ground(p, h * 0.7f)),
                                           fw::Vec3(h * 0.55f, h * 0.6f, h * 0.55f)));
    });
  }), b.look.leaves);

  // Buildings and kerbs stop the bus; one static mesh for the whole town.
  fw::Mesh* solid = cached(b.library, "TownSolids", [&](MeshBatch& m) {
    for (int f = 0; f < 4; ++f) {
      const fw::Mesh* part = b.library.mesh("TownBuildings" + std::to_string(f + 1));
      if (part != nullptr) m.addMesh(*part, fw::Mat4(1.0f));
    }
  });
  std::vector<fw::Vec3> vertices;
  vertices.reserve(solid->vertices.size());
  for (const auto& v : solid->vertices) vertices.push_back(v.position);
  env.createChild("TownColliders").addComponent<fw::MeshCollider>(std::move(vertices), solid->indices);
}

}  // namespace fareway
