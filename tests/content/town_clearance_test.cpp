#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/gameplay/town_grid.hpp"
#include "content/gameplay/town_layout.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/physics_world.hpp"
#include "gameplay_loading.hpp"

namespace fareway {
namespace {

constexpr float kInner =
    town::kSpacing * 0.5f - town::kRoadHalfWidth;  // a block's half size inside its kerbs
constexpr float kMountReach = 1.2f;  // metres a bus may run up onto the pavement without meeting anything

// The town as the gameplay scene builds it, with what a bus meets in it.
class TownClearance : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::loadGameplay(runtime, 1, 1, 1));
    runtime.frame(1.0 / 60.0);
    physics = runtime.module<fw::PhysicsWorld>();
    ASSERT_NE(physics, nullptr);
  }

  // The height of whatever a wheel stands on below (x, z).
  float surfaceAt(float x, float z) {
    const auto hit = physics->raycast({x, 5.0f, z}, {x, -2.0f, z}, fw::CollisionMask::WheelRay);
    return hit ? hit->point.y : -100.0f;
  }

  fw::Runtime runtime;
  fw::PhysicsWorld* physics = nullptr;
};

// Over every street of the town, kerb to kerb and a little way up onto the
// pavements, nothing stands as high as a bus's body: no building, trunk,
// bollard, sign or board.
TEST_F(TownClearance, NothingSolidStandsOnTheStreetsOrAtTheKerbs) {
  constexpr float kProbe = 0.35f;  // metres: the radius of each ball that feels for something solid
  const float reach = town::kRoadHalfWidth + kMountReach - kProbe;
  int probes = 0;
  for (float line = -town::kGridHalf; line <= town::kGridHalf + 1.0f; line += town::kSpacing) {
    for (float along = -town::kGridHalf; along <= town::kGridHalf; along += 2.0f) {
      for (float across = -reach; across <= reach + 0.01f; across += 0.8f) {
        for (float y : {0.8f, 1.6f, 2.4f, 3.1f}) {
          for (const fw::Vec3 p : {fw::Vec3(along, y, line + across), fw::Vec3(line + across, y, along)}) {
            ++probes;
            ASSERT_FALSE(physics->sphereTouches(p, kProbe, fw::CollisionGroup::Static))
                << "something solid at " << p.x << ", " << p.y << ", " << p.z;
          }
        }
      }
    }
  }
  EXPECT_GT(probes, 10000);
}

// A wheel rolls on the road at the ground, climbs 12 cm onto a pavement of
// the town and 6 cm onto a verge of the outskirts.
TEST_F(TownClearance, PavementsAndVergesAreLowSlabsAWheelClimbs) {
  EXPECT_NEAR(surfaceAt(3.0f, -50.0f), 0.0f, 1e-3f);
  EXPECT_NEAR(surfaceAt(50.0f, 0.0f), 0.0f, 1e-3f);
  for (const fw::Vec2 pavement : {fw::Vec2(8.0f, -50.0f), fw::Vec2(-50.0f, 10.5f), fw::Vec2(150.0f, 92.0f)}) {
    EXPECT_NEAR(surfaceAt(pavement.x, pavement.y), 0.12f, 1e-3f) << pavement.x << ", " << pavement.y;
  }
  EXPECT_NEAR(surfaceAt(250.0f, 250.0f - kInner + 1.0f), 0.06f, 1e-3f);
  // Beyond the kerb line by a hair, still the road.
  EXPECT_NEAR(surfaceAt(town::kRoadHalfWidth - 0.01f, -50.0f), 0.0f, 1e-3f);
}

// Every tree stops the bus at its trunk, while its crown, which a bus on the
// pavement passes under or brushes, only keeps the chase camera out. Seen
// from above, down each tree's own axis (the trees along the streets and
// the country roads; the clumps in the fields stand too close together).
TEST_F(TownClearance, TrunksAreSolidAndCrownsBlockOnlyTheView) {
  int checked = 0;
  for (const town::Tree& t : town::trees(kInner)) {
    const bool inTown = std::fabs(t.at.x) < town::kTownHalf && std::fabs(t.at.y) < town::kTownHalf;
    const bool outOfTown = std::max(std::fabs(t.at.x), std::fabs(t.at.y)) > town::kGridHalf + 1.0f;
    if (!inTown && !outOfTown) continue;
    SCOPED_TRACE("tree at " + std::to_string(t.at.x) + ", " + std::to_string(t.at.y));
    const fw::Vec3 above{t.at.x, t.height + 2.0f, t.at.y};
    const fw::Vec3 foot{t.at.x, 0.5f, t.at.y};
    const auto trunk = physics->raycast(above, foot, fw::CollisionMask::Solid);
    ASSERT_TRUE(trunk);
    EXPECT_NEAR(trunk->point.y, t.height * 0.5f, 0.01f);
    const town::Crown crown = town::crownOf(t);
    const auto seen = physics->raycast(above, foot, fw::CollisionMask::Sight);
    ASSERT_TRUE(seen);
    EXPECT_NEAR(seen->point.y, crown.bottom + crown.size.y, 0.01f);
    ++checked;
  }
  EXPECT_GT(checked, 200);
}

// A bus turning at a crossing cuts over the corner's pavement: no trunk
// stands within 16 m of a block's corner kerb.
TEST_F(TownClearance, NoTreeStandsAtACorner) {
  int checked = 0;
  for (const town::Tree& t : town::trees(kInner)) {
    if (std::fabs(t.at.x) >= town::kTownHalf || std::fabs(t.at.y) >= town::kTownHalf) continue;
    const auto nearestKerb = [](float v) {
      const float street = std::round(v / town::kSpacing) * town::kSpacing;
      return street + std::copysign(town::kRoadHalfWidth, v - street);
    };
    const fw::Vec2 corner{nearestKerb(t.at.x), nearestKerb(t.at.y)};
    EXPECT_GT(glm::distance(t.at, corner), 16.0f) << "tree at " << t.at.x << ", " << t.at.y;
    ++checked;
  }
  EXPECT_GT(checked, 50);
}

}  // namespace
}  // namespace fareway
