#pragma once
// The drawing phase shared by backends: each active camera's draw list gathered from the scene
// and drawn into its picture (and its depth picture when asked for), then the screen effects
// of the components on the camera's object in their order, all through the backend's render
// device; the first camera's final picture is presented.
#include <memory>
#include <vector>

#include "platform/rendering/draw_list.h"
#include "platform/rendering/draw_list_builder.h"
#include "platform/rendering/render_texture.h"
#include "platform/settings/player_settings.h"

namespace platform {

class Camera;
class Engine;
class RenderDevice;

class CameraRenderer {
 public:
  // Picture size of every camera (headless pictures hold no pixels), before the graphics'
  // resolution scale.
  void setPictureSize(int width, int height);
  // The player's graphics quality: the pictures at its share of the picture size (the present
  // scales them up to the screen), the sun's shadows or none, the screen effects or none.
  void setGraphics(const GraphicsLevel& level);
  const GraphicsLevel& graphics() const { return graphics_; }

  // Runs in the drawing phase. For each camera that is enabled on an active object, in
  // creation order: the camera draws into its source picture; every active, enabled component
  // of its object gets onRenderImage(source, destination). An effect that drew into its
  // destination hands that picture on as the next effect's source. Handlers may remove
  // objects (taking effect at the end of the frame) or add components. A camera with a target
  // texture draws into it only while an interface picture shows it, and has no slot among
  // the pictures below. With `screenCovered` (the interface hides the whole view) the cameras
  // of the screen draw nothing, and nothing is presented.
  void render(Engine& engine, RenderDevice& device, bool screenCovered = false);

  struct Pictures {
    RenderTexture source;
    RenderTexture destination;
    RenderTexture spare;
    RenderTexture depth;
    Pictures(int index, int width, int height);
  };
  // The pictures of the index-th camera drawn this frame; nullptr when fewer were drawn.
  const Pictures* pictures(int index) const;
  int camerasDrawn() const { return camerasDrawn_; }
  // Cameras of the last frame that drew into their target textures.
  int picturesDrawn() const { return picturesDrawn_; }
  // The picture that left the last effect of the index-th camera (its source without effects).
  const RenderTexture* finalPicture(int index) const;

 private:
  void resizePictures();

  int width_ = 1080;
  int height_ = 1920;
  int scaledWidth_ = 1080;
  int scaledHeight_ = 1920;
  GraphicsLevel graphics_;
  int camerasDrawn_ = 0;
  int picturesDrawn_ = 0;
  DrawListBuilder builder_;
  DrawList list_;  // the camera's being drawn; its storage is kept from frame to frame
  std::vector<Camera*> cameras_;                     // scratch, kept to avoid per-frame allocation
  std::vector<std::unique_ptr<Pictures>> pictures_;  // per camera slot, reused across frames
  std::vector<const RenderTexture*> finals_;
};

}  // namespace platform
