/*
 * Holds the GLSL 3.30 sources as C strings, each handed out by a function that does no GL work.
 * Colours are computed in linear space: the visual shader converts its inputs from display values,
 * and the present shader converts the finished picture to sRGB. The lighting text is spliced into
 * both the visual and the sky shader, so a surface far away fades towards the same colours the sky
 * has behind it. Attribute locations and uniform names are a contract with the code that binds
 * them, and a change on one side needs the other.
 */
#include "platform/backends/desktop/scene_shaders.h"

#include <string>

namespace platform::desktop {

namespace {

// Light and fog shared by the visuals and the sky, so that the far course fades into the sky
// at the horizon. Colours are linear.
const char* kLighting = R"(
uniform vec3 uSunDir;       // towards the sun
uniform vec3 uSunColor;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform vec3 uSkyAmbient;
uniform vec3 uFogColor;
uniform vec3 uCameraPos;
uniform float uFogDensity;
uniform float uFogHeight;   // below this height the haze of the streets thickens
uniform float uTime;

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

vec3 skyColor(vec3 dir) {
  float h = clamp(dir.y, -1.0, 1.0);
  vec3 sky = mix(uSkyHorizon, uSkyTop, pow(clamp(h * 6.0, 0.0, 1.0), 0.7));
  sky = mix(sky, uFogColor, clamp(-h * 4.0, 0.0, 1.0));
  float sun = max(dot(dir, uSunDir), 0.0);
  sky += uSunColor * (pow(sun, 2000.0) * 5.0 + pow(sun, 40.0) * 0.15);
  return sky;
}

vec3 applyFog(vec3 color, vec3 worldPos) {
  vec3 toPoint = worldPos - uCameraPos;
  float dist = length(toPoint);
  float amount = 1.0 - exp(-pow(dist * uFogDensity, 1.6));
  float low = clamp((uFogHeight - worldPos.y) / 6.0, 0.0, 1.0);
  amount = max(amount, low * 0.85);
  // The distance haze is the horizon's colour, paler and greyer: what lies far off (the
  // skyline, the far course) is duller than what is near.
  vec3 horizon = skyColor(normalize(vec3(toPoint.x, 0.02, toPoint.z)));
  horizon = mix(horizon, vec3(dot(horizon, vec3(0.3, 0.55, 0.15))), 0.5) * 0.7;
  vec3 haze = mix(horizon, uFogColor, low);
  return mix(color, haze, clamp(amount, 0.0, 1.0));
}
)";

}  // namespace

// Places one instance and passes its look on to the fragment shader. The normal is divided by the
// squared length of each model column, which gives the inverse-transpose direction without
// inverting a matrix: a column of length 4 gets 4 / 16 = 1/4, as a stretched surface needs. This
// holds for rotation, scale and mirroring, not for shear; the floor of 1e-8 avoids division by
// zero on a flattened axis. Pattern coordinates are the unit mesh's position times the size in
// metres, so stripes and windows keep their size however large the shape is.
const char* visualVertexShader() {
  return R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aColor2;
layout(location = 8) in vec4 aParams;   // surface, pattern scale, casts shadows, rim light
layout(location = 9) in vec4 aSize;     // the visual's size in metres, its opacity
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vPattern;       // position on the visual in metres along its own axes
out vec3 vPatternNormal; // the unit mesh's normal
out vec4 vColor;
out vec4 vColor2;
out vec4 vParams;
out vec4 vLightPos;
out vec3 vSize;
out float vOpacity;
flat out vec3 vPlace;    // where the shape stands: one seed per shape for its picture
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vPlace = aModel3.xyz;
  vec4 world = model * vec4(aPos, 1.0);
  vec3 s2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz),
                 dot(aModel2.xyz, aModel2.xyz));
  vNormal = normalize(mat3(model) * (aNormal / max(s2, vec3(1e-8))));
  vWorldPos = world.xyz;
  vPattern = aPos * aSize.xyz;
  vPatternNormal = aNormal;
  vColor = aColor;
  vColor2 = aColor2;
  vParams = aParams;
  vSize = aSize.xyz;
  vOpacity = aSize.w;
  vLightPos = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";
}

