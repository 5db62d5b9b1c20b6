#pragma once
// A hand-made organiser art and art set for the newspaper, graphs and
// options pages: every sprite a solid block whose ink is its number, so a
// pixel tells which sprite (and state) was drawn.
#include <cstdint>
#include <string>
#include <vector>

#include "game/gfx/art.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/base/organiser.hpp"

namespace pages_fx {

inline formats::spr::Sprite solid(std::uint16_t w, std::uint16_t h, std::uint8_t ink) {
  return {std::vector<std::uint8_t>(std::size_t{w} * h, ink), w, h, 0, 0, 0, 0};
}
inline std::uint32_t grey(std::uint32_t i) { return 0x010101u * i; }

// Sheets 18 to 22 with 70 sprites of 8 x 8 pixels in ink 100 + number
// (sheet 19: ink 200 + number, so background and buttons differ).
inline game::org_art::OrgArt art() {
  game::org_art::OrgArt a;
  for (std::uint32_t i = 0; i < 256; ++i) a.colours[i] = grey(i);
  a.sheets.resize(game::org_art::SHEETS);
  for (std::uint8_t sheet : {18, 19, 20, 21, 22}) {
    auto& v = a.sheets[sheet];
    for (std::uint8_t i = 0; i < 70; ++i)
      v.push_back(solid(8, 8, static_cast<std::uint8_t>(sheet == 19 ? (200 + i % 50) : (100 + i))));
  }
  return a;
}

// Glyphs 5 x 10 in ink 1 for every character: ten pixels a line.
inline game::gfx::Sprites font() { return game::gfx::Sprites(256, solid(5, 10, 1)); }
inline game::gfx::Art text_art() {
  game::gfx::Art art;
  art.text_font = font();
  art.tooltip_font = font();
  for (auto& f : art.sp_fonts) f = font();
  return art;
}

inline std::uint32_t px(const game::gfx::Frame& f, std::int32_t x, std::int32_t y) {
  return f.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) + static_cast<std::size_t>(x)] &
         0xFFFFFF;
}

// The page buttons registered in the last frame, in order.
inline std::vector<game::organiser::pages::PgBtn> pg_buttons(const game::organiser::Organiser& o) {
  std::vector<game::organiser::pages::PgBtn> out;
  for (const auto& h : o.buttons)
    if (h.btn.kind == game::organiser::Btn::Kind::Pg) out.push_back(h.btn.page_btn());
  return out;
}

}  // namespace pages_fx
