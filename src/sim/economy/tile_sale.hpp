#pragma once
// Selling buildings, the earning value of a legal business, the weekly
// property flags, and the cleanup and looks of rebuilt buildings.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "formats/save/city.hpp"
#include "formats/save/objects/person.hpp"
#include "sim/economy/new_business/looks.hpp"
#include "sim/core/rng.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/world/assets.hpp"

namespace sim::world {
struct World;
}

namespace sim::economy::tile_sale {

using world::object::ObjId;
using map::tile_controller::ListPos;

struct Sale {
  bool sold = false;
  std::int32_t amount = 0;
  bool operator==(const Sale&) const = default;
};

// The weekly property phase's counts.
struct PropertyWeek {
  std::int64_t total = 0;
  std::uint32_t turned = 0;  // closed flags written
  std::uint32_t sold = 0;
  std::uint32_t refused = 0;
  std::uint32_t flagged = 0;
  bool operator==(const PropertyWeek&) const = default;
};

struct Cleanup {
  std::uint32_t bodies = 0;    // bodies taken
  std::uint32_t sent_off = 0;  // people and birds sent off
  bool operator==(const Cleanup&) const = default;
};

// The seller gang sells the building; `pos` leaves its lists.
Sale sell_at(world::World& world, ObjId seller, std::uint32_t block, std::uint32_t tile, ListPos pos);
// (sold, proceeds).
std::pair<bool, std::int32_t> gang_sell_property(world::World& world, ObjId seller, std::size_t block,
                                                 std::size_t tile);
Sale gang_sell_property_part(world::World& world, ObjId seller, std::uint32_t block, std::uint32_t tile,
                             std::uint32_t block2, std::uint32_t tile2);
// Whether a person of gang slot `slot` (squad, member, gang, lieutenant)
// controls the building.
bool controlled_by_gang(const world::World& world, std::uint32_t block, std::uint32_t tile, std::int8_t slot);
// Hands a legal business to a new owner person; its earning value.
std::int32_t sell_legal(world::World& world, std::uint32_t block, std::uint32_t tile);
// Releases the building; its price.
std::int32_t sell_generic(world::World& world, std::uint32_t block, std::uint32_t tile);
// The earning value of a business tile; rewrites the tile's carried value.
std::int32_t earning_value(world::World& world, std::uint32_t block, std::uint32_t tile);
// A part tile's anchor in the same block, else the tile itself.
std::pair<std::uint32_t, std::uint32_t> virtual_tile(const world::World& world, std::uint32_t block,
                                                     std::uint32_t tile);
PropertyWeek property_flags_week(world::World& world);

// The owner values of a drawn owner person written into an actor record;
// its looks bytes from `shift` on, when the record's bytes reach that far.
void write_owner(formats::save::objects::person::Actor& actor, const new_business::ActorInit& init,
                 std::size_t shift);

// ---- cleanup and looks ----
Cleanup people_cleanup_at(world::World& world, std::int16_t x, std::int16_t y, std::int16_t kept_x,
                          std::int16_t kept_y);
Cleanup people_cleanup(world::World& world, std::int16_t x, std::int16_t y);
Cleanup people_cleanup_tile(world::World& world, std::uint32_t block, std::uint32_t tile);
// 0 keep, 1 send off, 2 bury and send off.
std::uint8_t cleanup_rule(std::uint8_t kind, std::uint16_t sprite, std::int16_t x, std::int16_t y, std::int16_t kept_x,
                          std::int16_t kept_y, bool dead);
// Re-rolls the look of a rebuilt building of kind 3.
void look_reroll(formats::save::city::TileBase& base, std::uint8_t kind, const world::assets::AssetViews& views,
                 core::rng::GameRng& rng);

}  // namespace sim::economy::tile_sale
