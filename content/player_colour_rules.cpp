// The player's own look: its outfits wear the player's colours (pink and magenta) and a rim
// light on every shape; no rival model and no course piece shows either, so the player's runner
// is told from the field and the course at a glance.
#include <algorithm>
#include <string>

#include "content/check_rules.h"
#include "platform/core/scene_object.h"
#include "platform/rendering/visual.h"

namespace content {

bool isPlayerColour(const platform::Color& c) {
  // Hue between violet-magenta and pink, well saturated and bright (sRGB, as the files hold).
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  if (!(hi >= 0.5f) || !(hi - lo >= 0.5f * hi)) return false;
  float hue = 0;
  if (hi == c.r)
    hue = 60 * (c.g - c.b) / (hi - lo);
  else if (hi == c.g)
    hue = 60 * (2 + (c.b - c.r) / (hi - lo));
  else
    hue = 60 * (4 + (c.r - c.g) / (hi - lo));
  if (hue < 0) hue += 360;
  return hue >= 285 && hue <= 335;
}

namespace {

// The colours a surface shows: the second only on the patterned ones.
bool showsPlayerColour(const platform::Visual& v) {
  const bool patterned = v.material != platform::VisualSurface::Plain &&
                         v.material != platform::VisualSurface::Fog &&
                         v.material != platform::VisualSurface::Grid;
  return isPlayerColour(v.color) || (patterned && isPlayerColour(v.color2));
}

}  // namespace

void checkPlayerOutfit(platform::SceneObject& model, const std::string& file, Report& report) {
  bool wearsPlayerColour = false;
  forEachObject(model, [&](platform::SceneObject& o) {
    const platform::Visual* v = o.getComponent<platform::Visual>();
    if (!v) return;
    wearsPlayerColour = wearsPlayerColour || showsPlayerColour(*v);
    if (!(v->rimLight > 0))
      report.add(file, o.path(), "a shape of the player's outfit without the player's rim light");
  });
  if (!wearsPlayerColour)
    report.add(file, model.path(), "the outfit wears none of the player's colours (pink, magenta)");
}

void checkNotPlayersLook(platform::SceneObject& root, const std::string& file, Report& report) {
  forEachObject(root, [&](platform::SceneObject& o) {
    const platform::Visual* v = o.getComponent<platform::Visual>();
    if (!v) return;
    if (v->rimLight > 0)
      report.add(file, o.path(), "a rim light: only the player's runner has one");
    if (showsPlayerColour(*v))
      report.add(file, o.path(), "shows a colour kept for the player's runner (pink, magenta)");
  });
}

}  // namespace content
