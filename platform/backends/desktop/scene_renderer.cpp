/*
 * Renders a frame of the 3D view from the scene's Visuals and particle effects. init() makes the
 * programs, meshes, vertex arrays and shadow map once and must succeed before draw() runs. Each
 * draw() first sets the sun's matrix; gather() then culls the Visuals against camera and sun and
 * sorts them into buckets, and drawBuckets() turns each filled bucket into one instanced call. The
 * shadow map is filled before the solids are drawn with it, and the sky and blended layers come
 * after the solids because they are tested against the solids' depth.
 */
#include "platform/backends/desktop/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/backends/desktop/gl_program.h"
#include "platform/backends/desktop/scene_shaders.h"
#include "platform/backends/desktop/view_volume.h"
#include "platform/core/engine.h"
#include "platform/effects/particle_system.h"
#include "platform/rendering/camera.h"

namespace platform::desktop {

namespace {

// Dusk: a low sun behind the course (ahead of the runners, slightly to the right), so shadows
// fall towards the camera. Linear colours.
const Vec3 kSunDirection = Vec3{0.26f, 0.13f, 1.0f}.normalized();
constexpr float kSunColor[3] = {1.55f, 1.05f, 0.62f};
constexpr float kSkyTop[3] = {0.02f, 0.045f, 0.22f};
constexpr float kSkyHorizon[3] = {1.0f, 0.42f, 0.16f};
constexpr float kGround[3] = {0.12f, 0.09f, 0.1f};
constexpr float kSkyAmbient[3] = {0.32f, 0.33f, 0.45f};  // light from the sky on what faces up
constexpr float kFogColor[3] = {0.62f, 0.52f, 0.52f};
constexpr float kFogDensity = 0.0045f;  // per metre
constexpr float kFogHeight = -3.0f;     // the streets' haze starts below the roofs
// Also the smallest distance gather() divides by when it estimates how large a shape is on screen.
constexpr float kNear = 0.1f;
constexpr float kFar = 900.0f;
constexpr int kParticlesPerSystem = 14;
constexpr int kSparkles = 6;  // a bracelet's trail, a key's glint: a few small ones
// Round shapes whose bounding sphere is smaller than this many pixels across take the coarse
// mesh: the rivals some way ahead, the bracelets, the hands. The limbs and the head of the
// player's own runner, behind whom the camera follows, keep the full one.
constexpr float kCoarseBelowPixels = 30.0f;

// glUniform calls write to the program in use, not to the one named here, so `program` must
// already be current through glUseProgram. A name the program lacks gives location -1, which
// OpenGL ignores without an error; that lets setLighting() send one list of values to different
// programs, but it also hides a misspelt name.
void uniform3(GLuint program, const char* name, const float* v) {
  glUniform3fv(glGetUniformLocation(program, name), 1, v);
}
void uniform3(GLuint program, const char* name, const Vec3& v) {
  glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z);
}
// GL_FALSE means no transposing: Mat4 already stores its columns one after another, as OpenGL
// expects.
void uniformMatrix(GLuint program, const char* name, const Mat4& m) {
  glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, m.m.data());
}

// Scrambles n into a repeatable number from 0 to 1, both ends included. The arithmetic relies on
// unsigned overflow wrapping round, and the mask keeps the low 31 bits, so the quotient cannot
// pass 1.
float hash(unsigned n) {
  n = (n << 13U) ^ n;
  n = n * (n * n * 15731U + 789221U) + 1376312589U;
  return static_cast<float>(n & 0x7fffffffU) / static_cast<float>(0x7fffffff);
}

