#pragma once
// The frame shared by the floating windows: a border of 32-pixel pieces, a
// 21-pixel title bar, and a strip of buttons under it.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "formats/spr.hpp"
#include "game/gfx/frame.hpp"

namespace game::ui::winframe {

// One piece of the border: a sprite of the window sheet at x, y, clipped on
// the right at clip_right when clipped.
struct Piece {
  bool clipped = false;
  std::int32_t clip_right = 0;
  std::uint32_t sprite = 0;
  std::int32_t x = 0, y = 0;
  bool operator==(const Piece&) const = default;
};

// The border's pieces in drawing order, for a window at x, y with an inner
// width w and height h.
std::vector<Piece> pieces(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t style);

// Draws the border; nothing when the sheet has fewer than 19 sprites.
void draw(gfx::Frame& frame, const gfx::Colours& colours, std::span<const formats::spr::Sprite> sheet,
          std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t style);

// Draws a title into the title bar of a window at x, y with inner width w,
// in colour `colour` of the art's table, aligned 1 left, 2 right, else
// centred, clipped to the bar.
void draw_title(gfx::Frame& frame, const gfx::Art& art, std::int32_t x, std::int32_t y, std::int32_t w,
                std::int32_t style, std::string_view text, std::size_t colour, std::int32_t align);
// The text's left edge in the bar for a corner sprite g wide.
std::int32_t title_x(std::int32_t x, std::int32_t w, std::int32_t g, std::int32_t text_w, std::int32_t align);

// The highlight sprite (counted from 1) of a selected button on a strip, or 0.
std::uint32_t strip_highlight(std::uint32_t strip, std::int32_t selected);

// Draws button strip `strip` (counted from 1) under the title bar, the rest
// of the width filled, and with flags bit 0 the selected button's highlight.
void draw_strip(gfx::Frame& frame, const gfx::Colours& colours, std::span<const formats::spr::Sprite> sheet,
                std::uint32_t strip, std::int32_t x, std::int32_t y, std::int32_t w, std::uint32_t flags,
                std::int32_t selected);

}  // namespace game::ui::winframe
