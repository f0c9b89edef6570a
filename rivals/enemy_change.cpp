#include "rivals/enemy_change.h"

#include <string>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/scene_files/template.h"

namespace game {

ROOFTOP_DEFINE_COMPONENT(EnemyChange)

// Fields the scene sets and the inspector shows.
void EnemyChange::describe(platform::Describe<EnemyChange>& d) {
  d.field("Enemies", &EnemyChange::Enemies);
}

void EnemyChange::awake() {
  platform::Engine& e = engine();
  if (Enemies.empty()) {
    // Nothing to choose from: the placeholder stays as the rival's model.
    e.log().write("EnemyChange at " + object().path() +
                  ": Enemies is empty; keeping the placeholder model");
    return;
  }
  const int i = e.random().range(0, static_cast<int>(Enemies.size()) - 1);
  const platform::Template* chosen = Enemies[static_cast<size_t>(i)];
  if (!chosen) {
    e.log().write("EnemyChange at " + object().path() + ": Enemies entry " + std::to_string(i) +
                  " is empty; keeping the placeholder model");
    return;
  }
  // Appended as the parent's last child at the template's local placement; once the
  // placeholder is gone it takes the placeholder's place in the child order.
  e.instantiate(*chosen, object().parent());
  e.destroy(object());
}

}  // namespace game
