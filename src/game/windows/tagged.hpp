#pragma once
// Placing the characters of a row of list text: column stops, tabs, spaces
// and glyph widths of the art's current font.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/game_dir.hpp"
#include "formats/spr.hpp"

namespace game::gfx {
struct Art;
struct Frame;
}  // namespace game::gfx
namespace sim::world {
struct World;
}

namespace game::windows::tagged {

// The view buttons of "Graphics/TagButtons.spr" and the scroll arrows of
// "Graphics/Arrows.spr", read once for the process; empty before `init` or
// when a file is missing or broken.
void init(const formats::GameDir& dir);
std::span<const formats::spr::Sprite> buttons();
std::span<const formats::spr::Sprite> arrows();
// The arrow width (sprite 0) and height (sprite 1) of a sheet, 12 and 12
// when missing.
std::pair<std::int32_t, std::int32_t> bar_size(std::span<const formats::spr::Sprite> arrows);

// One character of a laid-out row: its code, x offset and width.
struct Placed {
  std::uint32_t code = 0;
  std::int32_t x = 0;
  std::int32_t width = 0;
  bool operator==(const Placed&) const = default;
};

// Code 1 moves to the next 16-pixel column, a tab to the next tab stop,
// a space is 4 pixels, any other character its glyph's width.
std::vector<Placed> layout(const gfx::Art& art, std::string_view text);
// The end of the last laid-out character, 0 for an empty text.
std::int32_t text_width(const gfx::Art& art, std::string_view text);

// The status words of a person the status view shows, from the popups'
// words; empty without a place map.
std::string status_word(const sim::world::World& w, std::uint32_t person);

// The order word of a person's current order, none without one (or for a
// removed or not person-like object).
std::optional<std::int16_t> order_word(const sim::world::World& w, std::uint32_t id);
// The ids of the player gang's child list of that name.
std::vector<std::uint32_t> gang_kids(const sim::world::World& w, std::string_view list);
// Row labels: the name with the column stops to 160 pixels (a tab first
// when indented), and a hood's row with its state, weapon and gang marks.
std::string name_cols(const sim::world::World& w, std::uint32_t id, bool indented);
std::string indented(const sim::world::World& w, std::uint32_t id);

// The list's content: a label, a person and his order word per row, and the
// gang's people without an order.
struct Rows {
  std::vector<std::string> labels;
  std::vector<std::uint32_t> ids;
  std::vector<std::int16_t> words;
  std::vector<std::uint32_t> others;
  void push(const sim::world::World& w, std::uint32_t id, std::string label);
  // The person's hoods: a row each with an order, the others noted.
  void hoods(const sim::world::World& w, std::uint32_t id);
  bool operator==(const Rows&) const = default;
};

struct Tip {
  std::int32_t number = 0;
  std::int32_t x = 0, y = 0;
  bool operator==(const Tip&) const = default;
};

// Click actions (the low byte of `click`).
inline constexpr std::uint8_t MISSED = 0, TAKEN = 1, CLOSE = 2, VIEW = 3, PERSON = 4;
// Scroll bar parts.
inline constexpr std::uint8_t UP = 0, DOWN = 1, PAGE_UP = 2, PAGE_DOWN = 3, THUMB = 4, NO_PART = 255, RELEASED = 254;
// Views.
inline constexpr std::uint8_t STATUS_VIEW = 0, NAME_VIEW = 1;

// The tagged list window: the player gang's people with an order.
struct Tagged {
  bool hovered = false;
  std::uint32_t hovered_row = 0;
  Rows rows;
  bool thumb_drag = false;
  std::int32_t drag_y = 0, drag_top = 0;
  bool bar_held = false;
  std::uint8_t bar_part = NO_PART, pressed = NO_PART;
  std::uint32_t scroll = 0;
  std::int32_t x = 400, y = 70, text_w = 0, list_w = 0, w = 0, h = 0;
  std::uint8_t view = NAME_VIEW;

  // None when the player's gang has no lieutenants.
  static std::optional<Tagged> open(const gfx::Art& art, const sim::world::World& world);
  // Rebuilds when a listed person's order changed or an unlisted one got
  // one; true when it did.
  bool update(const gfx::Art& art, const sim::world::World& world);
  void rebuild(const gfx::Art& art, const sim::world::World& world);
  void draw(gfx::Frame& f, const gfx::Art& art) const;
  // The part under a point, 0 off the window.
  std::uint32_t zone(const gfx::Art& art, std::int32_t px, std::int32_t py) const;
  // Action | view << 8 | person << 32.
  std::uint64_t click(const gfx::Art& art, const sim::world::World& world, std::int32_t px,
                      std::int32_t py);
  std::uint8_t hover(const gfx::Art& art, std::int32_t px, std::int32_t py);
  void drag(const gfx::Art& art, std::int32_t px, std::int32_t py);
  // What the main loop does at the release.
  void release(const gfx::Art& art, std::int32_t px, std::int32_t py);
  std::optional<Tip> tooltip(const gfx::Art& art, std::int32_t px, std::int32_t py) const;

  struct Thumb {
    std::int32_t top = 0, length = 0, track = 0;
    bool operator==(const Thumb&) const = default;
  };
  Thumb thumb(const gfx::Art& art) const;
  std::uint8_t bar_at(const gfx::Art& art, std::int32_t px, std::int32_t py) const;
  void bar_step(const gfx::Art& art, std::uint8_t part, std::int32_t py);
  // Row height and the rows shown (1 with none).
  static std::int32_t row_height(const gfx::Art& art);
  std::size_t visible() const;
};

}  // namespace game::windows::tagged
