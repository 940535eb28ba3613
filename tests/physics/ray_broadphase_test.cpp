// The broadphase's quick ray and box tests hand their callbacks exactly the
// objects, in exactly the order, that Bullet's walk of the whole tree would,
// while the fixed objects come and go, move, settle in and are rebalanced.

#include "engine/physics/ray_broadphase.hpp"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <vector>

#include "physics_fixture.hpp"

namespace fw::test {
namespace {

// Writes down the objects a box test offers, in order.
struct OfferedInBox final : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    seen.push_back(proxy);
    return true;
  }
  std::vector<const btBroadphaseProxy*> seen;
};

// Writes down the objects a ray test offers, in order.
struct Offered final : btBroadphaseRayCallback {
  Offered(const btVector3& from, const btVector3& to) {
    btVector3 direction = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = direction.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    seen.push_back(proxy);
    return true;
  }
  std::vector<const btBroadphaseProxy*> seen;
};

class RayBroadphaseTest : public PhysicsTest {
 protected:
  RayBroadphase& broadphase() { return *static_cast<RayBroadphase*>(world.bullet().getBroadphase()); }

  // Wheel-like rays down onto the row about z and a camera-like ray along
  // it, each as the quick test offers it and as the whole tree's walk does.
  void expectRaysAsTheWalk(const char* when, float z) {
    for (float at = z - 2.0f; at <= z + 2.0f; at += 0.5f) {
      for (const auto& [from, to] : {std::pair{btVector3(0.5f, 2, at), btVector3(0.5f, -1, at)},
                                     std::pair{btVector3(-1, 3, at - 8), btVector3(2, 0.5f, at + 6)}}) {
        Offered quick(from, to);
        Offered walk(from, to);
        broadphase().rayTest(from, to, quick);
        broadphase().btDbvtBroadphase::rayTest(from, to, walk);
        ASSERT_EQ(quick.seen, walk.seen) << when << ", ray at z " << at;
      }
      // A camera's ball, as the chase camera asks about it.
      const btVector3 centre(0.5f, 1.0f, at);
      const btVector3 reach(0.7f, 0.7f, 0.7f);
      OfferedInBox quick;
      OfferedInBox walk;
      broadphase().aabbTest(centre - reach, centre + reach, quick);
      broadphase().btDbvtBroadphase::aabbTest(centre - reach, centre + reach, walk);
      ASSERT_EQ(quick.seen, walk.seen) << when << ", ball at z " << at;
    }
  }
  // The same over the steps after a change, while the tree takes it in.
  void expectStepsAsTheWalk(const char* when, float z, int steps = 60) {
    expectRaysAsTheWalk(when, z);
    for (int i = 0; i < steps; ++i) {
      frames(1);
      expectRaysAsTheWalk(when, z);
    }
  }

  GameObject& post(float z) {
    auto o = make("Post", Vec3(0, 0.5f, z));
    o->addComponent<BoxCollider>(Vec3(1.0f, 1.0f, 1.0f));
    return spawn(std::move(o));
  }
};

TEST_F(RayBroadphaseTest, OffersWhatTheWholeTreeWalkOffersThroughEveryChange) {
  ground(Vec3(40, 1, 200));
  std::vector<GameObject*> posts;
  for (int i = 0; i < 40; ++i) posts.push_back(&post(1.5f * static_cast<float>(i)));
  expectStepsAsTheWalk("settling in", 15.0f);

  posts[10]->transform().setPosition(Vec3(0.5f, 0.5f, 16.0f));
  expectStepsAsTheWalk("one moved", 15.0f);
  runtime.destroy(*posts[12]);
  expectStepsAsTheWalk("one gone", 15.0f);
  posts[9]->setActive(false);
  expectStepsAsTheWalk("one switched off", 15.0f);
  post(14.2f);
  expectStepsAsTheWalk("one added", 15.0f);

  // A body rolling along the row, and one that falls asleep on the ground.
  ball("Rolling", Vec3(0.5f, 0.5f, 5), 0.25f, Vec3(0, 0, 3));
  ball("Dropped", Vec3(0.5f, 3.0f, 16), 0.25f, Vec3(0.0f), true);
  expectStepsAsTheWalk("with bodies", 15.0f, 300);
}

// Enough static objects placed in a row that the fixed tree is rebuilt
// from outside the broadphase.
TEST_F(RayBroadphaseTest, OffersWhatTheWholeTreeWalkOffersAfterARebalance) {
  ground(Vec3(40, 1, 200));
  for (int i = 0; i < 40; ++i) post(1.5f * static_cast<float>(i));
  expectStepsAsTheWalk("before", 30.0f, 5);
  for (int i = 0; i < 400; ++i) {
    post(60.0f - 0.1f * static_cast<float>(i));
    frames(1);
    expectRaysAsTheWalk("placed one by one", 30.0f);
  }
  expectStepsAsTheWalk("after", 30.0f);
  EXPECT_GT(broadphase().fixedTreeRebuilds(), 0u) << "the row was never rebalanced: the case tests nothing";
}

}  // namespace
}  // namespace fw::test
