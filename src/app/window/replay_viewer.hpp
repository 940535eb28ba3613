#pragma once

#include <array>
#include <string_view>

#include "engine/core/game_object.hpp"

namespace fw {
class Camera;
class OverlayPainter;
class RenderModule;
class Runtime;
}  // namespace fw

namespace fareway {

namespace replay {
class ReplayPlayer;
}

// A replay shown in the window. It plays the recording at a quarter of its
// speed up to eight times it, pauses, steps a frame at a time, and shows the
// scene through the game's own cameras or from views of its own around the
// bus, none of which touches the game. Frames before the recording's first
// shown one (a replay of a run's last minutes) are played through unseen.
// A line at the bottom says where it is, and at the end whether the run went
// as recorded.
class ReplayViewer {
 public:
  static constexpr std::array<double, 6> kSpeeds{0.25, 0.5, 1.0, 2.0, 4.0, 8.0};
  static constexpr std::size_t kNormalSpeed = 2;
  // Real seconds of playing through unseen frames between two pictures.
  static constexpr double kCatchUpSlice = 0.03;

  enum class View { Game, Behind, Above, Side };

  ReplayViewer(fw::Runtime& runtime, replay::ReplayPlayer& player);

  // A key the viewer pressed: Space or P pauses and goes on, Up and Down (or
  // + and -) change the speed, Right plays one frame while paused, C goes to
  // the next view, Escape or Q leaves. False once the viewer wants to leave.
  bool key(std::string_view key);
  // `realSeconds` of the viewer's time passed: plays the frames that are due
  // at the speed chosen, then draws one picture through module.
  void advance(double realSeconds, fw::RenderModule& module);
  void drawOverlay(fw::OverlayPainter& painter) const;

  double speed() const { return kSpeeds[speed_]; }
  bool paused() const { return paused_; }
  View view() const { return view_; }

 private:
  bool catchingUp() const;
  // Where the view of its own stands and looks, from the bus's pose; false
  // without a bus (then the game's cameras show).
  bool placeCamera();

  fw::Runtime& runtime_;
  replay::ReplayPlayer& player_;
  std::size_t speed_ = kNormalSpeed;
  bool paused_ = false;
  bool stepOnce_ = false;
  View view_ = View::Game;
  double owed_ = 0.0;  // seconds of the recording due to be played
  fw::GameObject cameraObject_{"ReplayView"};
  fw::Camera* camera_ = nullptr;
};

}  // namespace fareway
