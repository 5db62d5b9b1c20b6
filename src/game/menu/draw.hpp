#pragma once
// Drawing of the main menu: menu text in system fonts (rendered once per
// text into a per-thread mask cache and blitted in one ink), word wrap, tab
// cells and the list's scroll-bar buttons.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/gfx/frame.hpp"
#include "platform/gdifont.hpp"

namespace game::menu {

// The per-thread fonts, made on first use: "Arial" at 10 and 8 points,
// regular (GDI) and bold (GDI_BOLD); an entry is absent when its font
// cannot be made.
struct Fonts {
  std::optional<platform::gdifont::GdiFont> large;
  std::optional<platform::gdifont::GdiFont> small;
};
const Fonts& GDI();
const Fonts& GDI_BOLD();

// The mask cache: (small, bold, text) to a rendered text, per thread.
using MaskKey = std::tuple<bool, bool, std::string>;
using MaskCache = std::map<MaskKey, std::shared_ptr<const platform::gdifont::Rendered>>;
// Emptied when it passes this many entries.
inline constexpr std::size_t MASKS_LIMIT = 4096;
MaskCache& MASKS();
// Text widths by the same key (bold: the bold font, else the regular one),
// per thread, emptied at the same bound.
using WidthCache = std::map<MaskKey, std::int32_t>;
WidthCache& WIDTHS();

// The font of a size, or null when it is absent.
const platform::gdifont::GdiFont* gdi(bool small);
const platform::gdifont::GdiFont* gdi_b(bool small);
std::optional<std::int32_t> gdi_height(bool small);
// In the bold font, else the regular one, else none.
std::optional<std::int32_t> gdi_width_bold(bool small, std::string_view text);
// Menu text widths: the large regular font, 0 without it.
std::int32_t text_width(std::string_view text);
// The inset of text in an edit field.
std::int32_t edit_padding();

// The characters (code points) of a UTF-8 text, and back.
std::vector<std::uint32_t> code_points(std::string_view s);
std::string utf8_of(std::span<const std::uint32_t> cps);

// One line of text with its top-left cell corner at (x, y), in frame pixels.
void gdi_text_w(gfx::Frame& frame, bool small, bool bold, std::int32_t x, std::int32_t y, std::string_view text,
                std::uint32_t ink);
// The lines of the text wrapped to `w` pixels; each line-feed piece gives
// at least one line.
std::vector<std::string> wrap(std::string_view text, std::int32_t w);
// Left-aligned lines; a line with tabs is laid out in 48-pixel cells.
void text_left(gfx::Frame& frame, std::int32_t x, std::int32_t y, std::int32_t w, std::string_view text,
               std::uint32_t ink);
void text_centred(gfx::Frame& frame, std::int32_t x, std::int32_t y, std::int32_t w, std::string_view text,
                  std::uint32_t ink);
// A scroll-bar button in columns 560 to 575: kind 0 down arrow, 1 up arrow,
// 2 the thumb.
void sb_button(gfx::Frame& frame, std::int32_t y, std::int32_t h, std::uint8_t kind);

}  // namespace game::menu
