// The physics world settles its still static colliders without a look up
// their transform chains while no watched transform moved: a collider moved
// by any path, after scans that found nothing moved, is met where it is now.

#include <gtest/gtest.h>

#include "physics_fixture.hpp"

namespace fw::test {
namespace {

// A post (a 1 m box) 3 m ahead of the origin, two levels below a root, and
// an empty object 8 m to the side.
struct Posts {
  GameObject& root;
  GameObject& mid;
  GameObject& post;
  GameObject& aside;
};

// Each case moves the post 8 m to the side by one path.
struct MoveCase {
  std::string name;
  std::function<void(PhysicsWorldFixture&, Posts&)> move;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class StaticMoveTest : public PhysicsTableTest<MoveCase> {};

TEST_P(StaticMoveTest, MovedPostIsMetWhereItIsNowAfterStillScans) {
  GameObject& root = spawn(make("Root"));
  GameObject& mid = spawn(make("Mid"), &root);
  GameObject& post = spawn(
      [] {
        auto o = make("Post", Vec3(0, 0, 3));
        o->addComponent<BoxCollider>(Vec3(1.0f));
        return o;
      }(),
      &mid);
  Posts posts{root, mid, post, spawn(make("Aside", Vec3(8, 0, 0)))};
  // Steps and queries that find nothing moved, beside an object that moves
  // every frame with no collider: none of it may hide the move that follows.
  GameObject& mover = spawn(make("Mover"));
  for (int i = 0; i < 3; ++i) {
    mover.transform().setPosition(Vec3(0, 10.0f + static_cast<float>(i), 0));
    frames(1);
    ASSERT_TRUE(world.raycast(Vec3(0, 0, 0), Vec3(0, 0, 10)));
  }

  GetParam().move(*this, posts);
  EXPECT_FALSE(world.raycast(Vec3(0, 0, 0), Vec3(0, 0, 10))) << "met where it was";
  auto hit = world.raycast(Vec3(8, 0, 0), Vec3(8, 0, 10));
  ASSERT_TRUE(hit) << "not met where it is";
  EXPECT_EQ(&hit->collider->gameObject(), &post);
  EXPECT_NEAR(hit->point.z, 2.5f, 1e-4f);
  // And in the steps after.
  frames(2);
  EXPECT_FALSE(world.raycast(Vec3(0, 0, 0), Vec3(0, 0, 10)));
  EXPECT_TRUE(world.raycast(Vec3(8, 0, 0), Vec3(8, 0, 10)));
}

INSTANTIATE_TEST_SUITE_P(
    ByEachPath, StaticMoveTest,
    ::testing::Values(
        MoveCase{"OwnTransformWritten",
                 [](PhysicsWorldFixture&, Posts& p) { p.post.transform().setPosition(Vec3(8, 0, 3)); }},
        MoveCase{"ParentWritten",
                 [](PhysicsWorldFixture&, Posts& p) { p.mid.transform().setLocalPosition(Vec3(8, 0, 0)); }},
        MoveCase{"RootWritten",
                 [](PhysicsWorldFixture&, Posts& p) { p.root.transform().setPosition(Vec3(8, 0, 0)); }},
        MoveCase{"PutUnderAnotherParent",
                 [](PhysicsWorldFixture&, Posts& p) { p.post.setParent(&p.aside, false); }},
        MoveCase{"ParentPutUnderAnother",
                 [](PhysicsWorldFixture&, Posts& p) { p.mid.setParent(&p.aside, false); }},
        // The new parent was never watched before: moving it later must count.
        MoveCase{"NewParentMovedAfterwards",
                 [](PhysicsWorldFixture& f, Posts& p) {
                   p.aside.transform().setPosition(Vec3(0.0f));
                   p.post.setParent(&p.aside, false);
                   f.frames(1);
                   ASSERT_TRUE(f.world.raycast(Vec3(0, 0, 0), Vec3(0, 0, 10)));
                   p.aside.transform().setPosition(Vec3(8, 0, 0));
                 }},
        // Likewise a new grandparent, above a parent that moved under it.
        MoveCase{"NewGrandparentMovedAfterwards",
                 [](PhysicsWorldFixture& f, Posts& p) {
                   p.aside.transform().setPosition(Vec3(0.0f));
                   p.mid.setParent(&p.aside, false);
                   f.frames(1);
                   ASSERT_TRUE(f.world.raycast(Vec3(0, 0, 0), Vec3(0, 0, 10)));
                   p.aside.transform().setPosition(Vec3(8, 0, 0));
                 }}),
    CaseName{});

}  // namespace
}  // namespace fw::test
