#pragma once
// The console's picture of one object: flags, world position, children, the label text, fill
// and button state where they apply, and every component's public fields by kind.
#include "apps/json_numbers.h"

namespace platform {
class SceneObject;
}

namespace app {

// {"name", "path", "activeSelf", "active", "position", "children", "text"?, "fill"?,
//  "interactable"?, "screenRect"?: [x0, y0, x1, y1] (an interface element's drawn rectangle as
//  fractions of the screen, origin top left), "components": {"Kind": {"Field": value, ...}},
//  "enabled": {"Kind": bool}};
// a second component of the same kind is listed as "Kind (2)".
Answer inspectObject(const platform::SceneObject& object);

}  // namespace app
