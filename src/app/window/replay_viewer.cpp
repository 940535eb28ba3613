/*
 * Plays a recording into the window at a chosen speed and draws a status line over it. key only
 * changes state; advance turns the real time passed into recording time owed, steps the player
 * until that is paid, and then draws a single picture; drawOverlay reports the same state as text.
 * While catchingUp holds, advance works to a real-time budget instead and ignores speed and pause.
 * The extra views use a camera on the viewer's own object, placed from the bus's pose.
 */
#include "app/window/replay_viewer.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/runtime.hpp"
#include "engine/media/camera.hpp"
#include "engine/ui/ui_module.hpp"
#include "game/level/player_collision_control.hpp"
#include "render/overlay_painter.hpp"
#include "render/render_module.hpp"
#include "replay/replay_player.hpp"

namespace fareway {

namespace {

constexpr int kMaxStepsPerPicture = 64;  // frames of the recording played between two pictures at most
constexpr fw::Color kBand{0.0f, 0.0f, 0.0f, 0.72f};
constexpr fw::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr fw::Color kMatched{0.55f, 0.95f, 0.55f, 1.0f};
constexpr fw::Color kDiffered{1.0f, 0.55f, 0.45f, 1.0f};

// Fractions of a second are cut off: 125.9 gives 2:05.
std::string clock(double seconds) {
  const auto whole = static_cast<long long>(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  return text;
}

// Slow speeds keep two significant digits, so 0.25 gives 0.25x, while 8.0 gives 8x.
std::string speedText(double speed) {
  char text[16];
  std::snprintf(text, sizeof text, speed < 1.0 ? "%.2gx" : "%.0fx", speed);
  return text;
}

const char* viewName(ReplayViewer::View view) {
  switch (view) {
    case ReplayViewer::View::Game:
      return "the game's";
    case ReplayViewer::View::Behind:
      return "behind";
    case ReplayViewer::View::Above:
      return "above";
    case ReplayViewer::View::Side:
      return "side";
  }
  return "";
}

}  // namespace

ReplayViewer::ReplayViewer(fw::Runtime& runtime, replay::ReplayPlayer& player)
    : runtime_(runtime), player_(player) {
  camera_ = &cameraObject_.addComponent<fw::Camera>();
  camera_->farClip = 2000.0f;
}

bool ReplayViewer::catchingUp() const { return player_.played() < player_.reader().header().showFrom; }

bool ReplayViewer::key(std::string_view key) {
  if (key == "escape" || key == "q") return false;
  if (key == "space" || key == "p") {
    paused_ = !paused_;
    // advance plays owed time even while paused, so any remainder must go when pausing; single
    // steps drive owed_ below zero, which would delay the restart when play goes on.
    owed_ = 0.0;
  } else if ((key == "up" || key == "=" || key == "keypad +") && speed_ + 1 < kSpeeds.size()) {
    ++speed_;
  } else if ((key == "down" || key == "-" || key == "keypad -") && speed_ > 0) {
    --speed_;
  } else if (key == "right" && paused_) {
    stepOnce_ = true;
  } else if (key == "c") {
    // The 4 is the number of View values, so adding a view means changing it too.
    view_ = static_cast<View>((static_cast<int>(view_) + 1) % 4);
  }
  return true;
}

bool ReplayViewer::placeCamera() {
  const PlayerCollisionControl* handler = PlayerCollisionControl::Instance.get();
  const fw::GameObject* bus = handler != nullptr ? handler->Player.get() : nullptr;
  if (bus == nullptr || !bus->activeInHierarchy()) return false;
  const fw::Transform& t = bus->transform();
  const fw::Vec3 forward = t.forward();
  const fw::Vec3 right = t.right();
  const fw::Vec3 up(0.0f, 1.0f, 0.0f);
  const fw::Vec3 target = t.position() + up * 2.0f;
  fw::Vec3 eye = target;
  switch (view_) {
    case View::Game:
      return false;
    case View::Behind:
      eye = target - forward * 16.0f + up * 6.0f;
      break;
    case View::Above:
      // The 2 units back keep the line of sight off the vertical on a level road; looking straight
      // down would run parallel to up and leave the rotation undefined.
      eye = target - forward * 2.0f + up * 45.0f;
      break;
    case View::Side:
      eye = target + right * 14.0f + up * 2.5f;
      break;
  }
  cameraObject_.transform().setPositionAndRotation(eye, glm::quatLookAtLH(glm::normalize(target - eye), up));
  return true;
}

void ReplayViewer::advance(double realSeconds, fw::RenderModule& module) {
  // Steps run with drawing off, so however many frames are played, one picture is drawn; drawing
  // must be on again before drawPhase.
  module.setDrawing(false);
  if (catchingUp()) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kCatchUpSlice);
    while (catchingUp() && std::chrono::steady_clock::now() < until) player_.step();
  } else if (!player_.finished()) {
    if (!paused_) owed_ += realSeconds * speed();
    // At 8x, a picture every 1/60 s owes about 0.133 s, or 8 recorded frames of that length.
    // stepOnce_ lets one frame through with nothing owed.
    for (int steps = 0; (owed_ > 0.0 || stepOnce_) && steps < kMaxStepsPerPicture && !player_.finished();
         ++steps) {
      const double before = player_.seconds();
      player_.step();
      // The last frame may overshoot: 0.010 s owed less a 0.017 s frame leaves -0.007 s, which the
      // next picture makes up, so the average speed holds.
      owed_ -= player_.seconds() - before;
      stepOnce_ = false;
    }
    // A slow machine does not owe the recording more than a moment.
    owed_ = std::min(owed_, 0.25);
    if (player_.finished()) paused_ = true;
  }
  // Placed after the steps so that the camera follows the bus's newest pose; null leaves the
  // picture to the game's cameras.
  module.setViewCamera(placeCamera() ? camera_ : nullptr);
  module.setDrawing(true);
  module.drawPhase();
}

