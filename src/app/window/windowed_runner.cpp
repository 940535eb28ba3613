/*
 * Runs the game in an SDL window: each pass of frame() drains the window's events, runs one game
 * frame with its drawing, swaps the picture onto the display and paces itself. What drives the
 * game frame depends on what is attached: a replay viewer comes first, then a recording, then the
 * runner's own boundary. In live play boundary_ carries both input and screen size, so it must be
 * set before applySize() or an event pump runs. finished_ ends the loop, and failed_ becomes its
 * exit code. Sound and gamepads wait until frame() has presented the first picture.
 */
#include "app/window/windowed_runner.hpp"

#include <SDL2/SDL.h>

#include <chrono>
#include <ostream>
#include <stdexcept>

#include "app/window/ad_overlay.hpp"
#include "app/window/replay_viewer.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/audio_clip.hpp"
#include "engine/ui/ui_module.hpp"
#include "platform/sdl_mixer_audio.hpp"
#include "platform/window_events.hpp"
#include "render/png_file.hpp"
#include "render/render_module.hpp"
#include "render/renderer.hpp"
#include "replay/input_boundary.hpp"
#include "replay/recording.hpp"
#include "sdk/ads/mobile_ads.hpp"

namespace fareway {

namespace {

using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of the system's time cannot make a frame look negative
// or hours long.
double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

constexpr double kMinimisedRate = 20.0;      // frames per second while nothing is on screen
// 8 of 16.7 ms is a little under half, so a loading frame keeps about 8.7 ms for the game and its
// drawing.
constexpr double kLoadSliceSeconds = 0.008;  // of a 60 Hz frame's 16.7 ms
constexpr double kNoticeSeconds = 5.0;       // real seconds a line about a saved replay stays up

}  // namespace

WindowedRunner::WindowedRunner(fw::Runtime& runtime, WindowedOptions options, fw::SdlMixerAudio* audio,
                               std::ostream& err)
    : runtime_(runtime), options_(std::move(options)), audio_(audio), err_(err) {
  // Kept for the runner's whole life, even while a recording's boundary is in use, so that
  // setRecording(nullptr) has one to fall back to.
  ownBoundary_ =
      std::make_unique<replay::InputBoundary>(runtime_, nullptr, replay::Recording::kWindowTickSeconds);
  boundary_ = ownBoundary_.get();
  window_ = std::make_unique<fw::Window>(options_.window);
  renderer_ = std::make_unique<fw::Renderer>();
  module_ = runtime_.module<fw::RenderModule>();
  // A draw module that the runtime already has is reused. The runtime owns it either way, and the
  // destructor still calls it, so the runtime must outlive this runner.
  if (module_ == nullptr) module_ = &runtime_.addModule<fw::RenderModule>(runtime_);
  module_->setRenderer(renderer_.get());
  module_->setDrawing(true);
  // The callback captures this, which holds because renderer_ belongs to the runner and is
  // destroyed before the members that drawOverlay() reads.
  renderer_->setOverlay([this](fw::OverlayPainter& painter) { drawOverlay(painter); });
  // A background load builds for up to this long each frame, so that a level
  // takes as few frames as its building needs while the loading screen moves.
  runtime_.setAsyncBudget(kLoadSliceSeconds);
  // From here on the game may open web addresses in the player's browser.
  runtime_.services().setHeadless(false);
  runtime_.log().info("window " + std::to_string(window_->drawableWidth()) + "x" +
                      std::to_string(window_->drawableHeight()) + ", " + fw::Renderer::describeContext() +
                      (window_->vsync() ? ", vsync" : ", no vsync"));
  // Last, since it reads window_ and writes to both module_ and boundary_.
  applySize();
}

WindowedRunner::~WindowedRunner() {
  // The draw module stays in the runtime after the runner is gone, so it has to let go of the
  // renderer before that is destroyed.
  module_->setRenderer(nullptr);
  // The sound device goes with the window: later frames (none are due) would be silent.
  if (audio_ != nullptr) audio_->close();
  renderer_.reset();
  window_.reset();
}

void WindowedRunner::setRecording(replay::Recording* recording) {
  recording_ = recording;
  // The recording is borrowed, not owned: both pointers must stay valid until another call
  // replaces them or the runner stops running frames.
  boundary_ = recording != nullptr ? &recording->boundary() : ownBoundary_.get();
  applySize();
}

void WindowedRunner::showReplay(replay::ReplayPlayer& player) {
  // A non-null viewer_ is what frame() tests: from then on it pumps viewer events and advances the
  // viewer, and leaves recording_ and boundary_ alone.
  viewer_ = std::make_unique<ReplayViewer>(runtime_, player);
  // A replay opens no browser.
  runtime_.services().setHeadless(true);
  // The constructor's applySize() has already reported this window's size, so the UI and the ads
  // are put back to their defaults here.
  if (auto* ui = runtime_.module<fw::UiModule>())
    ui->setScreenSize(fw::UiModule::kDefaultWidth, fw::UiModule::kDefaultHeight);
  if (auto* ads = runtime_.module<fw::ads::MobileAds>()) ads->setDisplay(fw::ads::Display{});
}

void WindowedRunner::applySize() {
  const int w = window_->drawableWidth();
  const int h = window_->drawableHeight();
  module_->setTargetSize(w, h);
  boundary_->screen(w, h, window_->pixelScaleX());
}

// Does nothing without a recording. A failed save becomes a notice and a log line instead of an
// exception, so the game goes on. The notice runs on real time: saved at 12.0 s, it shows until
// 17.0 s.
void WindowedRunner::saveReplay() {
  if (recording_ == nullptr) return;
  try {
    const std::filesystem::path file = recording_->saveRecent(options_.dataFolder);
    notice_ = "Replay saved: " + file.string();
    runtime_.log().info(notice_);
  } catch (const std::exception& e) {
    notice_ = std::string("Cannot save the replay: ") + e.what();
    runtime_.log().error(notice_);
  }
  noticeUntil_ = runtime_.time().realtimeSinceStartup() + kNoticeSeconds;
}

// Painted from the bottom up: ads, then the viewer's overlay, then the notice, which therefore
// stays readable over both. An expired notice is only no longer drawn; notice_ keeps its text for
// notice().
void WindowedRunner::drawOverlay(fw::OverlayPainter& painter) {
  if (const auto* ads = runtime_.module<fw::ads::MobileAds>()) drawAds(*ads, painter);
  if (viewer_ != nullptr) viewer_->drawOverlay(painter);
  if (!notice_.empty() && runtime_.time().realtimeSinceStartup() < noticeUntil_) {
    const fw::Vec2 screen = fw::UiModule::screenSizeOf(&runtime_);
    const float w = screen.x;
    const float h = screen.y;
    // On a screen 1080 high a line is 32.4, so the band starts at about 1008.7, is 58.3 high and
    // leaves 13 free below it. At 400 high, 3 percent would be 12, and the minimum of 16 applies.
    const float line = std::max(16.0f, h * 0.03f);
    const fw::Rect band{0.0f, h - line * 2.2f, w, line * 1.8f};
    painter.fill(band, {0.0f, 0.0f, 0.0f, 0.7f});
    painter.text(notice_, band, line, fw::TextAnchor::MiddleCenter, {1.0f, 1.0f, 1.0f, 1.0f});
  }
}

// Events without a translation are skipped inside the loop, so nullopt means that the queue is
// empty and callers can drain it with a plain while.
std::optional<fw::WindowEvent> WindowedRunner::nextEvent() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    // Built anew for each event, because an earlier event in the same drain may have changed the
    // window's size or pixel scale.
    const fw::PointerSpace space{window_->pixelScaleX(), window_->pixelScaleY(),
                                 static_cast<float>(window_->drawableWidth()),
                                 static_cast<float>(window_->drawableHeight())};
    auto translated = fw::translateEvent(event, space);
    if (!translated) continue;
    // What the window does itself, whoever hears the event.
    if (const auto* key = std::get_if<fw::KeyEvent>(&*translated);
        key != nullptr && key->down && key->key == "f11") {
      window_->toggleFullscreen();
    }
    if (std::holds_alternative<fw::FocusEvent>(*translated)) {
      // The focus event only prompts the look; the window's flags decide. The same line therefore
      // clears minimised_ when the window comes back.
      minimised_ = (SDL_GetWindowFlags(window_->handle()) & SDL_WINDOW_MINIMIZED) != 0;
    }
    return translated;
  }
  return std::nullopt;
}

