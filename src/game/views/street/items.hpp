#pragma once
// The street picture's item list, front to back: each visited tile and
// what stands on it become items of ten kinds in a fixed diagonal walk,
// sorted with the played game's run-time sort and its item comparison.
#include <cstdint>
#include <optional>
#include <vector>

#include "game/views/street/drawable.hpp"

namespace sim::world {
struct World;
}
namespace sim::people {
struct Stubs;
}

namespace game::views::street {

struct TileIndex;

inline constexpr std::uint32_t NO_DRAWABLE = 0xFFFFFFFFu;

struct Item {
  Thing thing;
  std::int32_t depth = 0;
  std::int32_t col = 0, row = 0;  // the visited cell, in 32-pixel picture cells
  std::int32_t horizon = 0;
  std::uint32_t uid = 0;
  std::int32_t state = 0;
  std::int32_t game_id = 0;
  std::uint32_t drawable = NO_DRAWABLE;
  std::int16_t mx = 0, my = 0;
  std::uint8_t kind = 0;
  std::uint8_t sub = 0;  // the drawable's kind
  bool operator==(const Item&) const = default;
};

// The items a frame holds in the played game: 4095 for a view of up to
// 1024 x 768 at 1:1; a walk over more cells holds proportionally more.
inline constexpr std::size_t ITEM_CAP = 4095;
inline constexpr const char* NOTE_CAPPED = "street items capped";

// The number of cells the walk visits.
std::uint64_t walk_cells(std::int32_t columns, std::int32_t rows, bool mirrored);
// The item cap of a walk of that many columns and rows.
std::size_t item_cap(std::int32_t columns, std::int32_t rows, bool mirrored);

// The walk's cells in order: tile (x, y) at picture column `col`, row `row`.
template <class Visit>
void walk(std::int32_t vx, std::int32_t vy, std::int32_t columns, std::int32_t rows, bool mirrored, Visit&& visit) {
  const std::int32_t dir = mirrored ? -1 : 1;
  const std::int64_t ax = ((std::int64_t{vx} + 96000) / 192 * 192 - 96000) >> 1;
  const std::int64_t by = (std::int64_t{vy} + 96000) / 96 * 96;
  std::int64_t x0 = ((ax - by + 96000) >> 5) / 3;
  std::int64_t y0 = ((ax + by - 96000) >> 5) / 3;
  for (std::int64_t r = mirrored ? 3 : 0; r < std::int64_t{rows} + 16; r += 3) {
    if (columns > 0) {
      for (std::int64_t k = 0; 6 * k < columns; ++k) visit(x0 + k * dir, y0 + k * dir, 6 * k, r);
      for (std::int64_t k = 0; 6 * k - 3 < columns; ++k) visit(x0 - dir + k * dir, y0 + k * dir, 6 * k - 3, r + 2);
    } else if (columns > -3) {
      visit(x0 - dir, y0, std::int64_t{-3}, r + 2);
    }
    x0 -= dir;
    y0 += dir;
  }
}

// The inclusive tile rectangle the walk visits, coordinates taken as
// signed 16-bit values; (max, max, min, min) when it visits none.
struct TileRect {
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool operator==(const TileRect&) const = default;
};
TileRect collect_rect(std::int32_t vx, std::int32_t vy, std::int32_t columns, std::int32_t rows, bool mirrored);

// The sorted items of the walk. `cap` replaces the item cap when given;
// `notes` counts a frame that reached it.
std::vector<Item> collect(const sim::world::World& w, const TileIndex& index, const Objects& objects,
                          std::int32_t vx, std::int32_t vy, std::int32_t columns, std::int32_t rows, bool mirrored,
                          std::optional<std::size_t> cap = std::nullopt, sim::people::Stubs* notes = nullptr);
// The walk's items before the sort.
std::vector<Item> collect_unsorted(const sim::world::World& w, const TileIndex& index, const Objects& objects,
                                   std::int32_t vx, std::int32_t vy, std::int32_t columns, std::int32_t rows,
                                   bool mirrored, std::size_t cap, bool* capped = nullptr);

// Negative: a before b in the list (in front of it). Not a consistent
// order: it goes to the run-time sort only.
int compare(const Item& a, const Item& b);
int shadow_cmp(const Item& a, const Item& b);

// The sort with `compare`, and the optional dump of the unsorted items.
void sort_items(std::vector<Item>& items);

}  // namespace game::views::street
