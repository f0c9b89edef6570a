#pragma once
// `rooftop check-content`: every scene and template under the assets folder against what the
// code relies on.
#include <iosfwd>
#include <string>

namespace app {

// Prints one line per problem on `out` ("FILE: OBJECT PATH: what is wrong") and returns 1 with
// a count on `err`; or prints "content ok: N files" (N: the scene and template files read)
// and returns 0.
int checkContentCommand(const std::string& assetsFolder, std::ostream& out, std::ostream& err);

}  // namespace app
