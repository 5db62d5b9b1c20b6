#pragma once
// The weekly step of the city's business tiles: the parts the illegal
// businesses' weekly run shares.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "formats/save/objects/record.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::economy::legal_week {

// The running tally of the weekly business step.
struct LegalWeekTally {
  std::int64_t sale_money = 0;
  std::int32_t kind6_charges = 0;
  std::int32_t kind7_earnings = 0;
  std::int32_t works_weeks = 0;
  std::int32_t controllers_released = 0;
  std::int32_t generic_runs = 0;
  std::int32_t fear_drifts = 0;
  std::int32_t upkeep_charges = 0;
  std::int32_t shut_downs = 0;
  std::int32_t attitude_drifts = 0;
  std::int32_t not_sold = 0;
  std::int32_t sold = 0;
  std::int32_t people_cleared = 0;
  std::int32_t kind8_rerolls = 0;
  std::int32_t spare = 0;
  TVN_FIELDS(LegalWeekTally, sale_money, kind6_charges, kind7_earnings, works_weeks, controllers_released,
             generic_runs, fear_drifts, upkeep_charges, shut_downs, attitude_drifts, not_sold, sold, people_cleared,
             kind8_rerolls, spare)
};

// The weekly step of one tile with a building record; a non-zero option
// takes the kind-7 percentages from the business's own record.
void week_tile(world::World& w, std::size_t block, std::size_t tile, std::uint8_t option, LegalWeekTally& tally);
// The step of an anchor tile of kind `kind`: earnings, charges, works and
// their instalments, the closed flag, the sale and the attitudes.
void tile(world::World& w, std::size_t block, std::size_t tile, std::uint8_t kind, bool record_switch,
          bool generic_without_controller, LegalWeekTally& tally);
// `tile` over the whole city, x the outer loop within each block.
LegalWeekTally week(world::World& w, bool record_switch);
// The controller's hostility towards the tile's owner gang drifts with the
// block's level of that gang.
void attitude(world::World& w, std::size_t block, std::size_t tile, LegalWeekTally& tally);
// Moves hostility (row 0) or fear (row 1) of an actor towards gang index
// `gi` by `delta`, kept within 0..255; nothing for a gang not considered.
void bump(world::World& w, world::object::ObjId object, std::uint8_t gi, std::int32_t delta, std::uint8_t row);
// Shows the layers of the building's tiles: all look layers in state 3,
// else the first.
void redraw_on(world::World& w, std::size_t block, std::size_t tile);
// The land byte of the tile's land block.
std::uint8_t bytes_land(const world::World& w, std::size_t block, std::size_t tile);
// An actor whose life state is 2 or 3.
bool dead(const world::World& w, world::object::ObjId object);

// The common weekly part of a business tile. Draws from the world's
// generator.
void generic(world::World& w, std::size_t block, std::size_t tile, std::uint8_t kind, bool has_controller,
             std::optional<world::object::ObjId> controller, const world::object::Ref& owner_ref, bool gang_found,
             std::uint32_t gang_slot, LegalWeekTally& tally);
// Clears the people of the tile; the number cleared.
std::uint32_t cleanup(world::World& w, std::size_t block, std::size_t tile, LegalWeekTally& tally);
// Redraws the looks of the building's tiles. Draws from the world's
// generator.
void redraw(world::World& w, std::size_t block, std::size_t tile);

}  // namespace sim::economy::legal_week
