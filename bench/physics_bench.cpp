#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace {

using namespace fw;

constexpr double kFrame = 1.0 / 60.0;

// Steers a body round a circle with a force on every physics step, as an
// engine and a steering wheel would.
struct CircleDriver {
  Rigidbody* body;
  Vec3 center;
  float radius;   // metres
  float speed;    // m/s

  void push() const {
    const Vec3 p = body->transform().position();
    Vec3 out = Vec3(p.x - center.x, 0, p.z - center.z);
    const float r = glm::length(out);
    out = r > 1e-3f ? out / r : Vec3(1, 0, 0);
    const Vec3 tangent(-out.z, 0, out.x);
    const Vec3 wanted = tangent * speed - out * (r - radius);
    const Vec3 v = body->velocity();
    body->addForce(Vec3(wanted.x - v.x, 0, wanted.z - v.z) * (2.0f * body->mass()));
  }
};

std::unique_ptr<GameObject> staticBox(std::string name, const Vec3& at, const Vec3& size, bool trigger = false) {
  auto o = std::make_unique<GameObject>(std::move(name));
  o->transform().setPosition(at);
  o->addComponent<BoxCollider>(size).setTrigger(trigger);
  return o;
}

// The gameplay scene as the physics sees it: 300 static boxes (20 road slabs,
// buildings and posts), 60 trigger volumes on the cars' paths, 10 cars of two
// boxes each driving circles on the road, and an 11 t bus-sized box driving a
// wider one across the slabs. With
// `inactive` chunks of endless road built and switched off (or `far` of them
// left on, out of everyone's reach).
class GameplayWorld {
 public:
  GameplayWorld(int inactive, int far) : world_(runtime_.addModule<PhysicsWorld>(runtime_)) {
    runtime_.addScene({"Bench", [] { return std::vector<BuildStep>{}; }});
    runtime_.loadScene("Bench");
    runtime_.frame(0.0);
    // 20 road slabs of 40 m x 30 m, 280 buildings, walls and posts around them.
    for (int x = 0; x < 5; ++x) {
      for (int z = 0; z < 4; ++z) {
        spawn(staticBox("Road", Vec3(40.0f * x - 80.0f, -0.5f, 30.0f * z - 45.0f), Vec3(40, 1, 30)));
      }
    }
    for (int i = 0; i < 280; ++i) {
      const float along = 4.0f * static_cast<float>(i % 70) - 140.0f;
      const float height = 2.0f + static_cast<float>(i % 7) * 2.0f;
      const Vec3 size(3, height, 3);
      switch (i / 70) {
        case 0: spawn(staticBox("Building", Vec3(along, height * 0.5f, -65), size)); break;
        case 1: spawn(staticBox("Building", Vec3(along, height * 0.5f, 65), size)); break;
        case 2: spawn(staticBox("Post", Vec3(-105, 1, along * 0.4f), Vec3(0.3f, 2, 0.3f))); break;
        default: spawn(staticBox("Post", Vec3(105, 1, along * 0.4f), Vec3(0.3f, 2, 0.3f))); break;
      }
    }
    for (int car = 0; car < 10; ++car) {
      const Vec3 center(40.0f * (car % 5) - 80.0f, 0, car < 5 ? -30.0f : 30.0f);
      addDriver("Car", center, 10.0f, 10.0f, 1200.0f, {Vec3(1.8f, 0.8f, 4.2f), Vec3(1.7f, 0.6f, 2.2f)},
                {Vec3(0, 0.4f, 0), Vec3(0, 1.1f, -0.4f)});
      for (int k = 0; k < 6; ++k) {
        const float a = static_cast<float>(k) * 1.0472f;
        spawn(staticBox("Zone", center + Vec3(10.0f * std::cos(a), 1.5f, 10.0f * std::sin(a)), Vec3(4, 3, 4), true));
      }
    }
    addDriver("Bus", Vec3(0, 0, 0), 40.0f, 8.0f, 11000.0f, {Vec3(2.5f, 3.0f, 12.0f)}, {Vec3(0, 1.6f, 0)});
    for (int i = 0; i < inactive + far; ++i) {
      const bool on = i >= inactive;
      auto c = std::make_unique<GameObject>("Chunk");
      c->transform().setPosition(Vec3(0, 0, 1000.0f + 30.0f * static_cast<float>(i)));
      c->createChild("Road").addComponent<BoxCollider>(Vec3(10, 1, 30), Vec3(0, -0.5f, 0));
      c->createChild("KerbL").addComponent<BoxCollider>(Vec3(0.3f, 0.3f, 30), Vec3(-5, 0.15f, 0));
      c->createChild("KerbR").addComponent<BoxCollider>(Vec3(0.3f, 0.3f, 30), Vec3(5, 0.15f, 0));
      c->createChild("Exit").addComponent<BoxCollider>(Vec3(10, 4, 1), Vec3(0, 2, 14)).setTrigger(true);
      c->setActive(on);
      spawn(std::move(c));
    }
    world_.substep().subscribe([this](double) {
      for (const CircleDriver& d : drivers_) d.push();
    });
    // Settle on the road and get going.
    for (int i = 0; i < 120; ++i) runtime_.frame(kFrame);
  }

