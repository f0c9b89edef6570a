// The reward screen on the race scene as shipped: the draws, opening boxes with keys, the coin
// reveal, the prizes, three more keys by video, opening and leaving the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/effects/audio_source.h"
#include "progress/saved_progress.h"
#include "reward_scene.h"

namespace {

using game::LevelCompleteShopManager;

// Seeds the save, loads the scene through open(), shows the reward panel, and then presses boxes
// or calls the screen's handlers directly. Save values are written before open(), because the
// screen settles its prize kind, box labels and totals from them by the end of its first frame. A
// press changes the save, the keys and the box body at once, while the coins or prize picture
// appear half a second later. The tests therefore check the save right after pressBox() and use
// seconds() before checking what is displayed. Simulated time makes those waits exact.
class RewardScreen : public RewardScene {};

// One save and the prize it must lead to; skin and trail are expected results, not inputs. In the
// cases below an even BestR asks for a character and an odd one for a trail, unless that kind is
// used up. For example, BestR 1 with UnlockedTr 0 gives a trail, but with UnlockedTr 3 it gives a
// character.
struct KindCase {
  float bestR;
  int unlockedCH;
  int unlockedTr;
  bool skin;
  bool trail;
};

class PrizeKind : public RewardScreen, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PrizeKind, FollowsThePrizesWonAndWhatIsLeftToUnlock) {
  const KindCase c = GetParam();
  prefs().setFloat("BestR", c.bestR);
  prefs().setInt("UnlockedCH", c.unlockedCH);
  prefs().setInt("UnlockedTr", c.unlockedTr);
  open();
  EXPECT_EQ(screen().skin, c.skin);
  EXPECT_EQ(screen().trail, c.trail);
  // The two positions must differ even when neither holds a prize, so one box can never be claimed
  // by both kinds.
  EXPECT_NE(screen().characterNum, screen().trailNum);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrizeKind,
    ::testing::Values(KindCase{0, 0, 0, true, false}, KindCase{1, 1, 0, false, true},
                      KindCase{3, 1, 1, false, true}, KindCase{4, 2, 2, true, false},
                      // every character unlocked: the next trail instead, and the reverse
                      KindCase{0, 3, 0, false, true}, KindCase{1, 0, 3, true, false},
                      // both all unlocked (or a save past the end): no prize at all
                      KindCase{0, 3, 3, false, false}, KindCase{1, 7, 9, false, false}));

TEST_F(RewardScreen, EveryBoxLabelHoldsOneOfTheCoinAmountsAndTheTotalShowsTheSave) {
  prefs().setInt("Coins", 140);
  open();
  const auto& amounts = screen().coinsNumbers;
  for (int i = 0; i < 9; ++i)
    EXPECT_NE(std::find(amounts.begin(), amounts.end(), coinLabel(i)), amounts.end()) << i;
  EXPECT_EQ(coinTotalLabel(), "140");
}

TEST_F(RewardScreen, ACoinBoxPaysAtThePressAndShowsTheNewTotalHalfASecondLater) {
  prefs().setInt("Coins", 100);
  open();
  openScreen();
  const int b = coinBoxes()[0];
  const int amount = coinLabel(b);
  // Empties the log of what opening the screen wrote, so the exact comparison below sees only the
  // line made by this press.
  engine().log().takeNew();
  ASSERT_TRUE(pressBox(b));
  EXPECT_EQ(game::coins(prefs()), 100 + amount);
  EXPECT_EQ(screen().numb, b);
  EXPECT_TRUE(bodyUnlocked(b));
  EXPECT_EQ(engine().log().takeNew(),
            std::vector<std::string>{"0 " + std::to_string(b) + " " +
                                     std::to_string(screen().characterNum)});
  // 0.4 s and then 0.2 s more bracket the half-second delay: at 0.4 the old total must still
  // stand, at 0.6 the new one. With a label of 25, say, the save reads 125 throughout while the
  // text goes from 100 to 125.
  seconds(0.4);
  EXPECT_EQ(coinTotalLabel(), "100");
  EXPECT_FALSE(coinDisplay(b).activeSelf());
  seconds(0.2);
  EXPECT_EQ(coinTotalLabel(), std::to_string(100 + amount));
  EXPECT_TRUE(coinDisplay(b).activeSelf());
  EXPECT_FALSE(boxButton(b).interactable);
}

