#pragma once
// Hand-made head sets for the portrait tests: parts as one-pixel dots, so a
// picture shows which parts were drawn.
#include <cstdint>
#include <set>

#include "game/ui/portrait.hpp"

namespace portrait_fx {

// A one-pixel part at (k % 8, k / 8) with the value base + k.
inline formats::spr::Sprite dot(std::int32_t k, std::uint8_t base) {
  formats::spr::Sprite s;
  s.width = 1, s.height = 1;
  s.x_offset = static_cast<std::int16_t>(k % 8), s.y_offset = static_cast<std::int16_t>(k / 8);
  s.pixels = {static_cast<std::uint8_t>(base + k)};
  return s;
}

// Clothes 0: an under-layer of two slots (three coats, then none) and an
// over-layer of one coat.
inline formats::heads::Clothes three_coats() {
  formats::heads::Clothes c;
  c.layers.first.images = {{0, 1, 2}, {}};
  c.layers.first.tables = {{0, 0, 0}, {}};
  c.layers.second.images = {{3}};
  c.layers.second.tables = {{0}};
  return c;
}

// The parts: 24 dots of 10 + k in "face.spr", four coats of 50 + k a row
// lower in "coat.spr".
inline void add_dots(game::ui::portrait::Heads& h) {
  for (std::int32_t k = 0; k < 24; ++k) h.sprites["face.spr"].push_back(dot(k, 10));
  for (std::int32_t k = 0; k < 4; ++k) {
    auto s = dot(k, 50);
    s.y_offset = 7;
    h.sprites["coat.spr"].push_back(s);
  }
}

// The C runtime's generator step and value.
inline std::uint32_t lcg(std::uint32_t& s) {
  s = s * 214013u + 2531011u;
  return (s >> 16) & 0x7FFF;
}

// The picture's values other than 0.
inline std::set<std::uint8_t> values(const game::ui::portrait::Portrait& p) {
  std::set<std::uint8_t> out;
  for (std::uint8_t v : p.pixels)
    if (v) out.insert(v);
  return out;
}

}  // namespace portrait_fx
