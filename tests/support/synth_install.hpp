#pragma once
// A fresh synthetic installation in a temporary folder, with the
// descrambling settings its twins need set for the scope.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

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

// A suite that shares one synthetic installation among its tests; each
// deriving suite (Derived) gets its own.
template <class Derived>
class InstallSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    auto r = synth::build(dir_->path());
    ASSERT_TRUE(r) << r.error();
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::vector<std::uint8_t> read(std::string_view rel) {
    auto b = formats::GameDir::from_root(dir_->path()).read(rel);
    EXPECT_TRUE(b) << rel << ": " << b.error().display();
    return b ? *b : std::vector<std::uint8_t>{};
  }
  static inline TempDir* dir_ = nullptr;
};

}  // namespace test_support
