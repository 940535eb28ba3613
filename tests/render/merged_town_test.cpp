// The town's pieces are parts of one mesh per kind, drawn together: the
// picture must be the one the pieces draw as meshes of their own.
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/window/windowed_runner.hpp"
#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/camera.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "render/png_file.hpp"
#include "render_fixture.hpp"
#include "script_statics.hpp"

namespace fareway {
namespace {

using fw::test::Picture;

// A mesh of its own with the part's triangles.
std::unique_ptr<fw::Mesh> standalone(const fw::Mesh& part) {
  // Every index gets a vertex of its own, so 36 indices become 36 vertices numbered 0 to 35.
  // Corners that were shared are copied, while the triangles and their order stay as they were.
  auto m = std::make_unique<fw::Mesh>(part.name() + " (own)");
  for (std::uint32_t i : part.drawnIndices()) {
    m->indices.push_back(static_cast<std::uint32_t>(m->vertices.size()));
    m->vertices.push_back(part.drawnVertices().at(i));
  }
  // The vertices were filled in by hand, so the bounds must be worked out before the mesh is
  // drawn.
  m->recalculateBounds();
  return m;
}

// A camera position and the point it looks at, in world coordinates.
struct View {
  const char* name;
  fw::Vec3 eye;
  fw::Vec3 target;
};

// The runner is made in the test, after the game is installed. It is declared last and so
// destroyed first, while the runtime and the error stream it was given still exist.
class MergedTown : public ::testing::TestWithParam<View> {
 protected:
  MergedTown() {
    test::resetScriptStatics();
    fw::test::testDisplay();
    installGame(runtime);
  }

  // Places the camera and draws at once, with no runtime frame between, so two calls show the same
  // moment of the game.
  Picture picture(fw::Camera& camera) {
    camera.transform().setPosition(GetParam().eye);
    camera.transform().lookAt(GetParam().target);
    const int w = runner->window().drawableWidth();
    const int h = runner->window().drawableHeight();
    runner->renderer().drawFrame(runtime, w, h, {false, false});
    return {w, h, runner->renderer().readPixels(w, h)};
  }

  fw::Runtime runtime;
  std::ostringstream err;
  std::unique_ptr<WindowedRunner> runner;
};

TEST_P(MergedTown, DrawsThePictureOfItsPiecesInFewerCalls) {
  if (runtime.buildIndexOf("GamePlay") < 0) GTEST_SKIP() << "the gameplay scene is not in the build list yet";
  WindowedOptions options;
  options.window.width = 640;
  options.window.height = 360;
  runner = std::make_unique<WindowedRunner>(runtime, options, nullptr, err);
  runner->setPacing(false);
  test::selectLevel(1, 1, 1);
  ASSERT_TRUE(runtime.loadScene("GamePlay"));
  runner->frame();

  std::vector<fw::MeshRenderer*> renderers;
  std::vector<fw::Camera*> cameras;
  for (const auto& root : runtime.activeScene()->roots()) {
    root->collectComponentsInChildren(renderers, true);
    root->collectComponentsInChildren(cameras);
  }
  fw::Camera* camera = nullptr;
  for (fw::Camera* c : cameras) {
    // Picks the active camera with the lowest depth; on a tie the first one found stays.
    if (c->isActiveAndEnabled() && (camera == nullptr || c->depth < camera->depth)) camera = c;
  }
  ASSERT_NE(camera, nullptr);

  const Picture merged = picture(*camera);
  // Copied before the second picture is drawn, as lastFrame() tells of the latest frame only.
  const fw::SceneStats mergedStats = runner->renderer().lastFrame().scene;

  // Owns the separate meshes. The renderers are handed plain pointers to them, so this must
  // outlive the second drawing.
  std::vector<std::unique_ptr<fw::Mesh>> own;
  for (fw::MeshRenderer* r : renderers) {
    // Goes over the addresses of both references, so reset() changes the renderer itself; the far
    // mesh is swapped too, since a distant view may draw that one.
    for (fw::Ref<fw::Mesh>* m : {&r->mesh, &r->farMesh}) {
      // Leaves alone an empty reference and a mesh that is not part of a larger one.
      if (m->get() == nullptr || m->get()->whole() == nullptr) continue;
      own.push_back(standalone(*m->get()));
      m->reset(own.back().get());
    }
  }
  // With few or no parts swapped, the two pictures would match without testing the merging.
  ASSERT_GT(own.size(), 100u) << "the town's pieces are parts of shared meshes";
  const Picture apart = picture(*camera);
  const fw::SceneStats apartStats = runner->renderer().lastFrame().scene;

  // For a look at both: FAREWAY_TEST_PICTURES=folder.
  if (const char* folder = std::getenv("FAREWAY_TEST_PICTURES")) {
    for (const auto& [p, suffix] : {std::pair{&merged, "merged"}, std::pair{&apart, "apart"}}) {
      fw::writePng(std::string(folder) + "/town_" + GetParam().name + "_" + suffix + ".png", p->width, p->height,
                   p->pixels);
    }
  }
  EXPECT_GT(mergedStats.meshesDrawn, 40) << "the view shows the town";
  // Merging may save draw calls but not change what is drawn, so meshes and triangles must agree
  // exactly.
  EXPECT_EQ(mergedStats.meshesDrawn, apartStats.meshesDrawn);
  EXPECT_EQ(mergedStats.triangles, apartStats.triangles);
  // Fewer than two thirds of the calls, in whole numbers: against 300 apart, 199 passes (597 <
  // 600) and 200 does not.
  EXPECT_LT(mergedStats.drawCalls * 3, apartStats.drawCalls * 2) << mergedStats.drawCalls << " against "
                                                                  << apartStats.drawCalls;
  // Only where two surfaces lie at the very same depth may the order of drawing show.
  EXPECT_LE(merged.countChanged(apart, 0, 0, merged.width, merged.height, 2), merged.width * merged.height / 2000);
}

// A view along a street, one from high above and one from the edge looking in, each aimed so that
// more than 40 meshes are drawn.
INSTANTIATE_TEST_SUITE_P(Views, MergedTown,
                         ::testing::Values(View{"Street", {3.0f, 4.0f, -120.0f}, {3.0f, 3.0f, 200.0f}},
                                           View{"Above", {-150.0f, 160.0f, -250.0f}, {0.0f, 0.0f, 0.0f}},
                                           View{"Outskirts", {420.0f, 30.0f, 380.0f}, {0.0f, 0.0f, 0.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fareway
