#pragma once
// A suite that runs the game on the synthetic installation from a working
// folder of its own: the executable's text keys set, the C runtime's state
// restored afterwards.
#include <string>

#include "formats/game_dir.hpp"
#include "support/scoped.hpp"
#include "support/synth_install.hpp"
#include "synth/install.hpp"

namespace test_support {

template <class Derived>
struct GameFolderSuite : InstallSuite<Derived> {
  ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
  ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};
  TempDir cwd;
  ScopedCwd at{cwd.path()};
  formats::GameDir game = formats::GameDir::from_root(InstallSuite<Derived>::dir_->path());
};

}  // namespace test_support
