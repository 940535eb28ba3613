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
class Image;
class Text;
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
  void drawElement(const UiElement& element);
  void drawImage(const Image& image, const Rect& rect, const Vec4& color);
  void drawRadial(const Rect& rect, float degrees, const Vec4& color, GLuint texture);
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
