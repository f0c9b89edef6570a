/*
 * Waits two seconds in a sequence launched by start(), then loads the scene named in nextScene,
 * which describe() exposes under that name.
 */
#include "race/loading.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"

namespace game {

ROOFTOP_DEFINE_COMPONENT(Loading)

void Loading::describe(platform::Describe<Loading>& d) {
  d.field("nextScene", &Loading::nextScene);
}

void Loading::start() {
  startSequence(LoadScene(2));
}

platform::Task Loading::LoadScene(float time) {
  co_await platform::WaitSeconds{time};
  engine().loadScene(nextScene);
}

}  // namespace game
