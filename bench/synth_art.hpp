#pragma once
// The synthetic installation written into a folder, with its shared art; a
// benchmark that cannot make them stops.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "formats/game_dir.hpp"
#include "game/gfx/art.hpp"
#include "synth/install.hpp"

namespace bench {

inline void synth_art(const std::filesystem::path& dir, formats::GameDir& game, game::gfx::Art& art) {
  if (auto made = synth::build(dir); !made) {
    std::fprintf(stderr, "%s\n", made.error().c_str());
    std::abort();
  }
  game = formats::GameDir::from_root(dir);
  auto a = game::gfx::Art::load(game);
  if (!a) std::abort();
  art = std::move(*a);
}

}  // namespace bench
