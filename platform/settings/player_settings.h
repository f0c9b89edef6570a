#pragma once
// What the player chose in the settings panel: sound, the run loop's volume, vibration and the
// graphics quality. Kept in a file of its own in the data folder ("settings.json"), beside the
// saves and never among the game's saved keys.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class GraphicsQuality { Auto, Low, Medium, High };

// "auto", "low", "medium", "high", as the file and the panel name them.
std::string_view qualityName(GraphicsQuality quality);
std::optional<GraphicsQuality> parseQuality(std::string_view name);

// What a quality draws: the share of the screen's pixels the 3D view is drawn at (then scaled
// up), whether the sun casts shadows, whether the cameras' screen effects run.
struct GraphicsLevel {
  float resolutionScale = 1;
  bool shadows = true;
  bool effects = true;
  bool operator==(const GraphicsLevel&) const = default;
};
// Auto takes `measured`; Auto with nothing measured yet draws High.
GraphicsLevel graphicsLevel(GraphicsQuality chosen, GraphicsQuality measured);

struct PlayerSettings {
  static constexpr const char* kFile = "settings.json";
  static constexpr float kVolumeStep = 0.2f;

  bool sound = true;
  float loopVolume = 1;  // 0..1, times the volume of every looping sound (the run loop)
  bool vibration = true;
  GraphicsQuality graphics = GraphicsQuality::Auto;
  // What the frame time measured on this machine chose for Auto; Auto until measured.
  GraphicsQuality measuredGraphics = GraphicsQuality::Auto;

  bool operator==(const PlayerSettings&) const = default;

  // The settings in `path`; the defaults when it is missing. A file that cannot be read as
  // settings (not JSON, a value of the wrong kind or out of range) gives the defaults and a
  // one-line notice in `notice`. A key it lacks keeps its default.
  static PlayerSettings load(const std::string& path, std::string* notice);
  // Written whole or not at all. False with the reason in `error` when it cannot be.
  bool save(const std::string& path, std::string& error) const;
};

}  // namespace platform
