// A small reward screen, alone in its scene, where a draw or an invisible display must be forced:
// its coin displays have no animation, and it is the only component that draws.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/animation/animator.h"
#include "platform/core/random.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "rewards/level_complete_shop_manager.h"
#include "support/engine_fixture.h"

namespace {

using platform::SceneObject;

// Builds the screen by hand instead of loading the shipped scene, so that a test controls its
// random draws. SetUp wires the fields while the scene opens, then startWithSeed seeds the engine
// and runs the first frame; prize numbers and coin labels can be read only after that.
class SmallScreen : public EngineFixture {
 protected:
  void SetUp() override {
    engine().openScene("Screen", [this](platform::Engine& e) {
      SceneObject& panel = e.createObject("subShopPanel");
      SceneObject& total = e.createObject("Coinstext", &panel);
      screen = &e.createObject("LevelCompleteShopManager")
                    .addComponent<game::LevelCompleteShopManager>();
      screen->subShopPanel = &panel;
      screen->Coinstext = &total.addComponent<platform::Text>();
      // The order of creation matters, because the test finds objects by index: child 0 of a box
      // is Body, child 1 the coin display, and child 0 of that display its label.
      for (int i = 0; i < 9; ++i) {
        SceneObject& box = e.createObject("Box" + std::to_string(i), &panel);
        box.addComponent<platform::Button>();
        e.createObject("Body", &box).addComponent<platform::Animator>();
        SceneObject& display = e.createObject("CoinDisplay", &box);
        display.setActive(false);
        // With no controller to raise it, alpha stays at 0 and the display remains invisible after
        // a reveal.
        display.addComponent<platform::CanvasGroup>().alpha = 0;
        display.addComponent<platform::Animator>();  // no controller: nothing moves
        e.createObject("CoinLabel", &display).addComponent<platform::Text>();
        e.createObject("CharacterPrize", &box).setActive(false);
        e.createObject("TrailPrize", &box).setActive(false);
        screen->Buttons.emplace_back(&box);
      }
    });
  }
  // The screen's draws happen in the first frame.
  void startWithSeed(uint64_t seed) {
    engine().random().setSeed(seed);
    frames(1);
  }
  // A seed whose prize draws both give `box`: nine coin draws, then the two prize boxes.
  static uint64_t seedDrawingTwice(int box) {
    // Starts at 1, leaving 0 free to mean failure. A match needs two particular draws out of nine
    // values each, about one seed in 81, so the limit leaves ample room.
    for (uint64_t seed = 1; seed < 100000; ++seed) {
      platform::Random r(seed);
      // Thrown away to bring the generator to the point where the screen draws its prizes. If the
      // screen's draws change in number or order, this has to follow.
      for (int i = 0; i < 9; ++i) r.range(0, 4);
      if (r.range(0, 8) == box && r.range(0, 8) == box) return seed;
    }
    ADD_FAILURE() << "no seed draws " << box << " twice";
    return 0;
  }
  game::LevelCompleteShopManager* screen = nullptr;
};

TEST_F(SmallScreen, ADisplayThatStaysInvisibleIsRevealedTwiceAndNeverThreeTimes) {
  startWithSeed(1);
  // When skin is set, takes the box after the character prize so as not to select that one; the
  // remainder wraps box 8 round to 0.
  const int b = screen->skin ? (screen->characterNum + 1) % 9 : 0;
  SceneObject& display = *screen->Buttons[static_cast<size_t>(b)]->child(1);
  auto* animator = display.getComponent<platform::Animator>();
  const std::string amount = display.child(0)->getComponent<platform::Text>()->text;
  screen->SelectButton(b);
  engine().runSeconds(0.6);
  EXPECT_TRUE(display.activeSelf());
  EXPECT_EQ(animator->rebindCount(), 1);
  // At 0.6 seconds there has been one reveal, at 1.3 a second. The three further seconds below
  // leave time for a third, which must not come.
  engine().runSeconds(0.7);
  EXPECT_EQ(animator->rebindCount(), 2);
  EXPECT_EQ(animator->playCount(), 2);
  engine().runSeconds(3);
  EXPECT_EQ(animator->rebindCount(), 2);
  EXPECT_EQ(screen->Coinstext->text, amount) << "the total, from no coins before";
}

TEST_F(SmallScreen, TheTrailPrizeMovesOffTheCharacterPrizeBoxByOne) {
  struct Case {
    int drawn;
    int trailNum;
  };
  // A clash moves the trail up one box, 3 to 4, except from the last box: there is no box 9, so 8
  // goes down to 7.
  for (Case c : {Case{8, 7}, Case{3, 4}}) {
    // Opens a new scene for each case, since the draws belong to a screen's first frame and the
    // one before has used them up.
    SetUp();
    startWithSeed(seedDrawingTwice(c.drawn));
    EXPECT_EQ(screen->characterNum, c.drawn);
    EXPECT_EQ(screen->trailNum, c.trailNum) << "both draws " << c.drawn;
  }
}

}  // namespace
