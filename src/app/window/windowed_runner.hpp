#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/backend.hpp"
#include "platform/clip_preparer.hpp"
#include "platform/frame_clock.hpp"
#include "platform/gamepads.hpp"
#include "platform/window.hpp"
#include "platform/window_events.hpp"

namespace fw {
class OverlayPainter;
class Renderer;
class RenderModule;
class SdlMixerAudio;
class Runtime;
}  // namespace fw

namespace fareway {

class ReplayViewer;

namespace replay {
class InputBoundary;
class Recording;
class ReplayPlayer;
}  // namespace replay

struct WindowedOptions {
  fw::WindowOptions window;
  // Writes the window's picture there after afterFrames frames, then ends the run.
  std::optional<std::filesystem::path> screenshot;
  std::int64_t afterFrames = 1;
  // Extra game controller mapping files, read when they exist.
  std::vector<std::filesystem::path> gamepadMappings;
  // Where F9 and the pause panel's button save the last minutes of the run.
  std::filesystem::path dataFolder;
};

// Real seconds one frame took, by part.
struct FrameTiming {
  double simulate = 0.0;  // the game's frame without its draw phase
  double draw = 0.0;      // the draw phase: building and sending the GL work
  double present = 0.0;   // the swap (and the GL work still running, on software renderers)
};

// The game in a window: SDL events into the runtime's input, the real clock
// into its frames (the renderer draws in the draw phase), the picture on
// screen, sound, gamepads. Sound and gamepads start after the first frame is
// on screen, so that nothing slow stands between the start and it. With a
// recording, everything the game takes goes through its boundary, and F9
// (or the game's own request, from the pause panel) saves the last minutes
// of the run as a replay, which a line over the picture tells.
class WindowedRunner final : public Backend {
 public:
  // Opens the window and the renderer and adds the draw module to the
  // runtime (after its other modules). audio, when given, is the runtime's
  // sound device, opened after the first frame. Throws fw::WindowError
  // without a display, std::runtime_error when drawing cannot start.
  WindowedRunner(fw::Runtime& runtime, WindowedOptions options, fw::SdlMixerAudio* audio, std::ostream& err);
  WindowedRunner(const WindowedRunner&) = delete;
  WindowedRunner& operator=(const WindowedRunner&) = delete;
  ~WindowedRunner() override;

  // Runs frames until the game quits, the window closes or the screenshot is written.
  int run(fw::Runtime& runtime) override;
  // One frame: events, the game's frame, the screenshot when due, the swap, pacing.
  void frame();
  // One frame at a fixed frame time (seconds), as a scenario runs it: events,
  // the game's frame, drawn and shown; never paced, and no sound device or
  // gamepads are started.
  void fixedFrame(double seconds);
  // The window becomes that size (window coordinates), and the game is laid out for it.
  void resize(int width, int height);
  // Draws the game as it is now, without running a frame, and writes the
  // picture as PNG. Throws std::runtime_error when the file cannot be written.
  void writePicture(const std::filesystem::path& file);
  bool finished() const { return finished_; }

  std::int64_t framesDrawn() const { return frames_; }
  const FrameTiming& lastTiming() const { return timing_; }
  fw::Renderer& renderer() { return *renderer_; }
  fw::Window& window() { return *window_; }
  fw::Gamepads& gamepads() { return gamepads_; }
  // Off: frames run as fast as they can (benchmarks, tests).
  void setPacing(bool pacing) { pacing_ = pacing; }
  // Seconds of game time every frame advances by, whatever the real clock
  // says (0: the real clock's), so that a benchmark draws the same frames on
  // a fast machine as on a slow one.
  void setFixedStep(double seconds) { fixedStep_ = seconds; }
  // When the last frame's picture was handed to the display.
  std::chrono::steady_clock::time_point lastPresented() const { return presented_; }
  // From the next frame on, the run is recorded there (the window's size is
  // handed over again, so that the recording holds it).
  void setRecording(replay::Recording* recording) override;
  // The last line shown over the picture about a saved replay.
  const std::string& notice() const { return notice_; }
  // From the next frame on the window shows a replay through viewer: the
  // keys go to the viewer, the game hears nothing from the window.
  // The game's screen goes back to what a fresh start has: the replay gives
  // it the recorded one.
  void showReplay(replay::ReplayPlayer& player);

 private:
  // The window's next event, translated, after what the window does itself
  // with it (F11, being minimised); nullopt once none is waiting.
  std::optional<fw::WindowEvent> nextEvent();
  void pumpEvents();
  void pumpViewerEvents();
  void reportPointer(const fw::PointerInputEvent& event);
  void applySize();
  void afterFirstFrame();
  // Hands the clips the game made since the last look to the preparer (only with the sound device open).
  void prepareNewClips();
  void noteScene();
  void saveReplay();
  void drawOverlay(fw::OverlayPainter& painter);

  fw::Runtime& runtime_;
  WindowedOptions options_;
  fw::SdlMixerAudio* audio_;
  std::ostream& err_;
  std::unique_ptr<fw::Window> window_;
  std::unique_ptr<fw::Renderer> renderer_;
  fw::RenderModule* module_ = nullptr;
  fw::Gamepads gamepads_;
  std::unique_ptr<replay::InputBoundary> ownBoundary_;  // when nothing is recorded
  replay::InputBoundary* boundary_ = nullptr;
  replay::Recording* recording_ = nullptr;
  std::unique_ptr<ReplayViewer> viewer_;
  std::string notice_;
  double noticeUntil_ = 0.0;  // real seconds since start
  fw::FrameClock clock_;
  fw::ClipPreparer clips_;
  std::size_t assetsSeen_ = 0;  // of the asset library, looked through for clips
  FrameTiming timing_;
  std::int64_t frames_ = 0;
  bool finished_ = false;
  bool failed_ = false;
  bool pacing_ = true;
  double fixedStep_ = 0.0;
  std::chrono::steady_clock::time_point presented_;
  bool minimised_ = false;
  const void* lastScene_ = nullptr;
};

}  // namespace fareway
