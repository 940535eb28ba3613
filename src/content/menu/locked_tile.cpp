#include "content/menu/locked_tile.hpp"

#include <cmath>

#include "engine/core/reflection.hpp"
#include "engine/core/time.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/ui/rect_layout.hpp"

namespace fareway {

void LockedTile::Tapped() {
  if (fw::AudioSource* sound = lockSound.get()) sound->play();
  fw::RectLayout* layout = tile.get();
  if (layout == nullptr) return;
  // A tap during a shake starts it again from the tile's own place.
  if (!shaking()) {
    rest_ = layout->offset;
    if (layout->portrait) restPortrait_ = layout->portrait->offset;
  }
  startedAt_ = time().realtimeSinceStartup();
}

float LockedTile::shakeOffset() const {
  if (!shaking()) return 0.0f;
  const double t = std::min((time().realtimeSinceStartup() - startedAt_) / kShakeSeconds, 1.0);
  // A swing that dies away: full at the start, still at the end.
  return static_cast<float>(kShakePixels * std::sin(t * kShakeSwings * 2.0 * 3.14159265358979) * (1.0 - t));
}

void LockedTile::Update() {
  if (!shaking()) return;
  const bool done = time().realtimeSinceStartup() - startedAt_ >= kShakeSeconds;
  place(done ? 0.0f : shakeOffset());
  if (done) startedAt_ = -1.0;
}

void LockedTile::OnDisable() {
  // A panel closed mid-shake leaves its tile where it belongs.
  if (shaking()) place(0.0f);
  startedAt_ = -1.0;
}

void LockedTile::place(float offset) {
  fw::RectLayout* layout = tile.get();
  if (layout == nullptr) return;
  // On a portrait screen the tile stands where its portrait form puts it.
  layout->offset = rest_ + fw::Vec2(offset, 0.0f);
  if (layout->portrait) layout->portrait->offset = restPortrait_ + fw::Vec2(offset, 0.0f);
}

void LockedTile::reflect(fw::Reflection& r) {
  r.field("tile", tile);
  r.field("lockSound", lockSound);
  r.operation("Tapped", &LockedTile::Tapped);
}

}  // namespace fareway
