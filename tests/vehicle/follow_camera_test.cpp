#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/reflection.hpp"
#include "engine/media/camera.hpp"
#include "vehicle/follow_camera.hpp"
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

TEST_F(FollowCameraTest, TheSettingsAreFieldsByName) {
  Reflection r(follow);
  follow->reflect(r);
  for (const char* name : {"target", "distance", "height", "pitch", "smoothing", "occlusion"}) {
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
