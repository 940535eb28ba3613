// Bus stops: the shelter and sign, the trigger volume that stops the bus,
// and the figures of the passengers.

#include "content/gameplay/level_parts.hpp"
#include "content/gameplay/town_grid.hpp"
#include "engine/media/animation_clip.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/mesh.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "engine/physics/box_collider.hpp"

namespace fareway::level_parts {

namespace {

constexpr float kPelvis = 0.9f;          // metres above the feet, standing
constexpr float kSeatedPelvis = 0.5f;    // metres above the feet, seated
constexpr double kStride = 0.8;          // seconds of one walking cycle
constexpr float kSwing = 28.0f;          // degrees the legs swing
constexpr float kVolumeHeight = 4.5f;    // metres
constexpr float kBeaconHeight = 1.2f;    // metres of the glow over the stop volume
constexpr float kMarkingY = town::kRoadY + 0.015f;  // metres: over the road's lines, under the guide
constexpr float kMarkingWidth = 0.2f;               // metres
// Metres along the kerb from where the bus's front stops to the middle of its door.
constexpr float kDoor = bus_frame::kDoorZ - bus_frame::kFront;

fw::AnimatorController* figureController(fw::AssetLibrary& lib) {
  return &lib.findOrAdd<fw::AnimatorController>("Passenger", [&lib] {
    using fw::TrackProperty;
    auto& idle = lib.add(std::make_unique<fw::AnimationClip>("PassengerIdle", 2.0, true));
    idle.addTrack("Pelvis", TrackProperty::LocalPosition,
                  {{0.0, {0, kPelvis, 0}}, {1.0, {0, kPelvis + 0.02f, 0}}, {2.0, {0, kPelvis, 0}}},
                  fw::Interpolation::Smooth);
    for (const char* limb : {"Pelvis/LegL", "Pelvis/LegR", "Pelvis/ArmL", "Pelvis/ArmR"}) {
      idle.addTrack(limb, TrackProperty::LocalEulerAngles, {{0.0, {0, 0, 0}}});
    }
    auto& walk = lib.add(std::make_unique<fw::AnimationClip>("PassengerWalk", kStride, true));
    walk.addTrack("Pelvis", TrackProperty::LocalPosition,
                  {{0.0, {0, kPelvis, 0}}, {kStride / 4, {0, kPelvis + 0.04f, 0}}, {kStride / 2, {0, kPelvis, 0}},
                   {kStride * 3 / 4, {0, kPelvis + 0.04f, 0}}, {kStride, {0, kPelvis, 0}}});
    auto swing = [&](const char* limb, float sign) {
      walk.addTrack(limb, TrackProperty::LocalEulerAngles,
                    {{0.0, {sign * kSwing, 0, 0}}, {kStride / 2, {-sign * kSwing, 0, 0}}, {kStride, {sign * kSwing, 0, 0}}},
                    fw::Interpolation::Smooth);
    };
    swing("Pelvis/LegL", 1.0f);
    swing("Pelvis/LegR", -1.0f);
    swing("Pelvis/ArmL", -0.8f);
    swing("Pelvis/ArmR", 0.8f);
    auto& sit = lib.add(std::make_unique<fw::AnimationClip>("PassengerSit", 0.4, false));
    sit.addTrack("Pelvis", TrackProperty::LocalPosition, {{0.0, {0, kPelvis, 0}}, {0.4, {0, kSeatedPelvis, 0}}});
    for (const char* leg : {"Pelvis/LegL", "Pelvis/LegR"}) {
      sit.addTrack(leg, TrackProperty::LocalEulerAngles, {{0.0, {0, 0, 0}}, {0.4, {-85.0f, 0, 0}}});
    }
    for (const char* arm : {"Pelvis/ArmL", "Pelvis/ArmR"}) {
      sit.addTrack(arm, TrackProperty::LocalEulerAngles, {{0.0, {0, 0, 0}}, {0.4, {-30.0f, 0, 0}}});
    }
    auto c = std::make_unique<fw::AnimatorController>("Passenger");
    c->addState("Idle", &idle);
    c->addState("Walk", &walk);
    c->addState("Sit", &sit);
    return c;
  });
}

}  // namespace

fw::GameObject& passengerFigure(GameplayBuild& b, fw::GameObject& parent, const std::string& name, int look) {
  const GameplayAssets& a = b.look;
  fw::Material* skin = a.skins[static_cast<std::size_t>(look % 3)];
  fw::Material* top = a.clothes[static_cast<std::size_t>(look % 5)];
  fw::Material* legs = a.clothes[static_cast<std::size_t>((look + 2) % 5)];
  fw::GameObject& figure = parent.createChild(name);
  fw::GameObject& pelvis = build::child(figure, "Pelvis", {0.0f, kPelvis, 0.0f});
  build::shape(pelvis, "Torso", a.box, top, {0.0f, 0.32f, 0.0f}, {0.44f, 0.62f, 0.26f});
  build::shape(pelvis, "Head", a.sphere, skin, {0.0f, 0.82f, 0.0f}, {0.3f, 0.32f, 0.3f});
  for (float side : {-1.0f, 1.0f}) {
    fw::GameObject& leg = build::child(pelvis, side < 0 ? "LegL" : "LegR", {side * 0.11f, 0.0f, 0.0f});
    build::shape(leg, "Mesh", a.box, legs, {0.0f, -0.44f, 0.0f}, {0.16f, 0.88f, 0.18f});
    fw::GameObject& arm = build::child(pelvis, side < 0 ? "ArmL" : "ArmR", {side * 0.29f, 0.6f, 0.0f});
    build::shape(arm, "Mesh", a.box, top, {0.0f, -0.3f, 0.0f}, {0.12f, 0.6f, 0.12f});
  }
  figure.addComponent<fw::Animator>(figureController(b.library));
  return figure;
}

fw::Vec3 onSite(const StopSite& site, float along, float across, float y) {
  return town::ground(site.at + site.heading * along + town::rightOf(site.heading) * across, y);
}

fw::Vec3 waitingSpot(const StopSite& site, int n) {
  return onSite(site, kDoor - 3.4f + 1.0f * static_cast<float>(n), town::kRoadHalfWidth + 1.7f);
}

fw::Vec3 dropPlace(const StopSite& site, int n) {
  return onSite(site, kDoor - 4.2f + 1.5f * static_cast<float>(n), town::kRoadHalfWidth + 3.0f);
}

namespace {

// The bay's outline and its lettering, one mesh in the marking material:
// the lines take the material's solid lower half, the lettering its upper half.
std::unique_ptr<fw::Mesh> bayMarkings(const std::string& name, const StopSite& site) {
  auto mesh = std::make_unique<fw::Mesh>(name);
  const fw::Vec3 up(0.0f, 1.0f, 0.0f);
  const fw::Vec3 along = town::ground(site.heading);
  const fw::Vec3 right = town::ground(town::rightOf(site.heading));
  auto rect = [&](const fw::Vec3& centre, float length, float width, fw::Vec2 uv0, fw::Vec2 uv1) {
    const auto first = static_cast<std::uint32_t>(mesh->vertices.size());
    // The picture's top ahead, so that a driver coming up to the stop reads it.
    const fw::Vec3 a = along * (length * 0.5f);
    const fw::Vec3 r = right * (width * 0.5f);
    mesh->vertices.push_back({centre + a - r, up, uv0});
    mesh->vertices.push_back({centre + a + r, up, {uv1.x, uv0.y}});
    mesh->vertices.push_back({centre - a + r, up, uv1});
    mesh->vertices.push_back({centre - a - r, up, {uv0.x, uv1.y}});
    const bool faceUp =
        glm::dot(glm::cross(mesh->vertices[first + 1].position - mesh->vertices[first].position,
                            mesh->vertices[first + 2].position - mesh->vertices[first].position),
                 up) > 0.0f;
    const std::uint32_t b = faceUp ? 1 : 3;
    const std::uint32_t d = faceUp ? 3 : 1;
    mesh->indices.insert(mesh->indices.end(), {first, first + b, first + 2, first, first + 2, first + d});
  };
  const fw::Vec2 solid0{0.1f, 0.6f};
  const fw::Vec2 solid1{0.9f, 0.9f};
  const float inner = town::kRoadHalfWidth - kBayWidth;
  const float length = kBayBehind + kStopBayLength;
  const float middle = (kStopBayLength - kBayBehind) * 0.5f;
  rect(onSite(site, middle, inner, kMarkingY), length, kMarkingWidth, solid0, solid1);
  for (float end : {-kBayBehind, kStopBayLength}) {
    rect(onSite(site, end, inner + kBayWidth * 0.5f, kMarkingY), kMarkingWidth, kBayWidth, solid0, solid1);
  }
  rect(onSite(site, -kBayBehind * 0.5f, inner + kBayWidth * 0.5f, kMarkingY), 6.0f, kBayWidth - 0.6f,
       {0.0f, 0.0f}, {1.0f, 0.5f});
  mesh->recalculateBounds();
  return mesh;
}

}  // namespace

void stopScenery(GameplayBuild& b, fw::GameObject& parent, const StopSite& site, const std::string& name) {
  const GameplayAssets& a = b.look;
  const float yaw = town::yawOf(site.heading);
  // The shelter stands on the pavement behind the waiting passengers, open to the road, beside the door.
  fw::GameObject& stop = parent.createChild(name + " Stop");
  stop.transform().setPosition(onSite(site, kDoor - 2.4f, town::kRoadHalfWidth + 2.6f, 0.12f));
  stop.transform().setEulerAngles({0.0f, yaw, 0.0f});
  build::shape(stop, "Roof", a.box, a.shelter, {0.0f, 2.6f, 0.0f}, {1.8f, 0.12f, 4.6f});
  build::shape(stop, "Back", a.box, a.glass, {0.85f, 1.3f, 0.0f}, {0.06f, 2.4f, 4.4f});
  for (float z : {-2.2f, 2.2f}) build::shape(stop, "Post", a.box, a.metal, {0.85f, 1.3f, z}, {0.1f, 2.6f, 0.1f});
  build::shape(stop, "Bench", a.box, a.shelter, {0.55f, 0.45f, 0.0f}, {0.45f, 0.08f, 3.0f});
  // The sign by the kerb ahead of where the bus's front stops, far enough
  // ahead to stand behind the stop camera rather than between it and the door.
  fw::GameObject& sign = parent.createChild(name + " Sign");
  sign.transform().setPosition(onSite(site, 6.5f, town::kRoadHalfWidth + 0.6f, 0.12f));
  sign.transform().setEulerAngles({0.0f, yaw, 0.0f});
  build::shape(sign, "Pole", a.cylinder, a.metal, {0.0f, 1.5f, 0.0f}, {0.08f, 3.0f, 0.08f});
  build::shape(sign, "Board", a.box, a.sign, {0.0f, 3.0f, 0.0f}, {0.06f, 0.6f, 0.9f});
  // The bay's outline and lettering on the road.
  fw::GameObject& bay = parent.createChild(name + " Bay");
  const std::string mesh =
      "StopBay " + name + " " + std::to_string(site.at.x) + " " + std::to_string(site.at.y);
  bay.addComponent<fw::MeshRenderer>(
      &b.library.findOrAdd<fw::Mesh>(mesh, [&] { return bayMarkings(mesh, site); }), a.bayMarking);
}

fw::GameObject& stopVolume(GameplayBuild& b, fw::GameObject& parent, const std::string& tag, const StopSite& site,
                           const std::vector<fw::Vec3>& lane, const std::string& guideMesh) {
  // The volume lies in world axes (the streets do) in the bay, along the kerb
  // ahead of where the bus's front stops: a bus comes into it only when it
  // has pulled in beside the shelter.
  fw::GameObject& volume = parent.createChild(tag);
  volume.setTag(tag);
  const fw::Vec3 centre =
      onSite(site, kStopBayLength * 0.5f, town::kRoadHalfWidth - kVolumeWidth * 0.5f, kVolumeHeight * 0.5f);
  const bool alongX = std::fabs(site.heading.x) > 0.5f;
  const fw::Vec3 size = alongX ? fw::Vec3(kStopBayLength, kVolumeHeight, kVolumeWidth)
                               : fw::Vec3(kVolumeWidth, kVolumeHeight, kStopBayLength);
  auto& box = volume.addComponent<fw::BoxCollider>(size, centre);
  box.setTrigger(true);

  fw::GameObject& align = volume.createChild("Align");
  align.transform().setPosition(onSite(site, -bus_frame::kFront, kBayLane));
  align.transform().setEulerAngles({0.0f, town::yawOf(site.heading), 0.0f});

  fw::GameObject& guide = volume.createChild("Guide");
  std::vector<fw::Vec3> strip;
  for (const auto& p : lane) strip.push_back(p + fw::Vec3(0.0f, town::kRoadY + 0.03f, 0.0f));
  fw::Mesh* mesh = &b.library.findOrAdd<fw::Mesh>(guideMesh, [&] { return fw::Mesh::roadStrip(guideMesh, strip, 2.2f); });
  guide.addComponent<fw::MeshRenderer>(mesh, b.look.guide);

  fw::GameObject& bay = volume.createChild("Bay");
  bay.transform().setPosition(centre - fw::Vec3(0.0f, (kVolumeHeight - kBeaconHeight) * 0.5f, 0.0f));
  bay.transform().setLocalScale(fw::Vec3(size.x, kBeaconHeight, size.z));
  bay.addComponent<fw::MeshRenderer>(b.look.box, b.look.beacon);
  return volume;
}

}  // namespace fareway::level_parts
