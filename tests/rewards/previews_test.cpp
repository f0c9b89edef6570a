// The screens' previews in the race scene as shipped: the shop's camera draws the chosen runner
// and the reward screen's the runner to be won into their panels' pictures, each only while its
// panel is shown; at the start line neither costs anything.
#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/rendering/camera.h"
#include "reward_scene.h"

namespace {

class Previews : public RewardScene {
 protected:
  void SetUp() override { backend_.recording().keepDrawLists(true); }
  // The list the camera of `cameraPath` drew last frame, or null.
  const platform::DrawList* listOf(const std::string& cameraPath) {
    const platform::Camera* camera = find(cameraPath).getComponent<platform::Camera>();
    const platform::RenderTexture* target = camera ? camera->targetTexture : nullptr;
    if (!target) return nullptr;
    for (const auto& list : backend_.recording().drawLists())
      if (list.view.width == target->width() && list.view.height == target->height() &&
          distance(list.view.eye, camera->object().position()) < 1e-3f)
        return &list;
    return nullptr;
  }
  // Solid instances of `list` within `reach` metres (across the ground) of `where`.
  static int near(const platform::DrawList& list, const platform::Vec3& where, float reach) {
    int n = 0;
    for (const auto& batch : list.solid)
      for (const auto& in : batch) {
        const float dx = in.model[12] - where.x, dz = in.model[14] - where.z;
        n += dx * dx + dz * dz < reach * reach && std::abs(in.model[13] - where.y) < 3;
      }
    return n;
  }
};

TEST_F(Previews, TheShopDrawsTheChosenRunnerOnlyWhileItIsOpen) {
  prefs().setInt("UnlockedCH", 3);
  prefs().setInt("Selected", 2);
  open();
  frames(1);
  EXPECT_EQ(backend_.renderer().picturesDrawn(), 0) << "both panels hidden";
  EXPECT_EQ(listOf("ShopStage/ShopCurrentCamera"), nullptr);

  shop().ShopPanelOn();
  frames(1);
  ASSERT_EQ(backend_.renderer().picturesDrawn(), 1);
  const platform::DrawList* list = listOf("ShopStage/ShopCurrentCamera");
  ASSERT_NE(list, nullptr);
  const platform::Vec3 chosen = find("ShopStage/players/Preview2").position();
  EXPECT_GT(near(*list, chosen, 0.8f), 10) << "the runner's limbs, its pedestal";
  EXPECT_EQ(near(*list, find("Player").position(), 40), 0) << "nothing of the race";

  shop().SelectCh(1);
  frames(1);
  list = listOf("ShopStage/ShopCurrentCamera");
  ASSERT_NE(list, nullptr);
  EXPECT_GT(near(*list, find("ShopStage/players/Preview1").position(), 0.8f), 10);

  find("Canvas/ShopPanel").setActive(false);
  frames(1);
  EXPECT_EQ(backend_.renderer().picturesDrawn(), 0);
}

TEST_F(Previews, TheRewardScreenDrawsTheRunnerToBeWon) {
  prefs().setInt("UnlockedCH", 1);
  prefs().setFloat("BestR", 0);  // a character's turn
  open();
  openScreen();
  frames(1);
  ASSERT_TRUE(shown(screen().BestSkin));
  ASSERT_EQ(backend_.renderer().picturesDrawn(), 1);
  const platform::DrawList* list = listOf("RewardScreen/RewardCamera");
  ASSERT_NE(list, nullptr);
  // Entry k of the screen's models is character k + 1: with 1 unlocked, character 2's model.
  const platform::Vec3 prize = find("RewardScreen/RewardModels/Prize2").position();
  EXPECT_GT(near(*list, prize, 0.8f), 10);
  EXPECT_EQ(near(*list, find("RewardScreen/RewardModels/Prize1").position(), 0.8f), 0);
}

}  // namespace

namespace {

// A preview runner is posed only while its picture is shown: all race long the shop's and the
// reward screen's models below the course cost no pose.
TEST_F(Previews, APreviewRunnerIsPosedOnlyWhileItsPanelShowsIt) {
  prefs().setInt("UnlockedCH", 3);
  prefs().setInt("Selected", 2);
  open();
  frames(2);
  platform::Animator* preview =
      find("ShopStage/players/Preview2").getComponent<platform::Animator>();
  platform::Animator* prize =
      find("RewardScreen/RewardModels/Prize1").getComponent<platform::Animator>();
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(prize, nullptr);
  const long previewBefore = preview->posesWritten(), prizeBefore = prize->posesWritten();
  frames(30);
  EXPECT_EQ(preview->posesWritten(), previewBefore) << "the shop is closed";
  EXPECT_EQ(prize->posesWritten(), prizeBefore) << "the reward screen is closed";

  shop().ShopPanelOn();
  frames(2);  // the picture is shown from the frame it is drawn
  const long shown = preview->posesWritten();
  frames(10);
  EXPECT_EQ(preview->posesWritten(), shown + 10) << "posed every frame the shop shows it";

  find("Canvas/ShopPanel").setActive(false);
  frames(2);
  const long closed = preview->posesWritten();
  frames(10);
  EXPECT_EQ(preview->posesWritten(), closed) << "closed again";
}

}  // namespace
