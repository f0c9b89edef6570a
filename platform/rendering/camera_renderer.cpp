/*
 * Runs the drawing phase: it gathers each camera's draw list, has the device draw it, then passes
 * the picture through the effects on the camera's object. Cameras with a target texture draw into
 * that and take no slot; the others take slots in order, and slots outlive the frame so their
 * pictures are reused. The log and device in Graphics are swapped in for the length of render and
 * put back by scope objects on every way out. Lookups by index answer for the latest render only.
 */
#include "platform/rendering/camera_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/graphics.h"
#include "platform/rendering/material.h"
#include "platform/rendering/render_device.h"
#include "platform/rendering/shader.h"

namespace platform {

namespace {

std::string pictureName(int index, const char* what) {
  return "camera" + std::to_string(index) + "." + what;
}

// Routes Graphics' report lines to the engine's log for the drawing phase only.
class LogScope {
 public:
  // The earlier log is read before the new one is set, so the destructor can restore it, null
  // included.
  explicit LogScope(Log& log) : previous_(Graphics::log()) { Graphics::setLog(&log); }
  ~LogScope() { Graphics::setLog(previous_); }
  LogScope(const LogScope&) = delete;
  LogScope& operator=(const LogScope&) = delete;

 private:
  Log* previous_;
};

// Routes Graphics' passes to the backend's device for the drawing phase only.
class DeviceScope {
 public:
  explicit DeviceScope(RenderDevice& device) : previous_(Graphics::device()) {
    Graphics::setDevice(&device);
  }
  ~DeviceScope() { Graphics::setDevice(previous_); }
  DeviceScope(const DeviceScope&) = delete;
  DeviceScope& operator=(const DeviceScope&) = delete;

 private:
  RenderDevice* previous_;
};

}  // namespace

CameraRenderer::Pictures::Pictures(int index, int width, int height)
    : source(width, height, pictureName(index, "source")),
      destination(width, height, pictureName(index, "destination")),
      spare(width, height, pictureName(index, "spare")),
      depth(width, height, pictureName(index, "depth")) {}

void CameraRenderer::setPictureSize(int width, int height) {
  width_ = width;
  height_ = height;
  resizePictures();
}

void CameraRenderer::setGraphics(const GraphicsLevel& level) {
  // Pictures are resized only when the scale differs; shadows and effects are read afresh in each
  // render and need no new pictures.
  const bool rescale = level.resolutionScale != graphics_.resolutionScale;
  graphics_ = level;
  if (rescale) resizePictures();
}

void CameraRenderer::resizePictures() {
  // The scale is held to 0.25 to 1: 1080 x 1920 at 0.5 gives 540 x 960, and a scale of 0.1 still
  // gives 270 x 480. Each side is then kept at 1 pixel or more.
  const float scale = std::clamp(graphics_.resolutionScale, 0.25f, 1.0f);
  scaledWidth_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * scale)));
  scaledHeight_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * scale)));
  for (auto& p : pictures_)
    for (RenderTexture* t : {&p->source, &p->destination, &p->spare, &p->depth})
      t->resize(scaledWidth_, scaledHeight_);
}

const CameraRenderer::Pictures* CameraRenderer::pictures(int index) const {
  // The bound is the number drawn, not the number of slots, since slots from earlier frames remain
  // and hold old pictures.
  if (index < 0 || index >= camerasDrawn_) return nullptr;
  return pictures_[static_cast<size_t>(index)].get();
}

const RenderTexture* CameraRenderer::finalPicture(int index) const {
  if (index < 0 || index >= camerasDrawn_) return nullptr;
  return finals_[static_cast<size_t>(index)];
}

void CameraRenderer::render(Engine& engine, RenderDevice& device, bool screenCovered) {
  LogScope logScope(engine.log());
  DeviceScope deviceScope(device);
  device.beginFrame();
  static const int depthId = Material::propertyToID("_CameraDepthTexture");

  engine.findObjectsOfType(cameras_);
  camerasDrawn_ = 0;
  picturesDrawn_ = 0;
  for (Camera* camera : cameras_) {
    if (!camera->isActiveAndEnabled() || camera->removalPending()) continue;
    if (RenderTexture* target = camera->targetTexture) {
      if (!target->shown()) continue;  // nothing shows it: it costs nothing
      // Counted even when the device draws no cameras, so the figure is the same for a headless
      // device.
      ++picturesDrawn_;
      if (device.drawsCameras()) {
        builder_.gather(engine, *camera, target->width(), target->height(), list_);
        device.drawCamera(list_, *target, nullptr);
      }
      continue;
    }
    if (screenCovered) continue;
    const int index = camerasDrawn_++;
    // Both vectors grow together, so an index valid in one is valid in the other. New pictures
    // take the current scaled size; existing ones follow through resizePictures.
    if (pictures_.size() <= static_cast<size_t>(index)) {
      pictures_.push_back(std::make_unique<Pictures>(index, scaledWidth_, scaledHeight_));
      finals_.push_back(nullptr);
    }
    Pictures& p = *pictures_[static_cast<size_t>(index)];
    const bool depth = camera->depthTextureMode == DepthTextureMode::Depth;
    // Set before the effects run, so a pass that reads the global gets this camera's depth
    // picture.
    if (depth) Shader::setGlobalTexture(depthId, &p.depth);
    if (device.drawsCameras()) {
      builder_.gather(engine, *camera, p.source.width(), p.source.height(), list_);
      // The builder gathers shadow casters whatever the quality, so they are dropped here, before
      // the device sees the list.
      if (!graphics_.shadows)
        for (auto& batch : list_.shadowCasters) batch.clear();
      device.drawCamera(list_, p.source, depth ? &p.depth : nullptr);
    }

    RenderTexture* in = &p.source;
    RenderTexture* out = &p.destination;
    RenderTexture* spare = &p.spare;
    SceneObject& object = camera->object();
    // Index loop: a handler may add components to the camera's object.
    for (size_t i = 0; graphics_.effects && i < object.components().size(); ++i) {
      Component* c = object.components()[i].get();
      if (!c->isActiveAndEnabled() || c->removalPending()) continue;
      // A changed write count is the sign that the effect drew. An effect that returns without
      // drawing, or blits with a null material, leaves the count alone and the chain passes over
      // it.
      const int before = out->writes();
      c->onRenderImage(*in, *out);
      if (out->writes() == before) continue;
      // The picture just drawn is the next effect's source; the old source becomes scratch.
      RenderTexture* drawn = out;
      // The three pictures rotate so that no effect reads the picture it writes. After one drawing
      // effect the input is destination, the output spare and the scratch source; after two, the
      // input is spare and the output source.
      out = spare;
      spare = in;
      in = drawn;
    }
    finals_[static_cast<size_t>(index)] = in;
  }
  // Slot 0 is the first screen camera that was drawn; when none was, finals_ may hold an earlier
  // frame's pointer, hence the check.
  if (camerasDrawn_ > 0) device.present(*finals_[0]);
}

}  // namespace platform
