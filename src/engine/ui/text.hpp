#pragma once

#include <string>

#include "engine/ui/graphic.hpp"

namespace fw {

// Where the lines of a label sit in its rect.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// A text label. Lines break at '\n' and, when wrap is on, at spaces where a
// line would leave the rect. Labels do not stop pointer presses unless
// raycastTarget is switched on.
class Text : public Graphic {
  FW_COMPONENT(Text)

 public:
  Text() { raycastTarget = false; }
  explicit Text(std::string text) : Text() { text_ = std::move(text); }

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }

  float fontSize = 36.0f;  // reference pixels, height of a line
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;

  void reflect(Reflection& r) override;

 private:
  std::string text_;
};

}  // namespace fw
