#pragma once
// The week of one business tile: income from the district tables and the
// business records, wage and other costs, trend, balance, and the net
// credited to the gang or squad that controls the tile.
#include <cstdint>
#include <optional>

#include "sim/week/access.hpp"
#include "sim/week/report.hpp"

namespace sim::world {
struct World;
}

namespace sim::week {

// A legal business tile (bodies Kind3 and Kind9) of block `block` whose
// district byte is `district`; whether its week was worked out (business
// 150 counts as worked out and is left alone).
bool legal_tile(world::World& w, Figures& figures, std::uint32_t block, std::uint32_t tile, std::uint8_t district,
                const map::CtrlInfo& controller, bool owner_linked);
// An illegal business tile (body Kind2).
void illegal_tile(world::World& w, Figures& figures, std::uint32_t block, std::uint32_t tile, std::uint8_t district,
                  const map::CtrlInfo& controller, bool owner_linked);
// One tile's business week on its own (kind 2 or 3; a kind-9 tile does
// nothing), its figures dropped.
void business_week_tile(world::World& w, std::uint32_t block, std::uint32_t tile);

// Who controls a business tile, and the controlling gang's tally of its
// business.
struct TileControl {
  std::optional<std::uint32_t> slot;  // a gang holding a slot
  std::uint8_t kind = 0;              // as the controller record's
  std::uint8_t skill_a = 0, skill_b = 0;
  std::uint16_t wage_paid = 0;
  bool owner_linked = false;
  std::uint16_t tally = 0;
  bool operator==(const TileControl&) const = default;
};
TileControl tile_controller(const world::World& w, std::uint32_t block, std::uint32_t tile);

}  // namespace sim::week
