#include "runner/runner_body.h"

#include "platform/animation/animator.h"
#include "runner/course_vocabulary.h"

namespace game {

bool RunnerBody::NameContains(const platform::SceneObject& object) const {
  for (const auto& prefix : ClimbObjects)
    if (startsWithIgnoringCase(object.name(), prefix)) return true;
  return false;
}

bool RunnerBody::NameContain(std::string_view prefix, const platform::SceneObject& object) const {
  return startsWithIgnoringCase(object.name(), prefix);
}

platform::SceneObject* RunnerBody::modelSlot() const {
  platform::SceneObject* holder = object().child(0);
  return holder ? holder->child(1) : nullptr;
}

platform::Animator* RunnerBody::animator() const {
  platform::SceneObject* model = player.get();
  return model ? model->getComponent<platform::Animator>() : nullptr;
}

}  // namespace game
