#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/media/media.hpp"
#include "engine/media/texture.hpp"
#include "engine/ui/ui_module.hpp"
#include "platform/virtual_display.hpp"
#include "platform/window.hpp"
#include "render/renderer.hpp"

namespace fw::test {

inline constexpr Rgba8 kBlack{0, 0, 0, 255};

// A picture read back from the framebuffer, top row first.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Rgba8> pixels;

  Rgba8 at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  // The mean colour (0..255 per channel) over a rect of pixels.
  Vec4 mean(int x, int y, int w, int h) const;
  // Pixels of the rect whose colour differs from c by more than tolerance in some channel.
  int countDiffering(int x, int y, int w, int h, const Rgba8& c, int tolerance = 24) const;
  // Pixels of the rect that differ between this picture and another of the same size.
  int countChanged(const Picture& other, int x, int y, int w, int h, int tolerance = 24) const;
  // How many distinct colours the picture has (capped at limit).
  int distinctColours(int limit = 64) const;
};

inline int channelDistance(const Rgba8& a, const Rgba8& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// An X server without a screen, one for each test program, started on first use.
VirtualDisplay& testDisplay();

// A window with the renderer on the test display, and a runtime with the
// media and UI modules whose one scene a test builds itself.
class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;
  static constexpr double kFrame = 1.0 / 60.0;

  RenderTest();
  ~RenderTest() override;

  // Builds the scene with fn, switches to it and runs its first frame.
  void load(const std::function<void(Scene&)>& fn);
  // Draws the runtime's current state and reads it back.
  Picture draw(const DrawOptions& options = {});

  // A camera at position looking at target.
  static Camera& addCamera(Scene& scene, const Vec3& position, const Vec3& target);
  // A canvas with a 320 x 240 reference resolution (one reference pixel a screen pixel here).
  static GameObject& addCanvas(Scene& scene);
  // A UI child of parent placed at x, y (pixels from the top left) with that size.
  static GameObject& addBox(GameObject& parent, const std::string& name, float x, float y, float w, float h);

  Texture& texture(std::unique_ptr<Texture> t) { return media.assets.add(std::move(t)); }
  Material& material(const std::string& name, ShaderKind shader, const Color& c);
  Mesh& mesh(std::unique_ptr<Mesh> m) { return media.assets.add(std::move(m)); }

  Runtime runtime;
  MediaModules media;
  UiModule& ui;
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;

 private:
  std::function<void(Scene&)> builder_;
};

}  // namespace fw::test