void WindowedRunner::pumpEvents() {
  while (const auto translated = nextEvent()) {
    if (const auto* key = std::get_if<fw::KeyEvent>(&*translated)) {
      if (key->down) {
        // Saved after the frame, as the pause panel's SAVE REPLAY is (which F9 also presses).
        if (key->key == "f9") runtime_.services().requestReplaySave();
        // Through the boundary, so that the recording has it, on to the ads and then the game.
        boundary_->reportKeyDown(key->key);
      } else {
        boundary_->reportKeyUp(key->key);
      }
    } else if (const auto* pointer = std::get_if<fw::PointerInputEvent>(&*translated)) {
      reportPointer(*pointer);
    } else if (std::holds_alternative<fw::ResizeEvent>(*translated)) {
      applySize();
    } else if (const auto* focus = std::get_if<fw::FocusEvent>(&*translated)) {
      // Keys held while the window loses focus never see their release: the boundary lets go of them.
      boundary_->focus(focus->focused);
    } else if (std::holds_alternative<fw::QuitEvent>(*translated)) {
      boundary_->quit();
    } else if (const auto* pad = std::get_if<fw::ControllerEvent>(&*translated)) {
      if (pad->added) {
        gamepads_.deviceAdded(pad->device);
      } else {
        gamepads_.deviceRemoved(pad->device);
      }
    }
  }
  // Applied once per drain, after pads that came or went have been noted. Before afterFirstFrame()
  // has started the gamepads, this is skipped.
  if (gamepads_.started()) gamepads_.apply(*boundary_);
}