TEST_F(RewardScreen, ARevealedCoinDisplayBecomesVisibleAndIsRevealedOnce) {
  open();
  openScreen();
  const int b = coinBoxes()[0];
  auto* animator = coinDisplay(b).getComponent<platform::Animator>();
  auto* group = coinDisplay(b).getComponent<platform::CanvasGroup>();
  ASSERT_TRUE(pressBox(b));
  // The 0.5 s delay before the reveal, 0.7 s for the display to fade in, and 0.2 s of margin. The
  // rebind count is then read as the number of reveals, so a second reveal within this time would
  // make it 2.
  seconds(0.5 + 0.7 + 0.2);
  EXPECT_GT(group->alpha, 0) << "visible within 0.7 s of its reveal";
  EXPECT_EQ(animator->rebindCount(), 1);
  EXPECT_GE(animator->playCount(), 1);
}

TEST_F(RewardScreen, TheCoinChimeSoundsOnceAsABoxsCoinsAreRevealed) {
  open();
  openScreen();
  const int b = coinBoxes()[0];
  auto* chime = coinDisplay(b).getComponent<platform::AudioSource>();
  ASSERT_NE(chime, nullptr);
  EXPECT_EQ(chime->clip.name, "sounds/coin.wav");
  ASSERT_TRUE(pressBox(b));
  seconds(0.4);
  EXPECT_EQ(chime->playCount(), 0) << "the chime comes before the coins show";
  seconds(0.2);
  EXPECT_EQ(chime->playCount(), 1);
  // Waits to 2.1 s after the press, well past the reveal, to catch a chime that repeats. The box
  // never pressed must stay silent too.
  seconds(1.5);
  EXPECT_EQ(chime->playCount(), 1);
  const int other = coinBoxes()[1];
  EXPECT_EQ(coinDisplay(other).getComponent<platform::AudioSource>()->playCount(), 0);
}

TEST_F(RewardScreen, TheCharacterPrizeUnlocksAtThePressAndShowsHalfASecondLater) {
  open();
  openScreen();
  ASSERT_TRUE(screen().skin);
  const int b = screen().characterNum;
  const int coinsBefore = game::coins(prefs());
  ASSERT_TRUE(pressBox(b));
  EXPECT_EQ(game::unlockedCH(prefs()), 1);
  // Winning a prize raises BestR from 0 to 1, which is what passes the next screen's turn to the
  // trails. A coin box must not do this.
  EXPECT_EQ(game::bestR(prefs()), 1);
  EXPECT_EQ(game::coins(prefs()), coinsBefore);
  EXPECT_TRUE(bodyUnlocked(b));
  seconds(0.4);
  EXPECT_FALSE(box(b).child(2)->activeSelf());
  seconds(0.2);
  EXPECT_TRUE(box(b).child(2)->activeSelf());
  EXPECT_FALSE(boxButton(b).interactable);
  EXPECT_FALSE(coinDisplay(b).activeSelf());
  // The trail position holds coins on a character screen.
  const int coinsNow = game::coins(prefs());
  // The label is read before the press, so the expected payment doesn't depend on anything the
  // press changes.
  const int amount = coinLabel(screen().trailNum);
  ASSERT_TRUE(pressBox(screen().trailNum));
  EXPECT_EQ(game::coins(prefs()), coinsNow + amount);
  EXPECT_EQ(game::unlockedTr(prefs()), 0);
}

// A tampered save with a count below 0 plays as 0: the next number is 1, as on a fresh save, and
// winning it stores 1 (it used to preview nothing and store -4).
TEST_F(RewardScreen, ACountBelowZeroOffersNumberOneAndStoresIt) {
  prefs().setInt("UnlockedCH", -5);
  open();
  openScreen();
  ASSERT_TRUE(screen().skin);
  EXPECT_TRUE(shown(screen().BestSkin));
  // The camera standing at Prize1 shows that the preview is of number 1, not merely that some
  // preview is visible.
  EXPECT_FLOAT_EQ(screen().Camera->position().x,
                  find("RewardScreen/RewardModels/Prize1").position().x);
  ASSERT_TRUE(pressBox(screen().characterNum));
  EXPECT_EQ(game::unlockedCH(prefs()), 1);
  // Reads the stored number itself as well as the helper's answer. A helper that raises negatives
  // to 0 could otherwise hide a wrong value left in the save.
  EXPECT_EQ(prefs().getInt("UnlockedCH", 0), 1);

  // BestR 1 makes it a trail's turn for the second half. The trail count of -4 plays as 0, so
  // picture 1 is due.
  prefs().setFloat("BestR", 1);
  prefs().setInt("UnlockedTr", -4);
  open();
  openScreen();
  ASSERT_TRUE(screen().trail);
  EXPECT_EQ(screen().BestTrail->getComponent<platform::Image>()->sprite, screen().trais[1]);
  ASSERT_TRUE(pressBox(screen().trailNum));
  EXPECT_EQ(prefs().getInt("UnlockedTr", 0), 1);
}

