/*
 * Runs a real physics world frame by frame and checks how objects, their rigid bodies and their
 * colliders keep in step. A test builds an object, spawns it, lets a number of 1/60 s frames pass
 * and then compares the transform with Bullet's own pose, a rest height worked out by hand, a ray
 * hit or the logged callbacks. Changes made between frames are followed by at least one more frame
 * before their effect on the simulation is read. Two tables, one of good shapes and one of bad
 * ones, each feed a single test body with a function that adds the collider.
 */
#include <btBulletDynamicsCommon.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/box_set_collider.hpp"
#include "engine/physics/bullet_convert.hpp"
#include "physics_fixture.hpp"

namespace fw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Reads the pose from Bullet's body and not from the transform, so a test can tell a change that
// has reached the simulation from one still waiting in the transform.
Vec3 bulletPosition(const Rigidbody& rb) { return toVec3(rb.bulletBody()->getWorldTransform().getOrigin()); }

// Matches a substring of error lines only, so a caller may leave out the start of a message.
bool logged(const Runtime& r, const std::string& text) {
  for (const Log::Line& line : const_cast<Runtime&>(r).log().lines()) {
    if (line.level == Log::Level::Error && line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

// --- The transform and the body

TEST_F(PhysicsTest, DynamicBodyWritesItsPoseBack) {
  GameObject& b = ball("Ball", Vec3(0, 10, 0), 0.25f, Vec3(0.0f), true);
  // The tolerance covers stepping error: 60 steps that each add gravity before moving fall 9.81 *
  // 1830 / 3600 = 4.99 m, against 4.905 m by the formula.
  frames(60);
  // One second of free fall from rest: 4.9 m.
  EXPECT_NEAR(b.transform().position().y, 10.0f - 0.5f * 9.81f, 0.1f);
  // Exact equality holds only if the transform gets the body's pose itself, not one blended
  // between steps.
  EXPECT_EQ(b.transform().position(), bulletPosition(body(b)));
}

TEST_F(PhysicsTest, WritingTheTransformOfADynamicBodyTeleportsIt) {
  ground();
  GameObject& b = ball("Ball", Vec3(0, 0.25f, 0), 0.25f, Vec3(0.0f), true);
  frames(30);
  b.transform().setPosition(Vec3(5, 3, 0));
  EXPECT_EQ(bulletPosition(body(b)).x, 0.0f) << "moves before the next step, not before";
  frames(1);
  EXPECT_NEAR(b.transform().position().x, 5.0f, 1e-4f);
  // The teleport and one step of gravity share this frame. Falling from rest for 1/60 s costs
  // about 0.003 m, which the tolerance allows.
  EXPECT_NEAR(b.transform().position().y, 3.0f, 0.01f);
  EXPECT_EQ(bulletPosition(body(b)), b.transform().position());
}

TEST_F(PhysicsTest, MovingTheParentOfADynamicBodyMovesIt) {
  GameObject& holder = spawn(make("Holder"));
  auto o = make("Ball", Vec3(0.0f));
  o->addComponent<SphereCollider>(0.25f);
  // With gravity off, the parent's move is the only thing that can change the body's position.
  o->addComponent<Rigidbody>().setUseGravity(false);
  GameObject& b = spawn(std::move(o), &holder);
  frames(2);
  holder.transform().setPosition(Vec3(0, 0, 7));
  frames(1);
  EXPECT_NEAR(bulletPosition(body(b)).z, 7.0f, 1e-5f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndHasNoVelocityFromAJump) {
  GameObject& b = ball("Lift", Vec3(0.0f));
  body(b).setKinematic(true);
  frames(1);
  b.transform().setPositionAndRotation(Vec3(3, 1, 0), glm::angleAxis(1.0f, Vec3(0, 1, 0)));
  frames(1);
  EXPECT_NEAR(bulletPosition(body(b)).x, 3.0f, 1e-5f);
  // Worked out from the distance moved, the 3 m along x in one frame would come to 180 m/s, enough
  // to fling away whatever the body touches.
  EXPECT_EQ(body(b).velocity(), Vec3(0.0f));
  frames(60);
  EXPECT_NEAR(b.transform().position().y, 1.0f, 1e-6f) << "gravity does not move a kinematic body";
}

// --- Kinematic switching

TEST_F(PhysicsTest, KinematicSwitchFreezesAndReleasesTheBody) {
  GameObject& b = ball("Ball", Vec3(0, 10, 0), 0.25f, Vec3(2, 0, 0), true);
  // The ball is moving sideways and falling when it is switched, so the zero velocity below shows
  // that the switch itself cleared both.
  frames(30);
  body(b).setKinematic(true);
  EXPECT_TRUE(body(b).isKinematic());
  EXPECT_EQ(body(b).velocity(), Vec3(0.0f));
  const Vec3 frozen = b.transform().position();
  frames(60);
  EXPECT_EQ(b.transform().position(), frozen);
  body(b).setKinematic(false);
  EXPECT_EQ(body(b).velocity(), Vec3(0.0f)) << "released at rest";
  frames(30);
  EXPECT_LT(b.transform().position().y, frozen.y - 1.0f);
  // The 2 m/s it had before the freeze must not come back on release; half a second of it would
  // add 1 m to x.
  EXPECT_NEAR(b.transform().position().x, frozen.x, 1e-4f);
}

TEST_F(PhysicsTest, KinematicSwitchInsideATriggerGivesNoNewEvents) {
  log(triggerBox("Stop", Vec3(0.0f), Vec3(4.0f)));
  GameObject& bus = ball("Bus", Vec3(0.0f), 0.5f);
  frames(5);
  for (int i = 0; i < 4; ++i) {
    // Goes true, false, true, false, so the bus changes kind four times while inside the box. A
    // switch that dropped and remade the overlap would add Exit and Enter lines.
    body(bus).setKinematic(i % 2 == 0);
    frames(3);
  }
  EXPECT_THAT(lines, ElementsAre("Stop.Enter(Bus)"));
}

TEST_F(PhysicsTest, BodyMadeKinematicFromItsTriggerCallbackStopsAtOnce) {
  GameObject& s = triggerBox("Pickup", Vec3(0.0f), Vec3(2.0f));
  GameObject& bus = ball("Bus", Vec3(-3, 0, 0), 0.25f, Vec3(6, 0, 0));
  float stoppedAt = 0.0f;
  // The hook runs inside the physics callback, so the body changes kind while the frame that
  // reported the overlap is still in progress.
  log(s).onEnter = [&](Collider&) {
    body(bus).setKinematic(true);
    stoppedAt = bus.transform().position().x;
  };
  frames(60);
  EXPECT_NEAR(bus.transform().position().x, stoppedAt, 1e-6f);
  // The box's face is at x = -1 and the ball's radius is 0.25, so they first touch at -1.25. At 6
  // m/s the ball covers 0.1 m a frame, which makes the tolerance two frames of travel.
  EXPECT_NEAR(stoppedAt, -1.25f, 0.2f);
  EXPECT_THAT(lines, ElementsAre("Pickup.Enter(Bus)"));
}

TEST_F(PhysicsTest, KinematicFlagWrittenThroughReflectionTakesEffect) {
  GameObject& b = ball("Ball", Vec3(0, 5, 0), 0.25f, Vec3(0.0f), true);
  Reflection r(&body(b));
  body(b).reflect(r);
  ASSERT_NE(r.findField("isKinematic"), nullptr);
  // The flag is set through the field and not through setKinematic, yet it must still stop the
  // fall: y stays at exactly 5.
  ASSERT_TRUE(r.findField("isKinematic")->set(Value(true)));
  frames(30);
  EXPECT_EQ(b.transform().position().y, 5.0f);
}

// --- Shapes of bodies

TEST_F(PhysicsTest, BodyShapeIsTheCompoundOfItsCollidersWithTheirCentreOfMass) {
  ground();
  // The body's object sits 1 m above its only box: it comes to rest 1.5 m up.
  auto o = make("Crate", Vec3(0, 4, 0));
  o->addComponent<Rigidbody>().setMass(10.0f);
  o->createChild("Box").addComponent<BoxCollider>(Vec3(1.0f), Vec3(0, -1, 0));
  GameObject& c = spawn(std::move(o));
  frames(180);
  EXPECT_NEAR(c.transform().position().y, 1.5f, 0.02f);
  // The centre of mass is given in the object's own space. In the world it lies near y = 0.5, with
  // the object at 1.5 and the box 1 m below it.
  EXPECT_NEAR(body(c).centerOfMass().y, -1.0f, 1e-5f);
  EXPECT_EQ(c.find("Box")->getComponent<BoxCollider>()->attachedRigidbody(), &body(c));
}

TEST_F(PhysicsTest, ScaleOfTheObjectScalesItsShapes) {
  ground();
  auto o = make("Big", Vec3(0, 3, 0));
  o->transform().setLocalScale(Vec3(2.0f));
  o->addComponent<BoxCollider>(Vec3(1.0f));
  o->addComponent<Rigidbody>();
  GameObject& big = spawn(std::move(o));
  frames(180);
  EXPECT_NEAR(big.transform().position().y, 1.0f, 0.02f);
  // Doubling the scale of a resting box pushes its lower face 1 m into the ground. The solver has
  // to lift it from 1 m to 2 m, hence the long wait.
  big.transform().setLocalScale(Vec3(4.0f));
  frames(180);
  EXPECT_NEAR(big.transform().position().y, 2.0f, 0.02f);
}

TEST_F(PhysicsTest, ColliderParentedUnderABodyJoinsItAndLeavesWithIt) {
  GameObject& bus = ball("Bus", Vec3(0.0f), 0.5f);
  auto p = make("Passenger", Vec3(10, 0, 0));
  p->addComponent<CapsuleCollider>(0.3f, 1.8f);
  GameObject& passenger = spawn(std::move(p));
  frames(1);
  auto* capsule = passenger.getComponent<CapsuleCollider>();
  EXPECT_EQ(capsule->attachedRigidbody(), nullptr);
  // The passenger keeps its place in the world when its parent changes: the ray below still finds
  // it at x = 10, while the bus stays at the origin.
  passenger.setParent(&bus);
  frames(1);
  EXPECT_EQ(capsule->attachedRigidbody(), &body(bus));
  // A ray finds the passenger as part of the bus.
  auto hit = world.raycast(Vec3(10, 5, 0), Vec3(10, -5, 0));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, capsule);
  EXPECT_EQ(hit->rigidbody, &body(bus));
  passenger.setParent(nullptr);
  frames(1);
  EXPECT_EQ(capsule->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, DestroyingTheRigidbodyLeavesItsCollidersStatic) {
  GameObject& b = ball("Ball", Vec3(0, 5, 0), 0.25f, Vec3(0.0f), true);
  frames(10);
  // Destroys the component alone. The object and its sphere live on, and a frame later the sphere
  // must be a static collider at the same spot.
  runtime.destroy(body(b));
  frames(1);
  auto* sphere = b.getComponent<SphereCollider>();
  EXPECT_EQ(sphere->attachedRigidbody(), nullptr);
  const Vec3 at = b.transform().position();
  frames(30);
  EXPECT_EQ(b.transform().position(), at);
  auto hit = world.raycast(at + Vec3(0, 5, 0), at);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, sphere);
}

TEST_F(PhysicsTest, ChangedShapeIsRebuiltBeforeTheNextStep) {
  ground();
  GameObject& b = ball("Ball", Vec3(0, 0.25f, 0), 0.25f, Vec3(0.0f), true);
  frames(30);
  // The centre is at 0.25 m, so the larger ball starts 0.75 m deep in the ground and has to be
  // pushed up to its new radius.
  b.getComponent<SphereCollider>()->setRadius(1.0f);
  frames(120);
  EXPECT_NEAR(b.transform().position().y, 1.0f, 0.02f);
}

TEST_F(PhysicsTest, BallRestsOnATriangleMesh) {
  auto road = make("Road");
  // A 10 m square of two triangles, both wound so that their normals point up: (v2 - v0) x (v1 -
  // v0) gives +Y.
  road->addComponent<MeshCollider>(std::vector<Vec3>{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                   std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
  log(spawn(std::move(road)));
  GameObject& b = ball("Ball", Vec3(1, 2, 1), 0.25f, Vec3(0.0f), true);
  frames(180);
  EXPECT_NEAR(b.transform().position().y, 0.25f, 0.05f);
  EXPECT_THAT(lines, ElementsAre("Road.Collide(Ball)"));
}

// --- Each shape rests on the ground at its own size

struct RestCase {
  // Becomes the end of the test's name through CaseName, so it must be unique in the table and
  // hold only letters, digits and underscores.
  std::string name;
  // Called before the object has a rigid body and before it is spawned; it may change the object's
  // scale as well as add a collider.
  std::function<void(GameObject&)> add;
  float height;  // metres from the ground to the object's origin at rest
  bool rolls = false;  // free to roll about its axis, so it need not stay upright
};

// GoogleTest prints a parameter through this function; without it a failure would show the struct
// as raw bytes.
void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

using RestTable = PhysicsTableTest<RestCase>;

TEST_P(RestTable, ShapeRestsAtItsSize) {
  ground();
  auto o = make("Thing", Vec3(0, 3, 0));
  GetParam().add(*o);
  o->addComponent<Rigidbody>();
  GameObject& thing = spawn(std::move(o));
  frames(240);
  EXPECT_NEAR(thing.transform().position().y, GetParam().height, 0.02f);
  if (!GetParam().rolls) {
    // The y of the up vector is the cosine of the tilt, so 0.999 allows about 2.5 degrees.
    EXPECT_GT(thing.transform().up().y, 0.999f) << "it toppled";
  }
}

// A height is the distance from the object's origin down to the lowest point of its shape.
// BoxOffCentre is 2 m tall with its centre 0.5 m up, so its underside is 1 - 0.5 = 0.5 m below the
// origin.
const RestCase kRestCases[] = {
    {"Box", [](GameObject& o) { o.addComponent<BoxCollider>(Vec3(1, 2, 1)); }, 1.0f},
    {"BoxOffCentre", [](GameObject& o) { o.addComponent<BoxCollider>(Vec3(1, 2, 1), Vec3(0, 0.5f, 0)); }, 0.5f},
    {"Sphere", [](GameObject& o) { o.addComponent<SphereCollider>(0.5f); }, 0.5f},
    {"CapsuleLyingAlongX", [](GameObject& o) { o.addComponent<CapsuleCollider>(0.3f, 2.0f, CapsuleAxis::X); }, 0.3f, true},
    {"CapsuleLyingAlongZ", [](GameObject& o) { o.addComponent<CapsuleCollider>(0.3f, 2.0f, CapsuleAxis::Z); }, 0.3f, true},
    {"ScaledSphere",
     [](GameObject& o) {
       // A sphere cannot be stretched, so its radius follows the largest scale: 0.5 * 3 = 1.5 on
       // every side.
       o.transform().setLocalScale(Vec3(1, 3, 1));
       o.addComponent<SphereCollider>(0.5f);
     },
     1.5f},
};

INSTANTIATE_TEST_SUITE_P(Shapes, RestTable, ::testing::ValuesIn(kRestCases), CaseName());

// --- Bad data is named in the log and leaves the rest working

struct BadShapeCase {
  std::string name;
  std::function<void(GameObject&)> add;
  // The part of the log line after "takes no part in physics: ".
  std::string message;
};

void PrintTo(const BadShapeCase& c, std::ostream* os) { *os << c.name; }

using BadShapeTable = PhysicsTableTest<BadShapeCase>;

TEST_P(BadShapeTable, IsLeftOutWithAClearError) {
  const BadShapeCase& c = GetParam();
  auto o = make("Broken", Vec3(0, 0, 0));
  c.add(*o);
  spawn(std::move(o));
  GameObject& b = ball("Ball", Vec3(0, 3, 0), 0.25f, Vec3(0.0f), true);
  // One second of free fall takes the ball from 3 m to about -1.9 m, well past the origin where
  // the broken collider stands.
  frames(60);
  EXPECT_TRUE(logged(runtime, "on \"Broken\" takes no part in physics: " + c.message)) << c.message;
  EXPECT_LT(b.transform().position().y, 0.0f) << "fell through the broken collider";
}

const BadShapeCase kBadShapes[] = {
    {"BoxWithNoSize", [](GameObject& o) { o.addComponent<BoxCollider>(Vec3(1, 0, 1)); },
     "a box needs a positive size"},
    {"NegativeSphere", [](GameObject& o) { o.addComponent<SphereCollider>(-1.0f); },
     "a sphere needs a positive radius"},
    {"MeshIndexPastItsVertices",
     [](GameObject& o) {
       o.addComponent<MeshCollider>(std::vector<Vec3>{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}}, std::vector<std::uint32_t>{0, 1, 7});
     },
     "index 2 of the mesh is 7, past its 3 vertices"},
    {"MeshWithAHalfTriangle",
     [](GameObject& o) {
       o.addComponent<MeshCollider>(std::vector<Vec3>{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}}, std::vector<std::uint32_t>{0, 1});
     },
     "a mesh needs three indices a triangle, it has 2"},
    {"MeshOnARigidBody",
     [](GameObject& o) {
       // The same triangle without a body would be a good mesh, so the rigid body is the sole
       // reason for the refusal. Being kinematic does not excuse it.
       o.addComponent<MeshCollider>(std::vector<Vec3>{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}}, std::vector<std::uint32_t>{0, 2, 1});
       o.addComponent<Rigidbody>().setKinematic(true);
     },
     "a triangle mesh cannot move with the rigid body on \"Broken\""},
    {"MeshTrigger",
     [](GameObject& o) {
       o.addComponent<MeshCollider>(std::vector<Vec3>{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}}, std::vector<std::uint32_t>{0, 2, 1})
           .setTrigger(true);
     },
     "a triangle mesh cannot be a trigger"},
    {"EmptyBoxSet", [](GameObject& o) { o.addComponent<BoxSetCollider>(); },
     "a set of boxes needs at least one box"},
    {"BoxSetWithAFlatBox",
     [](GameObject& o) {
       // Box 0 is good and lies right under the falling ball, so the fall shows that one bad box
       // takes the whole set out.
       o.addComponent<BoxSetCollider>(
           std::vector<BoxSetCollider::Box>{{Vec3(0.0f), Vec3(1.0f)}, {Vec3(2, 0, 0), Vec3(1, 0, 1)}});
     },
     "box 1 of the set needs a positive size, scaled it is (1, 0, 1)"},
    {"BoxSetOnARigidBody",
     [](GameObject& o) {
       o.addComponent<BoxSetCollider>(std::vector<BoxSetCollider::Box>{{Vec3(0.0f), Vec3(1.0f)}});
       o.addComponent<Rigidbody>().setKinematic(true);
     },
     "a set of boxes cannot move with the rigid body on \"Broken\""},
    {"BoxSetTrigger",
     [](GameObject& o) {
       o.addComponent<BoxSetCollider>(std::vector<BoxSetCollider::Box>{{Vec3(0.0f), Vec3(1.0f)}})
           .setTrigger(true);
     },
     "a set of boxes cannot be a trigger"},
};

INSTANTIATE_TEST_SUITE_P(BadShapes, BadShapeTable, ::testing::ValuesIn(kBadShapes), CaseName());

TEST_F(PhysicsTest, FixedShapeJoinsOnceItsDataIsGood) {
  auto o = make("Floor", Vec3(0, -0.5f, 0));
  // The reference outlives the move of o, since moving the unique_ptr leaves the object and its
  // components where they are.
  BoxCollider& box = o->addComponent<BoxCollider>(Vec3(10, 0, 10));
  spawn(std::move(o));
  // Lets the world meet the box while its height is still zero, so the new size has to bring back
  // a collider that was left out.
  frames(1);
  box.setSize(Vec3(10, 1, 10));
  GameObject& b = ball("Ball", Vec3(0, 1, 0), 0.25f, Vec3(0.0f), true);
  frames(120);
  EXPECT_NEAR(b.transform().position().y, 0.25f, 0.02f);
}

}  // namespace
}  // namespace fw::test
