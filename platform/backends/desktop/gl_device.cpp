/*
 * Carries out the camera's drawing and the screen effects on OpenGL. drawCamera() renders the
 * scene into a shared multisampled buffer and resolves it into the picture's own texture; blit()
 * runs effect passes from one picture to another; present() draws the result to the framebuffer
 * given to setScreen(). Pictures get their GL objects on first use, looked up by address and
 * checked by serial and size. Programs are built once for each shader and keyword set, and fall
 * back to a plain copy. init() must succeed before any drawing, with the context current.
 */
#include "platform/backends/desktop/gl_device.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/backends/desktop/effects/screen_effects.h"
#include "platform/backends/desktop/effects/screen_shaders.h"
#include "platform/backends/desktop/gl_program.h"
#include "platform/backends/desktop/scene_shaders.h"
#include "platform/core/content_problems.h"
#include "platform/core/log.h"
#include "platform/rendering/material.h"
#include "platform/rendering/render_texture.h"
#include "platform/rendering/shader.h"

namespace platform::desktop {

namespace {

constexpr int kSamples = 4;

const char* kCopyBody = R"(
void main() { fragColor = texture(_MainTex, uv); }
)";

// A file that cannot be opened and an empty one both give an empty string, which program() takes
// as no shader.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

GlDevice::GlDevice(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

GlDevice::~GlDevice() {
  // GL ignores the name 0 when deleting, so targets that never had a depth texture need no test.
  // DesktopBackend declares its window before its device, so members go in the reverse order and
  // the context outlives these calls.
  for (auto& [key, t] : targets_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteTextures(1, &t.depth);
  }
  // Entries that fell back to copying share copyProgram_, which is deleted once, below.
  for (auto& [key, p] : programs_)
    if (p.id && p.id != copyProgram_) glDeleteProgram(p.id);
  glDeleteProgram(copyProgram_);
  glDeleteProgram(presentProgram_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteTextures(1, &whiteTexture_);
  for (Multisample& m : multisamples_) {
    glDeleteFramebuffers(1, &m.fbo);
    glDeleteRenderbuffers(1, &m.color);
    glDeleteRenderbuffers(1, &m.depth);
  }
  for (auto& [key, c] : shown_) {
    glDeleteFramebuffers(1, &c.fbo);
    glDeleteTextures(1, &c.texture);
  }
}

// Stops at the first failure. The copy program must exist before the first blit(), since program()
// falls back to it.
bool GlDevice::init(std::string& error) {
  if (!scene_.init(error)) return false;
  registerScreenEffects();
  copyProgram_ =
      buildProgram(fullScreenVertexShader(), std::string(screenShaderHeader()) + kCopyBody, error);
  if (!copyProgram_) return false;
  presentProgram_ = buildProgram(fullScreenVertexShader(), presentFragmentShader(), error);
  if (!presentProgram_) return false;
  glGenVertexArrays(1, &emptyVao_);
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  // A single white pixel stands in for textures that are absent or unreadable.
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  return true;
}

void GlDevice::note(const std::string& line) {
  tellContentProblem(log_, line);
}

void GlDevice::setScreen(GLuint framebuffer, int width, int height) {
  screen_ = framebuffer;
  screenWidth_ = width > 0 ? width : 1;
  screenHeight_ = height > 0 ? height : 1;
}

void GlDevice::resetDrawCalls() {
  drawCalls_ = 0;
  scene_.resetCounters();
}

// Another picture may later live at the same address, so the serial is compared too. Callers hold
// several of these references at once, so the map must not move its entries as it grows.
GlDevice::Target& GlDevice::target(const RenderTexture& picture, bool depth) {
  Target& t = targets_[&picture];
  const int w = picture.width() > 0 ? picture.width() : 1;
  const int h = picture.height() > 0 ? picture.height() : 1;
  // A call without depth accepts a target that has it; a call with depth on one without remakes
  // the storage and adds it.
  if (t.serial == picture.serial() && t.width == w && t.height == h && (!depth || t.depth))
    return t;
  if (!t.fbo) glGenFramebuffers(1, &t.fbo);
  if (!t.color) glGenTextures(1, &t.color);
  t.serial = picture.serial();
  t.width = w;
  t.height = h;
  glBindTexture(GL_TEXTURE_2D, t.color);
  // Half floats keep linear colours brighter than 1 for the effects; an 8-bit texture would clip
  // them.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, w, h, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  // A target that once got depth keeps it on every remake, so both attachments stay the same size.
  if (depth || t.depth) {
    // A depth picture: the camera's depth resolved into a texture effects can sample.
    if (!t.depth) glGenTextures(1, &t.depth);
    glBindTexture(GL_TEXTURE_2D, t.depth);
    // The same format as the depth in multisample(), because a depth blit needs matching formats.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Blending the depths on both sides of an edge would give a depth where no surface lies.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return t;
}

// The reference holds only until the next call, which may erase or move entries; drawCamera()
// copies the framebuffer name out at once.
GlDevice::Multisample& GlDevice::multisample(int width, int height) {
  for (Multisample& m : multisamples_)
    if (m.width == width && m.height == height) return m;
  // A window resized to a new size leaves the old buffers unused: keep only a few sizes.
  constexpr size_t kSizesKept = 3;
  // The size made first goes, however recently it was used: after A, B and C, asking for D drops
  // A.
  if (multisamples_.size() >= kSizesKept) {
    Multisample& old = multisamples_.front();
    glDeleteFramebuffers(1, &old.fbo);
    glDeleteRenderbuffers(1, &old.color);
    glDeleteRenderbuffers(1, &old.depth);
    multisamples_.erase(multisamples_.begin());
  }
  Multisample& m = multisamples_.emplace_back();
  m.width = width;
  m.height = height;
  glGenFramebuffers(1, &m.fbo);
  glGenRenderbuffers(1, &m.color);
  glGenRenderbuffers(1, &m.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, m.color);
  // Colour has the format of target()'s texture: WebGL 2 refuses to resolve between different
  // formats.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_RGBA16F, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, m.depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m.color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m.depth);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return m;
}

// The scene is drawn once, multisampled, then resolved by blits: colour always, depth only if a
// depth picture is given.
void GlDevice::drawCamera(const DrawList& list, RenderTexture& picture, RenderTexture* depth) {
  Target& out = target(picture, false);
  const GLuint ms = multisample(out.width, out.height).fbo;
  scene_.draw(list, ms, out.width, out.height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, ms);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, out.fbo);
  glBlitFramebuffer(0, 0, out.width, out.height, 0, 0, out.width, out.height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  if (depth) {
    Target& d = target(*depth, true);
    // Making the depth picture's target unbinds every framebuffer: read from the scene again.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ms);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.fbo);
    // A multisampled blit cannot scale, so a depth picture of another size gets no depth copied.
    if (d.width == out.width && d.height == out.height)
      glBlitFramebuffer(0, 0, out.width, out.height, 0, 0, d.width, d.height, GL_DEPTH_BUFFER_BIT,
                        GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Comes after the resolve, since the copy is drawn from the finished colour texture.
  if (picture.shown()) copyForInterface(picture, out);
}

void GlDevice::copyForInterface(const RenderTexture& picture, const Target& source) {
  Shown& c = shown_[&picture];
  // Storage is remade only for a new serial or size, but the picture is drawn anew on each call.
  if (c.serial != picture.serial() || c.width != source.width || c.height != source.height) {
    if (!c.fbo) glGenFramebuffers(1, &c.fbo);
    if (!c.texture) glGenTextures(1, &c.texture);
    c.serial = picture.serial();
    c.width = source.width;
    c.height = source.height;
    glBindTexture(GL_TEXTURE_2D, c.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, c.width, c.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, c.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c.texture, 0);
  }
  drawInSrgb(source.color, c.fbo, c.width, c.height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The framebuffer stays bound afterwards: present() leaves the screen bound, while
// copyForInterface() unbinds its own.
void GlDevice::drawInSrgb(GLuint picture, GLuint framebuffer, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(presentProgram_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture);
  glUniform1i(glGetUniformLocation(presentProgram_, "_MainTex"), 0);
  // Core OpenGL draws nothing without a vertex array bound, even though these three vertices read
  // no buffers.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
}

// Gives 0 for a picture that was never copied, or whose serial has changed since the copy.
GLuint GlDevice::interfaceTexture(const RenderTexture& picture) const {
  auto it = shown_.find(&picture);
  return it != shown_.end() && it->second.serial == picture.serial() ? it->second.texture : 0;
}

// A picture with a depth texture samples as its depth, not its colour. One not drawn into yet, or
// remade since, samples as white.
GLuint GlDevice::textureOf(const Texture& texture) {
  if (auto* picture = dynamic_cast<const RenderTexture*>(&texture)) {
    auto it = targets_.find(picture);
    if (it != targets_.end() && it->second.serial == picture->serial())
      return it->second.depth ? it->second.depth : it->second.color;
    return whiteTexture_;
  }
  if (&texture == Texture::whiteTexture()) return whiteTexture_;
  // A texture asset ("masks/far_blur.png"): its picture, read once; one that cannot be read is
  // told once and samples as white.
  const SpriteTextures::Texture& asset = assetPictures_.get(
      assetsDir_, texture.name(), [this](const std::string& line) { note("texture: " + line); },
      true);
  return asset.id ? static_cast<GLuint>(asset.id) : whiteTexture_;
}

// Each set of keywords is a program of its own: shader "ColorGrading" with BLUR enabled has the
// key "ColorGrading|BLUR" and gets the line "#define BLUR".
GlDevice::Program* GlDevice::program(const Material& material) {
  std::string key = material.shader;
  std::string defines;
  material.forEachEnabledKeyword([&](const std::string& k) {
    key += "|" + k;
    defines += "#define " + k + "\n";
  });
  auto it = programs_.find(key);
  if (it != programs_.end()) return &it->second;
  // The entry is stored before building, so a missing or broken shader is reported once and not
  // tried again each frame.
  Program& p = programs_[key];
  std::string body;
  if (const std::string* registered = findScreenShader(material.shader))
    body = *registered;
  else if (!material.shader.empty())
    body = readFile(assetsDir_ + "/shaders/" + material.shader + ".frag");
  if (body.empty()) {
    note("screen effect: no shader \"" + material.shader + "\" for material \"" + material.name() +
         "\"; its passes copy the picture");
    p.id = copyProgram_;
    return &p;
  }
  std::string error;
  // The header comes first because #version must open the source, and the defines come before the
  // body so that its conditions see them.
  p.id = buildProgram(fullScreenVertexShader(), std::string(screenShaderHeader()) + defines + body,
                      error);
  if (!p.id) {
    note("screen effect: shader \"" + material.shader + "\" does not build (" + error +
         "); its passes copy the picture");
    p.id = copyProgram_;
  }
  return &p;
}

// Source and destination must be different pictures: sampling a texture while drawing into it is
// undefined.
void GlDevice::blit(const RenderTexture& source, RenderTexture& destination,
                    const Material& material, int pass) {
  Program* p = program(material);
  // Both targets are fetched before anything is bound, as making one changes the bound texture and
  // unbinds the framebuffer.
  Target& src = target(source, false);
  Target& dst = target(destination, false);
  glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
  glViewport(0, 0, dst.width, dst.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(p->id);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, src.color);
  glUniform1i(glGetUniformLocation(p->id, "_MainTex"), 0);
  // For a 200 x 100 source this is (0.005, 0.01, 200, 100).
  glUniform4f(glGetUniformLocation(p->id, "_MainTex_TexelSize"),
              1.0f / static_cast<float>(src.width), 1.0f / static_cast<float>(src.height),
              static_cast<float>(src.width), static_cast<float>(src.height));
  glUniform1i(glGetUniformLocation(p->id, "_Pass"), pass);
  if (p->id != copyProgram_) {
    material.forEachProperty([&](int id, bool isFloat, const Vec4& v) {
      // Locations are remembered by property id, including -1 for a property the shader does not
      // use, so GL is asked once for each.
      auto found = p->uniforms.find(id);
      if (found == p->uniforms.end())
        found =
            p->uniforms.emplace(id, glGetUniformLocation(p->id, Material::propertyName(id).c_str()))
                .first;
      if (found->second < 0) return;
      if (isFloat)
        glUniform1f(found->second, v.x);
      else
        glUniform4f(found->second, v.x, v.y, v.z, v.w);
    });
    // Unit 0 holds _MainTex. Only globals the shader uses take a unit, so the numbers run on
    // without gaps.
    GLint unit = 1;
    Shader::forEachGlobal([&](int id, const Texture& texture) {
      const GLint location = glGetUniformLocation(p->id, Material::propertyName(id).c_str());
      if (location < 0) return;
      // Chosen before textureOf(), which may load an asset: a texture bound during loading must
      // not displace _MainTex on unit 0.
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
      glBindTexture(GL_TEXTURE_2D, textureOf(texture));
      glUniform1i(location, unit++);
    });
    // target() binds textures without choosing a unit, so unit 0 is made active again.
    glActiveTexture(GL_TEXTURE0);
  }
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlDevice::present(const RenderTexture& picture) {
  drawInSrgb(target(picture, false).color, screen_, screenWidth_, screenHeight_);
}

}  // namespace platform::desktop
