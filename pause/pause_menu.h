#pragma once
// The player's pause during the race: the pause button, and a pause of its own when the window
// or the page loses the player's attention. The resume card offers resume, the settings and a
// restart of the stage. A pause holds the whole game where it is (Engine::setPaused), so a
// race paused at any moment ends exactly as it would have without the pause.
//
// There is a race to pause while the pause button is shown: the play button shows it, and it
// goes with the game panel when the stage ends. At the finish line, on the end panels and on the
// reward screen the game waits for the player anyway, and nothing pauses.
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace game {

class PauseMenu : public platform::Component {
  ROOFTOP_COMPONENT(PauseMenu)
 public:
  using SceneRef = platform::Ref<platform::SceneObject>;

  SceneRef PauseButton;    // shown while a race can be paused
  SceneRef PausePanel;     // the resume card
  SceneRef SettingsPanel;  // opened from the card; closed with it on resume

  // A lost focus, a hidden page or a minimised window pauses a race that is on.
  void update() override;

  // Each does nothing where it has nothing to do: a second press, a press with no race on.
  void Pause();
  void Resume();
  // The same stage again on the same course, as a retry after a loss.
  void RestartStage();

  bool canPause() const;
};

}  // namespace game
