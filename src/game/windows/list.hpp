#pragma once
// A drop-down list of text rows with a scroll column on its right, drawn
// inside an owner window that places it and routes the mouse to it. Closed
// it shows the selected row and a drop arrow; open, up to six rows, two
// arrows, a track and a thumb.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "formats/spr.hpp"

namespace game::gfx {
struct Art;
struct Frame;
}  // namespace game::gfx

namespace game::windows {

// The arrow sprites: up, down, up pressed, down pressed.
using Arrows = std::span<const formats::spr::Sprite>;

struct List {
  // Part codes of `zone`.
  static constexpr std::uint32_t ROWS = 9, UP = 403, DOWN = 404, PAGE_UP = 405, PAGE_DOWN = 406, THUMB = 407;
  static constexpr std::size_t MAX_SHOWN = 6;

  std::vector<std::string> rows;
  bool held = false;
  std::uint32_t held_part = 0;
  std::size_t selected = 0;
  std::size_t top = 0;
  std::size_t shown = 0;
  std::size_t hover = 0;
  // While the thumb is dragged: the pointer y and the thumb offset at the press.
  std::optional<std::pair<std::int32_t, std::int32_t>> thumb_drag;
  std::int32_t width = 0;  // of the text area
  bool open = false;

  // Measures, from the art's small font and the arrows.
  struct Measures {
    std::int32_t row_h = 14, arrow_w = 12, arrow_h = 12;
    std::int32_t track = 0, step = 0, thumb = 0, thumb_at = 0;  // step in 1/256 pixel
  };
  Measures measures(const gfx::Art& art, Arrows arrows) const;
  // The box's size at its current state.
  std::pair<std::int32_t, std::int32_t> box_size(const gfx::Art& art, Arrows arrows) const;

  // New rows: the list closes on row 0 and only ever widens.
  void set_rows(const gfx::Art& art, std::vector<std::string> new_rows);
  void draw_at(gfx::Frame& f, const gfx::Art& art, Arrows arrows, std::int32_t x, std::int32_t y) const;
  // The part at a point relative to the text area's corner (box + 3).
  std::uint32_t zone(const gfx::Art& art, Arrows arrows, std::int32_t rx, std::int32_t ry) const;
  // A press on `part` at pointer y `py`, the box drawn at `list_y`; true
  // when a row was picked into `selected`.
  bool press_at(const gfx::Art& art, Arrows arrows, std::int32_t list_y, std::uint32_t part, std::int32_t py);
  // The button held at pointer y `py`: a dragged thumb scrolls the list.
  void held_at(const gfx::Art& art, Arrows arrows, std::int32_t py);
  // The pointer at (px, py) over the box drawn at (x, y).
  void hover_at(const gfx::Art& art, Arrows arrows, std::int32_t x, std::int32_t y, std::int32_t px,
                std::int32_t py);
  // What the owner does on a press elsewhere and at the release.
  void close();
  void release(const gfx::Art& art, Arrows arrows, std::int32_t py);

 private:
  std::size_t last_top() const { return rows.size() > shown ? rows.size() - shown : 0; }
};

}  // namespace game::windows
