/*
 * Passes the arguments and standard streams to App, whose result becomes the exit status.
 */
#include <iostream>

#include "apps/app.h"

int main(int argc, char** argv) {
  return app::App().run(argc, argv, std::cin, std::cout, std::cerr);
}
