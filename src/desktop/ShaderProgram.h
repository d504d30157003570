#pragma once

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <string>

namespace desktop {

// A linked GLSL 3.30 program. Uniform setters find the location by name:
// asked of the driver once per name, then kept here (a look-up in the driver
// costs a string hash and a lock each time, a few hundred times a frame). The
// program must be in use.
class ShaderProgram {
public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(ShaderProgram&& other) noexcept;
  ShaderProgram& operator=(ShaderProgram&& other) noexcept;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; an invalid program and the compiler's log in error on failure.
  static ShaderProgram build(const char* vertexSource, const char* fragmentSource, std::string& error);

  bool valid() const { return id_ != 0; }
  void use() const;
  int location(const char* name) const;
  void set(const char* name, int v) const;
  void set(const char* name, float v) const;
  void set(const char* name, const glm::vec2& v) const;
  void set(const char* name, const glm::vec3& v) const;
  void set(const char* name, const glm::vec4& v) const;
  void set(const char* name, const glm::mat3& v) const;
  void set(const char* name, const glm::mat4& v) const;

private:
  struct Known {
    std::array<char, 28> name{};  // a copy: callers may pass a temporary's text
    int location = -1;
  };
  static constexpr std::size_t kKnown = 32;  // past this many names, the driver is asked every time

  unsigned id_ = 0;
  mutable std::array<Known, kKnown> known_{};
  mutable std::size_t knownCount_ = 0;
};

}  // namespace desktop
