#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace fw {

struct WindowOptions {
  std::string title = "Fareway";
  int width = 1280;  // pixels of the window (not in fullscreen)
  int height = 720;
  bool fullscreen = false;  // borderless, at the desktop's resolution
};

// Opening the window failed: no display, no OpenGL 3.3, ...
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The game's SDL window with its OpenGL 3.3 core context, current on the
// calling thread, swapping with vsync where the driver offers it.
class Window {
 public:
  // Throws WindowError with SDL's reason.
  explicit Window(const WindowOptions& options);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // Framebuffer pixels (more than the window's size on high-density screens).
  int drawableWidth() const;
  int drawableHeight() const;
  // Framebuffer pixels per window coordinate, as mouse positions come in window coordinates.
  float pixelScaleX() const;
  float pixelScaleY() const;

  bool fullscreen() const { return fullscreen_; }
  void setFullscreen(bool fullscreen);
  void toggleFullscreen() { setFullscreen(!fullscreen_); }

  // The window's size (in window coordinates), as a resize or a rotation makes
  // it; out of fullscreen first. The display may grant less.
  void setSize(int width, int height);

  void swap();
  // The swap waits for the display's refresh.
  bool vsync() const { return vsync_; }
  // Hz of the display the window is on; 0 when the display does not say.
  int refreshRate() const;
  std::uint32_t id() const;
  SDL_Window* handle() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  bool vsync_ = false;
};

}  // namespace fw
