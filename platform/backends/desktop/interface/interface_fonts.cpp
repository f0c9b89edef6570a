#include "platform/backends/desktop/interface/interface_fonts.h"

#include <filesystem>

namespace platform::desktop {

namespace {

const char* const kBoldFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/local/share/fonts/DejaVuSans-Bold.ttf",
};
const char* const kPlainFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
// Pixel sizes rasterised: the interface's labels run from about 14 px (a small window) to 150
// px (the end panel's place on a 1080 x 1920 screen, drawn from 128 a little enlarged). Larger
// sizes would more than double the atlas.
constexpr float kSizes[] = {24, 48, 80, 128};

const char* firstExisting(const char* const* paths, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (std::filesystem::exists(paths[i])) return paths[i];
  return nullptr;
}

}  // namespace

bool InterfaceFonts::load(std::string& whyNot) {
  ImGuiIO& io = ImGui::GetIO();
  // Basic Latin and Latin-1 (Í, Á, É, Ñ, Ü, ...): every letter of the rivals' names.
  static const ImWchar ranges[] = {0x0020, 0x007E, 0x00A0, 0x00FF, 0};
  const char* bold = firstExisting(kBoldFonts, std::size(kBoldFonts));
  const char* plain = firstExisting(kPlainFonts, std::size(kPlainFonts));
  sizes_.clear();
  if (bold) {
    ImFontConfig config;
    config.OversampleH = 1;  // large sizes need no horizontal oversampling; keeps the atlas small
    config.OversampleV = 1;
    for (float size : kSizes)
      if (ImFont* f = io.Fonts->AddFontFromFileTTF(bold, size, &config, ranges))
        sizes_.emplace_back(size, f);
  }
  inspector_ = plain ? io.Fonts->AddFontFromFileTTF(plain, 16, nullptr, ranges) : nullptr;
  if (sizes_.empty()) {
    ImFont* fallback = io.Fonts->AddFontDefault();
    sizes_.emplace_back(13.0f, fallback);
    whyNot =
        "the interface font DejaVu Sans Bold is not installed (fonts-dejavu-core): "
        "labels use a plain font without accents";
  }
  if (!inspector_) inspector_ = sizes_.front().second;
  return whyNot.empty();
}

ImFont* InterfaceFonts::forPixels(float pixels) const {
  for (const auto& [size, font] : sizes_)
    if (size >= pixels) return font;
  return sizes_.back().second;
}

}  // namespace platform::desktop
