#pragma once

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/ui/text.hpp"

namespace fw {
class Reflection;
}

namespace fareway {

// Types its text onto the label of its own object, one character every
// m_characterInterval seconds of scaled time; a long frame adds several.
class TextTypeWritter : public fw::Behaviour {
  FW_COMPONENT(TextTypeWritter)
 public:
  std::string m_text;                 // the full text to type
  float m_characterInterval = 0.05f;  // seconds of scaled time per character

 private:
  std::string m_partialText;         // the part typed so far
  float m_cumulativeDeltaTime = 0.0f;  // seconds gathered and not yet spent on characters

 public:
  static inline fw::Ref<TextTypeWritter> Instance;

 private:
  fw::Ref<fw::Text> m_label;  // the label on this object

 public:
  static void reflectStatics(fw::Reflection& r);
  void reflect(fw::Reflection& r) override;

  void Awake() override;
  void Start() override;
  void Update() override;

  const std::string& partialText() const { return m_partialText; }
  float cumulativeDeltaTime() const { return m_cumulativeDeltaTime; }
};

}  // namespace fareway