void WindowedRunner::pumpViewerEvents() {
  while (const auto translated = nextEvent()) {
    if (const auto* key = std::get_if<fw::KeyEvent>(&*translated)) {
      // The viewer answers false to a key that should end the run. Key releases are not passed on
      // to it.
      if (key->down && !viewer_->key(key->key)) finished_ = true;
    } else if (std::holds_alternative<fw::ResizeEvent>(*translated)) {
      // The game keeps the screen it was recorded on; only the picture changes size.
      module_->setTargetSize(window_->drawableWidth(), window_->drawableHeight());
    } else if (std::holds_alternative<fw::QuitEvent>(*translated)) {
      finished_ = true;
    }
  }
}

void WindowedRunner::reportPointer(const fw::PointerInputEvent& e) {
  switch (e.phase) {
    case fw::PointerPhase::Down:
      boundary_->reportPointerDown(e.pointer, e.position);
      break;
    case fw::PointerPhase::Move:
      boundary_->reportPointerMove(e.pointer, e.position);
      break;
    case fw::PointerPhase::Up:
      boundary_->reportPointerUp(e.pointer, e.position);
      break;
  }
}

void WindowedRunner::afterFirstFrame() {
  if (audio_ != nullptr) audio_->open();
  // A failure here is only logged, and the run continues without gamepads.
  if (!gamepads_.start(options_.gamepadMappings)) {
    runtime_.log().info(std::string("no gamepads: ") + SDL_GetError());
  } else {
    for (const std::string& name : gamepads_.names()) runtime_.log().info("gamepad: " + name);
  }
}

// assetsSeen_ is both a count and the index to resume from: with 40 seen and 43 in the library,
// entries 40 to 42 are looked at. Nothing is counted while the device is closed, so clips made
// before it opened are caught by the first look afterwards. This relies on the library adding new
// assets at its end.
void WindowedRunner::prepareNewClips() {
  auto* assets = runtime_.module<fw::AssetLibrary>();
  if (audio_ == nullptr || !audio_->isOpen() || assets == nullptr || assets->size() == assetsSeen_) return;
  const auto& all = assets->assets();
  for (std::size_t i = assetsSeen_; i < all.size(); ++i) {
    if (const auto* clip = dynamic_cast<const fw::AudioClip*>(all[i].get()))
      clips_.prepare(clip->sharedSamples());
  }
  assetsSeen_ = all.size();
}

// Called after a swap, so the log line marks a picture that was really handed over. lastScene_ is
// only compared, never dereferenced, and may point to a scene that is gone.
void WindowedRunner::noteScene() {
  const fw::Scene* scene = runtime_.activeScene();
  if (scene == nullptr || scene == lastScene_) return;
  lastScene_ = scene;
  runtime_.log().info("scene " + scene->name() + ": first frame on screen");
}

