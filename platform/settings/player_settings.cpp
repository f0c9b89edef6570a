/*
 * Turns the player's settings into JSON text and back, and maps a graphics quality to what is
 * drawn. load() fills a fresh PlayerSettings through readInto(), so a rejected file leaves none of
 * its values behind. save() writes every field, naming qualities with the same words that
 * parseQuality() accepts.
 */
#include "platform/settings/player_settings.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/files/atomic_file.h"

namespace platform {

std::string_view qualityName(GraphicsQuality quality) {
  switch (quality) {
    case GraphicsQuality::Low:
      return "low";
    case GraphicsQuality::Medium:
      return "medium";
    case GraphicsQuality::High:
      return "high";
    case GraphicsQuality::Auto:
      break;
  }
  return "auto";
}

std::optional<GraphicsQuality> parseQuality(std::string_view name) {
  // Compares against qualityName(), so both directions share one table. The match is exact: "High"
  // gives nullopt.
  for (GraphicsQuality q : {GraphicsQuality::Auto, GraphicsQuality::Low, GraphicsQuality::Medium,
                            GraphicsQuality::High})
    if (qualityName(q) == name) return q;
  return std::nullopt;
}

GraphicsLevel graphicsLevel(GraphicsQuality chosen, GraphicsQuality measured) {
  // With Auto chosen and Medium measured, q is Medium: 0.8 of the resolution, shadows, no effects.
  // If both are Auto, the switch falls out to the full level at the end.
  const GraphicsQuality q = chosen == GraphicsQuality::Auto ? measured : chosen;
  switch (q) {
    case GraphicsQuality::Low:
      return {0.6f, false, false};
    case GraphicsQuality::Medium:
      return {0.8f, true, false};
    case GraphicsQuality::High:
    case GraphicsQuality::Auto:
      break;
  }
  return {1.0f, true, true};
}

namespace {

// Reads the keys that are there into `s`; false at the first one that is not a setting.
bool readInto(const nlohmann::json& j, PlayerSettings& s) {
  // A failed parse arrives here as a discarded value, which is not an object, so broken JSON and
  // an empty file are both refused by this test.
  if (!j.is_object()) return false;
  // Only known keys are looked up, so an extra key in the file is ignored rather than refused.
  for (auto [key, flag] : {std::pair{"sound", &s.sound}, std::pair{"vibration", &s.vibration}}) {
    auto it = j.find(key);
    if (it == j.end()) continue;
    if (!it->is_boolean()) return false;
    *flag = it->get<bool>();
  }
  if (auto it = j.find("loopVolume"); it != j.end()) {
    if (!it->is_number()) return false;
    const double v = it->get<double>();
    // A volume such as 1.5 rejects the whole file; it is not clamped to 1.
    if (!std::isfinite(v) || v < 0 || v > 1) return false;
    s.loopVolume = static_cast<float>(v);
  }
  for (auto [key, quality] :
       {std::pair{"graphics", &s.graphics}, std::pair{"measuredGraphics", &s.measuredGraphics}}) {
    auto it = j.find(key);
    if (it == j.end()) continue;
    if (!it->is_string()) return false;
    std::optional<GraphicsQuality> q = parseQuality(it->get<std::string>());
    if (!q) return false;
    *quality = *q;
  }
  return true;
}

}  // namespace

PlayerSettings PlayerSettings::load(const std::string& path, std::string* notice) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  // A settings file is a few lines; one that is not is not ours.
  std::ostringstream text;
  text << in.rdbuf();
  PlayerSettings read;
  const std::string bytes = text.str();
  // The size is tested first, so an oversized file is not parsed. The last argument of parse()
  // turns exceptions off.
  const bool ok =
      bytes.size() <= 64 * 1024 && readInto(nlohmann::json::parse(bytes, nullptr, false), read);
  if (!ok) {
    if (notice)
      *notice = "the settings \"" + path + "\" cannot be read; using the default settings";
    return {};
  }
  return read;
}

bool PlayerSettings::save(const std::string& path, std::string& error) const {
  const nlohmann::json j = {
      {"sound", sound},
      // In hundredths: 0.6, not the float's 0.6000000238.
      {"loopVolume", static_cast<double>(std::lround(loopVolume * 100)) / 100},
      {"vibration", vibration},
      {"graphics", std::string(qualityName(graphics))},
      {"measuredGraphics", std::string(qualityName(measuredGraphics))}};
  return writeFileAtomically(path, j.dump(2) + '\n', error);
}

}  // namespace platform
