#pragma once
// The fragment shaders of screen effects, by the `shader` name of their material. A material
// whose shader has no source here is looked up as the file "shaders/<name>.frag" under the
// assets folder; with neither, its passes copy the picture unchanged (one log line).
//
// A source is the body of a GLSL 330 core fragment shader without its #version line. It gets:
//   in vec2 uv;                        0..1 across the destination picture
//   out vec4 fragColor;
//   uniform sampler2D _MainTex;        the source picture (linear colour)
//   uniform vec4 _MainTex_TexelSize;   (1/width, 1/height, width, height)
//   uniform int _Pass;                 the pass index given to the blit
// plus, declared by the source itself where it uses them: each material property as a uniform
// of the same name (float, or vec4 for colours and vectors), each shader-global texture as a
// sampler2D of its name ("_CameraDepthTexture"), and each enabled keyword as a #define.
#include <string>
#include <string_view>

namespace platform::desktop {

void registerScreenShader(std::string name, std::string fragmentSource);
// The #version line and the declarations above, which every source is put after.
const char* screenShaderHeader();
// The registered source, or nullptr.
const std::string* findScreenShader(std::string_view name);

}  // namespace platform::desktop