// Picks a pattern by surface number, lights it, then adds rim light and fog. The number is
// rounded, because an interpolated float may arrive as 2.9999; numbers without a branch keep the
// plain base colour. The scale is held at 0.01 or more, since the patterns divide by it. `emit` is
// added after the light, so glowing parts stay bright in shadow, yet still fade in the fog. A
// shadow lookup outside the map counts as lit, and the 0.0015 taken off the depth (0.5 is compared
// as 0.4985) keeps surfaces from shadowing themselves.
const char* visualFragmentShader() {
  // Facade windows sit in cells `scale` wide and 3.2 m high, the pane filling 64 percent of the
  // width and 55 of the height; a hash of the cell of at least 0.55 lights it, about 45 percent of
  // them. The checker adds 0.001 before floor, so that a face lying right on a cell border does
  // not flicker between two colours: with scale 2, x = 3 gives floor(1.501) = 1, an odd cell. A
  // picture keeps a 0.3 m frame: a 6 x 4 m face shows 5.4 x 3.4 m, and one under 0.6 m shows none.
  static const std::string source = std::string(R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vPattern;
in vec3 vPatternNormal;
in vec4 vColor;
in vec4 vColor2;
in vec4 vParams;
in vec4 vLightPos;
in vec3 vSize;
in float vOpacity;
flat in vec3 vPlace;
out vec4 fragColor;
uniform sampler2DShadow uShadowMap;
)") + kLighting + R"(
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float smoothNoise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x),
             mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), f.x), f.y);
}

// One comparison through the shadow map's linear filter: a soft 2 x 2 edge at the cost of one.
float shadowAt() {
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  return texture(uShadowMap, vec3(p.xy, p.z - 0.0015));
}

// One of four posters, chosen by `pick` (0..1): flat shapes in the billboard's colour and a
// second one of a small palette, with pale lines of "text"; never a bright disc, which would
// read as a second sun. `q` runs from -1 to 1 across the picture.
vec3 poster(vec2 q, vec3 accent, float pick) {
  vec3 palette[4] = vec3[4](vec3(0.05, 0.42, 0.48), vec3(0.08, 0.12, 0.35), vec3(0.55, 0.6, 0.08),
                            vec3(0.35, 0.08, 0.4));
  int design = int(pick * 4.0) % 4;
  vec3 ground = palette[design];
  vec3 ink = vec3(0.8, 0.78, 0.72);
  vec3 c = ground;
  if (design == 0) {            // a diagonal split
    if (q.x * 0.6 + q.y > 0.1) c = accent;
  } else if (design == 1) {     // a bold band across, lines under it
    if (abs(q.y - 0.25) < 0.22) c = accent;
    if (q.y < -0.2 && abs(q.x) < 0.7 && fract(q.y * 4.0) < 0.35) c = ink;
  } else if (design == 2) {     // a tall block on the left, lines on the right
    if (q.x < -0.3) c = accent;
    if (q.x > -0.15 && q.x < 0.85 && abs(q.y) < 0.6 && fract(q.y * 3.0) < 0.3) c = ink;
  } else {                      // a ring, dark inside
    float r = length(q * vec2(1.8, 1.0) - vec2(-0.6, 0.0));
    if (abs(r - 0.55) < 0.14) c = accent;
    if (q.x > 0.2 && q.x < 0.9 && abs(q.y) < 0.5 && fract(q.y * 2.5) < 0.35) c = ink;
  }
  return c;
}

// The two coordinates across the face the fragment is on, in metres.
vec2 faceCoords() {
  vec3 n = abs(vPatternNormal);
  if (n.y > 0.5) return vPattern.xz;
  if (n.x > 0.5) return vPattern.zy;
  return vPattern.xy;
}

