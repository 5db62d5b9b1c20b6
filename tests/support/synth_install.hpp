#pragma once
// A fresh synthetic installation in a temporary folder, with the
// descrambling settings its twins need set for the scope.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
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

// The installation a test run built once for all its tests
// (TOLVANE_TEST_INSTALL, set by CTest), or one of the suite's own.
class SuiteInstall {
 public:
  SuiteInstall() {
    if (const char* shared = std::getenv("TOLVANE_TEST_INSTALL");
        shared && *shared && std::filesystem::is_directory(shared)) {
      root_ = shared;
      return;
    }
    own_ = std::make_unique<TempDir>();
    root_ = own_->path();
    auto r = synth::build(root_);
    EXPECT_TRUE(r) << (r ? "" : r.error());
  }
  // Read only: a test that changes files copies the installation first.
  const std::filesystem::path& path() const { return root_; }

 private:
  std::unique_ptr<TempDir> own_;
  std::filesystem::path root_;
};

// A suite that shares one synthetic installation among its tests: the test
// run's, or when there is none one built for the suite (Derived).
template <class Derived>
class InstallSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dir_ = new SuiteInstall; }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::vector<std::uint8_t> read(std::string_view rel) {
    auto b = formats::GameDir::from_root(dir_->path()).read(rel, formats::FileKind::picture);
    EXPECT_TRUE(b) << rel << ": " << b.error().display();
    return b ? base::to_vector(*b) : std::vector<std::uint8_t>{};
  }
  static inline SuiteInstall* dir_ = nullptr;
};

}  // namespace test_support
