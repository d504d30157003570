/*
 * Compiles a vertex and a fragment shader, links them into one GL program and sets its uniforms by
 * name. build() runs compile() for each stage and returns an object whose id_ is 0 when a step
 * fails. The object owns the GL program: a move hands over id_, and the destructor deletes it. The
 * setters go through location(), which fills the name table as new names come up. glUniform calls
 * write to the program in use, so use() comes before them.
 */
#include "desktop/ShaderProgram.h"

#include "desktop/Gl.h"
#include <glm/gtc/type_ptr.hpp>

#include <cstring>
#include <utility>

namespace desktop {

namespace {

std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  return log;
}

// The source follows the platform's preamble (version and precision lines).
GLuint compile(GLenum type, const char* source, std::string& error) {
  const GLuint s = glCreateShader(type);
  // GLSL wants the version line first, so the preamble leads; the null lengths below mean both
  // strings end at their zero.
  const char* parts[2] = {kShaderPreamble, source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            " shader does not compile: " + shaderLog(s);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (id_ != 0) glDeleteProgram(id_);
}

// Locations belong to one linked program, so the table moves along with id_; the source keeps id 0
// and deletes nothing.
ShaderProgram::ShaderProgram(ShaderProgram&& o) noexcept
    : id_(std::exchange(o.id_, 0u)), known_(o.known_), knownCount_(std::exchange(o.knownCount_, 0u)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& o) noexcept {
  if (this != &o) {
    if (id_ != 0) glDeleteProgram(id_);
    id_ = std::exchange(o.id_, 0u);
    known_ = o.known_;
    knownCount_ = std::exchange(o.knownCount_, 0u);
  }
  return *this;
}

ShaderProgram ShaderProgram::build(const char* vs, const char* fs, std::string& error) {
  ShaderProgram p;
  const GLuint v = compile(GL_VERTEX_SHADER, vs, error);
  if (v == 0) return p;
  const GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
  if (f == 0) {
    glDeleteShader(v);
    return p;
  }
  const GLuint id = glCreateProgram();
  glAttachShader(id, v);
  glAttachShader(id, f);
  glLinkProgram(id);
  // Attached shaders are only marked here; GL frees them along with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (ok == 0) {
    GLint length = 0;
    glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(id, length, nullptr, log.data());
    error = "shader program does not link: " + log;
    glDeleteProgram(id);
    return p;
  }
  // Set only after a successful link, so valid() is false on every failure path.
  p.id_ = id;
  return p;
}

void ShaderProgram::use() const { glUseProgram(id_); }
int ShaderProgram::location(const char* name) const {
  for (std::size_t i = 0; i < knownCount_; ++i)
    if (std::strcmp(known_[i].name.data(), name) == 0) return known_[i].location;
  // A name the program lacks gives -1, which is remembered too; glUniform calls ignore that
  // location.
  const int at = glGetUniformLocation(id_, name);
  const std::size_t length = std::strlen(name);
  // A name of 27 characters and its zero just fit the 28 bytes; a longer one is never stored and
  // goes to the driver each time.
  if (knownCount_ < kKnown && length < Known{}.name.size()) {
    Known& k = known_[knownCount_++];
    std::memcpy(k.name.data(), name, length + 1);
    k.location = at;
  }
  return at;
}
void ShaderProgram::set(const char* n, int v) const { glUniform1i(location(n), v); }
void ShaderProgram::set(const char* n, float v) const { glUniform1f(location(n), v); }
void ShaderProgram::set(const char* n, const glm::vec2& v) const { glUniform2fv(location(n), 1, glm::value_ptr(v)); }
void ShaderProgram::set(const char* n, const glm::vec3& v) const { glUniform3fv(location(n), 1, glm::value_ptr(v)); }
void ShaderProgram::set(const char* n, const glm::vec4& v) const { glUniform4fv(location(n), 1, glm::value_ptr(v)); }
// GL_FALSE means no transposing: glm stores matrices by column, as GL reads them.
void ShaderProgram::set(const char* n, const glm::mat3& v) const {
  glUniformMatrix3fv(location(n), 1, GL_FALSE, glm::value_ptr(v));
}
void ShaderProgram::set(const char* n, const glm::mat4& v) const {
  glUniformMatrix4fv(location(n), 1, GL_FALSE, glm::value_ptr(v));
}

}  // namespace desktop
