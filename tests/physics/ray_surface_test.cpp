#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "physics_fixture.hpp"

namespace fw::test {
namespace {

// --- Rays land on the exact surface, however large the shape
//
// Each case builds one shape and fans rays over it and past its edges; the
// expected hit comes from the plain geometry of the shape (a plane, a sphere,
// a cylinder), worked out in double precision.

struct Ray {
  Vec3 from;
  Vec3 to;
};

struct ExpectedHit {
  Vec3 point;
  Vec3 normal;
};

struct SurfaceCase {
  std::string name;
  // Builds the shape and returns the collider the rays should report.
  std::function<Collider&(PhysicsWorldFixture&)> build;
  std::vector<Ray> rays;
  std::function<std::optional<ExpectedHit>(const Ray&)> expect;
  bool onBody = false;  // the collider belongs to a rigid body
};

void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.name; }

using SurfaceTable = PhysicsTableTest<SurfaceCase>;

constexpr float kPointTolerance = 1e-3f;  // metres
constexpr float kNormalTolerance = 1e-4f;

TEST_P(SurfaceTable, RayLandsOnTheSurfaceOrMissesCleanly) {
  const SurfaceCase& c = GetParam();
  Collider& shape = c.build(*this);
  frames(2);
  int wrong = 0;
  int hits = 0;
  float worst = 0.0f;
  std::ostringstream firstWrong;
  for (const Ray& ray : c.rays) {
    const auto hit = world.raycast(ray.from, ray.to, CollisionMask::All);
    const auto expected = c.expect(ray);
    std::ostringstream why;
    if (expected && !hit) {
      why << "missed";
    } else if (!expected && hit) {
      why << "hit at y " << hit->point.y << " where it should miss";
    } else if (expected && hit) {
      ++hits;
      const float off = glm::length(hit->point - expected->point);
      worst = std::max(worst, off);
      const float along = glm::length(ray.from - expected->point);
      if (off > kPointTolerance) why << "landed " << off << " m off the surface";
      if (glm::length(hit->normal - expected->normal) > kNormalTolerance) why << " normal off";
      if (std::abs(hit->distance - along) > kPointTolerance) why << " distance " << hit->distance << " for " << along;
      if (hit->collider != &shape) why << " wrong collider";
      if ((hit->rigidbody != nullptr) != c.onBody) why << " wrong rigid body";
    }
    if (!why.str().empty()) {
      if (wrong++ == 0) {
        firstWrong << "ray (" << ray.from.x << ", " << ray.from.y << ", " << ray.from.z << ") -> (" << ray.to.x << ", "
                   << ray.to.y << ", " << ray.to.z << "): " << why.str();
      }
    }
  }
  EXPECT_EQ(wrong, 0) << wrong << " of " << c.rays.size() << " rays wrong, worst offset " << worst
                      << " m; first: " << firstWrong.str();
  EXPECT_GT(hits, static_cast<int>(c.rays.size()) / 3) << "the fan should mostly hit";
}

// Straight-down rays from y = top over a grid.
std::vector<Ray> downGrid(float x0, float x1, int nx, float z0, float z1, int nz, float top = 20.0f) {
  std::vector<Ray> rays;
  for (int i = 0; i < nx; ++i) {
    const float x = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(nx - 1);
    for (int k = 0; k < nz; ++k) {
      const float z = z0 + (z1 - z0) * static_cast<float>(k) / static_cast<float>(nz - 1);
      rays.push_back({Vec3(x, top, z), Vec3(x, top - 40.0f, z)});
    }
  }
  return rays;
}

using DVec3 = glm::dvec3;

// Where a ray meets the plane n.p = offset, in double precision.
std::optional<DVec3> onPlane(const Ray& ray, const DVec3& n, double offset) {
  const DVec3 a(ray.from);
  const DVec3 d = DVec3(ray.to) - a;
  const double denominator = glm::dot(n, d);
  if (std::abs(denominator) < 1e-12) return std::nullopt;
  const double t = (offset - glm::dot(n, a)) / denominator;
  if (t < 0.0 || t > 1.0) return std::nullopt;
  return a + d * t;
}

// The first point of a ray on a sphere, in double precision.
std::optional<DVec3> onSphere(const Ray& ray, const DVec3& centre, double radius) {
  const DVec3 a = DVec3(ray.from) - centre;
  const DVec3 d = DVec3(ray.to) - DVec3(ray.from);
  const double qa = glm::dot(d, d);
  const double qb = glm::dot(a, d);
  const double qc = glm::dot(a, a) - radius * radius;
  const double disc = qb * qb - qa * qc;
  if (qc <= 0.0 || disc < 0.0) return std::nullopt;
  const double t = (-qb - std::sqrt(disc)) / qa;
  if (t < 0.0 || t > 1.0) return std::nullopt;
  return DVec3(ray.from) + d * t;
}

Collider& staticBox(PhysicsWorldFixture& f, const Vec3& at, const Quat& rotation, const Vec3& size) {
  auto o = PhysicsWorldFixture::make("Slab", at, rotation);
  BoxCollider& box = o->addComponent<BoxCollider>(size);
  f.spawn(std::move(o));
  return box;
}

// A road slab 20 m wide and 2 km long, its top at y = 0: the slab on which
// Bullet's own ray test lost most rays.
SurfaceCase longRoad() {
  SurfaceCase c;
  c.name = "LongRoadSlab";
  c.build = [](PhysicsWorldFixture& f) -> Collider& {
    return staticBox(f, Vec3(0, -0.5f, 0), Quat(1, 0, 0, 0), Vec3(20, 1, 2000));
  };
  c.rays = downGrid(-11.3f, 11.3f, 9, -1003.0f, 1003.0f, 581);
  // Shallow rays along the road, as a camera looking down it casts them.
  for (int i = 0; i < 40; ++i) {
    const float x = -9.5f + 0.5f * static_cast<float>(i % 39);
    c.rays.push_back({Vec3(x, 2.5f, -990.0f + static_cast<float>(i)), Vec3(x, -0.5f, 990.0f)});
  }
  c.expect = [](const Ray& r) -> std::optional<ExpectedHit> {
    const auto p = onPlane(r, DVec3(0, 1, 0), 0.0);
    if (!p || std::abs(p->x) >= 10.0 || std::abs(p->z) >= 1000.0) return std::nullopt;
    return ExpectedHit{Vec3(*p), Vec3(0, 1, 0)};
  };
  return c;
}

// A ramp 20 m wide and 400 m long tilted 4 degrees about X.
SurfaceCase tiltedRamp() {
  static const Quat tilt = glm::angleAxis(glm::radians(4.0f), Vec3(1, 0, 0));
  SurfaceCase c;
  c.name = "TiltedRamp";
  c.build = [](PhysicsWorldFixture& f) -> Collider& { return staticBox(f, Vec3(0.0f), tilt, Vec3(20, 1, 400)); };
  // Inside the top face well clear of its ends (the end faces catch a thin band), and beside it.
  c.rays = downGrid(-13.0f, 13.0f, 9, -195.0f, 195.0f, 201, 40.0f);
  for (Ray& r : c.rays) r.to.y = -40.0f;
  c.expect = [](const Ray& r) -> std::optional<ExpectedHit> {
    const glm::dquat q(tilt);
    const DVec3 n = q * DVec3(0, 1, 0);
    const auto p = onPlane(r, n, 0.5);
    if (!p) return std::nullopt;
    const DVec3 local = glm::inverse(q) * *p;
    if (std::abs(local.x) >= 10.0 || std::abs(local.z) >= 200.0) return std::nullopt;
    return ExpectedHit{Vec3(*p), Vec3(n)};
  };
  return c;
}

// A 1.2 km deck on a kinematic body: a child turned a quarter about Y under a
// body object scaled 2 in Y, next to a small box on the body object itself.
// The ray must follow the compound child's own pose and the scale.
SurfaceCase deckOnABody() {
  SurfaceCase c;
  c.name = "ScaledTurnedChildOfABody";
  c.onBody = true;
  c.build = [](PhysicsWorldFixture& f) -> Collider& {
    auto o = PhysicsWorldFixture::make("Ferry", Vec3(0, 3, 0));
    o->transform().setLocalScale(Vec3(1, 2, 1));
    o->addComponent<BoxCollider>(Vec3(1.0f));
    GameObject& deck = o->createChild("Deck");
    deck.transform().setLocalPosition(Vec3(0, 0, 100));
    deck.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    BoxCollider& box = deck.addComponent<BoxCollider>(Vec3(8, 0.5f, 1200), Vec3(0, 0.25f, 0));
    o->addComponent<Rigidbody>().setKinematic(true);
    f.spawn(std::move(o));
    return box;
  };
  // The deck spans x in (-600, 600) and z in (96, 104); its top is at y = 4.
  c.rays = downGrid(-607.0f, 607.0f, 301, 95.3f, 104.7f, 5);
  c.expect = [](const Ray& r) -> std::optional<ExpectedHit> {
    const auto p = onPlane(r, DVec3(0, 1, 0), 4.0);
    if (!p || std::abs(p->x) >= 600.0 || std::abs(p->z - 100.0) >= 4.0) return std::nullopt;
    return ExpectedHit{Vec3(*p), Vec3(0, 1, 0)};
  };
  return c;
}

// A sphere of 300 m radius, its top at y = 0.
SurfaceCase bigSphere() {
  SurfaceCase c;
  c.name = "BigSphere";
  c.build = [](PhysicsWorldFixture& f) -> Collider& {
    auto o = PhysicsWorldFixture::make("Dome", Vec3(0, -300, 0));
    SphereCollider& s = o->addComponent<SphereCollider>(300.0f);
    f.spawn(std::move(o));
    return s;
  };
  // A grid over the dome whose corners lie past its rim, and rays just beside it.
  c.rays = downGrid(-270.0f, 270.0f, 37, -200.0f, 200.0f, 37);
  for (Ray& r : c.rays) r.to.y = -320.0f;
  for (int i = 0; i < 12; ++i) {
    const float x = 301.0f + static_cast<float>(i);
    c.rays.push_back({Vec3(x, 20, 0), Vec3(x, -40, 0)});
  }
  c.expect = [](const Ray& r) -> std::optional<ExpectedHit> {
    const DVec3 centre(0, -300, 0);
    const auto p = onSphere(r, centre, 300.0);
    if (!p) return std::nullopt;
    return ExpectedHit{Vec3(*p), Vec3(glm::normalize(*p - centre))};
  };
  return c;
}

// A capsule 600 m long along Z, 1.5 m in radius, lying at the origin.
SurfaceCase longCapsule() {
  SurfaceCase c;
  c.name = "LongCapsule";
  c.build = [](PhysicsWorldFixture& f) -> Collider& {
    auto o = PhysicsWorldFixture::make("Pipe");
    CapsuleCollider& capsule = o->addComponent<CapsuleCollider>(1.5f, 600.0f, CapsuleAxis::Z);
    f.spawn(std::move(o));
    return capsule;
  };
  c.rays = downGrid(-1.4f, 1.4f, 8, -301.2f, 301.2f, 151);
  for (int i = 0; i < 16; ++i) {
    const float z = -300.0f + 40.0f * static_cast<float>(i);
    c.rays.push_back({Vec3(1.6f, 20, z), Vec3(1.6f, -20, z)});
  }
  c.expect = [](const Ray& r) -> std::optional<ExpectedHit> {
    const double radius = 1.5;
    const double straight = 300.0 - radius;  // half the straight part
    const double x = r.from.x;
    const double z = r.from.z;
    if (std::abs(z) <= straight) {
      if (std::abs(x) >= radius) return std::nullopt;
      const DVec3 p(x, std::sqrt(radius * radius - x * x), z);
      return ExpectedHit{Vec3(p), Vec3(glm::normalize(DVec3(p.x, p.y, 0.0)))};
    }
    const DVec3 cap(0, 0, z > 0 ? straight : -straight);
    const auto p = onSphere(r, cap, radius);
    if (!p) return std::nullopt;
    return ExpectedHit{Vec3(*p), Vec3(glm::normalize(*p - cap))};
  };
  return c;
}

INSTANTIATE_TEST_SUITE_P(Shapes, SurfaceTable,
                         ::testing::Values(longRoad(), tiltedRamp(), deckOnABody(), bigSphere(), longCapsule()),
                         CaseName());

// --- Rays that start inside a shape

struct InsideCase {
  std::string name;
  std::function<void(GameObject&)> add;
};

void PrintTo(const InsideCase& c, std::ostream* os) { *os << c.name; }

using InsideTable = PhysicsTableTest<InsideCase>;

// A ray from inside a shape does not see that shape (it has no surface to
// report going out); it finds what lies beyond.
TEST_P(InsideTable, RayFromInsideAShapeSeesWhatLiesBeyond) {
  GameObject& floor = ground(Vec3(40, 1, 40), -3.0f, "Floor");
  auto o = make("Block", Vec3(0, 0, 0));
  GetParam().add(*o);
  spawn(std::move(o));
  auto hit = world.raycast(Vec3(0.2f, 0.1f, 0.1f), Vec3(0.2f, -10, 0.1f));
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), &floor);
  EXPECT_NEAR(hit->point.y, -3.0f, 1e-4f);
  EXPECT_NEAR(hit->distance, 3.1f, 1e-4f);
}

