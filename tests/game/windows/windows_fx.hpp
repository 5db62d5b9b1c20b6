#pragma once
// Plain sprites and the small text art the floating windows are drawn with.
#include <cstddef>
#include <cstdint>

#include "formats/spr.hpp"
#include "game/gfx/art.hpp"

namespace windows_fx {

// A w x h sprite of pixel value v.
inline formats::spr::Sprite solid(std::uint16_t w, std::uint16_t h, std::uint8_t v) {
  formats::spr::Sprite s;
  s.width = w;
  s.height = h;
  s.pixels.assign(std::size_t(w) * h, v);
  return s;
}

// `glyphs` glyphs gw x gh of value 1; colour i is colour0 + i.
inline game::gfx::Art text_art(int glyphs, std::uint16_t gw, std::uint16_t gh, std::uint32_t colour0) {
  game::gfx::Art a;
  for (int c = 0; c < glyphs; ++c) a.text_font.push_back(solid(gw, gh, 1));
  for (int i = 0; i < 256; ++i) a.colours[std::size_t(i)] = colour0 + std::uint32_t(i);
  return a;
}

}  // namespace windows_fx
