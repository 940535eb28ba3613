#pragma once

#include "engine/media/texture.hpp"
#include "engine/ui/graphic.hpp"

namespace fw {

// How much of an image shows for its fill amount.
enum class FillMethod {
  None,        // the whole image, whatever the fill amount
  Horizontal,  // from the left edge
  Vertical,    // from the bottom edge
  Radial       // a sector clockwise from twelve o'clock
};

// A rectangle of colour, textured when it has a texture (tinted by color).
class Image : public Graphic {
  FW_COMPONENT(Image)

 public:
  Image() = default;
  explicit Image(Color c) { color = c; }

  Ref<Texture> texture;
  FillMethod fillMethod = FillMethod::None;

  // 0 to 1; values outside are clamped, NaN counts as 0.
  float fillAmount() const;
  void setFillAmount(float amount);

  // The part of rect that shows: the left or bottom part for a horizontal or
  // vertical fill, the whole rect otherwise.
  Rect filledRect(const Rect& rect) const;
  // Degrees of the sector that a radial fill shows (360 without a radial fill).
  float filledDegrees() const;

  void reflect(Reflection& r) override;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace fw
