/*
 * Holds the colour-grading fragment shader as GLSL text. Sharpening and blur work on linear light;
 * the result is then turned into display values for tint, exposure, hue, saturation, contrast,
 * brightness, gamma and vignette, and turned back at the end. The order matters, since most steps
 * do not commute.
 */
#include "platform/backends/desktop/effects/grading_shader.h"

namespace platform::desktop {

// Neutral values are not all zero: _Brightness is neutral at 0.5, _Contrast and _Saturation at 1,
// _Exposure and _Gamma at 0. _HueVector has to be of unit length for a pure rotation. Negative
// colours are clamped before each fractional power, where GLSL leaves pow undefined. In a corner
// dot(d, d) is 1, so a _Vignette of 1 leaves 1 - 0.4 = 0.6 of the light.
const char* gradingShaderSource() {
  return R"(
uniform vec4 _Color;
uniform float _HueCos;
uniform float _HueSin;
uniform vec4 _HueVector;
uniform float _Contrast;
uniform float _Brightness;
uniform float _Saturation;
uniform float _Exposure;
uniform float _Gamma;
uniform float _Vignette;
#ifdef BLUR
uniform float _Blur;
uniform sampler2D _MaskTex;
#endif
#ifdef SHARPEN
uniform float _CentralFactor;
uniform float _SideFactor;
#endif

// Pictures hold linear light; the grading works on display values, where mid grey is 0.5.
const float kDisplayGamma = 2.2;
const vec3 kLuma = vec3(0.2126, 0.7152, 0.0722);

// The source picture `offset` pixels away from this one.
vec3 near(vec2 offset) {
  return texture(_MainTex, uv + offset * _MainTex_TexelSize.xy).rgb;
}

void main() {
  vec4 source = texture(_MainTex, uv);
  vec3 c = source.rgb;
#ifdef SHARPEN
  // Centre weight and four side weights that sum to 1: flat areas stay as they are.
  c = _CentralFactor * c -
      _SideFactor * (near(vec2(1.0, 0.0)) + near(vec2(-1.0, 0.0)) + near(vec2(0.0, 1.0)) +
                     near(vec2(0.0, -1.0)));
#endif
#ifdef BLUR
  // A 3 x 3 binomial kernel with taps 1.5 pixels apart (each tap averages two pixels), blended
  // in by the blur strength where the mask is white.
  vec3 blurred =
      (4.0 * source.rgb +
       2.0 * (near(vec2(1.5, 0.0)) + near(vec2(-1.5, 0.0)) + near(vec2(0.0, 1.5)) +
              near(vec2(0.0, -1.5))) +
       near(vec2(1.5, 1.5)) + near(vec2(-1.5, 1.5)) + near(vec2(1.5, -1.5)) +
       near(vec2(-1.5, -1.5))) / 16.0;
  c = mix(c, blurred, clamp(_Blur, 0.0, 1.0) * texture(_MaskTex, uv).r);
#endif
  c = pow(max(c, 0.0), vec3(1.0 / kDisplayGamma));
  c *= _Color.rgb;
  c *= exp2(_Exposure);
  // Rotation about the grey axis (Rodrigues' formula).
  vec3 k = _HueVector.xyz;
  c = c * _HueCos + cross(k, c) * _HueSin + k * dot(k, c) * (1.0 - _HueCos);
  c = mix(vec3(dot(c, kLuma)), c, _Saturation);
  c = (c - 0.5) * _Contrast + 0.5;
  c *= 2.0 * _Brightness;
  c = pow(max(c, 0.0), vec3(exp2(-_Gamma)));
  // 0 at the centre, 1 in the corners.
  vec2 d = (uv - 0.5) * 1.41421356;
  c *= clamp(1.0 - 0.4 * _Vignette * dot(d, d), 0.0, 1.0);
  fragColor = vec4(pow(c, vec3(kDisplayGamma)), source.a);
}
)";
}

}  // namespace platform::desktop
