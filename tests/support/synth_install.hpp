#pragma once
// A fresh synthetic installation in a temporary folder, with the
// descrambling settings its twins need set for the scope.
#include <gtest/gtest.h>

#include "formats/game_dir.hpp"
#include "support/scoped.hpp"
#include "synth/install.hpp"

namespace test_support {

struct SynthInstall {
  TempDir dir;
  ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
  ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};
  formats::GameDir game;

  SynthInstall() {
    auto r = synth::build(dir.path());
    EXPECT_TRUE(r) << (r ? "" : r.error());
    game = formats::GameDir::from_root(dir.path());
  }
};

}  // namespace test_support
