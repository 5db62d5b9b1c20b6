#pragma once
// The one tooltip box near the pointer: each frame takes one request (a
// tooltip number or a text), shows it after the pointer has rested, and
// draws the box last over everything.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_buf.hpp"
#include "formats/game_dir.hpp"
#include "formats/help.hpp"
#include "formats/spr.hpp"
#include "game/gfx/frame.hpp"

namespace game::windows::tooltip {

// How long a changed request waits, and the pause after a box is removed or
// a text box is shown, in milliseconds.
inline constexpr std::uint64_t DELAY = 1000;
inline constexpr std::uint64_t QUIET = 500;
// The width search gives up past this start width.
inline constexpr std::int32_t SEARCH_LIMIT = 2000;

// Colour table entries of the box.
inline constexpr std::size_t BOX_FILL = 247;
inline constexpr std::size_t LIGHT_EDGE = 251;  // top and right
inline constexpr std::size_t DARK_EDGE = 213;   // bottom and left
inline constexpr std::size_t TEXT_INK = 9;

// Greedy wrap: paragraphs at line feeds, words at single spaces, a line
// finished when adding " word" would pass `width`.
std::vector<std::string> wrap(gfx::Font font, std::string_view text, std::int32_t width);
// The tallest glyph with its y offset, at least 1.
std::int32_t line_height(gfx::Font font);

// A laid-out box before it is held inside the frame.
struct Layout {
  std::vector<std::string> lines;
  std::int32_t w = 0, h = 0;
  bool operator==(const Layout&) const = default;
};
// The narrowest box, in steps of 10 pixels, that takes the text in at most
// two lines (one line for a text without spaces).
Layout layout(gfx::Font font, std::string_view text);

// The box's corner: at most the frame's size less the box, then at least 0.
std::int32_t kept(std::int32_t at, std::int32_t size, std::int32_t frame_size);

struct Tooltips {
  std::vector<formats::help::Entry> index;
  base::ByteBuf data;
  std::vector<formats::spr::Sprite> font;
  std::optional<std::string> req_text;
  std::optional<std::string> acc_text;
  std::optional<std::string> shown_text;
  std::int32_t req_x = 0, req_y = 0;
  std::int32_t box_x = 0, box_y = 0;
  std::uint64_t due = 0;
  std::uint64_t quiet_until = 0;
  std::uint16_t req_id = 0;
  std::uint16_t acc_id = 0;
  bool pending = false;

  // The texts and the font; a file missing or broken leaves its part empty.
  static Tooltips load(const formats::GameDir& dir);

  // This frame's request: number n (0 for none) or a text, at (x, y).
  void request(std::uint16_t n, std::int32_t x, std::int32_t y);
  void request_text(std::string text, std::int32_t x, std::int32_t y);
  // Advances the state to `now` (milliseconds); once a frame, after the request.
  void update(std::uint64_t now);
  std::optional<std::string> text(std::uint16_t n) const;
  // The box on display, if any, through the art's colour table.
  void draw(gfx::Frame& frame, const gfx::Colours& colours) const;
};

}  // namespace game::windows::tooltip
