/*
 * Draws one frame of a draw list with instanced GL calls: a depth pass from the sun into a square
 * shadow map, then the lit solids that sample it, the sky behind them, and the particles last.
 * init builds the programs, a vertex and index buffer per shape, and a vertex array per bucket
 * that ties a shape to its own instance buffer; it must succeed before draw is called. Batches and
 * buckets are matched by index alone, so both must keep the same order. The passes share GL's
 * global state, so each relies on what the one before left set.
 */
#include "platform/backends/desktop/scene_renderer.h"

#include <algorithm>

#include "platform/backends/desktop/gl_program.h"
#include "platform/backends/desktop/scene_shaders.h"

namespace platform::desktop {

namespace {

// Dusk, under the sun of the draw list's view. Linear colours.
constexpr float kSunColor[3] = {1.55f, 1.05f, 0.62f};
constexpr float kSkyTop[3] = {0.02f, 0.045f, 0.22f};
constexpr float kSkyHorizon[3] = {1.0f, 0.42f, 0.16f};
constexpr float kGround[3] = {0.12f, 0.09f, 0.1f};
constexpr float kSkyAmbient[3] = {0.32f, 0.33f, 0.45f};  // light from the sky on what faces up
constexpr float kFogColor[3] = {0.62f, 0.52f, 0.52f};
// Enters the shader as 1 - exp(-(distance * density)^1.6): at 222 m the product is about 1, so
// roughly 63 percent of the colour is haze.
constexpr float kFogDensity = 0.0045f;  // per metre
// The haze thickens over the 6 m below this height, up to 0.85: at y = -6 the share is 3 / 6 *
// 0.85 = 0.425.
constexpr float kFogHeight = -3.0f;     // the streets' haze starts below the roofs
// The value goes to the program in use; `program` only serves to look up the name, so
// glUseProgram(program) has to come first. A name the linked program lacks gives location -1,
// which GL silently ignores.
void uniform3(GLuint program, const char* name, const float* v) {
  glUniform3fv(glGetUniformLocation(program, name), 1, v);
}
void uniform3(GLuint program, const char* name, const Vec3& v) {
  glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z);
}
// The matrix is sent untransposed, so m.m has to hold its 16 floats column by column.
void uniformMatrix(GLuint program, const char* name, const Mat4& m) {
  glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, m.m.data());
}

// `count` vec4 attributes from `first` on, read once per instance from the bound buffer whose
// records are `stride` bytes.
void instanceVec4Attributes(GLuint first, GLuint count, GLsizei stride) {
  for (GLuint i = 0; i < count; ++i) {
    glEnableVertexAttribArray(first + i);
    // The vertex array and the instance buffer must both be bound by now, as this call records the
    // pair. With first = 2, i = 4 gives location 6 at byte 64 of the record.
    glVertexAttribPointer(first + i, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(static_cast<uintptr_t>(i * 16)));
    glVertexAttribDivisor(first + i, 1);
  }
}

}  // namespace

