#pragma once
// The help window: one page of the game's help text in a floating window
// titled "Help", the page texts with their fallback, and the help pages of
// the street view's controls.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/game_dir.hpp"
#include "game/gfx/frame.hpp"
#include "game/ui/windrag.hpp"
#include "formats/exe_addr.hpp"

namespace game::gfx {
struct Art;
}

namespace game::windows::help_win {

// The executable's text shown when a page cannot be had.
inline constexpr std::uint32_t FALLBACK_VA = formats::exe_addr::NO_HELP;
inline constexpr std::uint32_t FALLBACK_LEN = 64;

// Colour table entries: the inner area, the title and the page text.
inline constexpr std::size_t WINDOW_FILL = 240;
inline constexpr std::size_t TITLE_INK = 1;
inline constexpr std::size_t TEXT_INK = 0;

// `s` without its trailing spaces, tabs and line breaks.
std::string trimmed(std::string s);
// The fallback text of an executable image: up to 64 bytes before a zero,
// Latin-1; empty when it cannot be mapped.
std::string fallback(std::span<const std::uint8_t> exe);
// Help page `page` (a negative number as signed 32 bits gives the fallback),
// without trailing blanks.
std::string text(const formats::GameDir& dir, std::uint32_t page);
// The help page of a street-view control, none for the others.
std::optional<std::int32_t> street_help(std::int32_t control);

// The text wrapped to the window: the wrap width less 20, the lines without
// trailing empty ones, and the inner area's size.
struct Layout {
  std::int32_t u = 0;
  std::vector<std::string> lines;
  std::int32_t inner_w = 0, inner_h = 0;
  bool operator==(const Layout&) const = default;
};
// From 180 up in steps of 20 while the text takes more than six lines.
Layout layout(const gfx::Art& art, std::string_view text);

struct Rect {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

struct HelpWin {
  std::string text;
  Rect win_rect;
  Rect close_rect;
  ui::windrag::Borders borders;
  // Placed on the first draw; the geometry holds the drag bounds, the
  // corner and the inner size.
  bool placed = false;
  ui::windrag::Geom place;

  void set_text(std::string t) { text = std::move(t); }
  // Lays out and draws; the first draw puts the window at (100, 100).
  void draw(gfx::Frame& frame, const gfx::Art& art);
};

}  // namespace game::windows::help_win
