#include "vehicle/follow_camera.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/reflection.hpp"
#include "engine/media/camera.hpp"
#include "engine/physics/physics_world.hpp"
#include "vehicle_fixture.hpp"

namespace fw::test {
namespace {

// The chase camera rig as the game lays it out: the follow camera on the rig,
// the rendering camera on the first child of its first child.
class Chase : public DrivingWorld {
 public:
  Chase() {
    auto rig = std::make_unique<GameObject>("Cam");
    follow = &rig->addComponent<FollowCamera>();
    follow->target.reset(bus);
    follow->smoothing = 0.0f;
    rig->createChild("Pivot").createChild("Camera").addComponent<Camera>();
    runtime.instantiate(std::move(rig));
    settle();
  }

  // Where the rig should stand for the bus's pose, with no obstacle.
  Vec3 expectedPosition() const {
    const float yaw = glm::radians(heading());
    return position() + Vec3(-std::sin(yaw) * follow->distance, follow->height, -std::cos(yaw) * follow->distance);
  }
  Vec3 rig() const { return follow->transform().position(); }
  // A static wall across the road, z metres along it.
  void wallAt(float z, bool trigger = false) {
    auto wall = std::make_unique<GameObject>("Wall");
    wall->transform().setLocalPosition(Vec3(0.0f, 0.0f, z));
    wall->addComponent<BoxCollider>(Vec3(30.0f, 30.0f, 1.0f)).setTrigger(trigger);
    runtime.instantiate(std::move(wall));
  }

