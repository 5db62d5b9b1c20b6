#pragma once
// Keeps the fault set across a test that runs the program's start-up: the
// process-wide set is read first, so the start-up's init does not store its
// own for later tests.
#include "game/shell/fixes.hpp"

namespace test_support {

struct KeepFixes {
  const game::shell::fixes::FixSet& stored = game::shell::fixes::global();
  KeepFixes() = default;
  KeepFixes(const KeepFixes&) = delete;
  KeepFixes& operator=(const KeepFixes&) = delete;
};

}  // namespace test_support
