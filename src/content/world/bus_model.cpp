// The bus bodies as meshes: a painted shell, one mesh of parts from the
// atlas (glass, sign, lamps, bumpers, mirrors, arches, wheels, the doorway)
// and the door's leaves, which the door's animator swings open.
#include "content/world/bus_model.hpp"

#include <cmath>
#include <memory>

#include "content/world/bus_paint.hpp"
#include "engine/core/game_object.hpp"
#include "engine/media/animation_clip.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/mesh.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "vehicle/car_tuning.hpp"

namespace fareway::bus_model {

namespace {

using bus_paint::Part;
using bus_paint::Region;
using namespace bus_frame;

constexpr float kShellHalf = kFront - 0.15f;        // metres: the shell ends where the bumpers begin
constexpr float kProud = 0.004f;                    // metres that flat parts stand off the shell
constexpr float kArchRadius = 0.64f;                // metres
constexpr float kHubRadius = 0.3f;                  // metres
constexpr float kTyreOut = kWidth * 0.5f + 0.015f;  // metres from the centre line to a tyre's outer face
constexpr float kLeafBottom = 0.38f;                // metres above the road
constexpr int kWheelSegments = 12;

constexpr BodySpec kSpecs[kBodies] = {
    {"City bus", 32, kBodyBottom + kBodyHeight, kBodyBottom + kBodyHeight - 0.1f, 1.30f, 2.92f, 1.05f, 2.55f,
     false},
    {"Coach", 49, kBodyBottom + kCoachHeight, kBodyBottom + kCoachHeight - 0.13f, 1.75f, 3.3f, 1.25f, 2.80f,
     true},
};

// Appends faces to a mesh; each face is wound to face the normal it is given.
class Shapes {
 public:
  explicit Shapes(fw::Mesh& mesh) : m_(mesh) {}

