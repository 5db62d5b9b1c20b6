#pragma once
// The weekly turn's access to the gangs: a slot's gang record and a gang's
// net worth (a tile link's controller is the map's, sim/map/ctrl_info.hpp).
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/save/city.hpp"
#include "formats/save/economy.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/economy/lot_build.hpp"
#include "sim/economy/net_worth.hpp"
#include "sim/map/ctrl_info.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::week {

// The gang record of a gang slot (below the world's gang count); a slot
// beyond the slots or one not holding a gang stops the program.
const formats::save::objects::person::Gang& gang_data(const world::World& world, std::uint32_t slot);
// The same for writing (the object is marked changed).
formats::save::objects::person::Gang& gang_data_mut(world::World& world, std::uint32_t slot);

// The gang's net worth in parts.
economy::net_worth::NetWorthParts net_worth(world::World& world, std::uint32_t slot);

// Small lists the phases gather.
// Per city block: whether the gang is present (the slot taken modulo 4 with
// at most 4 gang slots, modulo 8 otherwise).
std::vector<bool> block_flags(const world::World& world, std::uint32_t slot);
// A block's usable tile count: its tiles, at most 25.
std::uint8_t tile_count(const formats::save::city::Block& block);
// Per city block its usable tile count (at most 25), and the blocks per row
// (at least 1).
struct TilePositions {
  std::vector<std::uint8_t> counts;
  std::uint32_t per_row = 1;
};
TilePositions tile_positions(const world::World& world);
// The `stance` row of each gang slot 0 to G - 1 (a world of fewer slots
// than G stops: every slot must hold a gang).
std::vector<formats::save::objects::GangBytes> stance_rows(const world::World& world);
// One lot-choice record per business record of the economy, in order.
std::vector<economy::lot_build::LotRecord> plot_records(const world::World& world);
// The lot-choice record of one business record.
inline economy::lot_build::LotRecord plot_record(const formats::save::economy::Business& b) {
  namespace gf = world::game_fields;
  return {gf::business_income_base(b), gf::business_income_divisor(b), gf::business_size(b),
          gf::business_min_value(b), gf::business_max_value(b)};
}
// The three values at the three indices (an index out of range stops).
std::array<std::uint32_t, 3> three_picks(std::span<const std::uint32_t> values, std::array<std::size_t, 3> at);

}  // namespace sim::week