void main() {
  int surface = int(vParams.x + 0.5);
  float scale = max(vParams.y, 0.01);
  vec3 base = toLinear(vColor.rgb);
  vec3 second = toLinear(vColor2.rgb);
  vec3 emit = vec3(0.0);
  float alpha = 1.0;
  vec2 fc = faceCoords();
  bool top = vPatternNormal.y > 0.5;
  if (surface == 1) {            // facade: light concrete on top, window rows on the sides
    if (top) {
      base = toLinear(vec3(0.72, 0.70, 0.66)) * (0.96 + 0.04 * hash(floor(fc / 2.0)));
      vec2 edge = vSize.xz * 0.5 - abs(vPattern.xz);
      if (min(edge.x, edge.y) < 0.35) base = toLinear(vec3(0.9, 0.88, 0.84));
    } else if (abs(vPatternNormal.y) < 0.5) {
      // Looked down on, as into the gap between two roofs, the wall takes a sheen of the pale
      // haze of the streets it faces and a dark pane mirrors it; seen level from afar neither
      // shows.
      vec3 look = normalize(vWorldPos - uCameraPos);
      vec3 haze = skyColor(reflect(look, normalize(vNormal))) * smoothstep(0.15, 0.5, -look.y);
      emit = haze * 0.12;
      vec2 cell = vec2(scale, 3.2);
      vec2 f = fract(fc / cell);
      vec2 id = floor(fc / cell);
      if (f.x > 0.18 && f.x < 0.82 && f.y > 0.25 && f.y < 0.8) {
        float on = step(0.55, hash(id));
        base = mix(base * 0.35, second, on * 0.2);
        // A dark pane mirrors the haze faintly, brighter towards its top, so that it reads as
        // glass and not as a flat pale tile.
        float sheen = 0.06 + 0.1 * smoothstep(0.25, 0.8, f.y);
        emit = second * on * (0.6 + 0.4 * hash(id + 7.0)) + haze * (1.0 - on) * sheen;
      }
    }
  } else if (surface == 2) {     // bands
    if (fract(vPattern.y / scale) < 0.5) base = second;
  } else if (surface == 3) {     // diagonal stripes
    if (fract((fc.x + fc.y) / scale) < 0.5) base = second;
  } else if (surface == 4) {     // checker
    vec3 q = floor(vPattern / scale + 0.001);
    if (mod(q.x + q.y + q.z, 2.0) > 0.5) base = second;
  } else if (surface == 5) {     // see-through grid
    vec2 f = fract(fc / scale);
    float bar = 0.14;
    if (f.x > bar && f.y > bar) discard;
  } else if (surface == 6) {     // glow with an arrow on top
    emit = base * 1.6;
    if (top) {
      // Chevrons whose tips point along +z, the way the runners go (away from the camera).
      vec2 p = vec2(abs(fc.x) / scale, 1.0 - fract(fc.y / scale));
      if (p.y - 0.2 > p.x && p.y - 0.2 < p.x + 0.3) emit = second * 2.0;
    }
  } else if (surface == 7) {     // fog layer
    // Soft drifting wisps (smooth noise: no tiles, nothing that jumps from frame to frame).
    vec2 drift = vWorldPos.xz * 0.05 + vec2(uTime * 0.02, uTime * 0.013);
    float n = smoothNoise(drift * 4.0) * 0.5 + smoothNoise(drift * 9.0) * 0.5;
    alpha = vColor.a * (0.75 + 0.25 * n);
    emit = base * 0.6;
  } else if (surface == 8) {     // framed picture on the faces that look along z
    if (abs(vPatternNormal.z) > 0.5) {
      vec2 q = fc;
      vec2 size = vSize.xy;
      vec2 inner = size * 0.5 - 0.3;
      if (abs(q.x) < inner.x && abs(q.y) < inner.y) {
        base = poster(q / inner, second, hash(floor(vPlace.xz * 0.5) + 3.0));
        emit = base * 0.35;
      }
    }
  }
  vec3 n = normalize(vNormal);
  float sun = max(dot(n, uSunDir), 0.0) * (surface == 7 ? 1.0 : shadowAt());
  vec3 ambient = mix(uGround, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 color = base * (ambient + uSunColor * sun) + emit;
  if (vParams.w > 0.0) {
    float facing = 1.0 - max(dot(n, normalize(uCameraPos - vWorldPos)), 0.0);
    // The player's rim: a pink light no rival and no course piece carries.
    color += vec3(1.0, 0.42, 0.85) * pow(facing, 2.5) * vParams.w;
  }
  color = applyFog(color, vWorldPos);
  fragColor = vec4(color, alpha * vOpacity);
}
)";
  // The string is static because the caller gets a pointer into it: it is joined once, on the
  // first call, and stays valid until the program ends. The lighting text goes in after the
  // #version line, which has to come first in a shader.
  return source.c_str();
}

