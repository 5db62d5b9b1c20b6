#pragma once
// One synthetic installation for the whole test process, registered for the
// executable-text lookups when nothing is yet; the tests that read those
// texts hold it for their scope, whatever an earlier test registered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "formats/game_dir.hpp"
#include "formats/tables/exe.hpp"
#include "formats/tables/install_scope.hpp"
#include "formats/tables/ui_text.hpp"
#include "support/scoped.hpp"
#include "synth/install.hpp"

namespace menu_fx {

inline const formats::GameDir& install() {
  static test_support::TempDir dir;
  static const formats::GameDir game = [] {
    ::setenv("TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT).c_str(), 1);
    ::setenv("TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT).c_str(), 1);
    auto r = synth::build(dir.path());
    EXPECT_TRUE(r) << (r ? "" : r.error());
    auto g = formats::GameDir::from_root(dir.path());
    formats::tables::exe::register_install(g);
    return g;
  }();
  return game;
}

// The installation's texts answer the lookups for the scope.
struct Texts {
  formats::tables::exe::ScopedInstall scope{install()};
};

}  // namespace menu_fx
