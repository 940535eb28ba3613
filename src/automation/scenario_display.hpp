#pragma once

#include <filesystem>

namespace fw {
class Runtime;
}

namespace fareway::scenario {

// What a scenario's frames are shown on: nothing (a headless run) or a window
// with the renderer. Every frame of a run goes through it, and so do the
// window's size and its picture.
class ScenarioDisplay {
 public:
  virtual ~ScenarioDisplay() = default;

  // One frame of the game at that frame time (seconds); in a window it is
  // drawn and shown, never paced.
  virtual void frame(double seconds) = 0;
  // Pixels of the window, or of the screen a headless run lays its UI and
  // its ads out on.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // That size from now on, as a resize or a rotation makes it.
  virtual void resize(int width, int height) = 0;
  // Writes the picture on show as PNG; false, and nothing written, without a
  // window. Throws std::runtime_error when the file cannot be written.
  virtual bool screenshot(const std::filesystem::path& file) = 0;
};

// A headless run's screen: frames are run, not drawn; the UI and the ad
// network are laid out for its size.
class HeadlessDisplay final : public ScenarioDisplay {
 public:
  // As a window opens without --size.
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;

  explicit HeadlessDisplay(fw::Runtime& runtime, int width = kWidth, int height = kHeight);

  void frame(double seconds) override;
  int width() const override { return width_; }
  int height() const override { return height_; }
  void resize(int width, int height) override;
  bool screenshot(const std::filesystem::path&) override { return false; }

 private:
  fw::Runtime& runtime_;
  int width_;
  int height_;
};

}  // namespace fareway::scenario
