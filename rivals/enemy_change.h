#pragma once
// Gives a rival a random model: as soon as the placeholder model carrying this component exists,
// a model drawn from `Enemies` is made beside it and the placeholder removed.
#include <vector>

#include "platform/core/component.h"

namespace platform {
class Template;
}

namespace game {

class EnemyChange : public platform::Component {
  ROOFTOP_COMPONENT(EnemyChange)
 public:
  std::vector<const platform::Template*> Enemies;  // the rival models to choose from

  // The swap; the placeholder goes at the end of the current frame.
  void awake() override;
};

}  // namespace game
