/*
 * Builds small canvases of images, text, buttons and sliders, draws them and judges the result by
 * its pixels. Each test hands load a lambda that fills the scene, then calls draw for a Picture
 * and counts, averages or scans parts of it. Pointers taken inside the lambda let the button and
 * slider tests change a widget between draws of the same scene. Colours go in as floats from 0 to
 * 1 and come back as bytes, so a grey of 0.2 is expected as 51.
 */
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "render_fixture.hpp"

namespace fw::test {
namespace {

class UiDrawing : public RenderTest {
 protected:
  // Returns the new component by reference, so a caller can still set its fill or texture before
  // the scene is drawn.
  Image& image(GameObject& canvas, float x, float y, float w, float h, const Color& c) {
    return addBox(canvas, "Image", x, y, w, h).addComponent<Image>(c);
  }
  // Pixels of the rect that are not black.
  int ink(const Picture& p, int x, int y, int w, int h) { return p.countDiffering(x, y, w, h, kBlack, 40); }
};

TEST_F(UiDrawing, AnImageFillsItsRectInItsColourAndNothingElse) {
  load([&](Scene& s) { image(addCanvas(s), 40, 20, 100, 50, {0, 1, 0, 1}); });
  const Picture p = draw();
  // The image covers columns 40 to 139 and rows 20 to 69. Asking for no differing pixel over that
  // whole rect also rules out soft edges inside it.
  EXPECT_EQ(p.countDiffering(40, 20, 100, 50, {0, 255, 0, 255}, 2), 0);
  EXPECT_EQ(ink(p, 0, 0, p.width, 20), 0);
  EXPECT_EQ(ink(p, 0, 70, p.width, p.height - 70), 0);
  EXPECT_EQ(ink(p, 141, 0, p.width - 141, p.height), 0);
}

struct FillCase {
  const char* name;
  FillMethod method;
  float amount;
  // Which quarter of the 100 x 100 image shows: top left, top right, bottom left, bottom right.
  bool shows[4];
};

// UiDrawing already brings the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second copy of that base.
class Fill : public UiDrawing, public ::testing::WithParamInterface<FillCase> {};

TEST_P(Fill, ShowsThePartOfTheImageItsAmountAsksFor) {
  const FillCase& c = GetParam();
  load([&](Scene& s) {
    Image& i = image(addCanvas(s), 100, 50, 100, 100, {1, 1, 1, 1});
    i.fillMethod = c.method;
    i.setFillAmount(c.amount);
  });
  const Picture p = draw();
  // The image starts at (100, 50) and is 100 wide and high, so its quarters meet at (150, 100).
  // The order of these corners must match the order of shows.
  const int quarterX[4] = {100, 150, 100, 150};
  const int quarterY[4] = {50, 50, 100, 100};
  for (int q = 0; q < 4; ++q) {
    // The middle of each quarter, away from the edges of the fill.
    const int lit = ink(p, quarterX[q] + 15, quarterY[q] + 15, 20, 20);
    if (c.shows[q]) {
      // 400 is the full 20 x 20 sample, so a partly filled quarter fails in either branch.
      EXPECT_EQ(lit, 400) << "quarter " << q;
    } else {
      EXPECT_EQ(lit, 0) << "quarter " << q;
    }
  }
}

// With None the amount of 0.25 must have no effect. The radial cases sweep clockwise from twelve:
// a quarter shows just the top right, and three quarters leave just the top left dark. The names
// become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, Fill,
    ::testing::Values(FillCase{"none", FillMethod::None, 0.25f, {true, true, true, true}},
                      FillCase{"horizontalHalf", FillMethod::Horizontal, 0.5f, {true, false, true, false}},
                      FillCase{"verticalHalfFromTheBottom", FillMethod::Vertical, 0.5f, {false, false, true, true}},
                      FillCase{"radialQuarterClockwiseFromTwelve", FillMethod::Radial, 0.25f,
                               {false, true, false, false}},
                      FillCase{"radialThreeQuarters", FillMethod::Radial, 0.75f, {false, true, true, true}},
                      FillCase{"empty", FillMethod::Horizontal, 0.0f, {false, false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiDrawing, ATexturedImageShowsItsTextureTinted) {
  load([&](Scene& s) {
    Image& i = image(addCanvas(s), 0, 0, 100, 100, {1, 0.5f, 1, 1});
    Texture& t = texture(Texture::stripes("bars", 2, 2, {1, 1, 1, 1}, {0, 0, 1, 1}, 1, true));
    // The texture is two texels wide and stretched over 100 pixels. Nearest keeps each half one
    // flat colour, where linear filtering would blend white into blue around the middle.
    t.filter = TextureFilter::Nearest;
    i.texture.reset(&t);
  });
  const Picture p = draw();
  const Vec4 left = p.mean(10, 40, 20, 20);
  const Vec4 right = p.mean(70, 40, 20, 20);
  // The tint multiplies the texel: white times (1, 0.5, 1) gives a green of about 128, while blue
  // has no red or green to scale and stays blue.
  EXPECT_NEAR(left.r, 255.0f, 2.0f);
  EXPECT_NEAR(left.g, 128.0f, 2.0f);
  EXPECT_NEAR(right.r, 0.0f, 2.0f);
  EXPECT_NEAR(right.b, 255.0f, 2.0f);
}

TEST_F(UiDrawing, PanelsAndTheirTextShareADrawCallAndATexturedImageKeepsItsPlaceInTheOrder) {
  load([&](Scene& s) {
    GameObject& canvas = addCanvas(s);
    image(canvas, 0, 0, 320, 240, {0.2f, 0.2f, 0.2f, 1});
    Text& t = addBox(canvas, "Label", 20, 20, 280, 60).addComponent<Text>("Fare 12");
    t.fontSize = 30.0f;
    image(canvas, 20, 100, 100, 100, {1, 1, 1, 1}).texture.reset(
        &texture(Texture::solid("blue", 2, 2, {0, 0, 1, 1})));
    // This overlaps the textured image in columns 60 to 119 and rows 140 to 199. Batching it with
    // the first panel would save a draw call but put it underneath, so three calls is the fewest
    // that keeps the order.
    image(canvas, 60, 140, 100, 100, {1, 0, 0, 1});  // over the textured one
  });
  const Picture p = draw();
  // The panel and the label in one run, the textured image, then the red panel over it.
  EXPECT_EQ(renderer->lastFrame().uiDrawCalls, 3u);
  EXPECT_GT(p.countDiffering(20, 20, 280, 60, {51, 51, 51, 255}, 40), 100) << "the label shows on the panel";
  EXPECT_EQ(p.countDiffering(25, 105, 30, 30, {0, 0, 255, 255}, 2), 0) << "the textured image";
  EXPECT_EQ(p.countDiffering(70, 150, 40, 40, {255, 0, 0, 255}, 2), 0) << "the later panel stays on top";
  EXPECT_EQ(p.countDiffering(200, 100, 100, 100, {51, 51, 51, 255}, 2), 0) << "the panel's own colour";
}

TEST_F(UiDrawing, TextInksItsRectWhereItsAlignmentPutsIt) {
  // Loads a fresh scene for the given anchor and returns the mean column of the label's ink, which
  // moves with the alignment whatever the glyphs look like.
  auto inkCentre = [&](TextAnchor anchor) {
    load([&, anchor](Scene& s) {
      Text& t = addBox(addCanvas(s), "Label", 20, 60, 280, 60).addComponent<Text>("Fare 12");
      t.fontSize = 30.0f;
      t.alignment = anchor;
    });
    const Picture p = draw();
    EXPECT_EQ(ink(p, 0, 0, p.width, 60), 0) << "nothing above the rect";
    EXPECT_EQ(ink(p, 0, 120, p.width, p.height - 120), 0) << "nothing below it";
    float sum = 0.0f;
    int n = 0;
    for (int y = 60; y < 120; ++y) {
      for (int x = 0; x < p.width; ++x) {
        if (channelDistance(p.at(x, y), kBlack) > 40) {
          sum += static_cast<float>(x);
          ++n;
        }
      }
    }
    EXPECT_GT(n, 100) << "the label has ink";
    // The expectation above doesn't stop the lambda, so an empty picture must not lead to a
    // division by zero.
    return n > 0 ? sum / static_cast<float>(n) : 0.0f;
  };
  const float left = inkCentre(TextAnchor::MiddleLeft);
  const float centre = inkCentre(TextAnchor::MiddleCenter);
  const float right = inkCentre(TextAnchor::MiddleRight);
  // The rect runs from 20 to 300 with its middle at 160. The outer bounds lie 50 pixels to either
  // side, and the centre gets a wide tolerance because glyphs don't spread their ink evenly.
  EXPECT_LT(left, 110.0f);
  EXPECT_NEAR(centre, 160.0f, 12.0f);
  EXPECT_GT(right, 210.0f);
}

TEST_F(UiDrawing, LongTextWrapsAtSpacesIntoLinesOfItsFontSize) {
  auto inkRows = [&](bool wrap) {
    load([&, wrap](Scene& s) {
      Text& t = addBox(addCanvas(s), "Label", 10, 10, 150, 200).addComponent<Text>("Pick up four passengers at the stop");
      t.fontSize = 20.0f;
      t.alignment = TextAnchor::UpperLeft;
      t.wrap = wrap;
    });
    const Picture p = draw();
    int rows = 0;
    // Counts the rows that hold ink, not the height of the text block, so blank rows between lines
    // add nothing.
    for (int y = 0; y < p.height; ++y) rows += ink(p, 0, y, p.width, 1) > 0 ? 1 : 0;
    const int beyond = ink(p, 161, 0, p.width - 161, p.height);
    if (wrap) {
      EXPECT_EQ(beyond, 0) << "wrapped lines stay in the rect";
    } else {
      EXPECT_GT(beyond, 0) << "an unwrapped line runs over it";
    }
    return rows;
  };
  const int oneLine = inkRows(false);
  const int wrapped = inkRows(true);
  EXPECT_LE(oneLine, 20);
  // One line inks at most 20 rows, as checked above, so two such lines could reach 40 at most and
  // more than 40 needs a third.
  EXPECT_GT(wrapped, 2 * 20) << "three lines or more";
}

TEST_F(UiDrawing, ButtonsShowTheirPressedAndNotInteractableTints) {
  Button* button = nullptr;
  load([&](Scene& s) {
    GameObject& b = addBox(addCanvas(s), "Door", 50, 50, 100, 60);
    b.addComponent<Image>(Color{1, 1, 1, 1});
    button = &b.addComponent<Button>();
  });
  const float normal = draw().mean(60, 60, 20, 20).r;
  // Stops the test on failure, since the later samples mean nothing without a press.
  ASSERT_TRUE(ui.pressButton(*button));
  const float pressed = draw().mean(60, 60, 20, 20).r;
  // Runs the clock a little past the pressed time, so the tint must have gone again before the
  // button is disabled and the two tints can't mix.
  runtime.frame(Selectable::kPressedSeconds + 0.05);
  const float released = draw().mean(60, 60, 20, 20).r;
  button->interactable = false;
  const Vec4 disabled = draw().mean(60, 60, 20, 20);
  EXPECT_NEAR(normal, 255.0f, 1.0f);
  EXPECT_NEAR(pressed, 0.78f * 255.0f, 3.0f);
  EXPECT_NEAR(released, 255.0f, 1.0f);
  // 0.78 x 0.5 x 255 is about 99: the grey tint at half alpha, with black behind it adding
  // nothing.
  EXPECT_NEAR(disabled.r, 0.78f * 0.5f * 255.0f, 3.0f) << "grey and half transparent over black";
}

TEST_F(UiDrawing, ASliderDrawsItsHandleAtItsValue) {
  Slider* slider = nullptr;
  load([&](Scene& s) {
    slider = &addBox(addCanvas(s), "Volume", 20, 100, 280, 40).addComponent<Slider>();
  });
  // Returns the middle column of the handle, or -1 when no white is found, which fails each of the
  // checks below.
  auto handleX = [&](float value) {
    slider->setValueWithoutNotify(value);
    const Picture p = draw();
    // The handle is the only white: find the middle of the white run on the slider's middle row.
    int first = -1;
    int last = -1;
    for (int x = 0; x < p.width; ++x) {
      const Rgba8 c = p.at(x, 120);
      if (c.r > 240 && c.g > 240 && c.b > 240) {
        if (first < 0) first = x;
        last = x;
      }
    }
    return first < 0 ? -1.0f : (static_cast<float>(first + last) * 0.5f);
  };
  // The handle stays inside the slider, so its centre travels between the ends less one radius.
  // With a radius of 18 that is from 38 to 282, and half way is 160.
  const float radius = 40.0f * 0.45f;
  EXPECT_NEAR(handleX(0.0f), 20.0f + radius, 2.0f);
  EXPECT_NEAR(handleX(0.5f), 160.0f, 2.0f);
  EXPECT_NEAR(handleX(1.0f), 300.0f - radius, 2.0f);
}

TEST_F(UiDrawing, HigherCanvasesDrawOverLowerOnesAndTheOverlayOverAll) {
  load([&](Scene& s) {
    GameObject& top = addCanvas(s);
    // The higher canvas is added first, so adding order alone would put the red one on top;
    // sortOrder has to decide.
    top.getComponent<Canvas>()->sortOrder = 5;
    image(top, 0, 0, 100, 100, {0, 0, 1, 1});
    image(addCanvas(s), 0, 0, 200, 200, {1, 0, 0, 1});
  });
  renderer->setOverlay([](OverlayPainter& p) { p.fill({0, 0, 50, 50}, {0, 1, 0, 1}); });
  const Picture p = draw();
  // The three squares nest in the top left corner, and each sample lies where its own square
  // should be the topmost: green up to 50, blue up to 100, red up to 200.
  EXPECT_EQ(p.countDiffering(0, 0, 50, 50, {0, 255, 0, 255}, 2), 0) << "the overlay";
  EXPECT_EQ(p.countDiffering(60, 60, 40, 40, {0, 0, 255, 255}, 2), 0) << "the higher canvas";
  EXPECT_EQ(p.countDiffering(150, 150, 50, 50, {255, 0, 0, 255}, 2), 0) << "the lower canvas";
  // The overlay callback is still set, but this draw leaves it out and the blue canvas shows where
  // the green was.
  const Picture withoutOverlay = draw({true, false});
  EXPECT_EQ(withoutOverlay.countDiffering(0, 0, 50, 50, {0, 0, 255, 255}, 2), 0);
}

}  // namespace
}  // namespace fw::test
