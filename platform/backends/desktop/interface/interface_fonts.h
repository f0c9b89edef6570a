#pragma once
// The interface's typeface, DejaVu Sans Bold, rasterised at a few sizes in one ImGui atlas.
// A label at any size is drawn from the nearest loaded size at or above it, scaled down, so it
// stays sharp. Latin-1 letters with their accents (OISÍN, SEÁN, ...) are all in the atlas.
#include <imgui.h>

#include <string>
#include <vector>

namespace platform::desktop {

// True when the file at `path` reads as a font the interface can take (a table directory inside
// the file, a font the rasteriser accepts); otherwise `why` says it is damaged.
bool fontFileUsable(const std::string& path, std::string& why);

class InterfaceFonts {
 public:
  // Adds the fonts to the current ImGui context's atlas. Without the font file ImGui's own font
  // serves (no accents), and `whyNot` says so.
  bool load(std::string& whyNot);
  // The font to draw `pixels`-high text with.
  ImFont* forPixels(float pixels) const;
  // The small font of the designers' inspector.
  ImFont* inspector() const { return inspector_; }

 private:
  std::vector<std::pair<float, ImFont*>> sizes_;  // ascending
  ImFont* inspector_ = nullptr;
};

}  // namespace platform::desktop
