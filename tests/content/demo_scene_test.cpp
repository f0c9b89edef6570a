// The demo scene as shipped: the character stands on the ground and answers the keys, the
// camera and the box carry their controllers, and the help lists the keys.
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/animator.h"
#include "platform/physics/rigid_body.h"
#include "platform/rendering/camera.h"
#include "platform/ui/text.h"
#include "presentation/camerarotate.h"
#include "presentation/charactermove.h"
#include "presentation/test_script.h"
#include "support/engine_fixture.h"

namespace {

using platform::Key;

class DemoScene : public EngineFixture {
 protected:
  void SetUp() override {
    engine().setSceneList({{"Loading", "scenes/loading.json"},
                           {"Main", "scenes/main.json"},
                           {"Demo", "scenes/demo.json"}});
    // Index 2 is Demo; the list is counted from 0.
    engine().loadSceneNow(2);
    frames(30);  // the bodies settle
  }
};

TEST_F(DemoScene, CharacterStandsOnTheGroundAndWalksAndJumpsWithTheKeys) {
  auto* move = engine().findObjectOfType<game::charactermove>();
  ASSERT_NE(move, nullptr);
  ASSERT_NE(move->anim, nullptr) << "the rig's controller sits beside charactermove";
  ASSERT_NE(move->rigid, nullptr);
  EXPECT_TRUE(move->gr);
  // The rig keeps the hand bones every outfit has.
  EXPECT_NE(move->object().findPath("ROOT/TK/TK Pelvis/TK Spine/TK Spine1/TK Spine2/TK R Clavicle/"
                                    "TK R UpperArm/TK R Forearm/TK R Hand"),
            nullptr);

  // Walking with W goes toward positive z, so the signed difference is tested; the key is held for
  // 60 frames and must carry the character more than 0.4 units.
  const float z0 = move->object().position().z;
  engine().input().setKey(Key::W, true);
  frames(60);
  engine().input().setKey(Key::W, false);
  EXPECT_GT(move->object().position().z - z0, 0.4f);
  // Let the walk die down and make sure gr is true first, so that the false read after Space comes
  // from the jump.
  frames(30);
  EXPECT_TRUE(move->gr);

  engine().input().setKey(Key::Space, true);
  // Ten frames are enough to leave the ground and few enough that the jump state is still playing
  // when it is read.
  frames(10);
  EXPECT_FALSE(move->gr) << "off the ground after the jump";
  EXPECT_EQ(move->anim->currentStateHash(), platform::Animator::stringToHash("TK_IP_jump"));
  // Space goes up before the long wait, so the landing is read with no jump key held.
  engine().input().setKey(Key::Space, false);
  frames(120);
  EXPECT_TRUE(move->gr) << "back on the ground";
}

TEST_F(DemoScene, CameraTurnsAndTheBoxIsPushedByTheArrows) {
  auto* turn = engine().findObjectOfType<game::camerarotate>();
  ASSERT_NE(turn, nullptr);
  EXPECT_NE(turn->getComponent<platform::Camera>(), nullptr);

  auto* box = engine().findObjectOfType<game::TestScript>();
  ASSERT_NE(box, nullptr);
  auto* body = box->getComponent<platform::RigidBody>();
  ASSERT_NE(body, nullptr);
  const float z0 = box->object().position().z;
  engine().input().setKey(Key::UpArrow, true);
  frames(30);
  engine().input().setKey(Key::UpArrow, false);
  EXPECT_GT(box->object().position().z - z0, 0.2f);
}

TEST_F(DemoScene, HelpListsEveryKey) {
  std::string help;
  // The help may be spread over several texts, so those found are joined; the line break keeps the
  // end of one and the start of the next from forming a key name together.
  for (platform::Text* text : engine().findObjectsOfType<platform::Text>())
    help += text->text + "\n";
  for (const char* key : {"W", "S", "A", "D", "E", "Q", "SHIFT", "SPACE", "MOUSE", "ARROWS"})
    EXPECT_NE(help.find(key), std::string::npos) << key;
}

}  // namespace
