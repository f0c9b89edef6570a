#pragma once

namespace app {
// Every component kind that scene and template files may name.
void registerAllComponents();
}  // namespace app