// A number for an effect that is the same in every run: from the names on its object's path,
// so each runner's dust differs from the others' and a screenshot repeats.
unsigned pathSeed(const SceneObject& object) {
  // Walks from the object up to the root. The '/' mixed in after each name keeps paths such as
  // "ab/c" and "a/bc" apart. Siblings with the same name share a seed, so their effects scatter
  // alike.
  unsigned n = 2166136261U;
  for (const SceneObject* o = &object; o; o = o->parent()) {
    for (unsigned char ch : o->name()) n = (n ^ ch) * 16777619U;
    n = (n ^ '/') * 16777619U;
  }
  return n;
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// `count` vec4 attributes from `first` on, read once per instance from the bound buffer whose
// records are `stride` bytes.
void instanceVec4Attributes(GLuint first, GLuint count, GLsizei stride) {
  // Each vec4 is 16 bytes, so attribute i starts at byte 16 * i of the record. A divisor of 1
  // moves on once per instance instead of once per vertex. The pointer call stores the buffer
  // bound at that moment in the bound vertex array, so both must be bound before this runs.
  for (GLuint i = 0; i < count; ++i) {
    glEnableVertexAttribArray(first + i);
    glVertexAttribPointer(first + i, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(static_cast<uintptr_t>(i * 16)));
    glVertexAttribDivisor(first + i, 1);
  }
}

}  // namespace

SceneRenderer::~SceneRenderer() {
  // The GL context must still be current here. An init() that stopped half way is cleaned up too:
  // names not yet made are still 0, and OpenGL's delete calls skip 0.
  for (GLuint p : {visualProgram_, shadowProgram_, skyProgram_, particleProgram_})
    if (p) glDeleteProgram(p);
  for (auto* buckets : {&opaque_, &shadows_, &seeThrough_})
    for (Bucket& b : *buckets) {
      glDeleteVertexArrays(1, &b.vao);
      glDeleteBuffers(1, &b.instances);
    }
  glDeleteBuffers(static_cast<GLsizei>(kShapes), meshVbo_.data());
  glDeleteBuffers(static_cast<GLsizei>(kShapes), meshIbo_.data());
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteBuffers(1, &particleCorners_);
  glDeleteBuffers(1, &particleInstances_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowMap_);
}

bool SceneRenderer::init(std::string& error) {
  visualProgram_ = buildProgram(visualVertexShader(), visualFragmentShader(), error);
  if (!visualProgram_) return false;
  shadowProgram_ = buildProgram(shadowVertexShader(), shadowFragmentShader(), error);
  if (!shadowProgram_) return false;
  skyProgram_ = buildProgram(fullScreenVertexShader(), skyFragmentShader(), error);
  if (!skyProgram_) return false;
  particleProgram_ = buildProgram(particleVertexShader(), particleFragmentShader(), error);
  if (!particleProgram_) return false;
  glGenVertexArrays(1, &emptyVao_);

  glGenBuffers(static_cast<GLsizei>(kShapes), meshVbo_.data());
  glGenBuffers(static_cast<GLsizei>(kShapes), meshIbo_.data());
  // The first kMeshes shapes are the full meshes and the next kMeshes the coarse ones, the same
  // order shapeOf() computes. Boxes and planes get a second copy that gather() does not choose,
  // which keeps the index arithmetic uniform.
  for (size_t shape = 0; shape < kShapes; ++shape) {
    const Mesh mesh = buildMesh(static_cast<VisualMesh>(shape % kMeshes),
                                shape < kMeshes ? MeshDetail::Full : MeshDetail::Coarse);
    // Holds the number of indices, not of vertices, because drawBuckets() passes it as the element
    // count.
    meshVertices_[shape] = static_cast<GLsizei>(mesh.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, meshVbo_[shape]);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_[shape]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
  }
  for (auto* buckets : {&opaque_, &shadows_, &seeThrough_})
    for (size_t bucket = 0; bucket < kBuckets; ++bucket) {
      const size_t shape = bucket / 2;
      Bucket& b = (*buckets)[bucket];
      glGenVertexArrays(1, &b.vao);
      glGenBuffers(1, &b.instances);
      // The vertex array must be bound first, because it records the index buffer and the
      // attribute pointers set below. Each bucket has its own, so drawing it later takes a single
      // bind.
      glBindVertexArray(b.vao);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_[shape]);
      glBindBuffer(GL_ARRAY_BUFFER, meshVbo_[shape]);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
      glBindBuffer(GL_ARRAY_BUFFER, b.instances);
      // Locations 2 to 9 cover the whole Instance: four vec4 for the model matrix, then color,
      // color2, params and size, 128 bytes in all. A field added to Instance needs this count
      // raised and a matching shader input.
      instanceVec4Attributes(2, 8, sizeof(Instance));
    }
  glBindVertexArray(0);

  // Particles: one quad, instanced.
  const float corners[] = {-1, -1, 0, 0, 1, -1, 0, 0, 1,  1, 0, 0,
                           -1, -1, 0, 0, 1, 1,  0, 0, -1, 1, 0, 0};
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleCorners_);
  glGenBuffers(1, &particleInstances_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleCorners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
  instanceVec4Attributes(1, 3, sizeof(Particle));
  glBindVertexArray(0);

  glGenTextures(1, &shadowMap_);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
               GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a lookup yields how far the reference depth passes the test against the
  // stored one rather than the depth itself, and linear filtering can soften the edge between lit
  // and shaded.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  // The framebuffer has only a depth attachment, so colour drawing and reading are switched off.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) error = "the shadow map's framebuffer is incomplete";
  return complete;
}

