#include "platform/backends/desktop/interface/interface_fonts.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

// Only to check a font file before the interface library reads it: a file it cannot read stops
// the program on an assertion of the library.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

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

// The first font of the list that exists and reads as a font; a damaged one is passed by, and
// `damaged` says why.
const char* firstUsable(const char* const* paths, size_t count, std::string& damaged) {
  for (size_t i = 0; i < count; ++i) {
    if (!std::filesystem::exists(paths[i])) continue;
    std::string why;
    if (fontFileUsable(paths[i], why)) return paths[i];
    if (damaged.empty()) damaged = why;
  }
  return nullptr;
}

}  // namespace

bool fontFileUsable(const std::string& path, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  // In blocks: a stream buffer's iterator goes character by character, slow in WebAssembly.
  std::string bytes, block(1 << 16, '\0');
  while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
    bytes.append(block.data(), static_cast<size_t>(in.gcount()));
  why = "the interface font \"" + path + "\" is damaged";
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 12) return false;
  // The table directory: every table must lie inside the file, or reading it runs past the end.
  const auto at = [&](size_t offset, int size) {
    std::uint32_t value = 0;
    for (int k = 0; k < size; ++k) value = value << 8 | data[offset + static_cast<size_t>(k)];
    return value;
  };
  const int first = stbtt_GetFontOffsetForIndex(data, 0);
  if (first < 0 || static_cast<size_t>(first) + 12 > bytes.size()) return false;
  const size_t directory = static_cast<size_t>(first);
  const size_t tables = at(directory + 4, 2);
  if (directory + 12 + tables * 16 > bytes.size()) return false;
  for (size_t t = 0; t < tables; ++t) {
    const size_t entry = directory + 12 + t * 16;
    if (std::uint64_t{at(entry + 8, 4)} + at(entry + 12, 4) > bytes.size()) return false;
  }
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, data, first)) return false;
  why.clear();
  return true;
}

bool InterfaceFonts::load(std::string& whyNot) {
  ImGuiIO& io = ImGui::GetIO();
  // Basic Latin and Latin-1 (Í, Á, É, Ñ, Ü, ...): every letter of the rivals' names.
  static const ImWchar ranges[] = {0x0020, 0x007E, 0x00A0, 0x00FF, 0};
  std::string damaged;
  const char* bold = firstUsable(kBoldFonts, std::size(kBoldFonts), damaged);
  const char* plain = firstUsable(kPlainFonts, std::size(kPlainFonts), damaged);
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
    whyNot = (damaged.empty() ? std::string("the interface font DejaVu Sans Bold is not "
                                            "installed (fonts-dejavu-core)")
                              : damaged) +
             ": labels use a plain font without accents";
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
