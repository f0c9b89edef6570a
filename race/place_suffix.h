#pragma once
// The suffix of a place on the race's labels: " ST", " ND", " RD", " TH" (the end panel's final
// place drops the leading space).

namespace game {

inline const char* placeSuffix(int place) {
  switch (place) {
    case 1:
      return " ST";
    case 2:
      return " ND";
    case 3:
      return " RD";
    default:
      return " TH";
  }
}

}  // namespace game
