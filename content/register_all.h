#pragma once

namespace content {
// Every component kind that scene and template files may name.
void registerAllComponents();
}  // namespace content