  FollowCamera* follow = nullptr;
};

class FollowCameraTest : public ::testing::Test, public Chase {};

TEST_F(FollowCameraTest, StandsBehindAndAboveTheBusLookingDownByPitch) {
  EXPECT_NEAR(glm::length(rig() - expectedPosition()), 0.0f, 1e-3f);
  const Vec3 angles = follow->transform().eulerAngles();
  EXPECT_NEAR(angles.x, follow->pitch, 0.01f);
  EXPECT_NEAR(std::remainder(angles.y - heading(), 360.0f), 0.0f, 0.01f);

  Camera* camera = follow->renderingCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(&camera->gameObject(), follow->gameObject().child(0)->child(0));
  // The rendering camera goes where the rig goes.
  EXPECT_NEAR(glm::length(camera->transform().position() - rig()), 0.0f, 1e-4f);
}

struct PoseCase {
  const char* name;
  float distance;
  float height;
  float pitch;
};

class CameraSettings : public ::testing::TestWithParam<PoseCase>, public Chase {};

TEST_P(CameraSettings, PlaceTheCamera) {
  const PoseCase& c = GetParam();
  follow->distance = c.distance;
  follow->height = c.height;
  follow->pitch = c.pitch;
  step();
  EXPECT_NEAR(glm::length(rig() - expectedPosition()), 0.0f, 1e-3f)
      << rig().x << " " << rig().y << " " << rig().z << " vs " << expectedPosition().x << " " << expectedPosition().y
      << " " << expectedPosition().z;
  EXPECT_NEAR(follow->transform().eulerAngles().x, c.pitch, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Table, CameraSettings,
                         ::testing::Values(PoseCase{"secondBody", 20.31f, 6.57f, 19.9f},
                                           PoseCase{"close", 6.0f, 2.0f, 5.0f},
                                           PoseCase{"level", 12.0f, 1.5f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FollowCameraTest, FollowsTheBusAsItDrivesAndTurns) {
  drive(1.0f, 0.0f, 0.6f);
  seconds(6.0);
  ASSERT_GT(std::fabs(heading()), 20.0f);
  EXPECT_NEAR(glm::length(rig() - expectedPosition()), 0.0f, 0.05f);
}

TEST_F(FollowCameraTest, TheHeadingLagsByTheSmoothingTime) {
  follow->smoothing = 0.5f;
  bus->transform().setRotation(quatFromEuler(Vec3(0.0f, 90.0f, 0.0f)));
  step();
  const float first = follow->transform().eulerAngles().y;
  EXPECT_GT(first, 1.0f);
  EXPECT_LT(first, 10.0f);
  seconds(0.5);
  // About 1 - 1/e of the way after one smoothing time.
  EXPECT_NEAR(follow->transform().eulerAngles().y, 90.0f * (1.0f - std::exp(-1.0f)), 4.0f);
  seconds(4.0);
  EXPECT_NEAR(follow->transform().eulerAngles().y, 90.0f, 0.5f);

  // snap() catches up at once.
  bus->transform().setRotation(quatFromEuler(Vec3(0.0f, -45.0f, 0.0f)));
  follow->snap();
  EXPECT_NEAR(std::remainder(follow->transform().eulerAngles().y + 45.0f, 360.0f), 0.0f, 0.01f);
}

TEST_F(FollowCameraTest, AnObstacleBetweenPullsTheCameraInFrontOfIt) {
  wallAt(-10.0f);
  step();
  // In front of the wall's near face at z = -9.5, on the line from the look point.
  EXPECT_GT(rig().z, -9.5f);
  EXPECT_LT(rig().z, -8.0f);
  const Vec3 look = position() + Vec3(0.0f, follow->lookHeight, 0.0f);
  const Vec3 toRig = glm::normalize(rig() - look);
  const Vec3 toWanted = glm::normalize(expectedPosition() - look);
  EXPECT_NEAR(glm::dot(toRig, toWanted), 1.0f, 1e-4f);
}

TEST_F(FollowCameraTest, WithOcclusionOffTheCameraStaysBehindTheObstacle) {
  follow->occlusion = false;
  wallAt(-10.0f);
  step();
  EXPECT_NEAR(glm::length(rig() - expectedPosition()), 0.0f, 1e-3f);
}

TEST_F(FollowCameraTest, NeitherTheBusNorTriggerVolumesOcclude) {
  wallAt(-10.0f, true);
  step(2);
  EXPECT_NEAR(glm::length(rig() - expectedPosition()), 0.0f, 1e-3f);
}

TEST_F(FollowCameraTest, OnceClearItEasesBackOut) {
  follow->smoothing = 0.3f;
  wallAt(-10.0f);
  step();
  ASSERT_GT(rig().z, -9.5f);
  runtime.destroy(*runtime.findActive("Wall"));
  step(2);
  const float justAfter = glm::length(rig() - expectedPosition());
  EXPECT_GT(justAfter, 1.0f) << "not back in one jump";
  seconds(3.0);
  EXPECT_NEAR(glm::length(rig() - expectedPosition()), 0.0f, 0.01f);
}

TEST_F(FollowCameraTest, InATurnTheViewLeadsTheBusIntoIt) {
  follow->lookAhead = 1.0f;
  follow->smoothing = 0.0f;
  // Straight on: straight behind.
  drive(1.0f);
  seconds(3.0);
  EXPECT_NEAR(std::remainder(follow->transform().eulerAngles().y - heading(), 360.0f), 0.0f, 0.5f);
  // A steady right turn: the view is turned further right than the bus, by
  // what the bus turns in a second.
  for (int i = 0; i < 60 * 4; ++i) {
    holdSpeed(20.0f, 0.5f);
    step();
  }
  const float turnRate = glm::degrees(rigidbody->angularVelocity().y);
  ASSERT_GT(turnRate, 5.0f);
  const float lead = std::remainder(follow->transform().eulerAngles().y - heading(), 360.0f);
  EXPECT_NEAR(lead, std::min(turnRate, follow->maxLead), 1.0f);
  // Behind the bus along the led heading.
  const float yaw = glm::radians(heading() + lead);
  const Vec3 wanted =
      position() + Vec3(-std::sin(yaw) * follow->distance, follow->height, -std::cos(yaw) * follow->distance);
  EXPECT_NEAR(glm::length(rig() - wanted), 0.0f, 0.05f);
}

// Backed up to a wall, the camera does not come in into the bus itself: it
// rises over it, looking down, and once the bus has pulled away it comes
// down behind it again.
TEST_F(FollowCameraTest, BackedUpToAWallTheCameraRisesOverTheBus) {
  follow->minArm = 9.0f;
  wallAt(-7.5f);  // 1.5 m behind the rear bumper
  step();
  const Vec3 look = position() + Vec3(0.0f, follow->lookHeight, 0.0f);
  EXPECT_GE(glm::length(rig() - look), follow->minArm - 0.01f);
  EXPECT_GT(rig().y, 8.0f) << "not over the bus";
  EXPECT_GT(rig().z, -7.0f) << "behind the wall";
  EXPECT_GT(follow->transform().eulerAngles().x, follow->pitch + 10.0f) << "not looking down at it";
  auto* physics = runtime.module<PhysicsWorld>();
  EXPECT_FALSE(
      physics->sphereTouches(rig(), follow->occlusionMargin * 0.9f, CollisionMask::Sight, rigidbody));

  follow->smoothing = 0.3f;
  drive(1.0f);
  ASSERT_GE(until([&] { return position().z > 40.0f; }, 20.0), 0.0);
  drive(0.0f, 1.0f);
  ASSERT_GE(until([&] { return speedKmh() < 0.5f; }, 10.0), 0.0);
  drive(0.0f);
  seconds(4.0);
  EXPECT_NEAR(glm::length(rig() - expectedPosition()), 0.0f, 0.05f);
  EXPECT_NEAR(follow->transform().eulerAngles().x, follow->pitch, 0.05f);
}

TEST_F(FollowCameraTest, TheHighViewAndBack) {
  ASSERT_EQ(follow->view(), FollowCamera::View::Chase);
  follow->switchView();
  step();
  EXPECT_EQ(follow->view(), FollowCamera::View::High);
  const float yaw = glm::radians(heading());
  const Vec3 high = position() + Vec3(-std::sin(yaw) * follow->highDistance, follow->highHeight,
                                      -std::cos(yaw) * follow->highDistance);
  EXPECT_NEAR(glm::length(rig() - high), 0.0f, 1e-3f);
  EXPECT_NEAR(follow->transform().eulerAngles().x, follow->highPitch, 0.01f);
  EXPECT_NEAR(glm::length(follow->renderingCamera()->transform().position() - high), 0.0f, 1e-3f);

  // The view key goes back, and again.
  runtime.input().reportKeyDown("c");
  step();
  runtime.input().reportKeyUp("c");
  step();
  EXPECT_EQ(follow->view(), FollowCamera::View::Chase);
  EXPECT_NEAR(glm::length(rig() - expectedPosition()), 0.0f, 1e-3f);
  EXPECT_NEAR(follow->transform().eulerAngles().x, follow->pitch, 0.01f);
  runtime.input().reportKeyDown("c");
  step();
  EXPECT_EQ(follow->view(), FollowCamera::View::High);
  // Held, it switches once.
  step(10);
  EXPECT_EQ(follow->view(), FollowCamera::View::High);

  // No key, no switch.
  runtime.input().reportKeyUp("c");
  follow->viewKey.clear();
  step();
  runtime.input().reportKeyDown("c");
  step();
  EXPECT_EQ(follow->view(), FollowCamera::View::High);
}

struct KeepOutCase {
  const char* name;
  bool occlusion;
  bool crown;      // a tree whose crown holds the place the camera would take, else a wall slanted beside it
  float sideways;  // metres the obstacle stands off the camera's line
};

void PrintTo(const KeepOutCase& c, std::ostream* os) { *os << c.name; }

class CameraKeepsOut : public ::testing::TestWithParam<KeepOutCase>, public Chase {};

// Where the camera would stand there is a tree's crown (which only blocks the
// view) or a wall at a slant: occlusion on or off, the camera stands clear
// of it, on the line from the bus.
TEST_P(CameraKeepsOut, TheCameraNeverStandsInsideAnything) {
  const KeepOutCase& c = GetParam();
  follow->occlusion = c.occlusion;
  const Vec3 wanted = expectedPosition();
  auto o = std::make_unique<GameObject>(c.crown ? "Tree" : "Wall");
  if (c.crown) {
    o->transform().setLocalPosition(Vec3(wanted.x + c.sideways, 0.0f, wanted.z));
    o->addComponent<BoxCollider>(Vec3(0.45f, 4.0f, 0.45f), Vec3(0.0f, 2.0f, 0.0f));
    o->addComponent<BoxCollider>(Vec3(5.0f, 5.0f, 5.0f), Vec3(0.0f, wanted.y, 0.0f)).setSightOnly(true);
  } else {
    o->transform().setLocalPosition(Vec3(wanted.x + c.sideways, wanted.y, wanted.z));
    o->transform().setLocalEulerAngles(Vec3(0.0f, 30.0f, 0.0f));
    o->addComponent<BoxCollider>(Vec3(0.5f, 20.0f, 20.0f));
  }
  runtime.instantiate(std::move(o));
  step(2);
  auto* physics = runtime.module<PhysicsWorld>();
  EXPECT_FALSE(physics->sphereTouches(rig(), follow->occlusionMargin * 0.9f, CollisionMask::Sight, rigidbody))
      << "at " << rig().x << ", " << rig().y << ", " << rig().z;
  const Vec3 look = position() + Vec3(0.0f, follow->lookHeight, 0.0f);
  EXPECT_NEAR(glm::dot(glm::normalize(rig() - look), glm::normalize(wanted - look)), 1.0f, 1e-4f);
  EXPECT_LT(glm::length(rig() - look), glm::length(wanted - look) - 0.2f) << "not pulled in";
}

INSTANTIATE_TEST_SUITE_P(Table, CameraKeepsOut,
                         ::testing::Values(KeepOutCase{"crownWithOcclusion", true, true, 0.0f},
                                           KeepOutCase{"crownWithoutOcclusion", false, true, 0.0f},
                                           KeepOutCase{"crownBesideWithoutOcclusion", false, true, 2.0f},
                                           KeepOutCase{"slantedWallWithOcclusion", true, false, 0.6f},
                                           KeepOutCase{"slantedWallWithoutOcclusion", false, false, 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RowCase {
  const char* name;
  bool occlusion;
  float sideways;  // metres the row stands further right than over the camera's line
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class CameraAlongTrees : public ::testing::TestWithParam<RowCase>, public Chase {};

// Driving past a row of trees whose crowns the camera's line sweeps through,
// frame by frame the camera is never inside one, occlusion on or off.
TEST_P(CameraAlongTrees, NeverInsideACrownFrameByFrame) {
  const RowCase& c = GetParam();
  follow->occlusion = c.occlusion;
  follow->smoothing = 0.3f;
  for (float z = -20.0f; z < 200.0f; z += 9.0f) {
    auto tree = std::make_unique<GameObject>("Tree");
    // The trunks clear of the bus, the crowns over the camera's line.
    tree->transform().setLocalPosition(Vec3(2.5f + c.sideways, 0.0f, z));
    tree->addComponent<BoxCollider>(Vec3(0.45f, 3.0f, 0.45f), Vec3(0.0f, 1.5f, 0.0f));
    tree->addComponent<BoxCollider>(Vec3(6.0f, 4.0f, 6.0f), Vec3(0.0f, 5.0f, 0.0f)).setSightOnly(true);
    runtime.instantiate(std::move(tree));
  }
  auto* physics = runtime.module<PhysicsWorld>();
  for (int i = 0; i < 60 * 20; ++i) {
    holdSpeed(30.0f, std::sin(i / 60.0f) * 0.3f);
    step();
    ASSERT_FALSE(physics->sphereTouches(rig(), 0.05f, CollisionMask::Sight, rigidbody))
        << "inside at " << i / 60.0f << " s: " << rig().x << ", " << rig().y << ", " << rig().z;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, CameraAlongTrees,
                         ::testing::Values(RowCase{"overTheLineWithOcclusion", true, 0.0f},
                                           RowCase{"overTheLineWithoutOcclusion", false, 0.0f},
                                           RowCase{"besideTheLineWithoutOcclusion", false, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FollowCameraTest, TheSettingsAreFieldsByName) {
  Reflection r(follow);
  follow->reflect(r);
  for (const char* name :
       {"target", "distance", "height", "pitch", "smoothing", "occlusion", "lookAhead", "view"}) {
    EXPECT_NE(r.findField(name), nullptr) << name;
  }
  ASSERT_TRUE(r.findField("occlusion")->set(Value(false)));
  EXPECT_FALSE(follow->occlusion);
}

TEST(FollowCameraWithoutTarget, StaysWhereItIs) {
  Runtime runtime;
  auto rig = std::make_unique<GameObject>("Cam");
  rig->transform().setLocalPosition(Vec3(1.0f, 2.0f, 3.0f));
  rig->addComponent<FollowCamera>();
  GameObject& placed = runtime.instantiate(std::move(rig));
  runtime.frame(kFrame);
  EXPECT_EQ(placed.transform().position(), Vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(placed.getComponent<FollowCamera>()->renderingCamera(), nullptr);
}

}  // namespace
}  // namespace fw::test
