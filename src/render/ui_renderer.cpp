/*
 * Turns UI elements into screen-space triangles and sends them to the GPU at the end of draw. draw
 * sets the GL state, walks the layers in order, lets the overlay callback paint through fill,
 * outline and text, then flushes. Everything lands in the one batch, so whatever is added later
 * covers what came before. fill, outline and text only queue geometry, which appears at the next
 * flush.
 */
#include "render/ui_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/shape.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "render/shader_sources.hpp"
#include "render/texture_cache.hpp"

namespace fw {

namespace {

Vec4 toVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Vec4 times(const Vec4& a, const Color& b) { return {a.x * b.r, a.y * b.g, a.z * b.b, a.w * b.a}; }

constexpr float kPi = 3.14159265358979f;
constexpr Color kFocusColor{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

UiRenderer::UiRenderer(TextureCache& textures, GlyphCache& glyphs)
    : textures_(textures),
      glyphs_(glyphs),
      layout_(glyphs),
      program_("UI", shaders::kUiVertex, shaders::kUiFragment) {}

void UiRenderer::draw(const std::vector<UiLayer>& layers, const Vec2& screen,
                      const std::function<void(OverlayPainter&)>& overlay) {
  // Layering comes from drawing order alone, so depth plays no part. Only blending is switched off
  // again at the end; depth testing, depth writes and culling stay off for whatever draws next.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor of one, so the target's alpha adds up as coverage: 0.5 drawn
  // over 0 gives 0.5, where the colour factors would give 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const UiLayer& layer : layers) {
    for (const UiElement& e : layer.elements) drawElement(e);
  }
  // Runs after the elements but before the flush, so the overlay lies on top and shares the same
  // batch.
  if (overlay) overlay(*this);
  batch_.flush(program_, screen);
  drawCalls_ = batch_.drawCalls();
  glDisable(GL_BLEND);
}

void UiRenderer::drawElement(const UiElement& e) {
  // The control's tint (pressed, not interactable) falls on the graphics of its own object.
  Color tint;
  if (e.control != nullptr && &e.control->gameObject() == e.object) tint = e.control->tint();
  for (const Graphic* g : e.object->getComponents<Graphic>()) {
    if (!g->isActiveAndEnabled()) continue;
    const Vec4 color = times(toVec4(g->color), tint);
    // Fully clear graphics are skipped; written as a negation, the test drops NaN as well.
    if (!(color.w > 0.0f)) continue;
    if (const auto* image = dynamic_cast<const Image*>(g)) {
      drawImage(*image, e.placement.rect, color);
    } else if (const auto* label = dynamic_cast<const Text*>(g)) {
      drawLabel(*label, e.placement, color);
    } else if (const auto* shape = dynamic_cast<const Shape*>(g)) {
      drawShape(*shape, e.placement.rect, color);
    }
  }
  if (const auto* slider = e.object->getComponent<Slider>();
      slider != nullptr && slider->isActiveAndEnabled()) {
    drawSlider(*slider, e.placement.rect);
  }
  if (e.focused) {
    // A frame round the control the keyboard is on, outside its edge so it hides none of it.
    constexpr float kFocusFrame = 4.0f;  // pixels
    const Rect& r = e.placement.rect;
    // outline draws inward from the rect it is given, so the rect first grows by the frame's width
    // on each side: 100 by 30 becomes 108 by 38.
    outline(
        {r.x - kFocusFrame, r.y - kFocusFrame, r.width + 2.0f * kFocusFrame, r.height + 2.0f * kFocusFrame},
        kFocusFrame, kFocusColor);
  }
}

void UiRenderer::drawImage(const Image& image, const Rect& rect, const Vec4& color) {
  const Paint paint = paintOf(image.texture.get());
  const float amount = image.fillAmount();
  switch (image.fillMethod) {
    case FillMethod::Horizontal:
      // The texture range ends at the fill amount, so at 0.25 the quad shows only the left quarter
      // of the picture.
      if (amount > 0.0f) quad(image.filledRect(rect), {0.0f, 0.0f}, {amount, 1.0f}, color, paint);
      return;
    // v = 0 is the top of the picture, so an amount of 0.25 samples v from 0.75 to 1.
    case FillMethod::Vertical:
      // Fills up from the bottom edge: the bottom part of the picture shows.
      if (amount > 0.0f) quad(image.filledRect(rect), {0.0f, 1.0f - amount}, {1.0f, 1.0f}, color, paint);
      return;
    case FillMethod::Radial:
      drawRadial(rect, image.filledDegrees(), color, paint);
      return;
    case FillMethod::None:
      break;
  }
  quad(rect, {0.0f, 0.0f}, {1.0f, 1.0f}, color, paint);
}

void UiRenderer::drawRadial(const Rect& rect, float degrees, const Vec4& color, const Paint& paint) {
  if (!(degrees > 0.0f)) return;
  if (degrees >= 360.0f) {
    quad(rect, {0.0f, 0.0f}, {1.0f, 1.0f}, color, paint);
    return;
  }
  // A fan from the centre, clockwise from twelve o'clock. Between the
  // corners the edge is straight, so the corners and the end angle are all
  // the points it needs.
  auto edgePoint = [&](float deg) {
    // The direction is scaled until its longer component is 1, which puts it on the edge of the
    // square from -1 to 1. At 45 degrees that gives (1, -1), so uv is (1, 0), the top right
    // corner. The cosine is negated because screen y runs downwards. Sine and cosine are never
    // both zero, so the divisor is not zero either.
    const float a = deg * kPi / 180.0f;
    Vec2 d(std::sin(a), -std::cos(a));
    d /= std::max(std::abs(d.x), std::abs(d.y));
    const Vec2 uv = (d + Vec2(1.0f)) * 0.5f;
    return UiBatch::Vertex{{rect.x + uv.x * rect.width, rect.y + uv.y * rect.height}, paint.uv(uv), color};
  };
  const UiBatch::Vertex centre{rect.center(), paint.uv({0.5f, 0.5f}), color};
  std::vector<float> angles{0.0f};
  // Corners at or past the end angle are left out, since the end angle is added itself. For 200
  // degrees the list is 0, 45, 135, 200, which makes three triangles.
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
    if (corner < degrees) angles.push_back(corner);
  }
  angles.push_back(degrees);
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    batch_.triangle(centre, edgePoint(angles[i]), edgePoint(angles[i + 1]), paint.texture);
  }
}