// Together with the mirror bit this makes the bucket index, shape * 2 + mirrored. With five
// meshes, mesh 3 in coarse detail is shape 8, and its mirrored bucket is 17; meshOf() goes back by
// 17 / 2 = 8 and 8 % 5 = 3.
size_t SceneRenderer::shapeOf(VisualMesh mesh, MeshDetail detail) {
  return static_cast<size_t>(mesh) + (detail == MeshDetail::Coarse ? kMeshes : 0);
}

VisualMesh SceneRenderer::meshOf(size_t bucket) {
  return static_cast<VisualMesh>(bucket / 2 % kMeshes);
}

void SceneRenderer::gather(Engine& engine, const Mat4& viewProj, const Vec3& eye,
                           float pixelsPerMetre) {
  for (auto* buckets : {&opaque_, &shadows_, &seeThrough_})
    for (Bucket& b : *buckets) b.data.clear();
  // The sun's volume comes from lightViewProj_, so draw() must set that matrix for this frame
  // before it calls gather().
  const ViewVolume view(viewProj), sunBox(lightViewProj_);
  engine.findObjectsOfType(visuals_);
  for (Visual* v : visuals_) {
    if (!v->isActiveAndEnabled()) continue;
    const SceneObject& o = v->object();
    // The Visual's own offset, rotation and size apply first, then the object's placement. For an
    // unrotated object at height 1 with scale 2, a center of y = 0.5 ends up at 1 + 2 * 0.5 = 2.
    const Mat4 model = Mat4::place(o.position(), o.rotation(), o.lossyScale()) *
                       Mat4::place(v->center, Quat::euler(v->rotation), v->size);
    const bool fog = v->material == VisualSurface::Fog;
    const Bounds bounds = unitMeshBounds(model);
    const bool seen = view.overlaps(bounds.center, bounds.radius);
    // Tested apart from `seen`, because an object outside the picture can still throw its shadow
    // into it. Such a Visual goes to the shadow buckets alone.
    const bool shades = v->castShadows && !fog && sunBox.overlaps(bounds.center, bounds.radius);
    if (!seen && !shades) continue;

    const Vec3 axisX{model.at(0, 0), model.at(1, 0), model.at(2, 0)},
        axisY{model.at(0, 1), model.at(1, 1), model.at(2, 1)},
        axisZ{model.at(0, 2), model.at(1, 2), model.at(2, 2)};
    // The sign of the determinant of the model's three axes. An odd number of negative scales
    // makes it negative and reverses the winding of the triangles, so these instances need buckets
    // with the opposite front face.
    const bool mirrored = dot(cross(axisX, axisY), axisZ) < 0;
    // Approximate diameter in pixels. At 720 pixels high and a 60 degree field of view,
    // pixelsPerMetre is 360 / 0.577, about 624; a bounding radius of 0.5 then spans 31 pixels at
    // 20 m and keeps the full mesh, but under 30 at 21 m and takes the coarse one.
    const float across =
        2 * bounds.radius * pixelsPerMetre / std::max(distance(bounds.center, eye), kNear);
    const MeshDetail detail = hasCoarseMesh(v->mesh) && across < kCoarseBelowPixels
                                  ? MeshDetail::Coarse
                                  : MeshDetail::Full;
    const size_t bucket = shapeOf(v->mesh, detail) * 2 + (mirrored ? 1 : 0);

    // Starts with indeterminate values, so every field has to be filled below before the copy goes
    // into a bucket.
    Instance in;
    std::memcpy(in.model, model.m.data(), sizeof(in.model));
    const Color& c = v->color;
    const Color& c2 = v->color2;
    const float color[4] = {c.r, c.g, c.b, c.a}, color2[4] = {c2.r, c2.g, c2.b, c2.a};
    std::memcpy(in.color, color, sizeof(color));
    std::memcpy(in.color2, color2, sizeof(color2));
    in.params[0] = static_cast<float>(v->material);
    in.params[1] = v->patternScale;
    in.params[2] = shades ? 1.0f : 0.0f;
    in.params[3] = v->rimLight;
    // The Visual's own size, without the object's scale, which is only in the model matrix.
    in.size[0] = v->size.x;
    in.size[1] = v->size.y;
    in.size[2] = v->size.z;
    in.size[3] = 0;
    if (seen) (fog ? seeThrough_ : opaque_)[bucket].data.push_back(in);
    if (shades) shadows_[bucket].data.push_back(in);
  }
  for (auto* buckets : {&opaque_, &shadows_, &seeThrough_})
    for (Bucket& b : *buckets) upload(b);
}

