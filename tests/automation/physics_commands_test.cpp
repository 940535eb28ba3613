// enter, leave, touch and the kinematic check on a yard with a bus, a stop
// volume and a wall.

#include <gtest/gtest.h>

#include "arena.hpp"
#include "automation/bus_placement.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace fareway::testing {
namespace {

// Counts what happens to the bus, as the game's trigger handler would see it.
class Sensor : public fw::Behaviour {
  FW_COMPONENT(Sensor)

 public:
  int enters = 0;
  int exits = 0;
  int hits = 0;
  std::string last;  // the other object of the last event

  void OnTriggerEnter(fw::Collider& other) override {
    ++enters;
    last = other.gameObject().name();
  }
  void OnTriggerExit(fw::Collider& other) override {
    ++exits;
    last = other.gameObject().name();
  }
  void OnCollisionEnter(fw::Collision& c) override {
    ++hits;
    last = c.gameObject().name();
  }
  void reflect(fw::Reflection& r) override {
    r.field("enters", enters);
    r.field("exits", exits);
    r.field("hits", hits);
    r.field("last", last);
  }
};

// /Bus (tagged Player): a dynamic body without gravity, 2 x 2 x 4 m, at the
// origin. /Stop: a 6 x 4 x 6 m trigger volume at x = 20. /Wall: a solid box at z = 30.
void installYard(fw::Runtime& runtime) {
  installArena(runtime);
  runtime.addModule<fw::PhysicsWorld>(runtime);
  runtime.scripts().add<Sensor>("Sensor");
  runtime.addScene({"Yard", [] {
                      return std::vector<fw::BuildStep>{[](fw::Scene& s) {
                        fw::GameObject& bus = s.createRoot("Bus");
                        bus.setTag("Player");
                        auto& body = bus.addComponent<fw::Rigidbody>();
                        body.setUseGravity(false);
                        bus.addComponent<fw::BoxCollider>(fw::Vec3(2.0f, 2.0f, 4.0f));
                        bus.addComponent<Sensor>();

                        fw::GameObject& stop = s.createRoot("Stop");
                        stop.transform().setPosition({20.0f, 0.0f, 0.0f});
                        stop.addComponent<fw::BoxCollider>(fw::Vec3(6.0f, 4.0f, 6.0f)).setTrigger(true);

                        fw::GameObject& wall = s.createRoot("Wall");
                        wall.transform().setPosition({0.0f, 0.0f, 30.0f});
                        wall.addComponent<fw::BoxCollider>(fw::Vec3(8.0f, 4.0f, 1.0f));
                      }};
                    }});
}

RunResult runInYard(const std::string& text) {
  fw::Runtime runtime;
  installYard(runtime);
  scenario::ScenarioRunner runner(runtime);
  std::ostringstream out;
  std::ostringstream err;
  RunResult r;
  r.status = runner.runText("load Yard\n" + text, "yard.scn", out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

TEST(BusPlacement, EnterLeaveAndEnterAgain) {
  const RunResult r = runInYard(
      "enter /Stop\n"
      "frames 1\n"
      "expect field Sensor.enters 1\n"
      "expect field Sensor.last Stop\n"
      "expect same-position /Bus /Stop\n"
      "enter /Stop\n"  // inside already: out for a frame, then in again
      "frames 1\n"
      "expect field Sensor.exits 1\n"
      "expect field Sensor.enters 2\n"
      "leave /Stop\n"
      "frames 1\n"
      "expect field Sensor.exits 2\n"
      "expect position /Bus 25 0 0\n"  // out by the nearer side, its side 1 m clear of the volume
      "leave /Stop\n"                  // outside already: stays where it is
      "frames 1\n"
      "expect position /Bus 25 0 0\n"
      "expect field Sensor.exits 2\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST(BusPlacement, TouchBeginsACollision) {
  const RunResult r = runInYard(
      "expect field Sensor.hits 0\n"
      "touch /Wall\n"
      "frames 1\n"
      "expect field Sensor.hits 1\n"
      "expect field Sensor.last Wall\n"
      "expect kinematic /Bus false\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST(BusPlacement, TargetsWithoutTheRightCollidersAreWrong) {
  RunResult r = runInYard("enter /Wall\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("yard.scn:2: /Wall has no trigger volume"), std::string::npos) << r.err;
  r = runInYard("touch /Stop\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("yard.scn:2: /Stop has no collider"), std::string::npos) << r.err;
  r = runInYard("expect kinematic /Stop true\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("/Stop has no rigid body"), std::string::npos) << r.err;
}

TEST(BusPlacement, WithoutABusThereIsNothingToPlace) {
  ArenaRun arena;  // the arena's Player has no collider; Second has no Player at all
  const RunResult r = arena.run("load Second\nenter /Other\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("test.scn:2: there is no bus to place"), std::string::npos) << r.err;
}

TEST(WorldBox, CoversRotatedAndScaledColliders) {
  fw::GameObject o("Box");
  o.transform().setLocalScale({2.0f, 1.0f, 1.0f});
  o.transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
  o.transform().setLocalPosition({10.0f, 0.0f, 0.0f});
  o.addComponent<fw::BoxCollider>(fw::Vec3(1.0f, 1.0f, 4.0f), fw::Vec3(0.0f, 0.5f, 0.0f));
  const auto box = scenario::BusPlacement::boxOf(o, false);
  ASSERT_TRUE(box);
  // 4 m along local z turns to world x; the x scale (2) turns to world z.
  EXPECT_NEAR(box->min.x, 8.0f, 1e-4);
  EXPECT_NEAR(box->max.x, 12.0f, 1e-4);
  EXPECT_NEAR(box->min.z, -1.0f, 1e-4);
  EXPECT_NEAR(box->max.z, 1.0f, 1e-4);
  EXPECT_NEAR(box->min.y, 0.0f, 1e-4);
  EXPECT_NEAR(box->max.y, 1.0f, 1e-4);
  EXPECT_FALSE(scenario::BusPlacement::boxOf(o, true));
}

}  // namespace
}  // namespace fareway::testing
