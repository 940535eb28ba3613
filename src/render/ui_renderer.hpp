#pragma once

#include <functional>
#include <vector>

#include "engine/ui/ui_module.hpp"
#include "render/gl_program.hpp"
#include "render/glyph_cache.hpp"
#include "render/overlay_painter.hpp"
#include "render/text_layout.hpp"
#include "render/ui_batch.hpp"

namespace fw {

class TextureCache;
class Texture;
class Image;
class Text;
class Shape;
class Slider;

// Draws the UI canvases (images with their fills, text labels, the tints of
// buttons and sliders, the sliders themselves) and then the overlay, over
// whatever the cameras drew.
class UiRenderer final : public OverlayPainter {
 public:
  UiRenderer(TextureCache& textures, GlyphCache& glyphs);

  void draw(const std::vector<UiLayer>& layers, const Vec2& screen,
            const std::function<void(OverlayPainter&)>& overlay);
  std::size_t drawCalls() const { return drawCalls_; }

  void fill(const Rect& rect, const Color& color) override;
  void outline(const Rect& rect, float thickness, const Color& color) override;
  void text(std::string_view text, const Rect& rect, float lineHeight, TextAnchor anchor, const Color& color) override;

 private:
  // What a quad samples: its texture, or for untextured ones the glyph
  // atlas' solid block, so that panels and text go in one draw call.
  struct Paint {
    GLuint texture = 0;
    bool solid = false;
    Vec2 solidUv{0.0f};
    Vec2 uv(const Vec2& textureUv) const { return solid ? solidUv : textureUv; }
  };
  Paint paintOf(const Texture* texture);
  void quad(const Rect& rect, const Vec2& uvMin, const Vec2& uvMax, const Vec4& color, const Paint& paint);
  void drawElement(const UiElement& element);
  void drawImage(const Image& image, const Rect& rect, const Vec4& color);
  void drawRadial(const Rect& rect, float degrees, const Vec4& color, const Paint& paint);
  void drawShape(const Shape& shape, const Rect& rect, const Vec4& color);
  void drawLabel(const Text& label, const UiPlacement& placement, const Vec4& color);
  void drawSlider(const Slider& slider, const Rect& rect);
  void disc(const Vec2& centre, float radius, const Vec4& color);
  void layoutText(std::string_view text, const Rect& rect, float lineHeight, TextAnchor anchor, bool wrap,
                  const Vec4& color);

  TextureCache& textures_;
  GlyphCache& glyphs_;
  TextLayout layout_;
  UiBatch batch_;
  GlProgram program_;
  std::size_t drawCalls_ = 0;
};

}  // namespace fw
