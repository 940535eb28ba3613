#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include "physics_fixture.hpp"

namespace fw::test {
namespace {

btDbvt& fixedObjects(PhysicsWorld& world) {
  return static_cast<btDbvtBroadphase*>(world.bullet().getBroadphase())->m_sets[btDbvtBroadphase::FIXED_SET];
}

// A piece of straight road: a slab and two kerbs, 30 m long.
std::unique_ptr<GameObject> roadPiece(int index) {
  auto c = PhysicsWorldFixture::make("Piece" + std::to_string(index), Vec3(0, 0, 30.0f * static_cast<float>(index)));
  c->createChild("Road").addComponent<BoxCollider>(Vec3(10, 1, 30), Vec3(0, -0.5f, 0));
  c->createChild("KerbL").addComponent<BoxCollider>(Vec3(0.3f, 0.3f, 30), Vec3(-5, 0.15f, 0));
  c->createChild("KerbR").addComponent<BoxCollider>(Vec3(0.3f, 0.3f, 30), Vec3(5, 0.15f, 0));
  return c;
}

// Filed one by one, a row of static objects would make the broadphase's tree
// a list 3000 deep that every moving body and every ray walks down.
TEST_F(PhysicsTest, LongRowOfStaticObjectsLeavesTheBroadphaseShallow) {
  std::vector<GameObject*> pieces;
  for (int i = 0; i < 1000; ++i) pieces.push_back(&spawn(roadPiece(i)));
  GameObject& car = ball("Car", Vec3(0, 0.5f, 15), 0.5f, Vec3(0, 0, 10), true);
  frames(5);
  btDbvt& fixed = fixedObjects(world);
  EXPECT_EQ(fixed.m_leaves, 3000) << "the road settled among the fixed objects";
  EXPECT_LE(btDbvt::maxdepth(fixed.m_root), 40);

  // It is the same road: rays and the car find it where it is.
  auto hit = world.raycast(Vec3(1, 5, 21005), Vec3(1, -5, 21005));
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), pieces[700]->find("Road"));
  frames(60);
  EXPECT_NEAR(car.transform().position().y, 0.5f, 0.02f);

  // Built on piece by piece as a drive goes on, it stays shallow.
  for (int i = 1000; i < 1400; ++i) {
    spawn(roadPiece(i));
    frames(1);
  }
  frames(5);
  EXPECT_EQ(fixed.m_leaves, 4200);
  EXPECT_LE(btDbvt::maxdepth(fixed.m_root), 40);
}

// A kinematic body over static ground is moved by nobody and reports no
// contact: Bullet is not asked to work out contact points for it.
TEST_F(PhysicsTest, KinematicBodyOnStaticGroundCostsNoContactWork) {
  GameObject& road = ground();
  auto bus = make("Bus", Vec3(0, 1.0f, 0));
  bus->addComponent<BoxCollider>(Vec3(2.5f, 2.0f, 12.0f));
  bus->addComponent<Rigidbody>().setKinematic(true);
  GameObject& b = spawn(std::move(bus));
  GameObject& crate = ball("Crate", Vec3(5, 0.25f, 0), 0.25f, Vec3(0.0f), true);
  frames(10);
  // Whether Bullet holds contact points between the two objects' shapes.
  auto touching = [&](const GameObject& x, const GameObject& y) {
    auto is = [](const btCollisionObject* o, const GameObject& g) {
      if (const Rigidbody* rb = g.getComponent<Rigidbody>()) return o == rb->bulletBody();
      return o->getUserPointer() == static_cast<const void*>(g.getComponent<Collider>());
    };
    btDispatcher& d = *world.bullet().getDispatcher();
    for (int i = 0; i < d.getNumManifolds(); ++i) {
      const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
      const btCollisionObject* a = m->getBody0();
      const btCollisionObject* c = m->getBody1();
      if (((is(a, x) && is(c, y)) || (is(a, y) && is(c, x))) && m->getNumContacts() > 0) return true;
    }
    return false;
  };
  EXPECT_TRUE(touching(crate, road));
  EXPECT_FALSE(touching(b, road));

  // Released, it lands on the road like anything else.
  log(b);
  body(b).setKinematic(false);
  b.transform().setPosition(Vec3(0, 1.2f, 0));
  frames(60);
  EXPECT_THAT(lines, ::testing::ElementsAre("Bus.Collide(Ground)"));
  EXPECT_NEAR(b.transform().position().y, 1.0f, 0.02f);
  EXPECT_TRUE(touching(b, road));
}

}  // namespace
}  // namespace fw::test
