#pragma once
// One synthetic installation for the whole test process, registered for the
// executable-text lookups (whose caches are process-wide); tests that read
// those texts skip when an earlier test fixed another installation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "formats/game_dir.hpp"
#include "formats/tables/exe.hpp"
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

// The installation's texts answer the lookups in this process.
inline bool texts() {
  const auto& g = install();
  const auto& d = formats::tables::ui_text::dir();
  return d && d->root == g.root;
}

#define MENU_TEXTS_OR_SKIP() \
  if (!menu_fx::texts()) GTEST_SKIP() << "executable texts fixed by an earlier test"

}  // namespace menu_fx
