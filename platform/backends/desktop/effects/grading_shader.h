#pragma once
// The colour-grading screen shader: the fragment shader of the material the ColorGrading effect
// draws through. Its formulas are documented in docs/presentation.md; each step reads the
// material property of the same name.
namespace platform::desktop {

// The shader name a grading material runs ("ColorGrading").
inline constexpr const char* kGradingShader = "ColorGrading";

// The body of the GLSL 330 core fragment shader, without its #version line and the screen
// effect header (uv, fragColor, _MainTex, _MainTex_TexelSize). The keywords BLUR and SHARPEN
// select its variants as #defines.
const char* gradingShaderSource();

}  // namespace platform::desktop