void WindowedRunner::frame() {
  if (finished_) return;
  if (viewer_ != nullptr) {
    pumpViewerEvents();
    if (finished_) return;
  } else {
    pumpEvents();
    // A quit that came with the events just pumped ends the run before another game frame starts.
    if (runtime_.services().quitRequested()) {
      finished_ = true;
      return;
    }
  }
  // A minimised window stops the drawing only; the game itself keeps running.
  module_->setDrawing(!minimised_);
  const double ticked = clock_.tick();
  const double seconds = fixedStep_ > 0.0 ? fixedStep_ : ticked;
  const Clock::time_point start = Clock::now();
  if (viewer_ != nullptr) {
    viewer_->advance(seconds, *module_);
  } else if (recording_ != nullptr) {
    recording_->frame(seconds);
  } else {
    boundary_->frame(seconds);
  }
  // Taken after the game's frame, so a request from F9 and one that the game made during this
  // frame are both served now.
  if (runtime_.services().takeReplaySaveRequest()) saveReplay();
  timing_.draw = module_->lastDrawSeconds();
  // The draw phase runs inside the measured span, so it is subtracted: 12 ms in all with 5 ms of
  // drawing leaves 7 ms. A replay saved in this frame counts as simulation.
  timing_.simulate = secondsSince(start) - timing_.draw;
  prepareNewClips();

  const Clock::time_point presentStart = Clock::now();
  if (!minimised_) {
    ++frames_;
    // frames_ counts presented frames only, so minimised ones do not bring the screenshot closer.
    // The pixels are read before the swap, after which GL leaves the back buffer undefined. The
    // run ends whether or not the file could be written.
    if (options_.screenshot && frames_ == options_.afterFrames) {
      const int w = module_->width();
      const int h = module_->height();
      try {
        fw::writePng(*options_.screenshot, w, h, renderer_->readPixels(w, h));
      } catch (const std::exception& e) {
        err_ << "fareway: " << e.what() << "\n";
        failed_ = true;
      }
      finished_ = true;
    }
    window_->swap();
    presented_ = Clock::now();
    noteScene();
    if (frames_ == 1) afterFirstFrame();
  }
  // Also covers writing the screenshot and, in the first frame, opening the sound device and
  // gamepads.
  timing_.present = secondsSince(presentStart);
  // With vsync the swap waits for the display, which is no work of the frame's.
  if (!minimised_)
    renderer_->noteFrameWork(timing_.simulate + timing_.draw + (window_->vsync() ? 0.0 : timing_.present));
  // A replay's recorded quit leaves its window open on the verdict.
  if (viewer_ == nullptr && runtime_.services().quitRequested()) finished_ = true;
  // While minimised there is no swap that could wait for the display, so the fixed rate is what
  // keeps the loop from spinning: 20 a second is one pass every 50 ms.
  if (pacing_) {
    const double rate = minimised_ ? kMinimisedRate
                                   : fw::FrameClock::pacingRate(runtime_.time().targetFrameRate(),
                                                                window_->vsync(), window_->refreshRate());
    clock_.pace(rate);
  }
}

// Calls the runtime directly, so neither a recording's nor the boundary's frame() runs, and
// finished_ and quit requests are not looked at; the caller decides when to stop.
void WindowedRunner::fixedFrame(double seconds) {
  pumpEvents();
  module_->setDrawing(true);
  runtime_.frame(seconds);
  ++frames_;
  window_->swap();
  noteScene();
}

// The drawable size is read back from the window, since on a high-density display it can differ
// from the window coordinates given here.
void WindowedRunner::resize(int width, int height) {
  window_->setSize(width, height);
  applySize();
}

// Nothing is swapped, so the window keeps showing its last picture. Errors go to the caller,
// unlike those of the screenshot in frame().
void WindowedRunner::writePicture(const std::filesystem::path& file) {
  const int w = module_->width();
  const int h = module_->height();
  renderer_->drawFrame(runtime_, w, h);
  fw::writePng(file, w, h, renderer_->readPixels(w, h));
}

// The runtime given to the constructor is the one that runs; the parameter is ignored. The result
// is 1 only when the screenshot could not be written.
int WindowedRunner::run(fw::Runtime&) {
  while (!finished_) frame();
  return failed_ ? 1 : 0;
}

}  // namespace fareway
