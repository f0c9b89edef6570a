#pragma once
// What the runner, the shop and the reward screen rely on in a character model: the two hand
// bones at which bracelets are fastened, each with its five finger bones, and the preview
// triggers.
#include <string_view>

#include "platform/core/scene_object.h"

namespace game {

// Hand bones inside every character model, relative to the model's root: bracelets go here.
inline constexpr std::string_view kLeftHandPath =
    "ROOT/TK/TK Pelvis/TK Spine/TK Spine1/TK Spine2/TK L Clavicle/TK L UpperArm/TK L Forearm/TK L "
    "Hand";
inline constexpr std::string_view kRightHandPath =
    "ROOT/TK/TK Pelvis/TK Spine/TK Spine1/TK Spine2/TK R Clavicle/TK R UpperArm/TK R Forearm/TK R "
    "Hand";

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
