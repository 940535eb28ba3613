/*
 * Checks the pose arithmetic of Transform: local and world values, reparenting, lookAt, rotate,
 * translate and Euler angles. Most tests build a few objects in a scene that does not run, change
 * them, and compare the result with hand-worked numbers or with the plain product of the local
 * poses. The comparisons go through near, sameAngles and sameRotation, which allow for rounding
 * and for different spellings of the same angle or rotation. Cases that differ only in their
 * numbers sit in tables, with one test for each row.
 */
#include "engine/core/transform.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"

namespace fw::test {
namespace {

// In world units, for positions, directions and matrix columns. Angles and rotations have bounds
// of their own in the helpers below.
constexpr float kTolerance = 1e-4f;

::testing::AssertionResult near(const Vec3& actual, const Vec3& expected) {
  const bool finite = std::isfinite(actual.x) && std::isfinite(actual.y) && std::isfinite(actual.z);
  if (finite && glm::distance(actual, expected) < kTolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Angles in degrees, equal up to whole turns.
::testing::AssertionResult sameAngles(const Vec3& actual, const Vec3& expected) {
  for (int i = 0; i < 3; ++i) {
    // Measures the shorter way round. For 359.9995 against 0 the remainder is 359.9995, but 360
    // minus that is 0.0005, which is within the bound; -90 against 270 differs by a whole turn and
    // gives 0.
    const float d = std::fmod(std::abs(actual[i] - expected[i]), 360.0f);
    // The finite check is needed because a comparison with NaN is false, so a NaN angle would
    // otherwise count as equal.
    if (!std::isfinite(actual[i]) || std::min(d, 360.0f - d) > 1e-3f) {
      return ::testing::AssertionFailure() << "angles (" << actual.x << ", " << actual.y << ", " << actual.z
                                           << ") are not (" << expected.x << ", " << expected.y << ", "
                                           << expected.z << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// q and -q are the same rotation.
::testing::AssertionResult sameRotation(const Quat& actual, const Quat& expected) {
  // For unit quaternions the dot product is the cosine of half the angle between them, so this
  // bound lets through a difference of about half a degree.
  if (std::abs(glm::dot(actual, expected)) > 1.0f - 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ: (" << actual.w << ", " << actual.x << ", " << actual.y
                                       << ", " << actual.z << ") vs (" << expected.w << ", " << expected.x << ", "
                                       << expected.y << ", " << expected.z << ")";
}

// Objects in a scene that is not live: pure pose arithmetic, no lifecycle.
class TransformTest : public ::testing::Test {
 protected:
  // Makes an object without a parent, so the local values given here are its world values too. The
  // scene owns it, and the reference holds as long as the object stays in the scene.
  GameObject& root(const std::string& name, const Vec3& position, const Vec3& euler = Vec3(0.0f),
                   const Vec3& scale = Vec3(1.0f)) {
    GameObject& o = scene.createRoot(name);
    o.transform().setLocalPosition(position);
    o.transform().setLocalEulerAngles(euler);
    o.transform().setLocalScale(scale);
    return o;
  }
  // GoogleTest builds a new fixture for each test, so names such as "Parent" can be used again
  // without meeting objects from another test.
  Scene scene{"Poses", 0};
};

TEST_F(TransformTest, WorldPoseFollowsTheParentChain) {
  GameObject& parent = root("Parent", {10, 0, 0}, {0, 90, 0}, Vec3(2.0f));
  GameObject& child = parent.createChild("Child");
  child.transform().setLocalPosition({0, 0, 1});
  child.transform().setLocalEulerAngles({0, 90, 0});
  GameObject& grandchild = child.createChild("Grandchild");
  grandchild.transform().setLocalPosition({1, 0, 0});

  // A yaw of 90 degrees turns +Z (forward) into +X.
  EXPECT_TRUE(near(parent.transform().forward(), {1, 0, 0}));
  // The same yaw takes +X into -Z.
  EXPECT_TRUE(near(parent.transform().right(), {0, 0, -1}));
  // The parent's scale makes the offset (0, 0, 1) into (0, 0, 2), its yaw turns that into (2, 0,
  // 0), and its position adds 10.
  EXPECT_TRUE(near(child.transform().position(), {12, 0, 0}));
  EXPECT_TRUE(near(child.transform().forward(), {0, 0, -1}));
  EXPECT_TRUE(sameAngles(child.transform().eulerAngles(), {0, 180, 0}));
  EXPECT_TRUE(near(child.transform().lossyScale(), Vec3(2.0f)));
  // Two yaws of 90 degrees make a half turn, so the offset (1, 0, 0) becomes (-2, 0, 0) with the
  // scale of 2, and 12 - 2 is 10.
  EXPECT_TRUE(near(grandchild.transform().position(), {10, 0, 0}));
  EXPECT_TRUE(near(child.transform().transformPoint({1, 0, 0}), {10, 0, 0}));
  EXPECT_TRUE(near(child.transform().inverseTransformPoint({10, 0, 0}), {1, 0, 0}));
  // Directions are turned but not scaled: the result has length 1 under a scale of 2.
  EXPECT_TRUE(near(child.transform().transformDirection({0, 0, 1}), {0, 0, -1}));
  EXPECT_TRUE(near(child.transform().inverseTransformDirection({0, 0, -1}), {0, 0, 1}));

  // Writing world values solves for the local ones.
  child.transform().setPosition({0, 0, 0});
  // The world offset from the parent is (-10, 0, 0). Undoing the yaw gives (0, 0, -10), and
  // undoing the scale of 2 gives (0, 0, -5).
  EXPECT_TRUE(near(child.transform().localPosition(), {0, 0, -5}));
  EXPECT_TRUE(near(child.transform().position(), {0, 0, 0}));
  // The quaternion takes w first, so this is no rotation at all in the world. The local yaw has to
  // cancel the parent's 90 degrees, and -90 reads back as 270.
  child.transform().setRotation(Quat(1, 0, 0, 0));
  EXPECT_TRUE(sameAngles(child.transform().localEulerAngles(), {0, 270, 0}));
  EXPECT_TRUE(near(child.transform().forward(), {0, 0, 1}));
  // Moving the parent carries the child.
  parent.transform().setPosition({0, 5, 0});
  // The child keeps its local (0, 0, -5), which the parent's scale and yaw turn into (-10, 0, 0)
  // from its new place.
  EXPECT_TRUE(near(child.transform().position(), {-10, 5, 0}));
}

// The product of the local poses from the root down: what the world pose must be.
Mat4 chainProduct(const Transform& t) {
  // Read from right to left: a point is scaled first, then turned, then moved. Any other order
  // would let the scale stretch the position or the rotation swing it.
  const Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                     glm::scale(Mat4(1.0f), t.localScale());
  return t.parent() != nullptr ? chainProduct(*t.parent()) * local : local;
}

// Multiplied from quaternions instead of being taken out of the matrix: an uneven scale above a
// turned child shears the matrix, and its columns then no longer form a rotation.
Quat chainRotation(const Transform& t) {
  return t.parent() != nullptr ? chainRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

::testing::AssertionResult worldIsChainProduct(const Transform& t) {
  const Mat4 expected = chainProduct(t);
  const Mat4 actual = t.localToWorld();
  for (int c = 0; c < 4; ++c) {
    // Columns 0 to 2 carry the axes with their scale, column 3 the position, so the number in the
    // message tells which part is off.
    if (glm::distance(actual[c], expected[c]) > kTolerance) {
      return ::testing::AssertionFailure() << t.gameObject().name() << ": column " << c << " is off by "
                                           << glm::distance(actual[c], expected[c]);
    }
  }
  // position() is a separate way to read the pose, so it is held against the same product as the
  // matrix.
  if (!near(t.position(), Vec3(expected[3]))) return near(t.position(), Vec3(expected[3]));
  return ::testing::AssertionSuccess();
}

// The world pose is kept once worked out; every kind of change above a
// transform that has been read must still reach it.
TEST_F(TransformTest, KeptWorldPoseFollowsEveryChangeAboveIt) {
  GameObject& a = root("A", {1, 2, 3}, {0, 30, 0});
  GameObject& b = a.createChild("B");
  b.transform().setLocalPosition({0, 0, 4});
  GameObject& c = b.createChild("C");
  c.transform().setLocalPosition({2, 0, 0});
  // Turned and scaled unlike A, so that an object moved beneath it with its local pose gets a
  // different world position, rotation and scale.
  GameObject& other = root("Other", {-5, 0, 0}, {0, -90, 0}, Vec3(3.0f));
  // The changes run in this order on the same objects, each on the tree the one before it left
  // behind. B ends up under Other, while C goes from B to A and then to the root. Moving an entry
  // changes what the later ones test.
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"root moved",
       [&] {
         a.transform().setLocalPosition({4, 0, 0});
       }},
      {"root turned",
       [&] {
         a.transform().setLocalEulerAngles({0, 75, 10});
       }},
      {"middle scaled",
       [&] {
         b.transform().setLocalScale({2, 1, 0.5f});
       }},
      {"middle written in world space",
       [&] {
         b.transform().setPosition({9, 9, 9});
       }},
      {"reparented keeping the local pose", [&] { b.setParent(&other, false); }},
      {"reparented keeping the world pose", [&] { c.setParent(&a, true); }},
      {"moved to the root", [&] { c.setParent(nullptr, false); }},
  };
  for (const auto& [what, change] : changes) {
    // Read everything first, so that every pose is kept, then change.
    for (const GameObject* o : {&a, &b, &c, &other}) (void)o->transform().localToWorld();
    change();
    for (const GameObject* o : {&a, &b, &c, &other}) EXPECT_TRUE(worldIsChainProduct(o->transform())) << what;
    EXPECT_TRUE(sameRotation(c.transform().rotation(), chainRotation(c.transform()))) << what;
  }
  // A tree built on its own, read there, then adopted (a spawned template).
  auto tree = std::make_unique<GameObject>("Tree");
  GameObject& leaf = tree->createChild("Leaf");
  leaf.transform().setLocalPosition({0, 1, 0});
  // This read matters beyond its check: it makes the leaf work out a world pose while Tree has no
  // parent, which the adoption below must then replace.
  EXPECT_TRUE(near(leaf.transform().position(), {0, 1, 0}));
  // Only ownership moves here; the objects stay where they are in memory, so the reference to the
  // leaf remains valid.
  b.addChild(std::move(tree));
  EXPECT_TRUE(worldIsChainProduct(leaf.transform()));
}

TEST_F(TransformTest, WritesAreCountedDownTheChain) {
  GameObject& parent = root("Parent", {0, 0, 0});
  GameObject& child = parent.createChild("Child");
  const std::uint64_t before = child.transform().chainChangeCount();
  const std::uint64_t own = child.transform().changeCount();
  parent.transform().translate({1, 0, 0});
  // Asks only for a higher count, leaving open by how much one write raises it. The child's own
  // count stays put, as nothing was written to the child itself.
  EXPECT_GT(child.transform().chainChangeCount(), before);
  EXPECT_EQ(child.transform().changeCount(), own);
}

struct ReparentCase {
  std::string name;
  bool worldPositionStays;
  bool toRoot;
};
void PrintTo(const ReparentCase& c, std::ostream* os) { *os << c.name; }

// TransformTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base and make the class
// ambiguous.
class ReparentTable : public TransformTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(ReparentTable, SetParentKeepsTheWorldOrTheLocalPose) {
  const ReparentCase& c = GetParam();
  // Both scales are even in all directions, so the world scale can be kept exactly: 2 under From
  // becomes a local 0.5 under To, or 2 at the root. An uneven scale under a different rotation
  // could not be expressed that way.
  GameObject& from = root("From", {5, 0, 0}, {0, 90, 0}, Vec3(2.0f));
  GameObject& to = root("To", {0, 3, 0}, {0, -90, 0}, Vec3(4.0f));
  GameObject& mover = from.createChild("Mover");
  mover.transform().setLocalPosition({0, 0, 1});
  mover.transform().setLocalEulerAngles({10, 20, 0});

  // Taken before the move, since the checks below need the pose as it was under From.
  const Vec3 worldPos = mover.transform().position();
  const Quat worldRot = mover.transform().rotation();
  const Vec3 worldScale = mover.transform().lossyScale();
  const Vec3 localPos = mover.transform().localPosition();
  const Quat localRot = mover.transform().localRotation();

  mover.setParent(c.toRoot ? nullptr : &to, c.worldPositionStays);
  EXPECT_EQ(mover.parent(), c.toRoot ? nullptr : &to);
  EXPECT_EQ(from.childCount(), 0u);
  if (c.toRoot) {
    // With no parent the object has to be among those the scene can reach, or it could not be
    // found by name.
    EXPECT_EQ(scene.find("Mover"), &mover);
  }

  if (c.worldPositionStays) {
    EXPECT_TRUE(near(mover.transform().position(), worldPos));
    EXPECT_TRUE(sameRotation(mover.transform().rotation(), worldRot));
    EXPECT_TRUE(near(mover.transform().lossyScale(), worldScale));
  } else {
    EXPECT_TRUE(near(mover.transform().localPosition(), localPos));
    EXPECT_TRUE(sameRotation(mover.transform().localRotation(), localRot));
    // The mover's own scale was not touched, so it stays 1, and its size in the world follows the
    // new parent.
    EXPECT_TRUE(near(mover.transform().localScale(), Vec3(1.0f)));
  }
}

const ReparentCase kReparents[] = {
    {"KeepingTheWorldPose", true, false},
    {"KeepingTheLocalPose", false, false},
    {"ToTheRootKeepingTheWorldPose", true, true},
    {"ToTheRootKeepingTheLocalPose", false, true},
};
// The names become part of the test names, where GoogleTest allows only letters, digits and
// underscores and wants no name twice in a suite.
INSTANTIATE_TEST_SUITE_P(Transform, ReparentTable, ::testing::ValuesIn(kReparents),
                         [](const auto& info) { return info.param.name; });

TEST_F(TransformTest, SetParentRefusesACycle) {
  GameObject& a = root("A", {0, 0, 0});
  GameObject& b = a.createChild("B");
  GameObject& c = b.createChild("C");
  // C lies below A, so this would close a ring and leave a walk up the parents without an end. The
  // call leaves the tree as it was, and so does making B its own parent.
  a.setParent(&c);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(c.parent(), &b);
  b.setParent(&b);
  EXPECT_EQ(b.parent(), &a);
}

struct LookAtCase {
  std::string name;
  Vec3 position;
  Vec3 target;
  Vec3 worldUp;
  Vec3 forward;
  std::optional<Vec3> up;  // none where the direction leaves the roll open
};
void PrintTo(const LookAtCase& c, std::ostream* os) { *os << c.name; }

class LookAtTable : public TransformTest, public ::testing::WithParamInterface<LookAtCase> {};

TEST_P(LookAtTable, ForwardPointsAtTheTargetWithUpTowardsWorldUp) {
  const LookAtCase& c = GetParam();
  // Starts out turned on all three axes, so a lookAt that added to the old rotation instead of
  // replacing it would miss the expected forward.
  GameObject& o = root("Looker", c.position, {15, 25, 35});
  o.transform().lookAt(c.target, c.worldUp);
  const Transform& t = o.transform();
  EXPECT_TRUE(near(t.forward(), c.forward));
  EXPECT_TRUE(near(t.position(), c.position));
  if (c.up) {
    EXPECT_TRUE(near(t.up(), *c.up));
  }
  // Checked for all rows, including those that leave the roll open: whichever up is picked must be
  // at right angles to forward.
  EXPECT_NEAR(glm::dot(t.up(), t.forward()), 0.0f, kTolerance);
  EXPECT_TRUE(near(glm::cross(t.up(), t.forward()), t.right())) << "the axes stay a left-handed frame";
}

// Each part of a unit direction at 45 degrees. It has to come before the table that uses it, as
// values worked out at start-up are set in the order they are declared.
const float kHalfRoot2 = std::sqrt(0.5f);
// The two "Nearly" rows look almost along worldUp, where the cross product that gives the right
// axis is only about 0.001 or 0.002 long. Their forward must keep that small offset: it is larger
// than kTolerance, so snapping to the exact axis would fail.
const LookAtCase kLookAts[] = {
    {"AlongForward", {0, 0, 0}, {0, 0, 5}, {0, 1, 0}, {0, 0, 1}, Vec3(0, 1, 0)},
    {"AlongRight", {0, 0, 0}, {5, 0, 0}, {0, 1, 0}, {1, 0, 0}, Vec3(0, 1, 0)},
    {"Behind", {1, 2, 3}, {1, 2, -3}, {0, 1, 0}, {0, 0, -1}, Vec3(0, 1, 0)},
    {"UpwardsAtFortyFive", {1, 1, 1}, {1, 2, 2}, {0, 1, 0}, {0, kHalfRoot2, kHalfRoot2}, Vec3(0, kHalfRoot2, -kHalfRoot2)},
    {"RolledByWorldUp", {0, 0, 0}, {0, 0, 5}, {1, 0, 0}, {0, 0, 1}, Vec3(1, 0, 0)},
    {"StraightUp", {0, 0, 0}, {0, 9, 0}, {0, 1, 0}, {0, 1, 0}, std::nullopt},
    {"StraightDown", {0, 9, 0}, {0, 0, 0}, {0, 1, 0}, {0, -1, 0}, std::nullopt},
    {"AlongWorldUpThatIsForward", {0, 0, 0}, {0, 0, 5}, {0, 0, 1}, {0, 0, 1}, std::nullopt},
    {"NearlyAlongWorldUpThatIsForward", {0, 0, 0}, {0.001f, 0, 1}, {0, 0, 1}, glm::normalize(Vec3(0.001f, 0, 1)),
     std::nullopt},
    {"NearlyAlongWorldUpThatIsBackward", {0, 0, 0}, {0, 0.002f, -1}, {0, 0, 1}, glm::normalize(Vec3(0, 0.002f, -1)),
     std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Transform, LookAtTable, ::testing::ValuesIn(kLookAts),
                         [](const auto& info) { return info.param.name; });

TEST_F(TransformTest, LookAtWorksInWorldSpaceUnderARotatedParent) {
  GameObject& parent = root("Parent", {0, 0, 10}, {30, 60, 90}, Vec3(3.0f));
  GameObject& camera = parent.createChild("Camera");
  // The camera sits at its parent's position, (0, 0, 10), so the origin lies along -Z. Its local
  // rotation has to cancel the parent's turn on all three axes to give a level view.
  camera.transform().lookAt({0, 0, 0});
  EXPECT_TRUE(near(camera.transform().forward(), {0, 0, -1}));
  EXPECT_TRUE(near(camera.transform().up(), {0, 1, 0}));
}

TEST_F(TransformTest, LookAtItsOwnPositionChangesNothing) {
  GameObject& o = root("Looker", {1, 1, 1}, {0, 45, 0});
  const Quat before = o.transform().rotation();
  // The direction to the target has no length and cannot be normalized, so the old rotation is
  // kept.
  o.transform().lookAt({1, 1, 1});
  EXPECT_TRUE(sameRotation(o.transform().rotation(), before));
}

struct RotateCase {
  std::string name;
  Space space;
  bool underParent;
  Vec3 forward;
  Vec3 up;
};
void PrintTo(const RotateCase& c, std::ostream* os) { *os << c.name; }

class RotateTable : public TransformTest, public ::testing::WithParamInterface<RotateCase> {};

// Yawed a quarter turn to face +X, then pitched a quarter turn.
TEST_P(RotateTable, PitchTurnsAboutTheRightAxis) {
  const RotateCase& c = GetParam();
  GameObject& parent = root("Parent", {0, 0, 0}, {0, 90, 0});
  // The quarter turn of yaw comes either from the parent or from the object itself. Both start
  // with the same world pose, which is why the rows with and without a parent expect the same
  // result.
  GameObject& o = c.underParent ? parent.createChild("Turner") : root("Turner", {0, 0, 0}, {0, 90, 0});
  o.transform().rotate({90, 0, 0}, c.space);
  EXPECT_TRUE(near(o.transform().forward(), c.forward));
  EXPECT_TRUE(near(o.transform().up(), c.up));
}

const RotateCase kRotations[] = {
    // About its own right axis (now world -Z): the nose goes down.
    {"AboutOwnAxes", Space::Self, false, {0, -1, 0}, {1, 0, 0}},
    {"AboutOwnAxesUnderAParent", Space::Self, true, {0, -1, 0}, {1, 0, 0}},
    // About world +X, which is now its forward axis: it rolls.
    {"AboutWorldAxes", Space::World, false, {1, 0, 0}, {0, 0, 1}},
    {"AboutWorldAxesUnderAParent", Space::World, true, {1, 0, 0}, {0, 0, 1}},
};
INSTANTIATE_TEST_SUITE_P(Transform, RotateTable, ::testing::ValuesIn(kRotations),
                         [](const auto& info) { return info.param.name; });

TEST_F(TransformTest, SmallTurnsAddUp) {
  GameObject& o = root("Turner", {0, 0, 0});
  // Each turn is put on top of the last, so three times 30 gives 90 without a reset in between.
  for (int i = 0; i < 3; ++i) o.transform().rotate({0, 30, 0});
  EXPECT_TRUE(near(o.transform().forward(), {1, 0, 0}));
  EXPECT_TRUE(sameAngles(o.transform().eulerAngles(), {0, 90, 0}));
}

TEST_F(TransformTest, TranslateMovesAlongOwnOrWorldAxes) {
  GameObject& o = root("Mover", {1, 0, 0}, {0, 90, 0});
  // Without a space given, the move follows the object's own axes: its +Z is world +X, so x goes
  // from 1 to 3. The second move follows world +Z and changes z alone.
  o.transform().translate({0, 0, 2});
  EXPECT_TRUE(near(o.transform().position(), {3, 0, 0}));
  o.transform().translate({0, 0, 2}, Space::World);
  EXPECT_TRUE(near(o.transform().position(), {3, 0, 2}));
}

struct EulerCase {
  std::string name;
  Vec3 degrees;
  Vec3 expected;  // as read back: every angle in [0, 360)
  bool exact;     // false at a pitch of +-90, where yaw and roll mix
};
void PrintTo(const EulerCase& c, std::ostream* os) { *os << c.name; }

class EulerTable : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTable, RoundTripsThroughAQuaternion) {
  const EulerCase& c = GetParam();
  const Quat q = quatFromEuler(c.degrees);
  const Vec3 back = eulerFromQuat(q);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(back[i], 0.0f);
    // 360 itself is out of range. A tiny negative angle can round up to exactly 360 when a full
    // turn is added in float, and this bound would catch it.
    EXPECT_LT(back[i], 360.0f);
  }
  // Straight up or down, different angles can stand for one rotation: (90, 30, 20) is the same as
  // (90, 10, 0), as yaw and roll turn about the same line. For such rows only the rotation is
  // compared, below.
  if (c.exact) {
    EXPECT_TRUE(sameAngles(back, c.expected));
  }
  EXPECT_TRUE(sameRotation(quatFromEuler(back), q));
}

// Wrapping is by whole turns: -160 reads 200, 380 reads 20 and 725 reads 5. HalfTurnYaw also
// settles a choice, since (180, 0, 180) is the same rotation but is not accepted.
const EulerCase kEulers[] = {
    {"Identity", {0, 0, 0}, {0, 0, 0}, true},
    {"AllThree", {10, 20, 30}, {10, 20, 30}, true},
    {"NegativesWrap", {-30, -160, -45}, {330, 200, 315}, true},
    {"BeyondAFullTurn", {10, 380, 725}, {10, 20, 5}, true},
    {"HalfTurnYaw", {0, 180, 0}, {0, 180, 0}, true},
    {"HalfTurnRoll", {0, 0, 180}, {0, 0, 180}, true},
    {"NearlyStraightDown", {89, 10, 20}, {89, 10, 20}, true},
    {"NearlyStraightUp", {-89, 300, 40}, {271, 300, 40}, true},
    {"JustBelowAFullTurn", {359.5f, 0.25f, 0}, {359.5f, 0.25f, 0}, true},
    {"StraightDown", {90, 30, 0}, {90, 30, 0}, true},
    {"StraightDownRolled", {90, 30, 20}, {}, false},
    {"StraightUpRolled", {-90, 45, 10}, {}, false},
};
INSTANTIATE_TEST_SUITE_P(Transform, EulerTable, ::testing::ValuesIn(kEulers),
                         [](const auto& info) { return info.param.name; });

// Angles apply roll (Z), then pitch (X), then yaw (Y).
TEST(EulerOrderTest, AnglesMeanYawPitchAndRoll) {
  EXPECT_TRUE(near(quatFromEuler({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0}));
  EXPECT_TRUE(near(quatFromEuler({-90, 0, 0}) * Vec3(0, 0, 1), {0, 1, 0}));
  EXPECT_TRUE(near(quatFromEuler({0, 0, 90}) * Vec3(0, 1, 0), {-1, 0, 0}));
  // The rightmost factor acts first on a vector, so the roll stands last in the product and the
  // yaw first.
  const Quat composed = quatFromEuler({0, 90, 0}) * quatFromEuler({45, 0, 0}) * quatFromEuler({0, 0, 30});
  EXPECT_TRUE(sameRotation(quatFromEuler({45, 90, 30}), composed));
}

}  // namespace
}  // namespace fw::test
