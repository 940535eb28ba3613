/*
 * Counts the objects in the physics world as scene objects are switched off, switched on and
 * unloaded. Each test compares against a count taken beforehand, then casts rays to check that
 * what came back is in the right place. A collider without a body counts as one object, and so
 * does a rigid body together with its solid colliders.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.hpp"

namespace fw::test {
namespace {

// A piece of endless road: a road box, two kerbs and an exit trigger.
std::unique_ptr<GameObject> chunk(int index) {
  // Pieces are 30 m long and 30 m apart, so they lie end to end; chunk 7 is centred on z = 210,
  // where the ray below looks for it.
  auto c = PhysicsWorldFixture::make("Chunk" + std::to_string(index), Vec3(0, 0, 30.0f * static_cast<float>(index)));
  c->createChild("Road").addComponent<BoxCollider>(Vec3(10, 1, 30), Vec3(0, -0.5f, 0));
  c->createChild("KerbL").addComponent<BoxCollider>(Vec3(0.3f, 0.3f, 30), Vec3(-5, 0.15f, 0));
  c->createChild("KerbR").addComponent<BoxCollider>(Vec3(0.3f, 0.3f, 30), Vec3(5, 0.15f, 0));
  c->createChild("Exit").addComponent<BoxCollider>(Vec3(10, 4, 1), Vec3(0, 2, 14)).setTrigger(true);
  return c;
}

TEST_F(PhysicsTest, SwitchedOffObjectsLeaveTheWorldAndComeBack) {
  const int empty = world.objectCount();
  std::vector<GameObject*> chunks;
  for (int i = 0; i < 1000; ++i) chunks.push_back(&spawn(chunk(i)));
  frames(1);
  EXPECT_EQ(world.objectCount(), empty + 4000);
  for (GameObject* c : chunks) c->setActive(false);
  // No frame runs before this count: objects leave the world within setActive(false) itself, not
  // at the next step.
  EXPECT_EQ(world.objectCount(), empty) << "inactive chunks left in the broadphase";
  frames(1);
  EXPECT_EQ(world.objectCount(), empty);
  chunks[7]->setActive(true);
  frames(1);
  EXPECT_EQ(world.objectCount(), empty + 4);
  auto hit = world.raycast(Vec3(0, 5, 210), Vec3(0, -5, 210));
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), chunks[7]->find("Road"));
}

TEST_F(PhysicsTest, BodySwitchedOffLeavesWithItsTriggersAndComesBackWhereItsTransformIs) {
  auto car = make("Car", Vec3(0, 5, 0));
  car->addComponent<BoxCollider>(Vec3(2, 1, 4));
  car->addComponent<Rigidbody>();
  car->createChild("Sensor").addComponent<BoxCollider>(Vec3(4, 2, 8)).setTrigger(true);
  GameObject& c = spawn(std::move(car));
  frames(10);
  const int with = world.objectCount();
  c.setActive(false);
  // Two objects go: the body with its box, and the sensor, which as a trigger is kept apart from
  // the body's shape.
  EXPECT_EQ(world.objectCount(), with - 2);
  // Moved while out of the world, so the body must take its pose from the transform on return and
  // not from where it left.
  c.transform().setPosition(Vec3(20, 5, 0));
  c.setActive(true);
  frames(1);
  EXPECT_EQ(world.objectCount(), with);
  EXPECT_NEAR(c.transform().position().x, 20.0f, 1e-4f);
  auto hit = world.raycast(Vec3(20, 20, 0), Vec3(20, -20, 0), CollisionMask::Triggers);
  ASSERT_TRUE(hit) << "the sensor came back with the car";
  EXPECT_EQ(&hit->collider->gameObject(), c.find("Sensor"));
}

TEST_F(PhysicsTest, SceneUnloadTakesEverythingOut) {
  const int empty = world.objectCount();
  spawn(chunk(0));
  ball("Ball", Vec3(0, 3, 0), 0.25f, Vec3(0.0f), true);
  frames(1);
  // Four colliders of the chunk and one body for the ball.
  EXPECT_EQ(world.objectCount(), empty + 5);
  runtime.loadScene("Test");
  frames(1);
  EXPECT_EQ(world.objectCount(), empty);
}

}  // namespace
}  // namespace fw::test
