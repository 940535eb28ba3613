/*
 * Draws a whole frame in a fixed order: the scene, then the UI layers, then the overlay.
 * drawFrame() picks one of three ways for the scene: straight into the window, into target_ and
 * from there onto the window, or just showing the picture target_ still holds. The choice rests on
 * the resolution scale and on comparing the scene's signature with the last frame's. The texture
 * and mesh caches live across frames, and their upload counters and periodic sweeps are handled
 * here too.
 */
#include "render/renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.hpp"
#include "engine/media/camera.hpp"
#include "engine/media/render_world.hpp"
#include "engine/ui/ui_module.hpp"
#include "render/scene_signature.hpp"

namespace fw {

namespace {

constexpr std::uint64_t kSweepFrames = 300;  // frames between clean-ups of the GL copies

// Rounds the edges rather than the sizes, so that neighbouring viewports meet without gap or
// overlap. At a width of 101, the left half spans 0 to 51 and the right half 51 to 101; rounding
// both widths of 50.5 would give 102 pixels.
glm::ivec4 viewportOf(const Camera& camera, int width, int height) {
  const Vec4 v = glm::clamp(camera.viewport, Vec4(0.0f), Vec4(1.0f));
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  const int x0 = static_cast<int>(std::lround(v.x * w));
  const int y0 = static_cast<int>(std::lround(v.y * h));
  const int x1 = static_cast<int>(std::lround(std::min(v.x + v.z, 1.0f) * w));
  const int y1 = static_cast<int>(std::lround(std::min(v.y + v.w, 1.0f) * h));
  return {x0, y0, x1 - x0, y1 - y0};
}

// Whether the first camera to draw clears every pixel of a picture of that size itself.
bool clearsWhole(const std::vector<const Camera*>& cameras, int width, int height) {
  // The front camera draws first, so it alone decides whether older pixels could show through.
  if (cameras.empty()) return false;
  const Camera& first = *cameras.front();
  return (first.clear == CameraClear::Skybox || first.clear == CameraClear::SolidColor) &&
         viewportOf(first, width, height) == glm::ivec4(0, 0, width, height);
}

}  // namespace

// scene_ and ui_ are built from the caches, so the caches must stay declared before them in the
// class.
Renderer::Renderer(const std::string& fontPath)
    : glyphs_(fontPath), scene_(meshes_, textures_), ui_(textures_, glyphs_) {}

Renderer::~Renderer() = default;

std::string Renderer::describeContext() {
  // glGetString can return null, which must not reach std::string.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return std::string("OpenGL ") + (version != nullptr ? version : "?") + " on " +
         (renderer != nullptr ? renderer : "?");
}

void Renderer::drawFrame(Runtime& runtime, int width, int height, const DrawOptions& options) {
  stats_ = FrameStats{};
  // The counters run for the life of the caches; the difference at the end is this frame's share.
  const std::uint64_t texturesBefore = textures_.uploads();
  const std::uint64_t meshesBefore = meshes_.uploads();
  width = std::max(width, 1);
  height = std::max(height, 1);
  glViewport(0, 0, width, height);
  // Scissoring and the depth mask also limit glClear, so both are reset before any clear.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // Where no camera draws, the screen is black. The offscreen picture covers
  // the whole window, and a first camera that clears all of its picture
  // leaves nothing of an earlier clear to show, so neither is cleared under
  // them: on a software renderer a clear is a pass over every pixel.
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  auto* world = runtime.module<RenderWorld>();
  if (world == nullptr) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (world != nullptr) {
    // A setting of 75 gives 0.75, so a 1280x720 window has its scene drawn at 960x540.
    const float scale = world->resolution() == RenderWorld::kAutoResolution
                            ? auto_.scale()
                            : static_cast<float>(world->resolution()) / 100.0f;
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    const bool scaled = sceneWidth < width || sceneHeight < height;
    std::vector<const Camera*> cameras;
    // A camera given in the options is drawn even when it is not enabled.
    if (options.camera != nullptr) {
      cameras.push_back(options.camera);
    } else {
      for (const Camera* c : world->camerasByDepth()) {
        if (c->isActiveAndEnabled()) cameras.push_back(c);
      }
    }
    // A scene that stood still since the last frame is drawn once more, into
    // the offscreen picture, which later frames show until it moves again.
    const std::optional<std::uint64_t> signature =
        cameras.empty() ? std::nullopt : sceneSignature(*world, cameras, {sceneWidth, sceneHeight});
    // At full resolution, a scene that stops moving is drawn into the window in its first frame,
    // into target_ in the second, and from the third on target_ is merely shown. When scaled, the
    // first frame already fills target_, so the second can reuse it. Without a signature a frame
    // never counts as still.
    const bool still = signature && signature == lastSignature_;
    if (!still) targetHoldsScene_ = false;
    lastSignature_ = signature;
    if (still && targetHoldsScene_) {
      target_.present(width, height);
      // Nothing is drawn for the scene here, so its numbers come from the frame that made the
      // picture.
      stats_.scene = keptStats_;
      stats_.cameras = keptCameras_;
      stats_.sceneScale = scale;
      stats_.sceneKept = true;
    } else if (!cameras.empty()) {
      const bool offscreen = scaled || still;
      if (offscreen) {
        target_.bind(sceneWidth, sceneHeight);
        glViewport(0, 0, sceneWidth, sceneHeight);
        if (!clearsWhole(cameras, sceneWidth, sceneHeight))
          glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        stats_.sceneScale = scale;
      } else if (!clearsWhole(cameras, width, height)) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      }
      const int w = offscreen ? sceneWidth : width;
      const int h = offscreen ? sceneHeight : height;
      const RenderSettings& settings = world->renderSettings();
      for (const Camera* camera : cameras) {
        scene_.drawCamera(*camera, viewportOf(*camera, w, h), settings, world->lights(), world->renderers(),
                          world->particleSystems(), stats_.scene);
        ++stats_.cameras;
      }
      if (offscreen) target_.present(width, height);
      // A picture without a signature could not be matched with a later frame, so it is not kept.
      targetHoldsScene_ = offscreen && signature.has_value();
      keptStats_ = stats_.scene;
      keptCameras_ = stats_.cameras;
    } else {
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
  }

  // The cameras and the offscreen picture leave their own viewports behind, while the UI covers
  // the window.
  glViewport(0, 0, width, height);
  Vec2 screen(static_cast<float>(width), static_cast<float>(height));
  std::vector<UiLayer> layers;
  if (auto* ui = runtime.module<UiModule>()) {
    // Laid out for the UI's screen (a replay's recorded window), drawn over this one.
    screen = ui->screenSize();
    if (options.ui) layers = ui->layers();
  }
  stats_.uiLayers = static_cast<int>(layers.size());
  // Called even with no layers, because the overlay is drawn through it as well.
  ui_.draw(layers, screen, options.overlay ? overlay_ : std::function<void(OverlayPainter&)>{});
  stats_.uiDrawCalls = ui_.drawCalls();
  stats_.textureUploads = textures_.uploads() - texturesBefore;
  stats_.meshUploads = meshes_.uploads() - meshesBefore;

  // Counted up first, so the first sweep comes after frame 300, once that frame's draws are done
  // with the cached entries.
  if (++frames_ % kSweepFrames == 0) {
    textures_.sweep();
    meshes_.sweep();
  }
}

std::vector<Rgba8> Renderer::readPixels(int width, int height) const {
  width = std::max(width, 1);
  height = std::max(height, 1);
  std::vector<Rgba8> bottomUp(static_cast<std::size_t>(width) * height);
  // Rows are packed without padding, as the vector lays them out.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<Rgba8> out(bottomUp.size());
  // The GL returns the bottom row first, so the rows are reversed: with a height of 3, output row
  // 0 comes from row 2.
  for (int y = 0; y < height; ++y) {
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(height - 1 - y) * width, width,
                out.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  return out;
}

}  // namespace fw
