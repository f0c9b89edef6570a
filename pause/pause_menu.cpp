/*
 * Turns a button press or a lost focus into a pause of the whole engine, with the panels to match.
 * The engine's paused flag guards each action: Pause needs it clear, Resume and RestartStage need
 * it set, so a repeated call does nothing.
 */
#include "pause/pause_menu.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "race/game_manager.h"

namespace game {

ROOFTOP_DEFINE_COMPONENT(PauseMenu)

void PauseMenu::describe(platform::Describe<PauseMenu>& d) {
  d.field("PauseButton", &PauseMenu::PauseButton);
  d.field("PausePanel", &PauseMenu::PausePanel);
  d.field("SettingsPanel", &PauseMenu::SettingsPanel);
  d.method("Pause", &PauseMenu::Pause);
  d.method("Resume", &PauseMenu::Resume);
  d.method("RestartStage", &PauseMenu::RestartStage);
}

bool PauseMenu::canPause() const {
  return !engine().paused() && PauseButton && PauseButton->activeInHierarchy();
}

void PauseMenu::update() {
  if (engine().input().focusLost() && canPause()) Pause();
}

void PauseMenu::Pause() {
  if (!canPause()) return;
  engine().setPaused(true);
  if (PausePanel) PausePanel->setActive(true);
}

void PauseMenu::Resume() {
  if (!engine().paused()) return;
  // Closed along with the card, or the settings would stay open over the running race.
  if (SettingsPanel) SettingsPanel->setActive(false);
  if (PausePanel) PausePanel->setActive(false);
  engine().setPaused(false);
}

void PauseMenu::RestartStage() {
  if (!engine().paused()) return;
  auto* race = engine().findObjectOfType<GameManager>();
  // Checked before LostLevel is set, so without a GameManager nothing changes.
  if (!race) return;
  // The course of this race is the one to run again, as after a loss.
  GameManager::LostLevel = true;
  // The reload ends the pause.
  race->Restart();
}

}  // namespace game
