/*
 * Builds a GL program from two GLSL sources: each stage is compiled on its own, then both are
 * linked. The first step that fails ends the build with 0 and its message, and the GL objects made
 * up to then are deleted.
 */
#include "platform/backends/desktop/gl_program.h"

#include <vector>

namespace platform::desktop {

namespace {

// The compiler's or linker's message of a shader or program.
template <class GetValue, class GetLog>
std::string infoLog(GLuint id, GetValue getValue, GetLog getLog) {
  GLint length = 0;
  getValue(id, GL_INFO_LOG_LENGTH, &length);
  // The length GL reports includes the closing zero and is 0 when there is no message. One zeroed
  // char is kept even then, so that the result is a valid empty string.
  std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
  getLog(id, length, nullptr, log.data());
  return log.data();
}

// Our shaders are written in GLSL 330 core. WebGL 2 takes GLSL ES 3.00: the same bodies after
// its own version line and the precision they are written for.
std::string forThisGl(const std::string& source) {
#ifdef __EMSCRIPTEN__
  static const std::string desktop = "#version 330 core\n";
  // Only a source that begins with exactly this line is translated; one with even a blank line
  // before it passes through unchanged.
  if (source.compare(0, desktop.size(), desktop) == 0)
    return "#version 300 es\n"
           "precision highp float;\nprecision highp int;\n"
           "precision highp sampler2D;\nprecision highp sampler2DShadow;\n" +
           source.substr(desktop.size());
#endif
  return source;
}

GLuint compile(GLenum type, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(type);
  const std::string translated = forThisGl(source);
  const char* text = translated.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
          " shader: " + infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GLuint buildProgram(const std::string& vertexSource, const std::string& fragmentSource,
                    std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A shader still attached is only marked for deletion, so the program stays usable and the
  // shaders go when it does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  error = "link: " + infoLog(program, glGetProgramiv, glGetProgramInfoLog);
  glDeleteProgram(program);
  return 0;
}

// Needs no vertex buffer, just a draw of three vertices: ids 0, 1 and 2 give uv (0,0), (2,0) and
// (0,2), so corners at (-1,-1), (3,-1) and (-1,3). The parts beyond 1 are clipped.
const char* fullScreenVertexShader() {
  return R"(#version 330 core
out vec2 uv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

}  // namespace platform::desktop