  void frame() { runtime_.frame(kFrame); }
  PhysicsWorld& world() { return world_; }
  // Drivers still upright on the road: the world stayed what it is meant to be.
  int driving() const {
    int n = 0;
    for (const CircleDriver& d : drivers_) {
      const Transform& t = d.body->transform();
      n += t.up().y > 0.95f && std::abs(t.position().y) < 0.5f;
    }
    return n;
  }

 private:
  GameObject& spawn(std::unique_ptr<GameObject> o) { return runtime_.instantiate(std::move(o)); }

  void addDriver(const char* name, const Vec3& center, float radius, float speed, float mass,
                 const std::vector<Vec3>& sizes, const std::vector<Vec3>& centers) {
    auto o = std::make_unique<GameObject>(name);
    o->transform().setPosition(center + Vec3(radius, 0.05f, 0));
    for (std::size_t i = 0; i < sizes.size(); ++i) o->createChild("Part").addComponent<BoxCollider>(sizes[i], centers[i]);
    Rigidbody& rb = o->addComponent<Rigidbody>();
    rb.setMass(mass);
    rb.setCenterOfMass(Vec3(0, 0.3f, 0));
    drivers_.push_back({&rb, center, radius, speed});
    spawn(std::move(o));
  }

  Runtime runtime_;
  PhysicsWorld& world_;
  std::vector<CircleDriver> drivers_;
};

void report(benchmark::State& state, GameplayWorld& w) {
  state.counters["objects"] = w.world().objectCount();
  int manifolds = 0, points = 0;
  btDispatcher* d = w.world().bullet().getDispatcher();
  for (int i = 0; i < d->getNumManifolds(); ++i) {
    const int n = d->getManifoldByIndexInternal(i)->getNumContacts();
    manifolds += n > 0;
    points += n;
  }
  state.counters["manifolds"] = manifolds;
  state.counters["points"] = points;
  state.counters["driving"] = w.driving();
  state.SetLabel("per 1/60 s frame");
}

// Every frame benchmark runs the same 1,200 frames (20 s) from the same
// start, so that each run, and each case, times the same world: the cars and
// the bus on the same stretch of their circles.
constexpr int kFrames = 1200;

void BM_GameplayFrame(benchmark::State& state) {
  GameplayWorld w(0, 0);
  for (auto _ : state) w.frame();
  report(state, w);
}
BENCHMARK(BM_GameplayFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// The same world with endless-road chunks built: switched off they must cost nothing.
void BM_GameplayFrameWithInactiveChunks(benchmark::State& state) {
  GameplayWorld w(static_cast<int>(state.range(0)), 0);
  for (auto _ : state) w.frame();
  report(state, w);
}
BENCHMARK(BM_GameplayFrameWithInactiveChunks)
    ->Arg(0)
    ->Arg(1000)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);

// For comparison: the chunks left on, far from everything.
void BM_GameplayFrameWithActiveFarChunks(benchmark::State& state) {
  GameplayWorld w(0, static_cast<int>(state.range(0)));
  for (auto _ : state) w.frame();
  report(state, w);
}
BENCHMARK(BM_GameplayFrameWithActiveFarChunks)->Arg(1000)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// Rays between frames, as a follow camera and a car's ground probes cast
// them: one along the road behind the bus, sixteen straight down onto the
// slabs. Each query first brings Bullet up to date with the scene.
void BM_GameplayRays(benchmark::State& state) {
  GameplayWorld w(0, 0);
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    hits += w.world().raycast(Vec3(0, 3, 0), Vec3(0, 4, -60)).has_value();
    for (int i = 0; i < 16; ++i) {
      const Vec3 at(12.5f * static_cast<float>(i) - 95.0f, 2.0f, 7.5f * static_cast<float>(i % 8) - 28.0f);
      hits += w.world().raycast(at, at - Vec3(0, 3, 0), CollisionMask::WheelRay).has_value();
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
  state.SetLabel("per 17 rays");
}
BENCHMARK(BM_GameplayRays)->Unit(benchmark::kMicrosecond);

// Switching one chunk off and on again, as the endless road does.
void BM_ChunkSwitch(benchmark::State& state) {
  Runtime runtime;
  runtime.addModule<PhysicsWorld>(runtime);
  runtime.addScene({"Bench", [] { return std::vector<BuildStep>{}; }});
  runtime.loadScene("Bench");
  runtime.frame(0.0);
  auto c = std::make_unique<GameObject>("Chunk");
  c->createChild("Road").addComponent<BoxCollider>(Vec3(10, 1, 30), Vec3(0, -0.5f, 0));
  c->createChild("KerbL").addComponent<BoxCollider>(Vec3(0.3f, 0.3f, 30), Vec3(-5, 0.15f, 0));
  c->createChild("KerbR").addComponent<BoxCollider>(Vec3(0.3f, 0.3f, 30), Vec3(5, 0.15f, 0));
  c->createChild("Exit").addComponent<BoxCollider>(Vec3(10, 4, 1), Vec3(0, 2, 14)).setTrigger(true);
  GameObject& chunk = runtime.instantiate(std::move(c));
  auto* world = runtime.module<PhysicsWorld>();
  for (auto _ : state) {
    chunk.setActive(false);
    chunk.setActive(true);
    world->step();
  }
}
BENCHMARK(BM_ChunkSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace
