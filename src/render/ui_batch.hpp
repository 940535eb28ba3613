#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "engine/core/math.hpp"
#include "engine/ui/rect.hpp"

namespace fw {

class GlProgram;

// Screen-space triangles in pixels, drawn in the order they were added with
// blending; runs that share a texture go in one draw call.
class UiBatch {
 public:
  struct Vertex {
    Vec2 position;  // screen pixels, origin top left
    Vec2 uv;
    Vec4 color;
  };

  UiBatch();
  UiBatch(const UiBatch&) = delete;
  UiBatch& operator=(const UiBatch&) = delete;
  ~UiBatch();

  void quad(const Rect& rect, const Vec2& uvMin, const Vec2& uvMax, const Vec4& color, GLuint texture);
  void triangle(const Vertex& a, const Vertex& b, const Vertex& c, GLuint texture);
  // Draws everything added since the last flush on a screen of that size, then empties the batch.
  void flush(GlProgram& program, const Vec2& screen);
  std::size_t drawCalls() const { return drawCalls_; }

 private:
  struct Run {
    GLuint texture;
    GLsizei first;
    GLsizei count;
  };
  void add(const Vertex& v, GLuint texture);

  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  std::size_t capacity_ = 0;  // vertices the buffer holds
  std::size_t drawCalls_ = 0;
};

}  // namespace fw
