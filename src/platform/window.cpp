/*
 * Opens an SDL window with an OpenGL context and answers questions about its size, scale and
 * display. The constructor goes from video subsystem to driver check, GL attributes, window,
 * context and swap interval, and a step that throws first undoes those before it. Sizes are asked
 * of SDL on each call, while fullscreen and vsync are remembered in fields.
 */
#include "platform/window.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>

namespace fw {

Window::Window(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw WindowError(std::string("no display to open a window on: ") + SDL_GetError());
  }
  // Without a display SDL falls back to drawing off screen, where no player
  // would ever see the game; that is only wanted when asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // An "offscreen" driver passes when SDL_VIDEODRIVER is exactly "offscreen", and is refused when
  // the variable is unset or names another driver.
  if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw WindowError("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  }
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  std::uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(options.width, 1), std::max(options.height, 1), flags);
  if (window_ == nullptr) {
    // The message is copied first because the cleanup calls may replace SDL's error text.
    const std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw WindowError("cannot open a window: " + why);
  }
  fullscreen_ = options.fullscreen;
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    const std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw WindowError("cannot get an OpenGL 3.3 core context: " + why);
  }
  // Adaptive vsync where the driver has it, else plain vsync.
  vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  // A driver may accept the request and still not wait, so the interval in force decides.
  vsync_ = vsync_ && SDL_GL_GetSwapInterval() != 0;
}

Window::~Window() {
  // The context goes before its window, and both before the subsystem they depend on.
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::drawableWidth() const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // At least 1, so that callers can divide by the size even when the window has no drawable area.
  return std::max(w, 1);
}

int Window::drawableHeight() const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return std::max(h, 1);
}

float Window::pixelScaleX() const {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // A window 1280 coordinates wide with 2560 framebuffer pixels gives 2.0; a window without width
  // counts as unscaled.
  return w > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(w) : 1.0f;
}

float Window::pixelScaleY() const {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h > 0 ? static_cast<float>(drawableHeight()) / static_cast<float>(h) : 1.0f;
}

void Window::setFullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_) return;
  // The field follows only a change that SDL reports as done, so after a failure the same request
  // is tried again.
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = fullscreen;
}

void Window::setSize(int width, int height) {
  setFullscreen(false);
  SDL_SetWindowSize(window_, std::max(width, 1), std::max(height, 1));
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

int Window::refreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

std::uint32_t Window::id() const { return SDL_GetWindowID(window_); }

}  // namespace fw
