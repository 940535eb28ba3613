#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"

namespace fw::test {

// One collision as a behaviour saw it.
struct SeenCollision {
  std::string other;
  Rigidbody* rigidbody = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  Vec3 relativeVelocity{0.0f};
};

// Writes "Object.Enter(Other)", "Object.Exit(Other)" and
// "Object.Collide(Other)" lines for every physics callback it gets; a test
// hangs its own action on a callback with the hooks.
class ContactLog final : public Behaviour {
  FW_COMPONENT(ContactLog)
 public:
  explicit ContactLog(std::vector<std::string>& lines) : lines_(&lines) {}

  void OnTriggerEnter(Collider& other) override {
    add("Enter", other);
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(Collider& other) override {
    add("Exit", other);
    if (onExit) onExit(other);
  }
  void OnCollisionEnter(Collision& c) override {
    add("Collide", c.collider);
    collisions.push_back({c.gameObject().name(), c.rigidbody, c.point, c.normal, c.relativeVelocity});
    if (onCollision) onCollision(c);
  }

  std::function<void(Collider&)> onEnter;
  std::function<void(Collider&)> onExit;
  std::function<void(Collision&)> onCollision;
  std::vector<SeenCollision> collisions;

 private:
  void add(const char* what, Collider& other) {
    lines_->push_back(gameObject().name() + "." + what + "(" + other.gameObject().name() + ")");
  }
  std::vector<std::string>* lines_;
};

// A runtime with the physics world and one live, empty scene; objects are
// built by the test and spawned into it.
class PhysicsWorldFixture {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  PhysicsWorldFixture() : world(runtime.addModule<PhysicsWorld>(runtime)) {
    runtime.addScene({"Test", [] { return std::vector<BuildStep>{}; }});
    runtime.loadScene("Test");
    runtime.frame(0.0);
  }
  virtual ~PhysicsWorldFixture() = default;

  void frames(int count, double seconds = kFrame) {
    for (int i = 0; i < count; ++i) runtime.frame(seconds);
  }

  // A fresh object, not yet in the scene.
  static std::unique_ptr<GameObject> make(std::string name, const Vec3& position = Vec3(0.0f),
                                          const Quat& rotation = Quat(1, 0, 0, 0)) {
    auto o = std::make_unique<GameObject>(std::move(name));
    o->transform().setPosition(position);
    o->transform().setRotation(rotation);
    return o;
  }
  GameObject& spawn(std::unique_ptr<GameObject> tree, GameObject* parent = nullptr) {
    return runtime.instantiate(std::move(tree), parent);
  }

  GameObject& ground(const Vec3& size = Vec3(40, 1, 40), float top = 0.0f, std::string name = "Ground") {
    auto o = make(std::move(name), Vec3(0, top - size.y * 0.5f, 0));
    o->addComponent<BoxCollider>(size);
    return spawn(std::move(o));
  }
  GameObject& triggerBox(std::string name, const Vec3& position, const Vec3& size,
                         const Quat& rotation = Quat(1, 0, 0, 0)) {
    auto o = make(std::move(name), position, rotation);
    o->addComponent<BoxCollider>(size).setTrigger(true);
    return spawn(std::move(o));
  }
  // A ball with a rigid body; gravity off unless asked for.
  GameObject& ball(std::string name, const Vec3& position, float radius = 0.25f, const Vec3& velocity = Vec3(0.0f),
                   bool gravity = false, float mass = 1.0f) {
    auto o = make(std::move(name), position);
    o->addComponent<SphereCollider>(radius);
    Rigidbody& rb = o->addComponent<Rigidbody>();
    rb.setMass(mass);
    rb.setUseGravity(gravity);
    rb.setAngularDamping(0.0f);
    rb.setVelocity(velocity);
    return spawn(std::move(o));
  }
  ContactLog& log(GameObject& o) { return o.addComponent<ContactLog>(lines); }
  static Rigidbody& body(GameObject& o) { return *o.getComponent<Rigidbody>(); }

  std::vector<std::string> lines;
  Runtime runtime;
  PhysicsWorld& world;
};

class PhysicsTest : public ::testing::Test, public PhysicsWorldFixture {};

template <class Case>
class PhysicsTableTest : public ::testing::TestWithParam<Case>, public PhysicsWorldFixture {};

// A scene played through by a script; lines shows every callback the script caused.
struct ScriptCase {
  std::string name;
  std::function<void(PhysicsWorldFixture&)> script;
  std::vector<std::string> expected;  // the lines, in order
};

inline void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

struct CaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return info.param.name;
  }
};

}  // namespace fw::test
