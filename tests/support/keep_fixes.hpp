#pragma once
// Keeps the fault switches across a test that runs the program's start-up:
// the process-wide set is read first, so the start-up's init does not store
// its own for later tests, and the switches are put back afterwards.
#include <cstddef>
#include <vector>

#include "game/shell/fixes.hpp"

namespace test_support {

struct KeepFixes {
  const game::shell::fixes::FixSet& stored = game::shell::fixes::global();
  std::vector<bool> switches = [] {
    std::vector<bool> v;
    for (const auto& r : game::shell::fixes::switches()) v.push_back(r.get());
    return v;
  }();
  KeepFixes() = default;
  KeepFixes(const KeepFixes&) = delete;
  KeepFixes& operator=(const KeepFixes&) = delete;
  ~KeepFixes() {
    const auto all = game::shell::fixes::switches();
    for (std::size_t i = 0; i < all.size() && i < switches.size(); ++i) all[i].set(switches[i]);
  }
};

}  // namespace test_support
