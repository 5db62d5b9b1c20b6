#pragma once
// The street window: the real-time street of a running game drawn at 1:1
// into the canvas, then copied through the palette (level 4), averaged down
// (levels 1 to 3) or taken from the zoom stage (levels 5 to 12) into the
// window frame; its view, zoom, drag and glide, and the last frame's lists
// for picking.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/game_dir.hpp"
#include "game/gfx/frame.hpp"
#include "game/views/street/art.hpp"
#include "game/views/street/canvas.hpp"
#include "game/views/street/draw.hpp"
#include "game/views/street/opts.hpp"
#include "game/views/street/tile_index.hpp"
#include "game/views/street/view.hpp"
#include "sim/people/stubs.hpp"
#include "sim/world/map.hpp"

namespace sim::world {
struct World;
}
namespace game::gfx {
struct Art;
}

namespace game::views::street {

// The zoom ladder and its steps.
inline constexpr std::int32_t LADDER[10] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12};
std::int32_t ladder_index(std::int32_t z);
std::int32_t zoom_step_fan(std::int32_t z, std::int32_t d);
// The view size of a zoom level for a street area of w x h window pixels.
std::pair<std::int32_t, std::int32_t> view_size(std::int32_t z, std::int32_t w, std::int32_t h);
// A canvas with pick ids up to 1024 x 768 pixels, without above.
Canvas view_canvas(std::int32_t w, std::int32_t h);

// The answer of a pick.
struct StreetPick {
  enum class Kind : std::uint8_t { None, Tile, Thing };
  Kind kind = Kind::None;
  std::int32_t bx = 0, by = 0, tx = 0, ty = 0;  // Tile
  street::Thing thing;                           // Thing: an object or a bird
  bool operator==(const StreetPick&) const = default;
};

// The frame offsets of the last frame.
struct Offsets {
  std::int32_t ox = 0, oy = 0;  // zoomed position of the area's top-left corner
  std::int32_t sx = 0, sy = 0;  // the view origin, negated when mirrored
  std::int32_t z = 4;
  bool operator==(const Offsets&) const = default;
};

struct Glide {
  std::int32_t tx = 0, ty = 0;
  std::uint8_t shift = 2;
  std::uint8_t state = 2;  // 0 gliding, 1 gliding then mirroring, 2 idle
};

class Street {
 public:
  StreetArt art;
  sim::world::map::Map map;
  TileIndex index;
  Canvas canvas;
  Frame last;  // the last frame's items and drawables
  Glide glide;
  std::int32_t centre_top = 35, centre_bottom = 35;  // centre-line percentages
  std::int32_t area_x = 0, area_y = 0, area_w = 0, area_h = 0;
  std::int32_t anchor_x = 0, anchor_y = 0;  // the zoom anchor
  bool drag = false;
  std::int32_t drag_x = 0, drag_y = 0;
  std::int32_t last_x = 0, last_y = 0;
  bool last_mirrored = false;
  StreetView view;
  std::int32_t zoom = 4;
  Offsets offsets;
  bool centre_draw = true;    // off: every building in full
  bool centre_enable = true;  // off: no centre line (everything cut)
  bool pointer_mode = false;
  sim::people::Stubs notes;  // frames that reached the item cap
  // The output copy's and the shrink's threads instead of the automatic ones.
  std::optional<std::size_t> copy_threads;

  // The window for the session's world, or the art loader's message.
  static std::expected<Street, std::string> make(const formats::GameDir& dir, const sim::world::World& w,
                                                 std::int32_t width, std::int32_t height);
  // The same with art already loaded (tests).
  static Street with_art(StreetArt art, const sim::world::World& w, std::int32_t width, std::int32_t height);
  void new_world(const sim::world::World& w);

  // One frame into the window frame at the area's place; sharp: a zoom in
  // past 1:1 that is not a whole multiple is scaled without smoothing.
  void render(gfx::Frame& f, const gfx::Art& shared, const sim::world::World& w, bool sharp = false);
  StreetOpts opts_for(const sim::world::World& w, const StreetView& v, bool extended) const;
  // The last frame's mark states, taken (the canvas keeps none); the loop
  // stores them into their objects outside drawing.
  SeenMarks take_marks();

  // Centring.
  void centre_on_hq(const sim::world::World& w);
  void centre_on_tile(const sim::world::World& w, std::int32_t tx, std::int32_t ty);

  // Zoom and navigation.
  Offsets frame_offsets() const;
  void update_offsets();
  void zoom_at(std::int32_t level, const gfx::Colours& palette, std::int32_t W, std::int32_t H, std::int32_t px,
               std::int32_t py, const sim::world::World& w);
  void set_zoom(std::int32_t level, const gfx::Colours& palette, std::int32_t W, std::int32_t H,
                const sim::world::World& w);
  void scroll(std::int32_t dx, std::int32_t dy, const sim::world::World& w);
  void right_drag(bool down, std::int32_t x, std::int32_t y, const sim::world::World& w);
  void toggle_flip(const sim::world::World& w);
  void flip_click(std::int32_t px, std::int32_t py);
  bool auto_step();
  // The plan offsets that show the street's centre: (ox, oy) for a plan of
  // pw x ph pixels.
  std::pair<std::int32_t, std::int32_t> to_plan(std::int32_t pw, std::int32_t ph, const sim::world::World& w) const;
  std::pair<std::int32_t, std::int32_t> to_screen(std::int32_t px, std::int32_t py) const;
  // A window point as a picture point of the last frame.
  std::pair<std::int32_t, std::int32_t> client(std::int32_t x, std::int32_t y) const;
  StreetView ear() const;

  // Picking in the last frame, picture coordinates.
  StreetPick pick(std::int32_t px, std::int32_t py) const;
  std::optional<ObjId> person_at(std::int32_t px, std::int32_t py) const;

  void clear_last();

 private:
  void percentages(std::int32_t width);
  void output(gfx::Frame& f, const gfx::Colours& palette);
  // Canvas rows [r0, r0 + rows) at 1:1 into the frame, clipped to both.
  void copy_rows(gfx::Frame& f, const gfx::Colours& palette, std::int32_t r0, std::int32_t rows) const;
  void shrink(gfx::Frame& f, const gfx::Colours& palette) const;
};

}  // namespace game::views::street
