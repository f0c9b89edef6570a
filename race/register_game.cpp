/*
 * Fills the component registry in one call: the platform kinds first, then the race, reward, rival
 * and runner kinds one by one, and last the presentation kinds through their own function. A new
 * kind needs an add line here or in one of the two functions called.
 */
#include "race/register_game.h"

#include "platform/core/register_platform.h"
#include "platform/core/type_info.h"
#include "presentation/register_presentation.h"
#include "race/game_manager.h"
#include "race/loading.h"
#include "rewards/level_complete_shop_manager.h"
#include "rewards/shop_manager.h"
#include "rivals/enemy.h"
#include "rivals/enemy_change.h"
#include "runner/camera_follow.h"
#include "runner/fx_sound.h"
#include "runner/player.h"

namespace game {

// Safe to call more than once: the registry keeps one entry per kind.
void registerGameComponents() {
  platform::registerPlatformComponents();
  auto& registry = platform::ComponentRegistry::instance();
  registry.add<Loading>();
  registry.add<GameManager>();
  registry.add<Enemy>();
  registry.add<EnemyChange>();
  registry.add<Player>();
  registry.add<CameraFollow>();
  registry.add<FxSound>();
  registry.add<LevelCompleteShopManager>();
  registry.add<ShopManager>();
  registerPresentationComponents();
}

}  // namespace game
