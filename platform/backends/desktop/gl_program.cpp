/*
 * Compiles and links a vertex and a fragment shader, and on failure returns 0 with a message that
 * starts with the stage that failed. Each failing path deletes the GL objects made so far, so the
 * caller has nothing to release.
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
  // With no message the buffer is one zeroed character, which reads as an empty string.
  std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
  getLog(id, length, nullptr, log.data());
  return log.data();
}

GLuint compile(GLenum type, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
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
  // GL keeps attached shaders until the program itself is deleted, so the names can be given up
  // here.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  error = "link: " + infoLog(program, glGetProgramiv, glGetProgramInfoLog);
  glDeleteProgram(program);
  return 0;
}

// gl_VertexID 0, 1, 2 gives p = (0,0), (2,0), (0,2) and positions (-1,-1), (3,-1), (-1,3). The
// parts beyond the screen are clipped, which leaves uv 0..1.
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
