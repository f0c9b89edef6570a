#pragma once
// A start that cannot go on (no usable data folder, a broken scene file): the message is shown
// on one line and the program ends with status 1. Nothing saved has been changed by then.
#include <stdexcept>

namespace app {

class StartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace app
