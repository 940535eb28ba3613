/*
 * Checks how reference pixels become screen pixels, and which objects are drawn in what order. A
 * canvas derives one scale from the screen size; a layout then places its rect from anchors,
 * pivot, size and offset inside its parent's rect, and children go on from there. The first tests
 * call the scale functions directly with tables of screens. The later ones build small object
 * trees, change the screen size, safe area or local scale, and read the rects again without
 * running a frame, so placement has to be worked out when asked for.
 */
#include <cmath>

#include "ui_fixture.hpp"

namespace fw::test {
namespace {

// Compares within a thousandth of a pixel, since scales such as 2/3 have no exact float.
void expectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.width, want.width, 1e-3f);
  EXPECT_NEAR(got.height, want.height, 1e-3f);
}

struct ScaleCase {
  Vec2 screen;
  float match;
  float expected;
};

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

// The match weighs the width ratio (0) against the height ratio (1).
TEST_P(CanvasScale, FollowsTheScreenFromTheReference) {
  const ScaleCase& c = GetParam();
  EXPECT_NEAR(Canvas::scaleFor({1920.0f, 1080.0f}, c.match, c.screen), c.expected, 1e-4f);
}

// For 2560 x 1080 the width ratio is 4/3 and the height ratio 1. A match of 0.5 gives their
// geometric mean, about 1.155, and not the plain average of 1.167. An empty screen has no usable
// ratio and gets 1, so nothing collapses to zero size.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScale,
    ::testing::Values(ScaleCase{{1920, 1080}, 0.5f, 1.0f}, ScaleCase{{1280, 720}, 0.5f, 2.0f / 3.0f},
                      ScaleCase{{3840, 2160}, 0.0f, 2.0f},
                      // Wider than the reference: the match decides.
                      ScaleCase{{2560, 1080}, 0.0f, 4.0f / 3.0f}, ScaleCase{{2560, 1080}, 1.0f, 1.0f},
                      ScaleCase{{2560, 1080}, 0.5f, std::sqrt(4.0f / 3.0f)},
                      // Out-of-range matches are held to the ends.
                      ScaleCase{{2560, 1080}, 7.0f, 1.0f}, ScaleCase{{0, 0}, 0.5f, 1.0f}));

struct FitCase {
  const char* name;
  Vec2 screen;
  float expected;
};

class FitTurnedScale : public ::testing::TestWithParam<FitCase> {};

