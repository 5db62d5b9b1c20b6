#pragma once
// A game folder holding only what the organiser's art and records need: the
// art writer's files and the executable with the layout records.
#include "formats/game_dir.hpp"
#include "support/scoped.hpp"
#include "synth/install.hpp"

namespace test_support {

struct OrgInstall {
  TempDir dir;
  formats::GameDir game;

  OrgInstall() {
    synth::Install in;
    in.root = dir.path();
    synth::write_art(in);
    synth::write_org_records(in);
    in.write(in.exe_name, in.exe.bytes);
    game = formats::GameDir::from_root(dir.path());
  }
  std::filesystem::path operator/(std::string_view rel) const { return dir / rel; }
};

}  // namespace test_support