  // A box whose +x and -x faces show the sides region and the others rest;
  // every face's picture stands upright and reads left to right from outside.
  void box(const fw::Vec3& centre, const fw::Vec3& size, const Region& sides, const Region& rest) {
    struct Face {
      fw::Vec3 n, u, v;  // outward normal, the picture's right and its down
    };
    static constexpr Face kFaces[6] = {
        {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
    };
    const fw::Vec3 half = size * 0.5f;
    for (const Face& f : kFaces) {
      const float hn = std::fabs(glm::dot(f.n, half));
      const float hu = std::fabs(glm::dot(f.u, half));
      const float hv = std::fabs(glm::dot(f.v, half));
      panel(centre + f.n * hn, f.n, f.u * hu, f.v * hv, std::fabs(f.n.x) > 0.5f ? sides : rest);
    }
  }
  void box(const fw::Vec3& centre, const fw::Vec3& size, const Region& all) { box(centre, size, all, all); }

  // A rectangle about centre spanning +-right and +-down, facing normal.
  void panel(const fw::Vec3& centre, const fw::Vec3& normal, const fw::Vec3& right, const fw::Vec3& down,
             const Region& r) {
    const fw::Vec3 p[4] = {centre - right - down, centre + right - down, centre + right + down,
                           centre - right + down};
    const fw::Vec2 uv[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    quad(p, uv, normal);
  }

  // A flat slice of a disc facing +x (side 1) or -x (side -1), from angle a0 to a1
  // (radians, 0 ahead, pi/2 up), in one flat colour.
  void disc(const fw::Vec3& centre, float side, float radius, float a0, float a1, int segments,
            const Region& r) {
    const fw::Vec3 n(side, 0.0f, 0.0f);
    for (int i = 0; i < segments; ++i) {
      const fw::Vec3 p0 =
          centre + rim(a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments), radius);
      const fw::Vec3 p1 =
          centre + rim(a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(segments), radius);
      triangle(centre, p0, p1, n, r.centre());
    }
  }

  // A wheel's tyre across x from inner to outer (metres from the centre line,
  // signed by side), with its outer face; the inner face is never seen.
  void tyre(const fw::Vec3& centre, float inner, float outer, float radius, const Region& r) {
    const float side = outer > 0.0f ? 1.0f : -1.0f;
    for (int i = 0; i < kWheelSegments; ++i) {
      const float a0 = 2.0f * glm::pi<float>() * static_cast<float>(i) / kWheelSegments;
      const float a1 = 2.0f * glm::pi<float>() * static_cast<float>(i + 1) / kWheelSegments;
      const fw::Vec3 e0 = rim(a0, radius);
      const fw::Vec3 e1 = rim(a1, radius);
      const fw::Vec3 in(inner, centre.y, centre.z);
      const fw::Vec3 out(outer, centre.y, centre.z);
      const fw::Vec3 p[4] = {in + e0, out + e0, out + e1, in + e1};
      const fw::Vec2 uv[4] = {r.centre(), r.centre(), r.centre(), r.centre()};
      quad(p, uv, glm::normalize(e0 + e1));
    }
    disc({outer, centre.y, centre.z}, side, radius, 0.0f, 2.0f * glm::pi<float>(), kWheelSegments, r);
  }

 private:
  static fw::Vec3 rim(float a, float radius) { return {0.0f, std::sin(a) * radius, std::cos(a) * radius}; }

  void vertex(const fw::Vec3& p, const fw::Vec3& n, const fw::Vec2& uv) { m_.vertices.push_back({p, n, uv}); }

  void triangle(const fw::Vec3& a, fw::Vec3 b, fw::Vec3 c, const fw::Vec3& n, const fw::Vec2& uv) {
    if (glm::dot(glm::cross(b - a, c - a), n) < 0.0f) std::swap(b, c);
    const auto first = static_cast<std::uint32_t>(m_.vertices.size());
    for (const fw::Vec3& p : {a, b, c}) vertex(p, n, uv);
    m_.indices.insert(m_.indices.end(), {first, first + 1, first + 2});
  }

  void quad(const fw::Vec3 (&p)[4], const fw::Vec2 (&uv)[4], const fw::Vec3& n) {
    const bool flip = glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), n) < 0.0f;
    const auto first = static_cast<std::uint32_t>(m_.vertices.size());
    for (int i = 0; i < 4; ++i) vertex(p[i], n, uv[i]);
    if (flip) {
      m_.indices.insert(m_.indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
    } else {
      m_.indices.insert(m_.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
  }

  fw::Mesh& m_;
};

Region cell(Part p) { return bus_paint::region(p); }

std::unique_ptr<fw::Mesh> shellMesh(const std::string& name, const BodySpec& s) {
  auto mesh = std::make_unique<fw::Mesh>(name);
  Shapes shapes(*mesh);
  const float tall = s.shellTop - kBodyBottom;
  shapes.box({0.0f, kBodyBottom + tall * 0.5f, 0.0f}, {kWidth, tall, kShellHalf * 2.0f},
             bus_paint::kLiverySide, bus_paint::kLiveryPlain);
  // On the roof: the city bus's air conditioning unit, the coach's rounded crown.
  const float unit = s.height - s.shellTop;
  if (!s.coach) {
    shapes.box({0.0f, s.shellTop + unit * 0.5f, -1.2f}, {1.7f, unit, 3.4f}, bus_paint::kLiveryPlain);
  } else {
    shapes.box({0.0f, s.shellTop + unit * 0.5f, -0.1f}, {kWidth - 0.3f, unit, kShellHalf * 2.0f - 0.3f},
               bus_paint::kLiveryPlain);
  }
  mesh->recalculateBounds();
  return mesh;
}

std::unique_ptr<fw::Mesh> partsMesh(const std::string& name, int index, const BodySpec& s,
                                    const fw::CarTuning& t) {
  auto mesh = std::make_unique<fw::Mesh>(name);
  Shapes shapes(*mesh);
  const fw::Vec3 ahead(0.0f, 0.0f, 1.0f);
  const fw::Vec3 down(0.0f, -1.0f, 0.0f);
  const fw::Vec3 x(1.0f, 0.0f, 0.0f);
  const float front = kShellHalf + kProud;
  const float halfW = kWidth * 0.5f;
  auto frontPanel = [&](float width, float bottom, float top, const Region& r) {
    shapes.panel({0.0f, (bottom + top) * 0.5f, front}, ahead, -x * (width * 0.5f),
                 down * (top - bottom) * 0.5f, r);
  };
  auto backPanel = [&](float width, float bottom, float top, const Region& r) {
    shapes.panel({0.0f, (bottom + top) * 0.5f, -front}, -ahead, x * (width * 0.5f),
                 down * (top - bottom) * 0.5f, r);
  };

  // Glass and the destination sign: over the city bus's windscreen, behind the top of the coach's.
  const float signBottom = s.shellTop - 0.38f;
  frontPanel(kWidth - 0.26f, s.windscreenBottom, s.coach ? s.shellTop - 0.04f : signBottom - 0.06f,
             cell(Part::Glass));
  shapes.panel({0.0f, (signBottom + s.shellTop - 0.08f) * 0.5f, front + kProud}, ahead, -x * 0.95f,
               down * (s.shellTop - 0.08f - signBottom) * 0.5f, bus_paint::signRegion(index));
  backPanel(kWidth - 0.5f, s.shellTop - 1.25f, s.shellTop - 0.3f, cell(Part::Glass));

  // Lamps, indicators and bumpers.
  for (float side : {-1.0f, 1.0f}) {
    shapes.box({side * 0.8f, 0.8f, front + 0.02f}, {0.44f, 0.2f, 0.04f}, cell(Part::Headlamp));
    shapes.box({side * 1.1f, 0.8f, front + 0.02f}, {0.14f, 0.16f, 0.04f}, cell(Part::Indicator));
    shapes.box({side * 1.0f, 1.05f, -front - 0.02f}, {0.22f, 0.5f, 0.04f}, cell(Part::Taillamp));
  }
  for (float end : {-1.0f, 1.0f}) {
    shapes.box({0.0f, 0.46f, end * (kShellHalf + 0.075f)}, {kWidth, 0.32f, 0.15f}, cell(Part::Trim));
  }

  // Mirrors on arms at the front corners.
  const float mirrorY = index == 0 ? 2.3f : 2.75f;
  for (float side : {-1.0f, 1.0f}) {
    shapes.box({side * (halfW + 0.1f), mirrorY + 0.2f, kShellHalf - 0.12f}, {0.22f, 0.05f, 0.05f},
               cell(Part::Trim));
    shapes.box({side * (halfW + 0.22f), mirrorY, kShellHalf - 0.12f}, {0.06f, 0.42f, 0.2f}, cell(Part::Trim));
  }

  // Wheels in dark arches, with hubs.
  for (const fw::Axle& axle : t.axles) {
    for (float side : {-1.0f, 1.0f}) {
      const fw::Vec3 hub(side * kTyreOut, t.wheelRadius, axle.z);
      const fw::Vec3 archCentre(side * (halfW + kProud), t.wheelRadius, axle.z);
      shapes.disc(archCentre, side, kArchRadius, 0.0f, glm::pi<float>(), 8, cell(Part::Black));
      shapes.panel({archCentre.x, (kBodyBottom + t.wheelRadius) * 0.5f, axle.z}, x * side,
                   ahead * kArchRadius, down * (t.wheelRadius - kBodyBottom) * 0.5f, cell(Part::Black));
      shapes.tyre(hub, side * (axle.halfTrack - 0.2f), side * kTyreOut, t.wheelRadius, cell(Part::Rubber));
      shapes.disc(hub + fw::Vec3(side * kProud, 0.0f, 0.0f), side, kHubRadius, 0.0f, 2.0f * glm::pi<float>(),
                  8, cell(Part::Metal));
      shapes.disc(hub + fw::Vec3(side * 2.0f * kProud, 0.0f, 0.0f), side, 0.09f, 0.0f,
                  2.0f * glm::pi<float>(), 6, cell(Part::Trim));
    }
  }

  // The doorway on the kerb side, dark inside with its steps.
  shapes.panel({halfW + kProud, (0.35f + s.doorTop) * 0.5f, kDoorZ}, x, ahead * (kDoorWidth * 0.5f),
               down * (s.doorTop - 0.35f) * 0.5f, bus_paint::doorwayRegion());
  mesh->recalculateBounds();
  return mesh;
}

// A leaf hanging from its hinge (the object's origin), reaching along
// +z (reach > 0) or -z from it.
std::unique_ptr<fw::Mesh> leafMesh(const std::string& name, const BodySpec& s, float reach) {
  auto mesh = std::make_unique<fw::Mesh>(name);
  Shapes shapes(*mesh);
  const float top = s.doorTop - 0.03f;
  shapes.box({0.0f, (kLeafBottom + top) * 0.5f, reach * 0.5f},
             {0.045f, top - kLeafBottom, std::fabs(reach) - 0.02f}, bus_paint::leafRegion());
  mesh->recalculateBounds();
  return mesh;
}

struct Leaf {
  const char* name;
  float hingeZ;   // metres from the doorway's middle
  float reach;    // metres along z from the hinge to the far edge
  float openYaw;  // degrees when open: turned out from the side
};

std::vector<Leaf> leavesOf(const BodySpec& s) {
  const float half = kDoorWidth * 0.5f;
  if (!s.coach) {
    return {{"LeafFront", half, -half, -kLeafOpenDegrees}, {"LeafRear", -half, half, kLeafOpenDegrees}};
  }
  return {{"Leaf", half, -kDoorWidth, -kLeafOpenDegrees}};
}

fw::AnimatorController* doorController(fw::AssetLibrary& lib, int index, const BodySpec& s) {
  const std::string name = "BusDoor" + std::to_string(index + 1);
  return &lib.findOrAdd<fw::AnimatorController>(name, [&] {
    auto& shut = lib.add(std::make_unique<fw::AnimationClip>(name + "Shut", 0.0, false));
    auto& open = lib.add(std::make_unique<fw::AnimationClip>(name + "Open", kDoorOpenSeconds, false));
    auto& closed = lib.add(std::make_unique<fw::AnimationClip>(name + "Closed", kDoorOpenSeconds, false));
    for (const Leaf& leaf : leavesOf(s)) {
      const fw::Vec3 shutPose(0.0f);
      const fw::Vec3 openPose(0.0f, leaf.openYaw, 0.0f);
      shut.addTrack(leaf.name, fw::TrackProperty::LocalEulerAngles, {{0.0, shutPose}});
      open.addTrack(leaf.name, fw::TrackProperty::LocalEulerAngles,
                    {{0.0, shutPose}, {kDoorOpenSeconds, openPose}}, fw::Interpolation::Smooth);
      closed.addTrack(leaf.name, fw::TrackProperty::LocalEulerAngles,
                      {{0.0, openPose}, {kDoorOpenSeconds, shutPose}}, fw::Interpolation::Smooth);
    }
    auto c = std::make_unique<fw::AnimatorController>(name);
    c->addState("Shut", &shut);
    c->addState("Open", &open);
    c->addState("Closed", &closed);
    return c;
  });
}

void draw(fw::GameObject& o, fw::Mesh& mesh, fw::Material* material) {
  o.addComponent<fw::MeshRenderer>(&mesh, material);
}

}  // namespace

const BodySpec& body(int index) { return kSpecs[index == 1 ? 1 : 0]; }

fw::GameObject& build(fw::AssetLibrary& lib, fw::GameObject& parent, const std::string& name, int index,
                      fw::Material* shell, const std::string& doorName, const fw::CarTuning& wheels) {
  const BodySpec& s = body(index);
  const std::string n = std::to_string(index + 1);
  const Paint look = paint(lib);
  fw::GameObject& root = parent.createChild(name);

  draw(root.createChild("Shell"),
       lib.findOrAdd<fw::Mesh>("BusShell" + n, [&] { return shellMesh("BusShell" + n, s); }), shell);
  draw(root.createChild("Parts"),
       lib.findOrAdd<fw::Mesh>("BusParts" + n, [&] { return partsMesh("BusParts" + n, index, s, wheels); }),
       look.parts);

  fw::GameObject& door = root.createChild(doorName);
  door.transform().setLocalPosition({kWidth * 0.5f + kProud, 0.0f, kDoorZ});
  for (const Leaf& leaf : leavesOf(s)) {
    fw::GameObject& o = door.createChild(leaf.name);
    o.transform().setLocalPosition({0.025f, 0.0f, leaf.hingeZ});
    const std::string mesh = "BusDoor" + n + leaf.name;
    draw(o, lib.findOrAdd<fw::Mesh>(mesh, [&] { return leafMesh(mesh, s, leaf.reach); }), look.parts);
  }
  door.addComponent<fw::Animator>(doorController(lib, index, s));
  return root;
}

}  // namespace fareway::bus_model
