#pragma once
// The shared art set: palette, map tile sets, fonts and sprite sheets,
// loaded once at start-up and passed by reference to the drawing code.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "formats/game_dir.hpp"
#include "formats/spr.hpp"
#include "game/gfx/frame.hpp"

namespace game::gfx {

using Sprites = std::vector<formats::spr::Sprite>;
// 32 x 32 tiles, 1024 pixel bytes each.
using Tiles = std::vector<std::vector<std::uint8_t>>;

struct Art {
  Tiles map_tiles;
  Tiles eco_tiles;
  Tiles border_tiles;
  Sprites dots;
  Sprites text_font;
  Sprites font800;
  Sprites tooltip_font;
  std::array<Sprites, 3> sp_fonts;  // headline, title, leader
  Sprites building_window;
  Sprites sprites;
  Sprites buttons;
  Sprites window_icons;
  Colours colours{};
  // Switches the drawing code sets around a stretch of drawing.
  std::optional<std::uint32_t> ink;
  bool use_font800 = false;

  // The whole set, or a message naming the file that failed.
  static std::expected<Art, std::string> load(const formats::GameDir& game);

  // font800 when switched on and not empty, else text_font.
  Font current_font() const;
  // The ink override, else colour 1.
  std::uint32_t plain_ink() const;
};

// A palette of colour entries as a table: missing entries are 0.
template <class Rgbs>
Colours colour_table(const Rgbs& palette) {
  Colours c{};
  for (std::size_t i = 0; i < c.size() && i < palette.size(); ++i)
    c[i] = std::uint32_t{palette[i].red} << 16 | std::uint32_t{palette[i].green} << 8 | palette[i].blue;
  return c;
}

}  // namespace game::gfx
