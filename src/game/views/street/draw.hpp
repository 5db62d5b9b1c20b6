#pragma once
// The street drawing pass: gathers the drawables of the visible tiles,
// sorts them with the tiles into the item list, computes the marks, emits
// blit operations for buildings, ground, people, vehicles, shadows, marks
// and effects from the back to the front, and flushes the canvas.
#include <cstdint>
#include <utility>
#include <vector>

#include "game/views/street/drawable.hpp"
#include "game/views/street/items.hpp"
#include "game/views/street/opts.hpp"
#include "game/views/street/view.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}
namespace sim::people {
struct Stubs;
}

namespace game::views::street {

struct Canvas;
struct StreetArt;
struct TileIndex;

// The picture grid of one frame: 32 x 32 cells shifted by the phases.
struct PictureGrid {
  std::int32_t phase_x = 0, phase_y = 0;
  std::int32_t col_limit = 0, row_limit = 0;
  bool mirrored = false;
};
PictureGrid picture_grid(const StreetView& v);

struct Frame {
  std::vector<Item> items;
  Objects objects;
};

struct DrawInputs {
  Canvas& canvas;
  const StreetArt& art;
  const sim::world::World& world;
  const sim::world::map::Map& map;
  const TileIndex& index;
  const StreetView& view;
  const StreetOpts& opts;
  sim::people::Stubs* notes = nullptr;  // counts a frame that reached the item cap
};

Frame draw(const DrawInputs& in);
// The same with the debug switch given: the whole map is gathered and the
// item counts written to standard error.
Frame draw_with(const DrawInputs& in, bool debug);

// The picture point of a drawable of an item at (col, row); frame mode
// places vehicles, projectiles and birds on their frames.
std::pair<std::int32_t, std::int32_t> anchor(const sim::world::map::Map& map, const Drawable& d, std::int32_t col,
                                             std::int32_t row, const PictureGrid& g, bool frame_mode);
// One location of the locations file, variant v, at (col, row).
void draw_location(Canvas& c, const StreetArt& art, std::uint32_t location, std::uint32_t variant, std::int32_t col,
                   std::int32_t row, const PictureGrid& g);
void draw_effect(Canvas& c, const StreetArt& art, const Drawable& d, const sim::world::map::Map& map,
                 std::int32_t col, std::int32_t row, const PictureGrid& g);

// "items by kind [...]; objects by class {...}"
std::string debug_counts(const std::vector<Item>& items, const Objects& objects);

}  // namespace game::views::street
