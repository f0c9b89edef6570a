#pragma once
// No window and no sound: a fixed frame time, deterministic; the backend of tests, automated play
// and simulation.
#include "platform/core/backend.h"
#include "platform/rendering/camera_renderer.h"
#include "platform/rendering/recording_device.h"

namespace platform {

class HeadlessBackend : public Backend {
 public:
  static constexpr float kFrameDuration = 1.0f / 60.0f;
  // The size of the pictures without pixels (the interface's reference resolution).
  static constexpr int kPictureWidth = 1080;
  static constexpr int kPictureHeight = 1920;

  float frameDuration() override { return frameDuration_; }
  // Frames of another length (benchmarks that run one physics step a frame).
  void setFrameDuration(float seconds) { frameDuration_ = seconds; }
  void pollInput(Input& input) override;
  // Runs each active camera's screen effects on recorded pictures.
  void draw(Engine& engine) override;
  RenderDevice& renderDevice() override { return device_; }
  int screenWidth() const override { return kPictureWidth; }
  int screenHeight() const override { return kPictureHeight; }
  std::string name() const override { return "headless"; }
  // True unless told otherwise: tests read what a picture would show. Headless play and
  // simulation say that nobody looks.
  bool showsPictures() const override { return showsPictures_; }
  void setShowsPictures(bool shows) { showsPictures_ = shows; }
  // The cameras' pictures of the last frame drawn, for tests.
  const CameraRenderer& renderer() const { return renderer_; }
  // What the last frame drew: its passes, and its cameras' draw lists once asked to keep them.
  RecordingDevice& recording() { return device_; }
  const RecordingDevice& recording() const { return device_; }

 private:
  CameraRenderer renderer_;
  RecordingDevice device_;
  bool showsPictures_ = true;
  float frameDuration_ = kFrameDuration;
};

}  // namespace platform
