// The bus models: their size against the garage's fact sheets and the
// collider, the body and livery each bus number shows in the garage and on
// the road, a door that opens visibly in half a second, and a small draw cost.
#include "content/world/bus_model.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/game_setup.hpp"
#include "content/world/bus_frame.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/material.hpp"
#include "engine/media/mesh.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/ui/text.hpp"
#include "frame_step.hpp"
#include "game/level/player_collision_control.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "gameplay_loading.hpp"

namespace fareway {
namespace {

using Menu = MainMenuControllerOrvantaQX_Ridemark;
constexpr float kTolerance = 0.02f;  // metres

// The bounds, in its own frame, of every mesh under a model, or only of the one named part.
fw::Bounds modelBounds(fw::GameObject& model, const std::string& only = "") {
  std::vector<fw::MeshRenderer*> renderers;
  model.collectComponentsInChildren(renderers, true);
  fw::Bounds b;
  const fw::Mat4 toModel = glm::inverse(model.transform().localToWorld());
  for (fw::MeshRenderer* r : renderers) {
    if (!only.empty() && r->gameObject().name() != only) continue;
    if (r->gameObject().parent() != nullptr && r->gameObject().parent()->name() == "HeadLights") continue;
    const fw::Mat4 m = toModel * r->transform().localToWorld();
    for (const fw::Vertex& v : r->mesh->vertices) b.encapsulate(fw::Vec3(m * fw::Vec4(v.position, 1.0f)));
  }
  return b;
}

struct Drawn {
  std::size_t renderers = 0;
  std::size_t triangles = 0;
};
Drawn drawCost(fw::GameObject& model) {
  std::vector<fw::MeshRenderer*> renderers;
  model.collectComponentsInChildren(renderers, true);
  Drawn d;
  for (fw::MeshRenderer* r : renderers) {
    if (r->gameObject().parent() != nullptr && r->gameObject().parent()->name() == "HeadLights") continue;
    ++d.renderers;
    d.triangles += r->mesh->triangleCount();
  }
  return d;
}

std::string metres(float m) {
  const int tenths = static_cast<int>(std::lround(m * 10.0f));
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " m";
}

class BusModels : public ::testing::TestWithParam<int> {
 protected:
  fw::Runtime runtime;
};

// Bus n in the garage: the body its number drives with, its own livery, the
// sizes its fact sheet gives, which are the road bus's sizes too.
TEST_P(BusModels, TheGarageShowsTheBodyAndLiveryOfTheRoadBusAtTheSizesOfItsSheet) {
  const int bus = GetParam();
  const int body = bus_model::bodyOf(bus);
  const bus_model::BodySpec& shape = bus_model::body(body);
  installGame(runtime);
  test::resetScriptStatics();
  ASSERT_TRUE(runtime.loadScene("MainMenu"));
  runtime.frame(kFrame);
  Menu& menu = *Menu::Instance.get();

  fw::GameObject* shown = (bus == 1   ? menu.car1
                           : bus == 2 ? menu.car2
                           : bus == 3 ? menu.car3
                                      : menu.car4)
                              .get();
  ASSERT_NE(shown, nullptr);
  fw::GameObject& model = *shown->find("Body");
  const fw::Bounds all = modelBounds(model);
  const fw::Bounds shell = modelBounds(model, "Shell");
  EXPECT_NEAR(all.size().z, bus_frame::kLength, kTolerance);
  EXPECT_NEAR(all.max.y, shape.height, kTolerance);
  EXPECT_NEAR(shell.size().x, bus_frame::kWidth, kTolerance);
  EXPECT_LE(all.size().x, bus_frame::kWidth + 0.6f) << "mirrors and no more stand out of the sides";
  EXPECT_NEAR(all.min.y, 0.0f, kTolerance) << "it stands on its wheels";

  const std::string sheet =
      menu.Specification[static_cast<std::size_t>(bus - 1)]->find("Facts")->getComponent<fw::Text>()->text();
  EXPECT_NE(sheet.find(metres(bus_frame::kLength) + " long"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find(metres(shape.height) + " high"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find(std::to_string(shape.seats) + " seats"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find(shape.kind), std::string::npos) << sheet;

  // The garage draws the same body meshes the road bus drives with, in the livery the road bus gets.
  auto* garageShell = model.find("Shell")->getComponent<fw::MeshRenderer>();
  ASSERT_NE(garageShell->sharedMaterial()->mainTexture(), nullptr);
  EXPECT_EQ(garageShell->sharedMaterial()->mainTexture()->name(), "BusLivery" + std::to_string(bus));
  EXPECT_EQ(garageShell->mesh->name(), "BusShell" + std::to_string(body + 1));
  const std::string garageMesh = garageShell->mesh->name();

  test::selectLevel(1, 1, bus);
  ASSERT_TRUE(runtime.loadScene("GamePlay"));
  for (int i = 0; i < 30; ++i) runtime.frame(kFrame);  // past the livery's 0.3 s
  PlayerCollisionControl& handler = *PlayerCollisionControl::Instance.get();
  fw::GameObject& road = *(body == 0 ? handler.BusBody1 : handler.BusBody2);
  EXPECT_TRUE(road.activeSelf());
  auto* roadShell = road.find("Shell")->getComponent<fw::MeshRenderer>();
  ASSERT_NE(roadShell->sharedMaterial()->mainTexture(), nullptr);
  EXPECT_EQ(roadShell->mesh->name(), garageMesh);
  EXPECT_EQ(roadShell->sharedMaterial()->mainTexture()->name(), "BusLivery" + std::to_string(bus));
  const fw::Bounds roadAll = modelBounds(road);
  EXPECT_NEAR(roadAll.size().z, bus_frame::kLength, kTolerance);
  EXPECT_NEAR(roadAll.max.y, shape.height, kTolerance);

  // The collider is the bus's length and width; the city bus's height too.
  fw::GameObject& hull = *handler.Player->find("Hull");
  auto* box = hull.getComponent<fw::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_NEAR(box->size().z, bus_frame::kLength, kTolerance);
  EXPECT_NEAR(box->size().x, bus_frame::kWidth, kTolerance);
  if (body == 0) {
    EXPECT_NEAR(box->center().y + box->size().y * 0.5f, shape.height, kTolerance);
  }

  // A bus of a few hundred triangles in a handful of draws.
  const Drawn cost = drawCost(road);
  EXPECT_LE(cost.renderers, 5u);
  EXPECT_LE(cost.triangles, 600u);
}

INSTANTIATE_TEST_SUITE_P(EachBus, BusModels, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Bus" + std::to_string(info.param);
                         });

// The two bodies differ where a player can see it: the coach is the taller.
TEST(BusBodies, TheCoachStandsTallerThanTheCityBus) {
  EXPECT_GT(bus_model::body(1).height, bus_model::body(0).height + 0.2f);
  EXPECT_TRUE(bus_model::body(1).coach);
  EXPECT_FALSE(bus_model::body(0).coach);
  EXPECT_EQ(bus_model::bodyOf(1), bus_model::bodyOf(3));
  EXPECT_EQ(bus_model::bodyOf(2), bus_model::bodyOf(4));
  EXPECT_NE(bus_model::bodyOf(1), bus_model::bodyOf(2));
}

// The door's leaves, in the bus's frame, and the angle each has swung out.
struct LeafPose {
  float swung = 0.0f;    // degrees the most closed leaf has turned from shut
  float farEdge = 0.0f;  // metres beyond the bus's side of the least swung leaf's free edge
};

LeafPose leafPose(fw::GameObject& bus, fw::GameObject& door) {
  LeafPose pose{1e9f, 1e9f};
  const fw::Mat4 toBus = glm::inverse(bus.transform().localToWorld());
  for (const auto& leaf : door.children()) {
    pose.swung =
        std::min(pose.swung, std::fabs(std::remainder(leaf->transform().localEulerAngles().y, 360.0f)));
    const fw::Bounds b = modelBounds(*leaf);  // in the leaf's frame
    float out = -1e9f;
    for (const fw::Vec3& corner :
         {b.min, b.max, fw::Vec3(b.min.x, b.min.y, b.max.z), fw::Vec3(b.max.x, b.min.y, b.min.z)}) {
      const fw::Vec3 p(toBus * leaf->transform().localToWorld() * fw::Vec4(corner, 1.0f));
      out = std::max(out, p.x - bus_frame::kWidth * 0.5f);
    }
    pose.farEdge = std::min(pose.farEdge, out);
  }
  return pose;
}

class DoorOpening : public ::testing::TestWithParam<int> {};

// "Open" swings the leaves out over half a second, clear of the doorway; they
// are shut before, part open halfway, and stay open.
TEST_P(DoorOpening, TheLeavesSwingOutOverHalfASecond) {
  const int bus = GetParam();
  fw::Runtime runtime;
  ASSERT_TRUE(test::loadGameplay(runtime, 1, 1, bus));
  for (int i = 0; i < 30; ++i) runtime.frame(kFrame);
  PlayerCollisionControl& handler = *PlayerCollisionControl::Instance.get();
  fw::GameObject& door = *(bus_model::bodyOf(bus) == 0 ? handler.DoorBus1 : handler.DoorBus2);
  fw::GameObject& bus_ = *handler.Player;
  ASSERT_GE(door.childCount(), 1u);

  const LeafPose shut = leafPose(bus_, door);
  EXPECT_LT(shut.swung, 1.0f);
  EXPECT_LT(shut.farEdge, 0.1f) << "shut leaves lie flat on the side";

  door.getComponent<fw::Animator>()->play("Open");
  const int half = static_cast<int>(bus_model::kDoorOpenSeconds / 2.0 / kFrame + 0.5);
  for (int i = 0; i < half; ++i) runtime.frame(kFrame);
  const LeafPose midway = leafPose(bus_, door);
  EXPECT_GT(midway.swung, bus_model::kLeafOpenDegrees * 0.25f);
  EXPECT_LT(midway.swung, bus_model::kLeafOpenDegrees * 0.75f);
  for (int i = 0; i < half; ++i) runtime.frame(kFrame);
  const LeafPose open = leafPose(bus_, door);
  EXPECT_GT(open.swung, 80.0f);
  EXPECT_GT(open.farEdge, 0.5f) << "open leaves stand out from the side, clear of the doorway";
  for (int i = 0; i < 30; ++i) runtime.frame(kFrame);
  EXPECT_NEAR(leafPose(bus_, door).swung, open.swung, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(BothBodies, DoorOpening, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Bus" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace fareway