// The instance buffers keep their storage from frame to frame and grow when a frame needs more.
void SceneRenderer::upload(Bucket& b) {
  // An empty bucket keeps last frame's bytes in its buffer; this does no harm, since drawBuckets()
  // skips it by the same test.
  if (b.data.empty()) return;
  const auto bytes = static_cast<GLsizeiptr>(b.data.size() * sizeof(Instance));
  glBindBuffer(GL_ARRAY_BUFFER, b.instances);
  if (bytes > b.capacity) {
    // At least doubling keeps reallocations rare while the scene grows. A buffer for 10 instances
    // holds 1280 bytes; an eleventh needs 1408, so it grows to 2560. The old contents are dropped,
    // which is fine because the whole bucket is written next.
    b.capacity = std::max(bytes, b.capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, b.capacity, nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, b.data.data());
}

// Front faces are the clockwise ones on screen: the view turns the world's left-handed axes
// into the right-handed ones of OpenGL, which mirrors the meshes' counter-clockwise faces.
void SceneRenderer::drawBuckets(const Buckets& buckets, bool skipBackFaces) {
  for (size_t i = 0; i < kBuckets; ++i) {
    const Bucket& b = buckets[i];
    if (b.data.empty()) continue;
    // Planes are open and can be seen from both sides, so they are drawn without culling even when
    // the caller asks for it.
    if (skipBackFaces && isClosed(meshOf(i))) {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      glFrontFace(mirroredAt(i) ? GL_CCW : GL_CW);
    } else {
      glDisable(GL_CULL_FACE);
    }
    glBindVertexArray(b.vao);
    glDrawElementsInstanced(GL_TRIANGLES, meshVertices_[i / 2], GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(b.data.size()));
    ++drawCalls_;
  }
  // Puts back OpenGL's defaults, so that the sky and particle quads drawn later are not culled by
  // the last bucket's settings.
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

// Particle effects have no particles of their own in the engine: each playing effect shows a
// few quads placed by a hash of the effect and its age, so the same moment looks the same.
// The look follows the effect's name: dust at the feet, speed lines, sparkles.
void SceneRenderer::gatherParticles(Engine& engine, const Vec3& eye) {
  particles_.clear();
  engine.findObjectsOfType(systems_);
  for (ParticleSystem* system : systems_) {
    if (!system->isActiveAndEnabled() || !system->isPlaying()) continue;
    const std::string& name = system->object().name();
    const Vec3 origin = system->object().position();
    if (distance(origin, eye) > 80) continue;
    // The floor keeps a zero duration from reaching the fmod and the division below, which would
    // give NaN positions.
    const float duration = system->duration > 0.05f ? system->duration : 0.05f;
    float age = system->elapsed();
    if (system->loop) age = std::fmod(age, duration);
    const float t = age / duration;
    const unsigned seed = pathSeed(system->object());
    // Effects are told apart by name, and case matters. A name that matches both tests counts as
    // lines, and one that matches neither becomes sparkles, so renaming an effect can change its
    // look.
    const bool lines = contains(name, "line") || contains(name, "Speedup");
    const bool dust = contains(name, "land") || contains(name, "jump") || name == "Run";
    for (int i = 0; i < kParticlesPerSystem; ++i) {
      // Each quad gets its own hash input, and k, k + 1 and k + 2 give its angle, radius and
      // height. Age is not part of it, so a quad keeps its path from frame to frame and a looping
      // effect repeats the same pattern.
      const unsigned k = seed * 31U + static_cast<unsigned>(i) * 7919U;
      const float a = hash(k) * 6.2831853f, r = hash(k + 1), h = hash(k + 2);
      Particle& p = particles_.emplace_back();
      const float fade = 1.0f - t;
      Vec3 at;
      float color[4];
      float stretch[4] = {0, 0, 0, 0};
      float size;
      if (lines) {
        // Lines run along the world's z axis, not the object's facing: over one duration each
        // moves 6 m towards -z, from between 1.5 and 3.5 at t = 0 to between -4.5 and -2.5 at t =
        // 1.
        at = origin + Vec3{std::cos(a) * (0.6f + r), 0.4f + h * 1.4f, 1.5f - t * 6.0f + r * 2};
        const float c[4] = {0.85f, 0.95f, 1.0f, 0.7f * fade};
        std::memcpy(color, c, sizeof(c));
        stretch[2] = 1;
        stretch[3] = 6;
        size = 0.08f;
      } else if (dust) {
        // The puff widens from at most 0.3 m to at most 1.3 m around the origin while its quads
        // grow from 0.06 to 0.18 and fade out.
        at = origin +
             Vec3{std::cos(a) * r * (0.3f + t), 0.05f + h * 0.3f * t, std::sin(a) * r * (0.3f + t)};
        const float c[4] = {0.8f, 0.74f, 0.68f, 0.3f * fade};
        std::memcpy(color, c, sizeof(c));
        size = 0.06f + 0.12f * t;
      } else {
        // The slot was added at the top of the loop, so a surplus one has to be removed again or
        // it would be drawn with unset values. `p` must not be used after this.
        if (i >= kSparkles) {
          particles_.pop_back();
          continue;
        }
        at = origin + Vec3{std::cos(a) * r * 0.25f, h * 0.5f * t, std::sin(a) * r * 0.25f};
        const float c[4] = {1.0f, 0.9f, 0.45f, fade * 0.8f};
        std::memcpy(color, c, sizeof(c));
        size = 0.02f + 0.025f * h;
      }
      const float center[4] = {at.x, at.y, at.z, size};
      std::memcpy(p.center, center, sizeof(center));
      std::memcpy(p.color, color, sizeof(color));
      std::memcpy(p.stretch, stretch, sizeof(stretch));
    }
  }
}

void SceneRenderer::setLighting(GLuint program, const Vec3& eye, float time) {
  uniform3(program, "uSunDir", kSunDirection);
  uniform3(program, "uSunColor", kSunColor);
  uniform3(program, "uSkyTop", kSkyTop);
  uniform3(program, "uSkyHorizon", kSkyHorizon);
  uniform3(program, "uGround", kGround);
  uniform3(program, "uSkyAmbient", kSkyAmbient);
  uniform3(program, "uFogColor", kFogColor);
  uniform3(program, "uCameraPos", eye);
  glUniform1f(glGetUniformLocation(program, "uFogDensity"), kFogDensity);
  glUniform1f(glGetUniformLocation(program, "uFogHeight"), kFogHeight);
  glUniform1f(glGetUniformLocation(program, "uTime"), time);
}

void SceneRenderer::draw(Engine& engine, const Camera& camera, GLuint target, int width,
                         int height) {
  const SceneObject& eyeObject = camera.object();
  const Vec3 eye = eyeObject.position();
  const Quat turn = eyeObject.rotation();
  const Vec3 forward = turn.rotate(Vec3::forward()), up = turn.rotate(Vec3::up()),
             right = turn.rotate(Vec3::right());
  const float aspect = static_cast<float>(width) / static_cast<float>(height > 0 ? height : 1);
  const Mat4 viewProj = Mat4::perspective(camera.fieldOfView, aspect, kNear, kFar) *
                        Mat4::view(eye, forward, up, right);
  const float time = static_cast<float>(engine.time().unscaledTime());
  // Half the field of view in radians: degrees * pi / 180 / 2.
  const float tanHalf = std::tan(camera.fieldOfView * 3.14159265f / 360.0f);

  // Shadows of what is near the camera's view: a square of the ground ahead of it.
  const Vec3 focus = eye + Vec3{forward.x, 0, forward.z}.normalized() * 22.0f;
  // The part of world up that is at right angles to the sun's direction. This works because the
  // sun is not straight overhead; there the cross product would vanish.
  const Vec3 sunUp = cross(cross(kSunDirection, Vec3::up()), kSunDirection).normalized();
  const Vec3 sunRight = cross(sunUp, kSunDirection).normalized();
  // The box is 72 m square and 240 m deep, with the focus in the middle of its depth because the
  // viewpoint lies 120 m towards the sun. One of the 1024 texels covers about 7 cm. Negating
  // sunRight makes this view mirror the world as the camera's does, so drawBuckets() can use one
  // winding rule for both; with the sign changed, it would cull the wrong faces.
  lightViewProj_ = Mat4::orthographic(36, 36, 0, 240) *
                   Mat4::view(focus + kSunDirection * 120.0f, -kSunDirection, sunUp, -sunRight);

  gather(engine, viewProj, eye, 0.5f * static_cast<float>(height) / tanHalf);

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowSize, kShadowSize);
  glEnable(GL_DEPTH_TEST);
  // glClear obeys the depth mask, so writing must be on or the old shadow depths would stay.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths slightly away from the sun, more on steep slopes, so that lit
  // surfaces do not shade themselves in stripes through rounding.
  glPolygonOffset(2.0f, 4.0f);
  glUseProgram(shadowProgram_);
  uniformMatrix(shadowProgram_, "uLightViewProj", lightViewProj_);
  drawBuckets(shadows_, true);
  glDisable(GL_POLYGON_OFFSET_FILL);

  glBindFramebuffer(GL_FRAMEBUFFER, target);
  // The shadow pass left the viewport at the size of its map, so it has to be set again for the
  // target.
  glViewport(0, 0, width, height);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glUseProgram(visualProgram_);
  setLighting(visualProgram_, eye, time);
  uniformMatrix(visualProgram_, "uViewProj", viewProj);
  uniformMatrix(visualProgram_, "uLightViewProj", lightViewProj_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glUniform1i(glGetUniformLocation(visualProgram_, "uShadowMap"), 0);
  drawBuckets(opaque_, true);

  // The sky where nothing solid was drawn: at the far plane, after the solids, so that only
  // its visible pixels are shaded.
  glDepthFunc(GL_LEQUAL);
  // Cleared pixels hold depth 1, the same as the far plane, so the sky passes with GL_LEQUAL where
  // GL_LESS would reject it.
  glDepthMask(GL_FALSE);
  glUseProgram(skyProgram_);
  setLighting(skyProgram_, eye, time);
  uniform3(skyProgram_, "uRight", right);
  uniform3(skyProgram_, "uUp", up);
  uniform3(skyProgram_, "uForward", forward);
  // Half the width and half the height of the view at a distance of 1; a 60 degree field of view
  // at 16:9 gives about 1.03 and 0.58.
  glUniform2f(glGetUniformLocation(skyProgram_, "uTanHalf"), tanHalf * aspect, tanHalf);
  // The three corners come from no vertex buffer, but a core profile still refuses to draw without
  // a vertex array bound.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
  glDepthFunc(GL_LESS);

  // See-through layers and particles: blended, depth-tested, not written.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  drawBuckets(seeThrough_, false);

  gatherParticles(engine, eye);
  if (!particles_.empty()) {
    glUseProgram(particleProgram_);
    uniformMatrix(particleProgram_, "uViewProj", viewProj);
    uniform3(particleProgram_, "uRight", right);
    uniform3(particleProgram_, "uUp", up);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
    // Replaces the whole buffer each frame, so its size follows the particle count and no capacity
    // has to be tracked.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particles_.size() * sizeof(Particle)),
                 particles_.data(), GL_STREAM_DRAW);
    glBindVertexArray(particleVao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particles_.size()));
    ++drawCalls_;
  }
  // Leaves depth writing on and blending off for whatever draws next; with the mask still off, a
  // later depth clear would have no effect.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace platform::desktop
