#include "render/scene_renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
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

bool blended(const Material& m) { return m.blend != BlendMode::Opaque || m.shader == ShaderKind::Particle; }

void setBlend(BlendMode mode) {
  if (mode == BlendMode::Additive) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  } else {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
}

}  // namespace

SceneRenderer::SceneRenderer(MeshCache& meshes, TextureCache& textures)
    : meshes_(meshes),
      textures_(textures),
      surface_("surface", shaders::kSurfaceVertex, shaders::kSurfaceFragment),
      sky_("sky", shaders::kSkyVertex, shaders::kSkyFragment),
      particles_(textures) {
  glGenVertexArrays(1, &emptyVao_);
  uModel_ = surface_.uniform("uModel");
  uNormalMatrix_ = surface_.uniform("uNormalMatrix");
  uUvTransform_ = surface_.uniform("uUvTransform");
  uColor_ = surface_.uniform("uColor");
  uLit_ = surface_.uniform("uLit");
}

SceneRenderer::LightSet SceneRenderer::gatherLights(const std::vector<Light*>& lights, const Vec3& eye) {
  LightSet set;
  const Light* sun = nullptr;
  std::vector<const Light*> local;
  for (const Light* l : lights) {
    if (!l->isActiveAndEnabled() || !(l->intensity > 0.0f)) continue;
    if (l->type == LightType::Directional) {
      // The scene's one directional light: the strongest, when content has several.
      if (sun == nullptr || l->intensity > sun->intensity) sun = l;
    } else {
      local.push_back(l);
    }
  }
  if (sun != nullptr) {
    set.sunDirection = sun->direction();
    set.sunColor = rgb(sun->color) * sun->intensity;
  }
  // The lights that reach nearest to the camera.
  auto reach = [&](const Light* l) { return glm::distance(l->transform().position(), eye) - l->range; };
  std::sort(local.begin(), local.end(), [&](const Light* a, const Light* b) { return reach(a) < reach(b); });
  for (const Light* l : local) {
    if (set.points == shaders::kMaxPointLights) break;
    const int i = set.points++;
    set.pointPosition[i] = Vec4(l->transform().position(), std::max(l->range, 0.001f));
    set.pointColor[i] = Vec4(rgb(l->color) * l->intensity, 1.0f);
    const float halfCone = glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f);
    set.pointSpot[i] = l->type == LightType::Spot ? Vec4(l->direction(), std::cos(halfCone)) : Vec4(0, 0, 1, -2.0f);
  }
  return set;
}

void SceneRenderer::drawSky(const Material& sky, const Mat4& viewProjection) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  sky_.use();
  sky_.set("uInverseViewProjection", glm::inverse(viewProjection));
  sky_.set("uColor", Vec4(sky.color.r, sky.color.g, sky.color.b, 1.0f));
  sky_.set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures_.get(sky.mainTexture()));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glEnable(GL_CULL_FACE);
}

void SceneRenderer::setFrameUniforms(const Mat4& viewProjection, const Vec3& eye, const RenderSettings& settings,
                                     const LightSet& lights) {
  surface_.use();
  surface_.set("uViewProjection", viewProjection);
  surface_.set("uTexture", 0);
  surface_.set("uAmbient", rgb(settings.ambientLight));
  surface_.set("uSunDirection", lights.sunDirection);
  surface_.set("uSunColor", lights.sunColor);
  surface_.set("uPointCount", lights.points);
  if (lights.points > 0) {
    glUniform4fv(surface_.uniform("uPointPosition"), lights.points, glm::value_ptr(lights.pointPosition[0]));
    glUniform4fv(surface_.uniform("uPointColor"), lights.points, glm::value_ptr(lights.pointColor[0]));
    glUniform4fv(surface_.uniform("uPointSpot"), lights.points, glm::value_ptr(lights.pointSpot[0]));
  }
  surface_.set("uCameraPosition", eye);
  surface_.set("uFogMode", static_cast<int>(settings.fog));
  surface_.set("uFogColor", rgb(settings.fogColor));
  surface_.set("uFogParams", Vec3(settings.fogDensity, settings.fogStart, settings.fogEnd));
}

std::uint64_t SceneRenderer::drawItem(const Item& item) {
  const MeshCache::Gpu* gpu = meshes_.get(*item.renderer->mesh.get());
  if (gpu == nullptr) return 0;
  const Material& m = *item.material;
  const glm::mat3 linear(item.model);
  // Front faces are clockwise on screen (the runtime's left-handed space seen
  // through a GL projection); a mirroring scale turns the winding around.
  glFrontFace(glm::determinant(linear) < 0.0f ? GL_CCW : GL_CW);
  glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(item.model));
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
  glUniformMatrix3fv(uNormalMatrix_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  const Vec2 scale = m.textureScale(Material::kMainTexture);
  const Vec2 offset = m.mainTextureOffset();
  glUniform4f(uUvTransform_, scale.x, scale.y, offset.x, offset.y);
  glUniform4f(uColor_, m.color.r, m.color.g, m.color.b, blended(m) ? m.color.a : 1.0f);
  glUniform1i(uLit_, m.shader == ShaderKind::Lit ? 1 : 0);
  glBindTexture(GL_TEXTURE_2D, textures_.get(m.mainTexture()));
  glBindVertexArray(gpu->vao);
  glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
  return static_cast<std::uint64_t>(gpu->indexCount / 3);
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

  const Material* sky = settings.skybox.get();
  glDepthMask(GL_TRUE);
  switch (camera.clear) {
    case CameraClear::Skybox:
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

  // What is in view, split into opaque and blended.
  const auto planes = frustumPlanes(viewProjection);
  opaque_.clear();
  blended_.clear();
  for (const MeshRenderer* r : renderers) {
    if (!r->isActiveAndEnabled() || r->mesh.get() == nullptr) continue;
    const Bounds bounds = r->worldBounds();
    if (bounds.empty()) continue;
    if (outside(planes, bounds)) {
      ++stats.meshesCulled;
      continue;
    }
    const Material* m = r->sharedMaterial() != nullptr ? r->sharedMaterial() : &fallback_;
    if (blended(*m) && !(m->color.a > 0.0f)) continue;
    Item item{r, m, r->transform().localToWorld(), glm::distance(bounds.center(), eye)};
    (blended(*m) ? blended_ : opaque_).push_back(item);
  }
  // Near things first, so the depth test spares the pixels behind them.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
  std::sort(blended_.begin(), blended_.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });

  const LightSet lightSet = gatherLights(lights, eye);
  setFrameUniforms(viewProjection, eye, settings, lightSet);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  for (const Item& item : opaque_) stats.triangles += drawItem(item);
  // The sky goes behind the opaque scene at the far plane, drawn after it
  // so that the depth test spares every pixel the scene already covers.
  if (camera.clear == CameraClear::Skybox && sky != nullptr) {
    drawSky(*sky, viewProjection);
    surface_.use();
  }

  // Blended surfaces leave the depth alone, so what lies behind them still shows.
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  for (const Item& item : blended_) {
    setBlend(item.material->blend);
    stats.triangles += drawItem(item);
  }
  glFrontFace(GL_CCW);
  stats.meshesDrawn += static_cast<int>(opaque_.size() + blended_.size());

  stats.particles += particles_.draw(camera, viewProjection, settings, particles);

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

}  // namespace fw
