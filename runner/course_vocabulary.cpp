/*
 * Compares object names by prefix and supplies the hashed animation parameters shared by the
 * runners.
 */
#include "runner/course_vocabulary.h"

namespace game {

bool startsWithIgnoringCase(std::string_view name, std::string_view prefix) {
  // Also keeps name[i] in range in the loop; an empty prefix matches every name.
  if (name.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    auto lower = [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(name[i]) != lower(prefix[i])) return false;
  }
  return true;
}

const AnimParams& AnimParams::get() {
  using platform::Animator;
  // Filled by position, so this order must match the fields of AnimParams; all are int, and a
  // swapped pair would still compile. The hashing happens on the first call only.
  static const AnimParams params{Animator::stringToHash("Move"),
                                 Animator::stringToHash("Jump"),
                                 Animator::stringToHash("Jump Float"),
                                 Animator::stringToHash("Jump Over"),
                                 Animator::stringToHash("Jump Over Float"),
                                 Animator::stringToHash("On Air"),
                                 Animator::stringToHash("Climb"),
                                 Animator::stringToHash("Wall Run L"),
                                 Animator::stringToHash("Wall Run R")};
  return params;
}

}  // namespace game
