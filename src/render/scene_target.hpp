#pragma once

#include <epoxy/gl.h>

namespace fw {

// An offscreen picture of the 3D scene at a lower resolution than the
// window, scaled up onto it afterwards: on a software renderer the pixels
// are most of a frame's cost. Needs a current GL context for its whole life.
class SceneTarget {
 public:
  SceneTarget() = default;
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;
  ~SceneTarget();

  // Makes it the framebuffer drawn into, sized width x height pixels (made or remade as needed).
  void bind(int width, int height);
  // Scales its picture up onto the window's framebuffer of that size, which is bound afterwards.
  void present(int windowWidth, int windowHeight);
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void release();

  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace fw