// Needs the GL context still current. GL ignores the name 0 when deleting, so an init that stopped
// halfway, or never ran, is cleaned up by the same calls.
SceneRenderer::~SceneRenderer() {
  for (GLuint p : {visualProgram_, shadowProgram_, skyProgram_, particleProgram_})
    if (p) glDeleteProgram(p);
  for (auto* buckets : {&solid_, &shadows_, &seeThrough_})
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
  // Each failed build returns at once with its reason in `error`; the programs already built stay
  // in their members for the destructor.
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
  for (size_t shape = 0; shape < kShapes; ++shape) {
    // The first kMeshes shapes are the full meshes and the second half repeats them coarsely:
    // shape kMeshes + 1 is mesh 1 at the coarse level.
    const Mesh mesh = buildMesh(static_cast<VisualMesh>(shape % kMeshes),
                                shape < kMeshes ? MeshDetail::Full : MeshDetail::Coarse);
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
  for (auto* buckets : {&solid_, &shadows_, &seeThrough_})
    for (size_t bucket = 0; bucket < kBuckets; ++bucket) {
      // Two neighbouring buckets share a shape and differ only in mirroring: buckets 6 and 7 both
      // draw shape 3.
      const size_t shape = bucket / 2;
      Bucket& b = (*buckets)[bucket];
      glGenVertexArrays(1, &b.vao);
      glGenBuffers(1, &b.instances);
      glBindVertexArray(b.vao);
      // The vertex array itself remembers the index buffer, so this bind must follow
      // glBindVertexArray. The array buffer is remembered only through glVertexAttribPointer,
      // which is why the instance buffer can be bound over the mesh further down.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_[shape]);
      glBindBuffer(GL_ARRAY_BUFFER, meshVbo_[shape]);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
      glBindBuffer(GL_ARRAY_BUFFER, b.instances);
      // Eight vec4 at locations 2 to 9, in the order the visual vertex shader declares them. The
      // shadow shader reads only the first four, the model matrix, from the same layout.
      instanceVec4Attributes(2, 8, sizeof(DrawInstance));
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
  // Two triangles of three corners, 16 bytes a corner; the draw call's count of 6 has to match.
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
  instanceVec4Attributes(1, 3, sizeof(DrawParticle));
  glBindVertexArray(0);

  glGenTextures(1, &shadowMap_);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  // GL_UNSIGNED_INT: the one data type OpenGL ES takes for a 24-bit depth texture.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // A filter without mipmaps is required: only level 0 exists, and GL's default minifying filter
  // would leave the texture incomplete. Linear filtering together with the comparison mode blends
  // neighbouring comparison results, which softens the shadow's edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The shader reads this texture through a sampler2DShadow, whose result is undefined without a
  // comparison mode. With GL_LEQUAL a fragment no farther from the sun than the stored depth
  // counts as lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  // The framebuffer has depth alone, so drawing and reading of colour are switched off; a draw
  // buffer naming a missing attachment can make it incomplete.
  const GLenum noColor = GL_NONE;
  glDrawBuffers(1, &noColor);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) error = "the shadow map's framebuffer is incomplete";
  return complete;
}

// The instance buffers keep their storage from frame to frame and grow when a frame needs more.
void SceneRenderer::upload(Bucket& b, const std::vector<DrawInstance>& instances) {
  const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(DrawInstance));
  glBindBuffer(GL_ARRAY_BUFFER, b.instances);
  if (bytes > b.capacity) {
    // Doubling keeps reallocations rare: with 1000 bytes held, a need of 1001 allocates 2000,
    // while a need of 5000 allocates just that.
    b.capacity = std::max(bytes, b.capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, b.capacity, nullptr, GL_STREAM_DRAW);
  }
  // Older records may remain beyond `bytes`; they are not drawn, because the instance count comes
  // from the vector's size.
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
}