// Uses the same locations as the visual vertex shader, because the shadow buckets are set up with
// the same vertex layout. Location 1, the normal, is left unread, as only depth counts here.
const char* shadowVertexShader() {
  return R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
  gl_Position = uLightViewProj * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0));
}
)";
}

// Writes no colour: the shadow framebuffer has no colour attachment, and the depth is stored by
// the fixed part of the pipeline.
const char* shadowFragmentShader() {
  return R"(#version 330 core
void main() {}
)";
}

// Turns each pixel into a view ray: uv (1, 0.5) becomes p = (1, 0), the forward axis plus the
// right axis times uTanHalf.x, the middle of the right edge. The colour depends on the direction
// only, not on the camera's place. It reaches the top colour where the ray's y is 1/6 and the
// plain fog colour at -1/4. The depth is set to 1.0, the far plane, so whatever was drawn nearer
// hides it.
const char* skyFragmentShader() {
  static const std::string source = std::string(R"(#version 330 core
in vec2 uv;
out vec4 fragColor;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTanHalf;   // tan of half the field of view, across and up
)") + kLighting + R"(
void main() {
  vec2 p = uv * 2.0 - 1.0;
  gl_FragDepth = 1.0;
  vec3 dir = normalize(uForward + uRight * p.x * uTanHalf.x + uUp * p.y * uTanHalf.y);
  fragColor = vec4(skyColor(dir), 1.0);
}
)";
  return source.c_str();
}

// Spans a quad from the camera's right and up axes, so it faces the viewer. A length above zero
// makes it a streak: up becomes the world direction times the length, and the width shrinks to
// 0.3. With size 0.5 and length 4, the quad reaches 2 m to either end and 0.15 m to either side.
// The direction must not be zero then, as it is normalized.
const char* particleVertexShader() {
  return R"(#version 330 core
layout(location = 0) in vec4 aCorner;   // corner (-1..1, -1..1), unused
layout(location = 1) in vec4 aCenter;   // world centre, size
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aStretch;  // world direction of a streak, its length
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 right = uRight;
  vec3 up = uUp;
  float length = aStretch.w;
  if (length > 0.0) { up = normalize(aStretch.xyz) * length; right = uRight * 0.3; }
  vec3 p = aCenter.xyz + (right * aCorner.x + up * aCorner.y) * aCenter.w;
  vCorner = aCorner.xy;
  vColor = aColor;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";
}

// Cuts the quad to a disc, or an ellipse for a streak, fading towards the rim: halfway out the
// alpha is 1 - 0.25 = 0.75 of the particle's own. The factor 1.5 lifts the colour above its linear
// value, so particles glow a little.
const char* particleFragmentShader() {
  return R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float d = length(vCorner);
  if (d > 1.0) discard;
  fragColor = vec4(pow(vColor.rgb, vec3(2.2)) * 1.5, vColor.a * (1.0 - d * d));
}
)";
}

// The last step to the screen. The shoulder c / (1 + 0.15 c) maps 1.0 to about 0.87, so clipping
// starts near 1.18 instead of 1.0. The sRGB curve is straight below 0.0031308 and a power above
// it; the clamp before it keeps pow away from negative values. The result is already encoded, so a
// target that encodes to sRGB by itself would do it twice.
const char* presentFragmentShader() {
  return R"(#version 330 core
in vec2 uv;
out vec4 fragColor;
uniform sampler2D _MainTex;
// Pictures hold linear colour; the screen wants sRGB.
vec3 toSrgb(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}
void main() {
  vec3 c = texture(_MainTex, uv).rgb;
  c = c / (1.0 + c * 0.15);   // a soft shoulder, so glowing pads do not clip hard
  fragColor = vec4(toSrgb(c), 1.0);
}
)";
}

}  // namespace platform::desktop
