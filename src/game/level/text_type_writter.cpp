/*
 * Reveals a text a character at a time. Awake publishes the instance and looks up the label, Start
 * clears the typed part and the gathered time, and Update turns elapsed time into characters and
 * writes the result to the label.
 */
#include "game/level/text_type_writter.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/text.hpp"

namespace fareway {

void TextTypeWritter::reflectStatics(fw::Reflection& r) { r.field("Instance", Instance); }

void TextTypeWritter::reflect(fw::Reflection& r) {
  reflectStatics(r);
  r.field("m_text", m_text);
  r.field("m_characterInterval", m_characterInterval);
  r.field("m_partialText", m_partialText);
  r.field("m_cumulativeDeltaTime", m_cumulativeDeltaTime);
  r.field("m_label", m_label);
}

void TextTypeWritter::Awake() {
  Instance = this;
  m_label = gameObject().getComponent<fw::Text>();
}

void TextTypeWritter::Start() {
  m_partialText.clear();
  m_cumulativeDeltaTime = 0.0f;
}

void TextTypeWritter::Update() {
  // A text replaced while typing is typed again from its start, rather than
  // carrying on with the old text's prefix.
  if (m_text.compare(0, m_partialText.size(), m_partialText) != 0) m_partialText.clear();

  m_cumulativeDeltaTime += static_cast<float>(time().deltaTime());
  // Unspent time carries over: at 0.05 s per character, a 0.12 s frame adds two characters and
  // leaves 0.02 s. An interval of 0 types the whole text in one frame.
  while (m_cumulativeDeltaTime >= m_characterInterval && m_partialText.size() < m_text.size()) {
    m_partialText.push_back(m_text[m_partialText.size()]);
    m_cumulativeDeltaTime -= m_characterInterval;
  }
  if (fw::Text* label = m_label.get()) label->setText(m_partialText);
}

}  // namespace fareway