const InsideCase kInsideCases[] = {
    {"Box", [](GameObject& o) { o.addComponent<BoxCollider>(Vec3(2.0f)); }},
    {"Sphere", [](GameObject& o) { o.addComponent<SphereCollider>(1.0f); }},
    {"Capsule", [](GameObject& o) { o.addComponent<CapsuleCollider>(0.5f, 3.0f, CapsuleAxis::X); }},
    {"PartOfABody",
     [](GameObject& o) {
       o.addComponent<BoxCollider>(Vec3(2.0f));
       o.addComponent<Rigidbody>().setKinematic(true);
     }},
};

INSTANTIATE_TEST_SUITE_P(Shapes, InsideTable, ::testing::ValuesIn(kInsideCases), CaseName());

// --- What a ray sees

TEST_F(PhysicsTest, RayLandsOnALargeTriangleMesh) {
  auto road = make("Road", Vec3(0, 1, 0));
  MeshCollider& mesh = road->addComponent<MeshCollider>(
      std::vector<Vec3>{{-1000, 0, -1000}, {1000, 0, -1000}, {1000, 0, 1000}, {-1000, 0, 1000}},
      std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
  spawn(std::move(road));
  for (float z = -990.0f; z < 1000.0f; z += 45.0f) {
    auto hit = world.raycast(Vec3(z * 0.5f, 10, z), Vec3(z * 0.5f, -10, z));
    ASSERT_TRUE(hit) << "at z " << z;
    EXPECT_EQ(hit->collider, &mesh);
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-5f);
  }
}

