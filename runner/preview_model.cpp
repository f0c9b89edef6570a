/*
 * Finds a model's two hand bones by path and destroys whatever hangs on a bone after its five
 * finger bones.
 */
#include "runner/preview_model.h"

#include "platform/core/engine.h"
#include "runner/course_vocabulary.h"

namespace game {

HandBones handBones(const platform::SceneObject& model) {
  return {model.findPath(kLeftHandPath), model.findPath(kRightHandPath)};
}

void removeBracelets(platform::SceneObject& bone) {
  for (int i = kFingerBones; i < bone.childCount(); ++i) bone.engine().destroy(*bone.child(i));
}

}  // namespace game
