/*
 * Collects coloured, textured triangles in memory and hands them to OpenGL in one upload. Vertices
 * pass through add, which extends the last run or opens a new one when the texture changes; flush
 * draws the runs in order and empties the batch. Blending and depth state are left to the caller.
 * A GL context must be current when a batch is made, flushed or destroyed.
 */
#include "render/ui_batch.hpp"

#include <algorithm>
#include <cstddef>

#include "render/gl_program.hpp"

namespace fw {

UiBatch::UiBatch() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // glVertexAttribPointer stores the buffer bound at that moment in the vertex array, so vbo_ has
  // to be bound before the attributes are described.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
}

UiBatch::~UiBatch() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void UiBatch::add(const Vertex& v, GLuint texture) {
  // Only the last run is compared, which keeps the drawing order: triangles with textures A, A, B,
  // A make three runs, not two.
  if (runs_.empty() || runs_.back().texture != texture) {
    runs_.push_back({texture, static_cast<GLsizei>(vertices_.size()), 0});
  }
  vertices_.push_back(v);
  ++runs_.back().count;
}

void UiBatch::triangle(const Vertex& a, const Vertex& b, const Vertex& c, GLuint texture) {
  add(a, texture);
  add(b, texture);
  add(c, texture);
}

void UiBatch::quad(const Rect& r, const Vec2& uvMin, const Vec2& uvMax, const Vec4& color, GLuint texture) {
  const Vertex tl{{r.x, r.y}, uvMin, color};
  const Vertex tr{{r.x + r.width, r.y}, {uvMax.x, uvMin.y}, color};
  const Vertex bl{{r.x, r.y + r.height}, {uvMin.x, uvMax.y}, color};
  const Vertex br{{r.x + r.width, r.y + r.height}, uvMax, color};
  // Both triangles share the diagonal from bottom left to top right and wind the same way.
  triangle(tl, bl, tr, texture);
  triangle(tr, bl, br, texture);
}

void UiBatch::flush(GlProgram& program, const Vec2& screen) {
  // Reset before the early return, so an empty flush reports no draw calls.
  drawCalls_ = 0;
  if (vertices_.empty()) return;
  program.use();
  program.set("uScreen", screen);
  program.set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
  // Fresh storage every time: writing into storage the GL is still drawing
  // from would make it wait for those draws to finish.
  capacity_ = std::max(capacity_, vertices_.size());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
  for (const Run& run : runs_) {
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glDrawArrays(GL_TRIANGLES, run.first, run.count);
    ++drawCalls_;
  }
  glBindVertexArray(0);
  // Both lists must be emptied together, since the runs index into the vertices.
  vertices_.clear();
  runs_.clear();
}

}  // namespace fw