void ReplayViewer::drawOverlay(fw::OverlayPainter& painter) const {
  const fw::Vec2 screen = fw::UiModule::screenSizeOf(&runtime_);
  const float line = std::max(14.0f, screen.y * 0.026f);
  const fw::Rect band{0.0f, screen.y - line * 2.0f, screen.x, line * 2.0f};
  painter.fill(band, kBand);
  const fw::Rect text{line, band.y, screen.x - 2.0f * line, band.height};
  const replay::ReplayReader& reader = player_.reader();
  if (catchingUp()) {
    // showFrom is above zero here, since catchingUp needs played() to be below it; 1500 of 6000
    // frames shows 25%.
    const double done = static_cast<double>(player_.played()) / static_cast<double>(reader.header().showFrom);
    painter.text(
        "Replay: playing up to the minutes it shows... " + std::to_string(static_cast<int>(done * 100)) + "%",
        text, line, fw::TextAnchor::MiddleLeft, kText);
    return;
  }
  if (player_.finished()) {
    const auto& d = player_.difference();
    const std::string verdict = d ? "The run went otherwise from second " + std::to_string(d->second) +
                                        " (frame " + std::to_string(d->frame) + "): " + d->what
                                  : "The run went as recorded: every second matched";
    painter.text(verdict + "    Esc leave", text, line, fw::TextAnchor::MiddleLeft, d ? kDiffered : kMatched);
    return;
  }
  const std::string status = "Replay " + speedText(speed()) + (paused_ ? " paused" : "") + "   " +
                             clock(player_.seconds()) + " / " + clock(reader.seconds()) +
                             "   view: " + viewName(view_);
  painter.text(status, text, line, fw::TextAnchor::MiddleLeft, kText);
  painter.text("Space pause   Up/Down speed   Right step   C view   Esc leave", text, line * 0.8f,
               fw::TextAnchor::MiddleRight, kText);
}

}  // namespace fareway