TEST_F(RewardScreen, TheTrailPrizeShowsThePictureThePreviewShowed) {
  prefs().setFloat("BestR", 1);
  prefs().setInt("UnlockedTr", 1);
  open();
  openScreen();
  ASSERT_TRUE(screen().trail);
  // Copied before the press, because winning raises the count from 1 to 2. Both the preview and
  // the opened box are then held to this same picture.
  const platform::Sprite next = screen().trais[2];
  EXPECT_TRUE(shown(screen().BestTrail));
  EXPECT_FALSE(shown(screen().BestSkin));
  EXPECT_EQ(screen().BestTrail->getComponent<platform::Image>()->sprite, next);
  ASSERT_TRUE(pressBox(screen().trailNum));
  EXPECT_EQ(game::unlockedTr(prefs()), 2);
  EXPECT_EQ(game::bestR(prefs()), 2);
  seconds(0.6);
  SceneObject& visual = *box(screen().trailNum).child(3);
  EXPECT_TRUE(visual.activeSelf());
  EXPECT_EQ(visual.getComponent<platform::Image>()->sprite, next);
  EXPECT_TRUE(visual.getComponent<platform::Animator>()->getBool("unlock"));
  EXPECT_FALSE(boxButton(screen().trailNum).interactable);
}

TEST_F(RewardScreen, ThePreviewAppearsOnceOnTheFirstFrameThePanelIsShown) {
  prefs().setInt("UnlockedCH", 1);
  open();
  // Character number 2 is next after one unlocked, and its model is players[1]: models are indexed
  // from number 1, whereas the trail pictures in trais are indexed by the number itself.
  auto* model = screen().players[1]->getComponent<platform::Animator>();
  // Time is stopped first so that its return to 1 can only come from the preview step. While the
  // panel is hidden, that step must leave both the scale and the pending flag alone.
  engine().time().setTimeScale(0);
  frames(3);
  EXPECT_TRUE(screen().on) << "nothing while the panel is hidden";
  EXPECT_EQ(engine().time().timeScale(), 0);
  screen().subShopPanel->setActive(true);
  // Several frames, not one: the flag must stop the step after its first run, or the trigger count
  // below would exceed 1.
  frames(3);
  EXPECT_FALSE(screen().on);
  EXPECT_EQ(engine().time().timeScale(), 1);
  EXPECT_TRUE(shown(screen().BestSkin));
  EXPECT_FALSE(shown(screen().BestTrail));
  EXPECT_EQ(model->triggerCount("PreviewTrail"), 1);
  // The camera stands before the model previewed.
  EXPECT_EQ(screen().Camera->position().x, screen().players[1]->position().x);
}

TEST_F(RewardScreen, ThreeKeysOpenThreeBoxesAndTheOfferComesAfterTheThirdAndSixthOnly) {
  open();
  openScreen();
  auto& s = screen();
  for (int i = 0; i < 9; ++i) {
    // Keys are refilled before boxes 3 and 6, which makes two videos for nine boxes. After box 8
    // the keys are gone again, but with no box left to open no offer may appear.
    if (i > 0 && i % 3 == 0) {
      ASSERT_TRUE(s.Get3xButton->getComponent<platform::Button>()->click());
      seconds(0.1);
      EXPECT_EQ(s.KeysLeft, 3);
      EXPECT_FALSE(shown(s.Get3xButton));
      EXPECT_TRUE(shown(s.chooseText));
      for (const auto& key : s.keys) EXPECT_TRUE(key->activeSelf());
    }
    ASSERT_TRUE(pressBox(i)) << i;
    // KeysLeft has already dropped when this is read, so it indexes the key just spent. The first
    // press takes 3 to 2 and puts out keys[2], so the icons go dark from the last to the first.
    EXPECT_FALSE(s.keys[static_cast<size_t>(s.KeysLeft)]->activeSelf());
    const bool offer = s.KeysLeft == 0 && i < 8;
    EXPECT_EQ(shown(s.Get3xButton), offer) << "after box " << i;
    EXPECT_EQ(shown(s.chooseText), !offer) << "after box " << i;
    if (s.KeysLeft == 0 && i < 8) {
      // A press without a key must not mark the box as chosen either, since the next turn of the
      // loop opens this same box with a fresh key.
      pressBox(i + 1);  // no key left
      EXPECT_FALSE(bodyUnlocked(i + 1));
      EXPECT_EQ(s.KeysLeft, 0);
    }
  }
  EXPECT_EQ(s.get3xCount, 2);
  EXPECT_EQ(game::unlockedCH(prefs()), 1) << "the prize was among the nine";
}

