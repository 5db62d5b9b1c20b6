#pragma once
// What the load-and-save targets do about the parts of the program that are
// not built yet: reaching one stops the input (counted by the target), not
// the run.
#include <string_view>

#include "base/fatal.hpp"

namespace fuzz::unbuilt {

// Thrown where base::not_built would stop the process.
struct Reached {};

// Installs the not-built hook once: a part not built throws Reached, so the
// input stops there and the run goes on.
inline void catch_not_built() {
  static const bool installed = [] {
    base::set_not_built_hook([](std::string_view) { throw Reached{}; });
    return true;
  }();
  (void)installed;
}

}  // namespace fuzz::unbuilt
