#include "render/scene_renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/game_object.hpp"
#include "engine/media/camera.hpp"
#include "engine/media/light.hpp"
#include "engine/media/material.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "engine/media/render_settings.hpp"
#include "render/mesh_cache.hpp"
#include "render/texture_cache.hpp"

namespace fw {

namespace {

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

// The six planes of a view volume (Gribb and Hartmann), pointing inward.
std::array<Vec4, 6> frustumPlanes(const Mat4& m) {
  const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  std::array<Vec4, 6> planes{row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (Vec4& p : planes) p /= glm::length(Vec3(p));
  return planes;
}

bool outside(const std::array<Vec4, 6>& planes, const Bounds& b) {
  const Vec3 centre = b.center();
  const Vec3 half = b.size() * 0.5f;
  for (const Vec4& p : planes) {
    const float reach = std::abs(p.x) * half.x + std::abs(p.y) * half.y + std::abs(p.z) * half.z;
    if (glm::dot(Vec3(p), centre) + p.w < -reach) return true;
  }
  return false;
}

constexpr int kSkySegments = 32;  // round the horizon
constexpr int kSkyRings = 16;     // from the zenith to the nadir

// The sky dome: directions round the camera, with u running down from 0.75
// as the angle from +X toward +Z grows, so that -Z, -X, +Z and +X fall at
// u = 0, 0.25, 0.5 and 0.75. u runs on past 0 toward -0.25 so that it has no
// seam to jump across; the sky's shader takes its fraction.
std::unique_ptr<Mesh> skyDome() {
  auto mesh = std::make_unique<Mesh>("SkyDome");
  for (int j = 0; j <= kSkyRings; ++j) {
    const float phi = glm::pi<float>() * static_cast<float>(j) / kSkyRings;
    for (int i = 0; i <= kSkySegments; ++i) {
      const float turn = static_cast<float>(i) / kSkySegments;
      const float theta = glm::two_pi<float>() * turn;
      const Vec3 d(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      mesh->vertices.push_back({d, d, Vec2(0.75f - turn, static_cast<float>(j) / kSkyRings)});
    }
  }
  const auto at = [](int i, int j) { return static_cast<std::uint32_t>(j * (kSkySegments + 1) + i); };
  for (int j = 0; j < kSkyRings; ++j) {
    for (int i = 0; i < kSkySegments; ++i) {
      if (j != 0) mesh->indices.insert(mesh->indices.end(), {at(i, j + 1), at(i, j), at(i + 1, j)});
      if (j != kSkyRings - 1) mesh->indices.insert(mesh->indices.end(), {at(i, j + 1), at(i + 1, j), at(i + 1, j + 1)});
    }
  }
  mesh->recalculateBounds();
  return mesh;
}

bool blended(const Material& m) { return m.blend != BlendMode::Opaque || m.shader == ShaderKind::Particle; }

void setBlend(BlendMode mode) {
  if (mode == BlendMode::Additive) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  } else {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
}

float distanceTo(const Bounds& b, const Vec3& p) { return glm::distance(p, glm::clamp(p, b.min, b.max)); }

// Metres ahead of the eye, looking along forward, to the nearest corner of the bounds.
float depthTo(const Bounds& b, const Vec3& eye, const Vec3& forward) {
  return glm::dot(b.center() - eye, forward) - glm::dot(glm::abs(forward), b.size() * 0.5f);
}

// Past the fog's end a surface is the flat fog colour. One that stands lower
// than a hundredth of its distance there (a tree, a lamp post) is a sliver of
// a few pixels that no player could tell from the horizon behind it.
constexpr float kSliver = 0.01f;
constexpr float kOpaqueFog = 5.55f;  // density times distance where e^-x is under 1/256
constexpr std::size_t kDrawsPerFlush = 64;  // opaque draws between hand-overs of the work to the GL

bool lostInFog(const RenderSettings& s, const Bounds& b, const Vec3& eye, const Vec3& forward) {
  if (s.fog == FogMode::Off) return false;
  const float d = depthTo(b, eye, forward);
  if (b.size().y > d * kSliver) return false;
  return s.fog == FogMode::Linear ? d > s.fogEnd : s.fogDensity * d > kOpaqueFog;
}

// The fog's share of a pixel d metres ahead is clamp(d x + y) 2^(-d z).
Vec3 fogTerms(const RenderSettings& s) {
  switch (s.fog) {
    case FogMode::Linear: {
      const float span = std::max(s.fogEnd - s.fogStart, 0.001f);
      return {-1.0f / span, s.fogEnd / span, 0.0f};
    }
    case FogMode::Exponential:
      return {0.0f, 1.0f, s.fogDensity * 1.44269504f};  // e^(-k d) = 2^(-k log2(e) d)
    case FogMode::Off:
      break;
  }
  return {0.0f, 1.0f, 0.0f};
}

}  // namespace

SceneRenderer::Surface::Surface(const std::string& name, bool pointLights, bool exponentialFog)
    : program(name, shaders::surfaceSource(shaders::kSurfaceVertex, pointLights, exponentialFog),
              shaders::surfaceSource(shaders::kSurfaceFragment, pointLights, exponentialFog)) {
  model = program.uniform("uModel");
  normalMatrix = program.uniform("uNormalMatrix");
  uvTransform = program.uniform("uUvTransform");
  color = program.uniform("uColor");
  lit = program.uniform("uLit");
}

SceneRenderer::Surfaces::Surfaces(bool exponentialFog)
    : plain(exponentialFog ? "surface (exponential fog)" : "surface", false, exponentialFog),
      pointLit(exponentialFog ? "point-lit surface (exponential fog)" : "point-lit surface", true, exponentialFog) {}

SceneRenderer::SceneRenderer(MeshCache& meshes, TextureCache& textures)
    : meshes_(meshes),
      textures_(textures),
      linearFog_(std::make_unique<Surfaces>(false)),
      sky_("sky", shaders::kSkyVertex, shaders::kSkyFragment),
      skyDome_(skyDome()),
      particles_(textures) {}

void SceneRenderer::gatherLights(const std::vector<Light*>& lights) {
  const Light* sun = nullptr;
  local_.clear();
  for (const Light* l : lights) {
    if (!l->isActiveAndEnabled() || !(l->intensity > 0.0f)) continue;
    if (l->type == LightType::Directional) {
      // The scene's one directional light: the strongest, when content has several.
      if (sun == nullptr || l->intensity > sun->intensity) sun = l;
      continue;
    }
    const float halfCone = glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f);
    local_.push_back({Vec4(l->transform().position(), std::max(l->range, 0.001f)),
                      Vec4(rgb(l->color) * l->intensity, 1.0f),
                      l->type == LightType::Spot ? Vec4(l->direction(), std::cos(halfCone)) : Vec4(0, 0, 1, -2.0f)});
  }
  sunDirection_ = sun != nullptr ? sun->direction() : Vec3(0.0f, -1.0f, 0.0f);
  sunColor_ = sun != nullptr ? rgb(sun->color) * sun->intensity : Vec3(0.0f);
}

void SceneRenderer::pickLights(const Bounds& bounds, Item& item) const {
  std::array<std::pair<float, std::uint16_t>, shaders::kMaxPointLights> nearest{};
  int count = 0;
  for (std::size_t i = 0; i < local_.size() && i <= UINT16_MAX; ++i) {
    const float d = distanceTo(bounds, Vec3(local_[i].position));
    if (!(d < local_[i].position.w)) continue;
    // Kept sorted by distance; past the limit the farthest drops out.
    if (count == shaders::kMaxPointLights) {
      if (d >= nearest[count - 1].first) continue;
      --count;
    }
    int at = count++;
    for (; at > 0 && nearest[at - 1].first > d; --at) nearest[at] = nearest[at - 1];
    nearest[at] = {d, static_cast<std::uint16_t>(i)};
  }
  item.lightCount = count;
  for (int i = 0; i < count; ++i) item.lights[i] = nearest[i].second;
}

void SceneRenderer::sortOpaque() {
  // A change of texture costs a software renderer more than the draw of a
  // small mesh, so the meshes that share one go together. Near things first,
  // so the depth test spares the pixels behind them: the groups by their
  // nearest mesh, and each group near to far.
  // Within a texture, the meshes of one material go together too, so that
  // the parts of one mesh among them are drawn in one call.
  auto byTexture = [](const Item& a, const Item& b) {
    if (a.texture != b.texture) return a.texture < b.texture;
    return a.material != b.material ? std::less<>{}(a.material, b.material) : a.distance < b.distance;
  };
  std::sort(opaque_.begin(), opaque_.end(), byTexture);
  for (std::size_t i = 0; i < opaque_.size(); ++i) {
    opaque_[i].groupDistance = i > 0 && opaque_[i - 1].texture == opaque_[i].texture ? opaque_[i - 1].groupDistance
                                                                                    : opaque_[i].distance;
  }
  std::sort(opaque_.begin(), opaque_.end(), [&](const Item& a, const Item& b) {
    return a.groupDistance != b.groupDistance ? a.groupDistance < b.groupDistance : byTexture(a, b);
  });
}

void SceneRenderer::drawSky(const Material& sky, const Mat4& viewProjection) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  const MeshCache::Gpu* dome = meshes_.get(*skyDome_);
  sky_.use();
  sky_.set("uViewProjection", viewProjection);
  sky_.set("uColor", Vec4(sky.color.r, sky.color.g, sky.color.b, 1.0f));
  sky_.set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures_.get(sky.mainTexture()));
  glBindVertexArray(dome->vao);
  glDrawElements(GL_TRIANGLES, dome->indexCount, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glEnable(GL_CULL_FACE);
  bound_ = Bound{};
}

void SceneRenderer::setFrameUniforms(const Mat4& viewProjection, const Vec3& eye, const Vec3& forward,
                                     const RenderSettings& settings) {
  std::unique_ptr<Surfaces>& fogged = settings.fog == FogMode::Exponential ? exponentialFog_ : linearFog_;
  if (fogged == nullptr) fogged = std::make_unique<Surfaces>(true);
  surfaces_ = fogged.get();
  for (Surface* s : {&surfaces_->plain, &surfaces_->pointLit}) {
    GlProgram& p = s->program;
    p.use();
    p.set("uViewProjection", viewProjection);
    p.set("uTexture", 0);
    p.set("uAmbient", rgb(settings.ambientLight));
    p.set("uSunDirection", sunDirection_);
    p.set("uSunColor", sunColor_);
    p.set("uDepthPlane", Vec4(forward, -glm::dot(forward, eye)));
    p.set("uFogColor", rgb(settings.fogColor));
    p.set("uFog", fogTerms(settings));
  }
  bound_ = Bound{};
  bound_.surface = &surfaces_->pointLit;
}

void SceneRenderer::use(const Surface& surface) {
  if (bound_.surface == &surface) return;
  surface.program.use();
  bound_.surface = &surface;
}

void SceneRenderer::uploadLights(const Item& item) {
  if (bound_.lightCount == item.lightCount &&
      std::equal(item.lights.begin(), item.lights.begin() + item.lightCount, bound_.lights.begin())) {
    return;
  }
  std::array<Vec4, shaders::kMaxPointLights> position{};
  std::array<Vec4, shaders::kMaxPointLights> color{};
  std::array<Vec4, shaders::kMaxPointLights> spot{};
  for (int i = 0; i < item.lightCount; ++i) {
    const LocalLight& l = local_[item.lights[i]];
    position[i] = l.position;
    color[i] = l.color;
    spot[i] = l.spot;
  }
  GlProgram& p = surfaces_->pointLit.program;
  p.set("uPointCount", item.lightCount);
  glUniform4fv(p.uniform("uPointPosition"), item.lightCount, glm::value_ptr(position[0]));
  glUniform4fv(p.uniform("uPointColor"), item.lightCount, glm::value_ptr(color[0]));
  glUniform4fv(p.uniform("uPointSpot"), item.lightCount, glm::value_ptr(spot[0]));
  bound_.lightCount = item.lightCount;
  bound_.lights = item.lights;
}

std::uint64_t SceneRenderer::drawItems(const Item* items, std::size_t count, SceneStats& stats) {
  const Item& item = items[0];
  const Material& m = *item.material;
  const bool lit = m.shader == ShaderKind::Lit;
  // Only what a point or spot light reaches pays for working them out at every pixel.
  Surface& surface = lit && item.lightCount > 0 ? surfaces_->pointLit : surfaces_->plain;
  use(surface);
  if (&surface == &surfaces_->pointLit) {
    uploadLights(item);
    stats.pointLitDraws += static_cast<int>(count);
  }
  const glm::mat3 linear(item.model);
  // Front faces are clockwise on screen (the runtime's left-handed space seen
  // through a GL projection); a mirroring scale turns the winding around.
  const GLenum frontFace = glm::determinant(linear) < 0.0f ? GL_CCW : GL_CW;
  if (bound_.frontFace != frontFace) {
    glFrontFace(frontFace);
    bound_.frontFace = frontFace;
  }
  const Vec2 scale = m.textureScale(Material::kMainTexture);
  const Vec2 offset = m.mainTextureOffset();
  const Vec4 uvTransform(scale, offset);
  const Vec4 color(m.color.r, m.color.g, m.color.b, blended(m) ? m.color.a : 1.0f);
  const bool known = surface.holdsValues;
  if (!known || surface.modelValue != item.model) {
    glUniformMatrix4fv(surface.model, 1, GL_FALSE, glm::value_ptr(item.model));
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    glUniformMatrix3fv(surface.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    surface.modelValue = item.model;
  }
  if (!known || surface.uvTransformValue != uvTransform) {
    glUniform4fv(surface.uvTransform, 1, glm::value_ptr(uvTransform));
    surface.uvTransformValue = uvTransform;
  }
  if (!known || surface.colorValue != color) {
    glUniform4fv(surface.color, 1, glm::value_ptr(color));
    surface.colorValue = color;
  }
  if (!known || surface.litValue != static_cast<int>(lit)) {
    glUniform1i(surface.lit, lit ? 1 : 0);
    surface.litValue = lit ? 1 : 0;
  }
  surface.holdsValues = true;
  if (bound_.texture != item.texture) {
    glBindTexture(GL_TEXTURE_2D, item.texture);
    bound_.texture = item.texture;
  }
  // The items' parts of one mesh go to the GL in one call.
  std::uint64_t triangles = 0;
  counts_.clear();
  offsets_.clear();
  auto send = [&] {
    if (counts_.empty()) return;
    if (counts_.size() == 1) {
      glDrawElements(GL_TRIANGLES, counts_[0], GL_UNSIGNED_INT, offsets_[0]);
    } else {
      glMultiDrawElements(GL_TRIANGLES, counts_.data(), GL_UNSIGNED_INT, offsets_.data(),
                          static_cast<GLsizei>(counts_.size()));
    }
    ++stats.drawCalls;
    counts_.clear();
    offsets_.clear();
  };
  for (std::size_t i = 0; i < count; ++i) {
    const MeshCache::Gpu* gpu = items[i].gpu;
    if (bound_.vao != gpu->vao) {
      send();
      glBindVertexArray(gpu->vao);
      bound_.vao = gpu->vao;
    }
    counts_.push_back(gpu->indexCount);
    offsets_.push_back(reinterpret_cast<const void*>(gpu->firstIndex * sizeof(std::uint32_t)));
    triangles += static_cast<std::uint64_t>(gpu->indexCount / 3);
  }
  send();
  return triangles;
}

bool SceneRenderer::drawnAlike(const Item& a, const Item& b) {
  return a.material == b.material && a.texture == b.texture && a.model == b.model && a.lightCount == b.lightCount &&
         std::equal(a.lights.begin(), a.lights.begin() + a.lightCount, b.lights.begin());
}

void SceneRenderer::drawCamera(const Camera& camera, const glm::ivec4& viewport, const RenderSettings& settings,
                               const std::vector<Light*>& lights, const std::vector<MeshRenderer*>& renderers,
                               const std::vector<ParticleSystem*>& particles, SceneStats& stats) {
  if (viewport.z <= 0 || viewport.w <= 0) return;
  glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
  glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
  glEnable(GL_SCISSOR_TEST);

  const float aspect = static_cast<float>(viewport.z) / static_cast<float>(viewport.w);
  const Mat4 viewProjection = camera.projectionMatrix(aspect) * camera.viewMatrix();
  const Vec3 eye = camera.transform().position();
  const Vec3 forward = camera.transform().forward();

  const Material* sky = settings.skybox.get();
  glDepthMask(GL_TRUE);
  switch (camera.clear) {
    case CameraClear::Skybox:
      // The sky covers every pixel that the scene leaves, so only the depth needs clearing.
      if (sky != nullptr) {
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      }
      [[fallthrough]];
    case CameraClear::SolidColor:
      glClearColor(camera.background.r, camera.background.g, camera.background.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::Nothing:
      break;
  }

  // What is in view, split into opaque and blended, with the lights that reach each.
  gatherLights(lights);
  const auto planes = frustumPlanes(viewProjection);
  opaque_.clear();
  blended_.clear();
  for (const MeshRenderer* r : renderers) {
    if (!r->isActiveAndEnabled() || r->mesh.get() == nullptr) continue;
    const Bounds bounds = r->worldBounds();
    if (bounds.empty()) continue;
    if (outside(planes, bounds) || lostInFog(settings, bounds, eye, forward)) {
      ++stats.meshesCulled;
      continue;
    }
    const Material* m = r->sharedMaterial() != nullptr ? r->sharedMaterial() : &fallback_;
    if (blended(*m) && !(m->color.a > 0.0f)) continue;
    const Mesh* mesh = r->mesh.get();
    if (r->farMesh.get() != nullptr && distanceTo(bounds, eye) > r->farDistance) mesh = r->farMesh.get();
    // Uploaded now, before any drawing state is set.
    const MeshCache::Gpu* gpu = meshes_.get(*mesh);
    if (gpu == nullptr) continue;
    Item item{m, mesh, gpu, r->transform().localToWorld(), glm::distance(bounds.center(), eye),
              textures_.get(m->mainTexture())};
    if (m->shader == ShaderKind::Lit && !local_.empty()) pickLights(bounds, item);
    (blended(*m) ? blended_ : opaque_).push_back(item);
  }
  sortOpaque();
  std::sort(blended_.begin(), blended_.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });

  setFrameUniforms(viewProjection, eye, forward, settings);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  std::size_t sinceFlush = 0;
  for (std::size_t i = 0; i < opaque_.size();) {
    std::size_t end = i + 1;
    while (end < opaque_.size() && drawnAlike(opaque_[i], opaque_[end])) ++end;
    stats.triangles += drawItems(&opaque_[i], end - i, stats);
    // A software renderer draws the pixels only once the calls so far are
    // handed over: now and then, so that its threads draw the near part of
    // the scene while the rest is being sent.
    sinceFlush += end - i;
    if (sinceFlush >= kDrawsPerFlush) {
      glFlush();
      sinceFlush = 0;
    }
    i = end;
  }
  // The sky goes behind the opaque scene at the far plane, drawn after it
  // so that the depth test spares every pixel the scene already covers.
  if (camera.clear == CameraClear::Skybox && sky != nullptr) drawSky(*sky, viewProjection);

  // Blended surfaces leave the depth alone, so what lies behind them still shows.
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  for (const Item& item : blended_) {
    setBlend(item.material->blend);
    stats.triangles += drawItems(&item, 1, stats);
  }
  glFrontFace(GL_CCW);
  stats.meshesDrawn += static_cast<int>(opaque_.size() + blended_.size());

  stats.particles += particles_.draw(camera, viewProjection, settings, particles);

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  bound_ = Bound{};
}

}  // namespace fw