TEST_F(RewardScreen, APressOnAChosenBoxDoesNothingEvenWhileItsRevealIsPending) {
  open();
  openScreen();
  const int b = coinBoxes()[0];
  ASSERT_TRUE(pressBox(b));
  const int coins = game::coins(prefs());
  pressBox(b);  // its button is still interactable until the reveal
  EXPECT_EQ(screen().KeysLeft, 2);
  EXPECT_EQ(game::coins(prefs()), coins);
  // -1 and 9 lie just outside the valid 0 to 8. They are passed straight to the handler, as no
  // button sends them.
  screen().SelectButton(-1);
  screen().SelectButton(9);
  EXPECT_EQ(screen().KeysLeft, 2) << "numbers past the boxes are not boxes";
}

TEST_F(RewardScreen, AVideoForKeysClosedEarlyLeavesTheOfferAndTheKeysAsTheyWere) {
  open();
  openScreen();
  // Uses up all three keys so that the offer is showing. Whether one of these boxes holds the
  // prize makes no difference here.
  for (int b : {0, 1, 2}) pressBox(b);
  services().ads.setPolicy(platform::AdPolicy::Close);
  screen().GetThreeReward();
  seconds(0.1);
  EXPECT_EQ(screen().KeysLeft, 0);
  EXPECT_EQ(screen().get3xCount, 0);
  EXPECT_TRUE(shown(screen().Get3xButton));
  EXPECT_TRUE(shown(screen().subShopPanel));
  EXPECT_EQ(logLines("Closed rewarded from").back(),
            "Closed rewarded from: LocalAds -> Completed False");
}

TEST_F(RewardScreen, ASecondPressForKeysWhileTheVideoIsOpenGivesNothingMore) {
  open();
  openScreen();
  for (int b : {0, 1, 2}) pressBox(b);
  auto* offer = screen().Get3xButton->getComponent<platform::Button>();
  ASSERT_TRUE(offer->click());
  // The button accepts this press as well, so the single grant has to come from how the request is
  // handled, not from the button being disabled. One closing line in the log confirms that only
  // one video ran.
  ASSERT_TRUE(offer->click());
  seconds(0.2);
  EXPECT_EQ(screen().get3xCount, 1);
  EXPECT_EQ(logLines("Closed rewarded from").size(), 1u);
}

TEST_F(RewardScreen, TheLootButtonOpensTheScreenAndTheRatePromptUntilRated) {
  for (int rated : {0, 1}) {
    prefs().setInt("Keys", 2);
    prefs().setInt("rate", rated);
    open();
    engine().time().setTimeScale(0);
    ASSERT_TRUE(find("Canvas/EndPanel/WinPanel/WinLootButton").getComponent<platform::Button>());
    find("Canvas/EndPanel").setActive(true);
    find("Canvas/EndPanel/WinPanel").setActive(true);
    find("Canvas/EndPanel/WinPanel/WinLootButton").setActive(true);
    ASSERT_TRUE(
        find("Canvas/EndPanel/WinPanel/WinLootButton").getComponent<platform::Button>()->click());
    EXPECT_EQ(game::keys(prefs()), 0);
    EXPECT_EQ(engine().time().timeScale(), 1);
    EXPECT_TRUE(shown(screen().subShopPanel));
    EXPECT_EQ(shown(screen().RatePanel), rated == 0) << "rate " << rated;
  }
}

