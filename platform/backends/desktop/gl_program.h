#pragma once
// Compiling and linking GLSL 330 core programs; a failure is a clear message, never a crash.
#include "platform/backends/desktop/gl.h"

#include <string>

namespace platform::desktop {

// The linked program, or 0 with the compiler's message in `error`.
GLuint buildProgram(const std::string& vertexSource, const std::string& fragmentSource,
                    std::string& error);

// The vertex shader of full-screen passes: one triangle covering the picture, `uv` 0..1.
const char* fullScreenVertexShader();

}  // namespace platform::desktop
