#pragma once
// What a runner recognises on the course: object names, name prefixes, physics layers, the
// respawn tag, and the animation parameters written to the runner's animated model.
#include <string_view>

#include "platform/animation/animator.h"

namespace game {

// Physics layers.
inline constexpr int kRunnerLayer = 8;
inline constexpr int kJumpPadLayer = 11;
inline constexpr int kSlideLayer = 12;
inline constexpr int kVaultLayer = 13;
inline constexpr int kFinishLayer = 14;

// Exact names (letter case included).
inline constexpr std::string_view kPlayerName = "Player";
inline constexpr std::string_view kSlide = "Slide";
inline constexpr std::string_view kSliderBoost = "SliderBoost";
inline constexpr std::string_view kSliderBoost1 = "SliderBoost 1";
inline constexpr std::string_view kSliderBoost2 = "SliderBoost 2";
inline constexpr std::string_view kVaultObstacle = "MeshCollider";
inline constexpr std::string_view kJumpPad = "JumpBoost";
inline constexpr std::string_view kFogBelow = "VerticalFog";
inline constexpr std::string_view kBillboard = "billboard_mesh";
inline constexpr std::string_view kLeftFogParent = "Left";
inline constexpr std::string_view kRightFogParent = "Right";
inline constexpr std::string_view kRespawnTag = "Respawn";
inline constexpr std::string_view kRivalSpawns = "Spawns";

// Name prefixes (letter case ignored).
inline constexpr std::string_view kWallRunPrefix = "Building";
inline constexpr std::string_view kGrillePrefix = "grilling";

// True when `name` begins with `prefix`, letter case ignored (ASCII).
bool startsWithIgnoringCase(std::string_view name, std::string_view prefix);

// Animation parameters, turned into identifiers once.
struct AnimParams {
  int Move;
  int Jump;
  int JumpFloat;
  int JumpOver;
  int JumpOverFloat;
  int OnAir;
  int Climb;
  int WallRunL;
  int WallRunR;
  static const AnimParams& get();
};

}  // namespace game
