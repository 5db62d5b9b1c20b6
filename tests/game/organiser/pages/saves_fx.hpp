#pragma once
// A running game loaded from a synthetic saved game in a fresh working
// folder, for the options page's saving, loading and automatic saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/game_dir.hpp"
#include "formats/save/write.hpp"
#include "game/organiser/pages/options.hpp"
#include "game/session/save_out.hpp"
#include "game/session/session.hpp"
#include "game/shell/crt.hpp"
#include "support/scoped.hpp"
#include "support/game_folder.hpp"
#include "support/synth_install.hpp"
#include "synth/install.hpp"
#include "synth/save.hpp"

namespace saves_fx {

namespace fs = std::filesystem;
using game::session::Session;

struct Saves : test_support::GameFolderSuite<Saves> {
  game::organiser::pages::Folders folders{cwd.path() / "Saved Games", std::nullopt};

  // A saved game written to `rel` under the working folder.
  std::vector<std::uint8_t> write_save(std::string_view rel, std::uint32_t seed = 1) {
    synth::SaveSpec spec;
    spec.seed = seed;
    auto save = synth::make_save(spec);
    EXPECT_TRUE(save) << (save ? "" : save.error().display());
    auto file = formats::save::write::save_file(*save, std::nullopt);
    EXPECT_TRUE(file) << (file ? "" : file.error().display());
    cwd.write(rel, *file);
    return *file;
  }
  // The running game: a synthetic save loaded.
  Session running(std::uint32_t week = 0) {
    write_save("Start.sav");
    auto s = Session::load(game, (cwd.path() / "Start.sav").string());
    EXPECT_TRUE(s) << (s ? "" : s.error());
    s->world.week = week;
    return std::move(*s);
  }
  std::vector<std::string> names(const fs::path& folder) const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path().filename().string());
    std::ranges::sort(out);
    return out;
  }
};

// The system's file operations, but writing fails.
struct NoWrite : game::session::save_out::Fs {
  game::session::save_out::Fs& real = game::session::save_out::posix();
  int write_fresh(const fs::path&, std::span<const std::uint8_t>) override { return EROFS; }
  int copy_fresh(const fs::path& a, const fs::path& b) override { return real.copy_fresh(a, b); }
  int keep_mode(const fs::path& a, const fs::path& b) override { return real.keep_mode(a, b); }
  int remove(const fs::path& p) override { return real.remove(p); }
  int rename(const fs::path& a, const fs::path& b) override { return real.rename(a, b); }
  int sync_folder(const fs::path& p) override { return real.sync_folder(p); }
  bool exists(const fs::path& p) override { return real.exists(p); }
  bool is_regular(const fs::path& p) override { return real.is_regular(p); }
  std::optional<fs::path> canonical(const fs::path& p) override { return real.canonical(p); }
};
// The system's file operations through the overloads that take them.
struct Plain : NoWrite {
  int write_fresh(const fs::path& p, std::span<const std::uint8_t> b) override { return real.write_fresh(p, b); }
};

}  // namespace saves_fx
