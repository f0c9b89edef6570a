#include "apps/component_list.h"

#include "pause/pause_menu.h"
#include "platform/core/type_info.h"
#include "platform/runtime/register_platform.h"
#include "presentation/camerarotate.h"
#include "presentation/charactermove.h"
#include "presentation/color_grading.h"
#include "presentation/depth_texture.h"
#include "presentation/idle_components.h"
#include "presentation/target_in_view.h"
#include "presentation/test_script.h"
#include "race/course_physics.h"
#include "race/game_manager.h"
#include "race/loading.h"
#include "records/race_records.h"
#include "rewards/level_complete_shop_manager.h"
#include "rewards/shop_manager.h"
#include "rivals/enemy.h"
#include "rivals/enemy_change.h"
#include "rivals/rival_spawns.h"
#include "runner/camera_follow.h"
#include "runner/fx_sound.h"
#include "runner/player.h"
#include "runner/run_cycle.h"
#include "settings/settings_panel.h"
#include "settings/vibrate_on_show.h"

namespace app {

// Safe to call more than once: the registry keeps one entry per kind.
void registerAllComponents() {
  platform::registerPlatformComponents();
  auto& registry = platform::ComponentRegistry::instance();
  // The race, the runners and the rivals.
  registry.add<game::Loading>();
  registry.add<game::GameManager>();
  registry.add<game::Enemy>();
  registry.add<game::EnemyChange>();
  registry.add<game::Player>();
  registry.add<game::CameraFollow>();
  registry.add<game::FxSound>();
  registry.add<game::RunCycle>();
  // The reward screen and the shop.
  registry.add<game::LevelCompleteShopManager>();
  registry.add<game::ShopManager>();
  // Around the race: the pause, the best times and the settings.
  registry.add<game::PauseMenu>();
  registry.add<game::RaceRecords>();
  registry.add<game::SettingsPanel>();
  registry.add<game::VibrateOnShow>();
  // Screen effects and the demo controllers.
  registry.add<game::ColorGrading>();
  registry.add<game::DepthTexture>();
  registry.add<game::TargetInView>();
  registry.add<game::charactermove>();
  registry.add<game::camerarotate>();
  registry.add<game::TestScript>();
  registry.add<game::Test>();
  registry.add<game::TimedEffectRemoval>();
  // What the course content carries for the race scene.
  registry.add<game::CoursePhysics>();
  registry.add<game::RivalSpawns>();
}

}  // namespace app