// The reference is turned to the screen's orientation first, then the smaller of the two side
// ratios wins. For 600 x 1200 those are 600 / 1080 = 0.556 and 1200 / 1920 = 0.625, so the width
// decides.
TEST_P(FitTurnedScale, KeepsTheWholeReferenceTurnedToTheScreenOnIt) {
  const FitCase& c = GetParam();
  EXPECT_NEAR(Canvas::fitTurnedScaleFor({1920.0f, 1080.0f}, c.screen), c.expected, 1e-4f);
  // Laid out at that scale, the reference turned to the screen fits it and fills one side.
  const bool portrait = c.screen.y > c.screen.x;
  const Vec2 turned = portrait ? Vec2(1080.0f, 1920.0f) : Vec2(1920.0f, 1080.0f);
  // An empty screen keeps scale 1, at which nothing could fit into it, so the fit is not asked of
  // it.
  if (c.screen.x > 0.0f && c.screen.y > 0.0f) {
    EXPECT_LE(turned.x * c.expected, c.screen.x + 1e-2f);
    EXPECT_LE(turned.y * c.expected, c.screen.y + 1e-2f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FitTurnedScale,
    ::testing::Values(FitCase{"landscape", {1280, 720}, 2.0f / 3.0f},
                      // A portrait screen gets the same scale as the landscape one it turns from.
                      FitCase{"portrait", {720, 1280}, 2.0f / 3.0f},
                      // A square is landscape: the width decides.
                      FitCase{"square", {900, 900}, 900.0f / 1920.0f}, FitCase{"wide", {2560, 1080}, 1.0f},
                      FitCase{"tallAndNarrow", {600, 1200}, 600.0f / 1080.0f},
                      FitCase{"empty", {0, 0}, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

struct AnchorCase {
  const char* name;
  // Anchors and pivot are fractions, of the parent's rect and of the own rect; size and offset are
  // reference pixels. The size is added to the span between the anchors, so it is the full size
  // when they coincide.
  Vec2 anchorMin, anchorMax, pivot, size, offset;
  Rect expected;  // on a 1280 x 720 screen: two thirds of every reference pixel
};

class Anchors : public UiFixture, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(Anchors, PlaceTheRectOnAScreenOfAnotherSize) {
  const AnchorCase& c = GetParam();
  // This screen has the shape of the reference, so both side ratios are 2/3 and the canvas's match
  // makes no difference.
  ui.setScreenSize(1280, 720);
  GameObject& root = canvas("Canvas");
  GameObject& o = root.createChild("Box");
  o.addComponent<RectLayout>(c.anchorMin, c.anchorMax, c.pivot, c.size, c.offset);
  expectRect(o.getComponent<RectLayout>()->screenRect(), c.expected);
}

constexpr float k = 2.0f / 3.0f;

// In the bottom right row the pivot lands 40 * k inside the corner and the rect reaches 200 * k
// further left, so x is 1280 - 240 * k = 1120. In the inset row the size of -30 shortens the full
// span by 20 screen pixels, split evenly by the centre pivot: 10, 10, 1260 x 700.
INSTANTIATE_TEST_SUITE_P(
    Table, Anchors,
    ::testing::Values(
        AnchorCase{"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
        AnchorCase{"stretchedWithInset",
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {-30, -30},
                   {0, 0},
                   {15 * k, 15 * k, 1280 - 30 * k, 720 - 30 * k}},
        AnchorCase{"centred",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {300, 150},
                   {0, 0},
                   {640 - 150 * k, 360 - 75 * k, 300 * k, 150 * k}},
        AnchorCase{
            "topLeftCorner", {0, 0}, {0, 0}, {0, 0}, {120, 60}, {30, 45}, {30 * k, 45 * k, 120 * k, 60 * k}},
        AnchorCase{"bottomRightCorner",
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {200, 80},
                   {-40, -40},
                   {1280 - 240 * k, 720 - 120 * k, 200 * k, 80 * k}},
        AnchorCase{"topBar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 90}, {0, 0}, {0, 0, 1280, 90 * k}},
        // The offset moves the pivot; the pivot decides which point of the rect it is.
        AnchorCase{"centreAnchorTopLeftPivot",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {90, 90},
                   {-300, 0},
                   {640 - 300 * k, 360, 90 * k, 90 * k}}),
    [](const auto& info) { return std::string(info.param.name); });

class Layout : public UiFixture {};

TEST_F(Layout, ChildrenArePlacedInTheirParentsRect) {
  GameObject& root = canvas("Canvas");
  GameObject& panel = root.createChild("Panel");
  // The corner serves as anchor and pivot: the right edge lies at 1920 - 100 = 1820 and the left
  // one at 1220.
  panel.addComponent<RectLayout>().box({1, 0}, {600, 400}, {-100, 50});  // top-right corner
  GameObject& inner = panel.createChild("Inner");                        // no layout: fills the panel
  GameObject& label = inner.createChild("Label");
  label.addComponent<RectLayout>().stretch(20.0f);

  expectRect(panel.getComponent<RectLayout>()->screenRect(), {1920 - 700, 50, 600, 400});
  // Inner has no layout to ask for its rect, so the static function works it out from the object.
  expectRect(RectLayout::placementOf(inner, ui.screenSize()).rect, {1220, 50, 600, 400});
  // The inset of 20 applies to every side: 600 - 40 = 560 and 400 - 40 = 360.
  expectRect(label.getComponent<RectLayout>()->screenRect(), {1240, 70, 560, 360});

  // A smaller screen scales offsets and sizes alike, all the way down.
  ui.setScreenSize(960, 540);
  expectRect(label.getComponent<RectLayout>()->screenRect(), {620, 35, 280, 180});
}

TEST_F(Layout, LocalScaleScalesAboutThePivotAndCarriesToChildren) {
  GameObject& root = canvas("Canvas");
  GameObject& box = root.createChild("Box");
  box.addComponent<RectLayout>().box({0.5f, 0.5f}, {200, 100});
  box.transform().setLocalScale({2.0f, 0.5f, 1.0f});
  GameObject& child = box.createChild("Child");
  child.addComponent<RectLayout>().box({0, 0}, {50, 50}, {10, 10});

  const UiPlacement boxPlace = RectLayout::placementOf(box, ui.screenSize());
  // The centre stays at 960, 540 while 200 x 100 becomes 400 x 50.
  expectRect(boxPlace.rect, {960 - 200, 540 - 25, 400, 50});
  EXPECT_FLOAT_EQ(boxPlace.scale.x, 2.0f);
  EXPECT_FLOAT_EQ(boxPlace.scale.y, 0.5f);
  // The child takes on both factors for offset and size alike: 10, 10 becomes 20, 5 and 50 x 50
  // becomes 100 x 25, counted from the scaled box's corner at 760, 515.
  expectRect(RectLayout::placementOf(child, ui.screenSize()).rect, {760 + 20, 515 + 5, 100, 25});
}

// A root canvas takes the whole screen; the 10 x 10 layout on the same object is passed over.
TEST_F(Layout, TheCanvasCoversTheScreenWhateverItsOwnLayout) {
  ui.setScreenSize(800, 600);
  GameObject& root = canvas("Canvas");
  root.addComponent<RectLayout>().box({0, 0}, {10, 10});
  expectRect(root.getComponent<RectLayout>()->screenRect(), {0, 0, 800, 600});
  const std::vector<UiLayer> layers = ui.layers();
  ASSERT_EQ(layers.size(), 1u);
  // The square root of 800 / 1920 * 600 / 1080, about 0.481.
  EXPECT_NEAR(layers[0].scale, Canvas::scaleFor({1920, 1080}, 0.5f, {800, 600}), 1e-6f);
}

// A screen of 1280 x 720 with a 90-pixel banner at the top and a 60-pixel one at the bottom.
Insets banners(const Vec2&) { return {0.0f, 90.0f, 0.0f, 60.0f}; }

TEST_F(Layout, ALayoutInsideTheSafeAreaKeepsClearOfTheBannersAndOneOutsideDoesNot) {
  ui.setScreenSize(1280, 720);
  ui.setSafeAreaSource(banners);
  GameObject& root = canvas("Canvas");
  GameObject& top = root.createChild("TopRow");
  top.addComponent<RectLayout>().box({1, 0}, {150, 60}, {-30, 30}).insideSafeArea = true;
  GameObject& bottom = root.createChild("BottomRow");
  bottom.addComponent<RectLayout>().box({0, 1}, {300, 90}, {30, -30}).insideSafeArea = true;
  GameObject& free = root.createChild("Free");
  free.addComponent<RectLayout>().box({1, 0}, {150, 60}, {-30, 30});
  GameObject& screen = root.createChild("Screen");
  screen.addComponent<RectLayout>().stretch().insideSafeArea = true;
  GameObject& inScreen = screen.createChild("Child");  // fills its parent, safe or not

  // Insets are screen pixels and are not scaled, while the layout's own offsets are: the top is 90
  // + 30 * k = 110.
  expectRect(top.getComponent<RectLayout>()->screenRect(), {1280 - 180 * k, 90 + 30 * k, 150 * k, 60 * k});
  expectRect(bottom.getComponent<RectLayout>()->screenRect(), {30 * k, 720 - 60 - 120 * k, 300 * k, 90 * k});
  expectRect(free.getComponent<RectLayout>()->screenRect(), {1280 - 180 * k, 30 * k, 150 * k, 60 * k});
  // The child follows its parent's rect without a flag of its own: 720 - 90 - 60 leaves 570.
  expectRect(RectLayout::placementOf(inScreen, ui.screen()).rect, {0, 90, 1280, 570});

  // The source is asked at each layout: the banner gone, the rows move back to the edges.
  ui.setSafeAreaSource(nullptr);
  expectRect(top.getComponent<RectLayout>()->screenRect(), {1280 - 180 * k, 30 * k, 150 * k, 60 * k});
  const std::vector<UiLayer> layers = ui.layers();
  ASSERT_EQ(layers.size(), 1u);
  for (const UiElement& e : layers[0].elements) {
    if (e.object == &inScreen) expectRect(e.placement.rect, {0, 0, 1280, 720});
  }
}

// The insets add up to 500 on a height of 300. Plain subtraction would give -200; the height must
// stop at 0 while the width keeps its 400.
TEST_F(Layout, ASafeAreaThatLeavesNothingIsAnEmptyRectNotANegativeOne) {
  ui.setScreenSize(400, 300);
  ui.setSafeAreaSource([](const Vec2&) { return Insets{0.0f, 250.0f, 0.0f, 250.0f}; });
  const UiScreen screen = ui.screen();
  EXPECT_EQ(screen.size, Vec2(400, 300));
  EXPECT_EQ(screen.safeArea.height, 0.0f);
  EXPECT_EQ(screen.safeArea.width, 400.0f);
  GameObject& root = canvas("Canvas");
  GameObject& row = root.createChild("Row");
  row.addComponent<RectLayout>().stretch().insideSafeArea = true;
  const Rect placed = row.getComponent<RectLayout>()->screenRect();
  // These are bounds and not an exact position: the row may lie anywhere on the screen as long as
  // its height is not negative.
  EXPECT_GE(placed.height, 0.0f);
  EXPECT_GE(placed.y, 0.0f);
  EXPECT_LE(placed.y, 300.0f);
}

TEST_F(Layout, APortraitScreenTakesThePortraitFormAndItsPivot) {
  GameObject& root = canvas("Canvas");
  GameObject& card = root.createChild("Card");
  auto& layout = card.addComponent<RectLayout>().box({0.5f, 0.5f}, {480, 420}, {-560, 40});
  layout.portraitBox({0.5f, 0.0f}, {900, 380}, {0, 100});
  GameObject& label = card.createChild("Label");
  label.addComponent<RectLayout>().box({0, 0}, {100, 50}, {10, 10});

  ui.setScreenSize(1920, 1080);
  expectRect(layout.screenRect(), {960 - 560 - 240, 540 + 40 - 210, 480, 420});
  // The canvas scale stays 1 here, as the ratios 1080 / 1920 and 1920 / 1080 cancel out at a match
  // of 0.5, so the portrait numbers can be read as screen pixels.
  ui.setScreenSize(1080, 1920);
  expectRect(layout.screenRect(), {540 - 450, 100, 900, 380});
  // Its children lay out in the portrait rect; a child without a form of its own keeps its values.
  expectRect(label.getComponent<RectLayout>()->screenRect(), {540 - 450 + 10, 110, 100, 50});
  // A local scale scales about the portrait pivot (the top middle).
  card.transform().setLocalScale({0.5f, 0.5f, 1.0f});
  // The top edge stays at 100; about the centre it would have moved down to 195.
  expectRect(layout.screenRect(), {540 - 225, 100, 450, 190});
}

// Within a layer a parent comes before its children, and siblings keep the order they were created
// in. An inactive object is left out, and a nested canvas is taken out of its parent's layer
// together with its children.
TEST_F(Layout, LayersListVisibleObjectsInDrawOrder) {
  GameObject& back = canvas("Back");
  GameObject& a = back.createChild("A");
  a.createChild("A1");
  back.createChild("Hidden").setActive(false);
  GameObject& b = back.createChild("B");
  GameObject& nested = b.createChild("Nested");
  nested.addComponent<Canvas>().sortOrder = -1;
  nested.createChild("N1");
  GameObject& front = canvas("Front");
  front.createChild("F1");

  std::vector<std::string> drawn;
  for (const UiLayer& layer : ui.layers()) {
    for (const UiElement& e : layer.elements) drawn.push_back(e.object->name());
  }
  // The nested canvas draws as its own layer, first by its sort order.
  EXPECT_EQ(drawn, (std::vector<std::string>{"Nested", "N1", "Back", "A", "A1", "B", "Front", "F1"}));
}

// Either switch hides the whole layer, the canvas component's or the object's, and turning it back
// on brings the layer back.
TEST_F(Layout, DisabledCanvasesAreNotShown) {
  GameObject& root = canvas("Canvas");
  root.createChild("Child");
  EXPECT_EQ(ui.layers().size(), 1u);
  root.getComponent<Canvas>()->setEnabled(false);
  EXPECT_TRUE(ui.layers().empty());
  root.getComponent<Canvas>()->setEnabled(true);
  root.setActive(false);
  EXPECT_TRUE(ui.layers().empty());
  root.setActive(true);
  EXPECT_EQ(ui.layers().size(), 1u);
}

}  // namespace
}  // namespace fw::test
