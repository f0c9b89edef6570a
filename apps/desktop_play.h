#pragma once
// Play in the window: frames at the window's pace until the game quits or the window closes.
// Until the interface can be clicked on screen, Space presses the play control and Enter the
// first active button of the end panel, as a click on them would.
#include <iosfwd>

namespace platform {
class Engine;
}
namespace platform::desktop {
class Desktop;
}

namespace app {

class DesktopPlay {
 public:
  DesktopPlay(platform::Engine& engine, platform::desktop::Desktop& backend)
      : engine_(engine), backend_(backend) {}
  // 0 when the game quit or the window closed (and the --screenshot picture, if asked for, was
  // written); 1 when that picture could not be written (the reason on `err`).
  int run(std::ostream& err);

  // One frame and the keys' presses after it: false, running none, once the game has quit. The
  // desktop's loop and the browser's animation frames both call it.
  bool frame();

  // The keyboard stand-ins for clicks, after a frame (tests call it directly).
  void pressWithKeys();

 private:
  platform::Engine& engine_;
  platform::desktop::Desktop& backend_;
};

}  // namespace app