TEST_F(PhysicsTest, NearestOfTheChildrenOfABodyIsReported) {
  auto bus = make("Bus", Vec3(0, 1, 0));
  bus->addComponent<Rigidbody>().setKinematic(true);
  bus->createChild("Rear").addComponent<BoxCollider>(Vec3(2, 2, 4), Vec3(0, 0, -3));
  bus->createChild("Front").addComponent<BoxCollider>(Vec3(2, 2, 4), Vec3(0, 0, 3));
  GameObject& b = spawn(std::move(bus));
  auto fromBehind = world.raycast(Vec3(0, 1, -20), Vec3(0, 1, 20));
  ASSERT_TRUE(fromBehind);
  EXPECT_EQ(&fromBehind->collider->gameObject(), b.find("Rear"));
  EXPECT_NEAR(fromBehind->point.z, -5.0f, 1e-4f);
  EXPECT_NEAR(fromBehind->normal.z, -1.0f, 1e-5f);
  auto fromAhead = world.raycast(Vec3(0, 1, 20), Vec3(0, 1, -20));
  ASSERT_TRUE(fromAhead);
  EXPECT_EQ(&fromAhead->collider->gameObject(), b.find("Front"));
  EXPECT_NEAR(fromAhead->point.z, 5.0f, 1e-4f);
  EXPECT_EQ(fromAhead->rigidbody, &body(b));
}

TEST_F(PhysicsTest, LeftOutBodyTakesItsTriggersWithIt) {
  GameObject& floor = ground();
  auto car = make("Car", Vec3(0, 1, 0));
  car->addComponent<BoxCollider>(Vec3(2, 1, 4));
  car->addComponent<Rigidbody>().setKinematic(true);
  car->createChild("Sensor").addComponent<BoxCollider>(Vec3(6, 3, 8)).setTrigger(true);
  GameObject& c = spawn(std::move(car));
  frames(1);
  auto seen = world.raycast(Vec3(0, 10, 0), Vec3(0, -5, 0), CollisionMask::All);
  ASSERT_TRUE(seen);
  EXPECT_EQ(&seen->collider->gameObject(), c.find("Sensor"));
  auto past = world.raycast(Vec3(0, 10, 0), Vec3(0, -5, 0), CollisionMask::All, &body(c));
  ASSERT_TRUE(past);
  EXPECT_EQ(&past->collider->gameObject(), &floor);
}

}  // namespace
}  // namespace fw::test
