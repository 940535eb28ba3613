#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.hpp"

namespace fw {

// A linked GLSL program with its uniforms looked up by name once.
class GlProgram {
 public:
  // Compiles and links; throws std::runtime_error with the driver's log,
  // naming the program, when either fails.
  GlProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource);
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  void use() const { glUseProgram(id_); }
  GLuint id() const { return id_; }
  // -1 for a uniform the program does not have (GL ignores writes to it).
  GLint uniform(const char* name);

  void set(const char* name, int v) { glUniform1i(uniform(name), v); }
  void set(const char* name, float v) { glUniform1f(uniform(name), v); }
  void set(const char* name, const Vec2& v) { glUniform2f(uniform(name), v.x, v.y); }
  void set(const char* name, const Vec3& v) { glUniform3f(uniform(name), v.x, v.y, v.z); }
  void set(const char* name, const Vec4& v) { glUniform4f(uniform(name), v.x, v.y, v.z, v.w); }
  void set(const char* name, const Mat4& m);
  void set(const char* name, const glm::mat3& m);

 private:
  std::string name_;
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace fw
