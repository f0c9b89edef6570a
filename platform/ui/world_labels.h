#pragma once
// Labels that hang in the world rather than on a canvas: each rival's place and name above its
// head and the leader's marker, placed on the screen from the race camera's view.
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/vec2.h"

namespace platform {

class Engine;
class SceneObject;
class Text;

// A view from a camera: where world points land on a screen of `screenPixels`.
class CameraView {
 public:
  CameraView(const SceneObject& camera, float fieldOfViewDegrees, const Vec2& screenPixels);
  // Nearest distance ahead of the camera that is shown.
  static constexpr float kNear = 0.3f;

  // The point in pixels (origin top left) and its distance ahead of the camera; none when it
  // lies behind the camera or nearer than kNear.
  struct OnScreen {
    Vec2 at;
    float depth;
  };
  std::optional<OnScreen> project(const Vec3& world) const;

 private:
  Vec3 eye_, forward_, up_, right_;
  float tanHalfFov_, aspect_;
  Vec2 screen_;
};

struct WorldLabel {
  enum class Kind { Text, LeaderMarker };
  Kind kind;
  const SceneObject* object = nullptr;  // the text's or the marker's object
  const Text* text = nullptr;           // for Kind::Text
  Vec2 at;                              // pixels, origin top left
  float depth = 0;                      // metres ahead of the camera
  float fade = 1;                       // 1, falling to 0 over the last metres before kFarthest
};

// Beyond this many metres ahead of the camera a world label is not shown.
inline constexpr float kFarthestWorldLabel = 30;

// Every Text on an active object outside any canvas, and every active object named
// "LeaderMarker", seen from the first active, enabled camera; those behind it or beyond
// kFarthestWorldLabel are left out. Empty without a camera. In scene order.
std::vector<WorldLabel> worldLabels(const Engine& engine, const Vec2& screenPixels);

}  // namespace platform
