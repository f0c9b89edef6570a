#pragma once
// What the shop and the reward screen rely on in a character model: the two hand bones at which
// bracelets are fastened, each with its five finger bones, and the preview triggers.
#include "platform/core/scene_object.h"

namespace game {

inline constexpr const char* kPreviewSkin = "PreviewSkin";
inline constexpr const char* kPreviewTrail = "PreviewTrail";
// A hand bone's own children; an attached bracelet comes after them.
inline constexpr int kFingerBones = 5;

struct HandBones {
  platform::SceneObject* left = nullptr;
  platform::SceneObject* right = nullptr;
};

HandBones handBones(const platform::SceneObject& model);

// Removes every bracelet on the bone (each child after the finger bones), so the next one
// attached is the only one, however often the model is dressed within a frame.
void removeBracelets(platform::SceneObject& bone);

}  // namespace game