void UiRenderer::drawShape(const Shape& shape, const Rect& rect, const Vec4& color) {
  const Paint paint = paintOf(nullptr);
  // A solid paint returns its one fixed point whatever is asked, so the value passed here does not
  // matter.
  const Vec2 uv = paint.uv({0.5f, 0.5f});
  const std::vector<Vec2> corners = shape.screenCorners(rect);
  // The corners are a plain triangle list, three to a triangle. Testing i + 2 against the size
  // also copes with an empty list, where size - 2 would wrap round.
  for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
    batch_.triangle({corners[i], uv, color}, {corners[i + 1], uv, color}, {corners[i + 2], uv, color}, paint.texture);
  }
}

UiRenderer::Paint UiRenderer::paintOf(const Texture* texture) {
  if (texture != nullptr) return {textures_.get(texture), false, {}};
  const GlyphCache::Solid& s = glyphs_.solid();
  return {s.page, true, s.uv};
}

void UiRenderer::quad(const Rect& rect, const Vec2& uvMin, const Vec2& uvMax, const Vec4& color,
                      const Paint& paint) {
  batch_.quad(rect, paint.uv(uvMin), paint.uv(uvMax), color, paint.texture);
}

void UiRenderer::drawLabel(const Text& label, const UiPlacement& placement, const Vec4& color) {
  // The vertical scale goes into the line height, so glyphs are chosen for the final size instead
  // of being stretched: size 20 at scale 1.5 asks for 30 pixels.
  layoutText(label.text(), placement.rect, label.fontSize * placement.scale.y, label.alignment, label.wrap,
             color);
}

