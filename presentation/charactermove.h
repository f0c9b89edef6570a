#pragma once
// Keyboard control of a rigged character for trying out models and animations: walk and run
// with W and S, turn with A and D, strafe with E and Q, run with Left Shift, jump with Space.
#include "platform/core/component.h"

namespace platform {
class Animator;
class RigidBody;
class SceneObject;
}  // namespace platform

namespace game {

class charactermove : public platform::Component {
  ROOFTOP_COMPONENT(charactermove)
 public:
  platform::Animator* anim = nullptr;    // on the same object, found at creation
  platform::RigidBody* rigid = nullptr;  // on the same object, found at creation
  platform::SceneObject* trans = nullptr;
  float jumpforce = 0;  // set to 100 at creation
  bool gr = false;      // grounded on the last frame

  void awake() override;
  void update() override;

 private:
  bool groundTest() const;
};

}  // namespace game
