#pragma once
// The diagnostic line every rewarded-video callback writes first. The advertiser's name comes
// from the ad service, so line breaks and other control characters in it are escaped: one
// callback writes exactly one line.
#include <string>
#include <string_view>

namespace game {

// "Closed rewarded from: " + advertiser + " -> Completed " + "True" or "False".
std::string rewardedVideoLine(bool completed, std::string_view advertiser);

}  // namespace game
