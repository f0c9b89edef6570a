#pragma once
// The device of headless runs: draws nothing, and records the frame's passes (and, when asked,
// its cameras' draw lists) so that tests can read what a material received and what a camera
// would have drawn.
#include <vector>

#include "platform/rendering/draw_list.h"
#include "platform/rendering/render_device.h"

namespace platform {

// One pass drawn. The pointers identify the pictures and the material; a picture may be gone
// by the time a test reads the record.
struct BlitRecord {
  const RenderTexture* source;
  const RenderTexture* destination;
  const Material* material;
  int pass;
};

class RecordingDevice : public RenderDevice {
 public:
  // Gathering a camera's list walks every visual of the scene: off unless a test asks for it,
  // so headless races and simulations pay nothing for pictures nobody sees.
  void keepDrawLists(bool keep) { keepDrawLists_ = keep; }
  bool drawsCameras() const override { return keepDrawLists_; }

  void beginFrame() override;
  void drawCamera(const DrawList& list, RenderTexture& target, RenderTexture* depth) override;
  void blit(const RenderTexture& source, RenderTexture& destination, const Material& material,
            int pass) override;
  void present(const RenderTexture& picture) override;

  // What the last frame drew: its passes in order, its cameras' lists (when kept) in order, and
  // the picture it showed (null when no camera drew).
  const std::vector<BlitRecord>& passes() const { return passes_; }
  const std::vector<DrawList>& drawLists() const { return drawLists_; }
  const RenderTexture* presented() const { return presented_; }

 private:
  bool keepDrawLists_ = false;
  std::vector<BlitRecord> passes_;
  std::vector<DrawList> drawLists_;
  const RenderTexture* presented_ = nullptr;
};

}  // namespace platform