// Front faces are the clockwise ones on screen: the view turns the world's left-handed axes
// into the right-handed ones of OpenGL, which mirrors the meshes' counter-clockwise faces.
void SceneRenderer::drawBuckets(Buckets& buckets, const DrawList::Batches& batches,
                                bool skipBackFaces) {
  // Draws with whatever program and uniforms are in use, and leaves culling off and the front face
  // back at GL's default.
  for (size_t i = 0; i < kBuckets; ++i) {
    const std::vector<DrawInstance>& instances = batches[i];
    if (instances.empty()) continue;
    Bucket& b = buckets[i];
    upload(b, instances);
    if (skipBackFaces && isClosed(DrawList::meshOf(i))) {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      // A mirrored model matrix flips the winding once more, so its front faces come out
      // counter-clockwise on screen.
      glFrontFace(DrawList::mirroredAt(i) ? GL_CCW : GL_CW);
    } else {
      glDisable(GL_CULL_FACE);
    }
    glBindVertexArray(b.vao);
    // meshVertices_ holds index counts, not vertex counts, and the index type must stay in step
    // with Mesh's uint16_t.
    glDrawElementsInstanced(GL_TRIANGLES, meshVertices_[i / 2], GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    ++drawCalls_;
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

void SceneRenderer::setLighting(GLuint program, const DrawView& view) {
  // Call after glUseProgram(program). Serves both the visuals and the sky; uniforms that one of
  // them does not use are skipped by GL.
  uniform3(program, "uSunDir", view.sunDirection);
  uniform3(program, "uSunColor", kSunColor);
  uniform3(program, "uSkyTop", kSkyTop);
  uniform3(program, "uSkyHorizon", kSkyHorizon);
  uniform3(program, "uGround", kGround);
  uniform3(program, "uSkyAmbient", kSkyAmbient);
  uniform3(program, "uFogColor", kFogColor);
  uniform3(program, "uCameraPos", view.eye);
  glUniform1f(glGetUniformLocation(program, "uFogDensity"), kFogDensity);
  glUniform1f(glGetUniformLocation(program, "uFogHeight"), kFogHeight);
  glUniform1f(glGetUniformLocation(program, "uTime"), view.time);
}

void SceneRenderer::draw(const DrawList& list, GLuint target, int width, int height) {
  const DrawView& view = list.view;
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowSize, kShadowSize);
  glEnable(GL_DEPTH_TEST);
  // glClear obeys the depth mask, so writing has to be on before the map is cleared.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths away from the sun, more on steep slopes, so that a surface does not
  // shadow itself through rounding. It must be off again before the visible passes.
  glPolygonOffset(2.0f, 4.0f);
  glUseProgram(shadowProgram_);
  uniformMatrix(shadowProgram_, "uLightViewProj", view.sunViewProj);
  drawBuckets(shadows_, list.shadowCasters, true);
  glDisable(GL_POLYGON_OFFSET_FILL);

  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glUseProgram(visualProgram_);
  setLighting(visualProgram_, view);
  uniformMatrix(visualProgram_, "uViewProj", view.viewProj);
  uniformMatrix(visualProgram_, "uLightViewProj", view.sunViewProj);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glUniform1i(glGetUniformLocation(visualProgram_, "uShadowMap"), 0);
  drawBuckets(solid_, list.solid, true);

  // The sky where nothing solid was drawn: at the far plane, after the solids, so that only
  // its visible pixels are shaded.
  glDepthFunc(GL_LEQUAL);
  // The sky's depth equals the cleared value of 1.0, so it passes with GL_LEQUAL but would fail
  // with GL_LESS.
  glDepthMask(GL_FALSE);
  glUseProgram(skyProgram_);
  setLighting(skyProgram_, view);
  uniform3(skyProgram_, "uRight", view.right);
  uniform3(skyProgram_, "uUp", view.up);
  uniform3(skyProgram_, "uForward", view.forward);
  // The half-width follows from the aspect: tanHalf 0.5 at 16:9 gives about 0.89 across and 0.5
  // up.
  glUniform2f(glGetUniformLocation(skyProgram_, "uTanHalf"), view.tanHalf * view.aspect,
              view.tanHalf);
  // The triangle has no attributes, but a core profile still wants a vertex array bound to draw.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
  glDepthFunc(GL_LESS);

  // See-through layers and particles: blended, depth-tested, not written.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  drawBuckets(seeThrough_, list.seeThrough, false);

  const std::vector<DrawParticle>& particles = list.particles;
  if (!particles.empty()) {
    glUseProgram(particleProgram_);
    uniformMatrix(particleProgram_, "uViewProj", view.viewProj);
    uniform3(particleProgram_, "uRight", view.right);
    uniform3(particleProgram_, "uUp", view.up);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
    // Allocates fresh storage each frame, so the upload need not wait for a draw still reading the
    // old particles.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particles.size() * sizeof(DrawParticle)),
                 particles.data(), GL_STREAM_DRAW);
    glBindVertexArray(particleVao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particles.size()));
    ++drawCalls_;
  }
  // Restored for whoever draws next: with the mask left off, a later depth clear would do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace platform::desktop