void UiRenderer::layoutText(std::string_view text, const Rect& rect, float lineHeight, TextAnchor anchor,
                            bool wrap, const Vec4& color) {
  for (const PlacedGlyph& g : layout_.layout(text, rect, lineHeight, anchor, wrap)) {
    // The page comes from the glyph, so a label whose glyphs lie on different pages needs more
    // than one draw call.
    batch_.quad(g.rect, g.glyph->uvMin, g.glyph->uvMax, color, g.glyph->page);
  }
}

void UiRenderer::disc(const Vec2& centre, float radius, const Vec4& color) {
  // Each segment spans 15 degrees. At a radius of 20 pixels the straight edges stray less than 0.2
  // pixels from the true circle.
  constexpr int kSegments = 24;
  const Paint paint = paintOf(nullptr);
  const Vec2 uv = paint.uv({0.5f, 0.5f});
  const UiBatch::Vertex c{centre, uv, color};
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = 2.0f * kPi * static_cast<float>(i) / kSegments;
    const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / kSegments;
    batch_.triangle(c, {centre + radius * Vec2(std::cos(a0), std::sin(a0)), uv, color},
                    {centre + radius * Vec2(std::cos(a1), std::sin(a1)), uv, color}, paint.texture);
  }
}

void UiRenderer::drawSlider(const Slider& slider, const Rect& rect) {
  // A slider draws its own track, the filled part up to its value and a
  // round handle over the graphics of its object; its tint shows pressed and
  // not-interactable states.
  const Color tint = slider.tint();
  const Paint plain = paintOf(nullptr);
  // The track is inset by the handle's radius at both ends, so the handle stays within the rect's
  // width at the lowest and highest values. A 200 by 20 rect gets a track 6 high, a radius of 9
  // and a span of 182; a normalized value of 0.5 puts the handle 91 past the left end.
  const float trackHeight = std::max(2.0f, rect.height * 0.3f);
  const float radius = std::max(3.0f, rect.height * 0.45f);
  const float left = rect.x + radius;
  // A rect narrower than the handle gets a span of zero, not a negative one.
  const float span = std::max(rect.width - 2.0f * radius, 0.0f);
  const float y = rect.y + (rect.height - trackHeight) * 0.5f;
  const float at = left + span * slider.normalizedValue();
  quad({left, y, span, trackHeight}, {0, 0}, {1, 1}, times({0.18f, 0.18f, 0.2f, 0.85f}, tint), plain);
  quad({left, y, at - left, trackHeight}, {0, 0}, {1, 1}, times({1.0f, 0.76f, 0.18f, 1.0f}, tint), plain);
  disc({at, rect.y + rect.height * 0.5f}, radius, times({1.0f, 1.0f, 1.0f, 1.0f}, tint));
}

void UiRenderer::fill(const Rect& rect, const Color& color) {
  quad(rect, {0, 0}, {1, 1}, toVec4(color), paintOf(nullptr));
}

void UiRenderer::outline(const Rect& r, float t, const Color& color) {
  fill({r.x, r.y, r.width, t}, color);
  fill({r.x, r.y + r.height - t, r.width, t}, color);
  // The sides run only between the top and bottom bars, so no corner is painted twice, which would
  // show with a translucent colour.
  fill({r.x, r.y + t, t, r.height - 2.0f * t}, color);
  fill({r.x + r.width - t, r.y + t, t, r.height - 2.0f * t}, color);
}

void UiRenderer::text(std::string_view text, const Rect& rect, float lineHeight, TextAnchor anchor,
                      const Color& color) {
  // Overlay text is always laid out with wrapping on.
  layoutText(text, rect, lineHeight, anchor, true, toVec4(color));
}

}  // namespace fw