TEST_F(RewardScreen, InstantLootAfterACompletedVideoGivesUpTheKeysAndMayAskForARating) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    prefs().setInt("Keys", 2);
    prefs().setInt("rate", 0);
    open();
    engine().time().setTimeScale(0);
    // Seeded after open(), so draws made while the scene loads cannot shift the sequence.
    engine().random().setSeed(seed);
    // A copy is drawn from, not the engine's own generator, which would use up the very number the
    // callback is about to get. Six seeds let the prediction be tested against several draws.
    platform::Random next = engine().random();  // the draw the callback will make
    const bool prompt = next.range(0, 1) == 1;
    find("Canvas/EndPanel").setActive(true);
    find("Canvas/EndPanel/WinPanel").setActive(true);
    ASSERT_TRUE(find("Canvas/EndPanel/WinPanel/WinInstantLootButton")
                    .getComponent<platform::Button>()
                    ->click());
    frames(3);
    EXPECT_EQ(game::keys(prefs()), 0);
    EXPECT_TRUE(shown(screen().subShopPanel));
    EXPECT_EQ(shown(screen().RatePanel), prompt) << "seed " << seed;
  }
}

TEST_F(RewardScreen, InstantLootClosedEarlyShowsTheEndPanelAgainAndKeepsTheKeys) {
  prefs().setInt("Keys", 2);
  open();
  // Hidden beforehand, so that finding it shown afterwards proves the early close brought it back.
  find("Canvas/EndPanel").setActive(false);
  services().ads.setPolicy(platform::AdPolicy::Close);
  screen().GetInstanLoot();
  frames(3);
  EXPECT_EQ(game::keys(prefs()), 2);
  EXPECT_TRUE(shown(screen().EndPanel));
  EXPECT_FALSE(shown(screen().subShopPanel));
}

TEST_F(RewardScreen, AnAdvertiserNameWithLineBreaksStaysOnOneLogLine) {
  open();
  engine().log().takeNew();
  // False stands for a video not completed. The backslash is doubled as well as the control
  // characters being escaped, so a name that really contains a backslash and an n can't be
  // mistaken for one with a line break.
  screen().threeMethod(false, "Evil\nAds\r\t\x01\\");
  EXPECT_EQ(engine().log().takeNew(),
            std::vector<std::string>{"Closed rewarded from: Evil\\nAds\\r\\t\\x01\\\\ -> "
                                     "Completed False"});
}

TEST_F(RewardScreen, WithEverythingUnlockedEveryBoxHoldsCoinsAndNothingIsPreviewed) {
  prefs().setInt("UnlockedCH", 3);
  prefs().setInt("UnlockedTr", 3);
  prefs().setInt("Coins", 0);
  open();
  openScreen();
  EXPECT_FALSE(shown(screen().BestSkin));
  EXPECT_FALSE(shown(screen().BestTrail));
  int total = 0;
  for (int i = 0; i < 9; ++i) {
    if (i > 0 && i % 3 == 0) {
      screen().GetThreeReward();
      frames(3);
    }
    // Sums what the labels promise before each press. The save starts at 0, so the final balance
    // must equal this sum exactly, with no box paying twice or not at all.
    total += coinLabel(i);
    ASSERT_TRUE(pressBox(i));
  }
  seconds(1.5);
  EXPECT_EQ(game::coins(prefs()), total);
  EXPECT_EQ(game::unlockedCH(prefs()), 3);
  EXPECT_EQ(game::unlockedTr(prefs()), 3);
  for (int i = 0; i < 9; ++i) {
    EXPECT_FALSE(box(i).child(2)->activeSelf());
    EXPECT_FALSE(box(i).child(3)->activeSelf());
  }
}

TEST_F(RewardScreen, ACoinTotalAtTheTopOfTheRangeStaysThere) {
  prefs().setInt("Coins", std::numeric_limits<int>::max());
  // The character count is at its maximum too, so working out a next number by adding 1 would
  // overflow. It must simply count as everything unlocked.
  prefs().setInt("UnlockedCH", std::numeric_limits<int>::max());
  open();
  openScreen();
  ASSERT_TRUE(pressBox(coinBoxes()[0]));
  // Adding any positive amount here would wrap to a negative total, so the sum has to stop at the
  // maximum.
  EXPECT_EQ(game::coins(prefs()), std::numeric_limits<int>::max());
  seconds(1);
  EXPECT_EQ(coinTotalLabel(), "2147483647");
}

TEST_F(RewardScreen, BackLoadsTheRaceSceneAgain) {
  open();
  openScreen();
  find("Canvas/subShopPanel/BackButton").getComponent<platform::Button>()->click();
  frames(1);
  EXPECT_EQ(engine().sceneIndex(), 1);
  // The scene index was already 1 before the press, so this log line is what shows that the button
  // asked for a load.
  EXPECT_EQ(logLines("Scene requested: Main").size(), 1u);
}

}  // namespace
