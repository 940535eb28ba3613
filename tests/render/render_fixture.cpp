/*
 * Sets up what the drawing tests share and measures the pictures they read back. The constructor
 * makes sure the X server runs, opens a window on it, creates the renderer and registers one scene
 * that is built by whatever function the test supplies. A test calls load() to build that scene
 * and run a frame, then draw() to render the current state and get its pixels as a Picture.
 */
#include "render_fixture.hpp"

#include <dlfcn.h>

#include <set>

#include "engine/media/camera.hpp"
#include "engine/media/material.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_layout.hpp"

// Mesa's drivers, the X libraries and the font library keep allocations for
// the life of the process; they are not this project's leaks.
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer calls this hook by its name and ignores leaks whose stack matches one of the
  // patterns, one to a line.
  return "leak:libGLX_mesa\nleak:libGLX\nleak:swrast_dri\nleak:libLLVM\nleak:libX11\nleak:libxcb\n"
         "leak:libfontconfig\nleak:libdbus\nleak:libSDL2\nleak:libglapi\nleak:libgallium\n";
}

namespace fw::test {

// The rect has to lie inside the picture, since at() does not check its indices. An empty rect
// gives zeros instead of a division by zero.
Vec4 Picture::mean(int x, int y, int w, int h) const {
  Vec4 sum(0.0f);
  int n = 0;
  for (int yy = y; yy < y + h; ++yy) {
    for (int xx = x; xx < x + w; ++xx) {
      const Rgba8 p = at(xx, yy);
      sum += Vec4(p.r, p.g, p.b, p.a);
      ++n;
    }
  }
  return n > 0 ? sum / static_cast<float>(n) : sum;
}

int Picture::countDiffering(int x, int y, int w, int h, const Rgba8& c, int tolerance) const {
  int n = 0;
  for (int yy = y; yy < y + h; ++yy) {
    // channelDistance leaves alpha out, and the comparison is strict: a tolerance of 0 counts a
    // difference of 1.
    for (int xx = x; xx < x + w; ++xx) n += channelDistance(at(xx, yy), c) > tolerance ? 1 : 0;
  }
  return n;
}

int Picture::countChanged(const Picture& other, int x, int y, int w, int h, int tolerance) const {
  int n = 0;
  for (int yy = y; yy < y + h; ++yy) {
    for (int xx = x; xx < x + w; ++xx) n += channelDistance(at(xx, yy), other.at(xx, yy)) > tolerance ? 1 : 0;
  }
  return n;
}

int Picture::distinctColours(int limit) const {
  std::set<std::uint32_t> seen;
  for (const Rgba8& p : pixels) {
    // Red, green and blue are packed into one number, so {1, 2, 3} becomes 0x010203; colours that
    // differ only in alpha count as one.
    seen.insert(static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 | p.b);
    if (static_cast<int>(seen.size()) >= limit) break;
  }
  return static_cast<int>(seen.size());
}

VirtualDisplay& testDisplay() {
  // Mesa's libraries stay loaded to the end, so that what they keep is
  // told apart (and let be) by the leak checker instead of coming from an
  // unknown, unloaded module.
  static const bool pinned = [] {
    for (const char* library :
         {"libGLX_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
      // RTLD_NODELETE keeps the library mapped even after it is closed. The result is not looked
      // at, so a library that cannot be loaded is passed over.
      dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
    return true;
  }();
  (void)pinned;
  // One X server for the whole test program, stopped when it ends.
  static VirtualDisplay display(1920, 1920);
  // Unlike the construction above, this runs on each call.
  display.makeDefault();
  return display;
}

RenderTest::RenderTest() : media(installMedia(runtime)), ui(runtime.addModule<UiModule>(runtime)) {
  testDisplay();
  // The window comes after testDisplay(), which provides the display it opens on.
  window = std::make_unique<Window>(WindowOptions{"render test", kWidth, kHeight, false});
  renderer = std::make_unique<Renderer>();
  ui.setScreenSize(window->drawableWidth(), window->drawableHeight());
  // The step looks at builder_ when the scene is built, not here, so each load() can supply
  // another function.
  runtime.addScene({"Test", [this] {
                      return std::vector<BuildStep>{[this](Scene& s) {
                        if (builder_) builder_(s);
                      }};
                    }});
}

RenderTest::~RenderTest() {
  renderer.reset();
  window.reset();
}

void RenderTest::load(const std::function<void(Scene&)>& fn) {
  builder_ = fn;
  // A failed assertion leaves load(), not the test that called it.
  ASSERT_TRUE(runtime.loadScene("Test"));
  runtime.frame(kFrame);
}

Picture RenderTest::draw(const DrawOptions& options) {
  const int w = window->drawableWidth();
  const int h = window->drawableHeight();
  renderer->drawFrame(runtime, w, h, options);
  return {w, h, renderer->readPixels(w, h)};
}

Camera& RenderTest::addCamera(Scene& scene, const Vec3& position, const Vec3& target) {
  GameObject& o = scene.createRoot("Camera");
  o.transform().setPosition(position);
  o.transform().lookAt(target);
  return o.addComponent<Camera>();
}

GameObject& RenderTest::addCanvas(Scene& scene) {
  GameObject& o = scene.createRoot("Canvas");
  Canvas& c = o.addComponent<Canvas>();
  c.referenceResolution = Vec2(kWidth, kHeight);
  return o;
}

GameObject& RenderTest::addBox(GameObject& parent, const std::string& name, float x, float y, float w,
                               float h) {
  GameObject& o = parent.createChild(name);
  // The size comes before the position here, the reverse of this function's own parameters.
  o.addComponent<RectLayout>(Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(w, h), Vec2(x, y));
  return o;
}

Material& RenderTest::material(const std::string& name, ShaderKind shader, const Color& c) {
  // The assets own the material, so the reference stays good when another scene is loaded.
  return media.assets.add(std::make_unique<Material>(name, shader, c));
}

}  // namespace fw::test
