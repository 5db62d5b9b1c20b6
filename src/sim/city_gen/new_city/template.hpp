#pragma once
// The template world of a new city: the scenario world cut down to its
// train, the prototypes kept for the population, and the saved city state
// filled from the new city's map and plan (blocks, bands, railway column,
// civic positions, owner set-ups and the business records).
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <vector>

#include "formats/save/report.hpp"
#include "formats/tables/tables.hpp"
#include "sim/city_gen/new_city/build.hpp"
#include "sim/city_gen/new_city/save_city.hpp"
#include "sim/world/map.hpp"
#include "sim/world/object.hpp"
#include "sim/world/world.hpp"

namespace sim::city_gen::new_city::plan {
struct CityPlan;
}

namespace sim::city_gen::new_city::template_world {

// The prototype kinds the population asks for: two gang members' kinds, a
// gang member (class Hood) and an informer (class T24).
inline constexpr std::array<std::uint8_t, 4> PROTOTYPE_KINDS = {0x1A, 0x1B, 0x1D, 0x24};

// For each kind in order, a copy of the first object in store order whose
// actor part has that entity kind: child lists emptied (names kept), no
// links, no owner. Kinds without one are left out.
std::vector<world::object::Object> prototypes(const world::World& world, std::span<const std::uint8_t> kinds);
// The new city's starting world: the template in the saved layout with
// only its train (object 0) and carriages (1 to n) left and every list,
// map and per-object table of the running game emptied; NoPrototype when
// the train reference names no object.
std::expected<world::World, build::BuildError> from_template(world::World world);
// Appends the prototypes as dead objects.
void keep_prototypes(world::World& world, std::vector<world::object::Object> prototypes);
// Writes the map as the world's saved city; the railway column is the
// plan's (the map does not keep it).
void set_city_with(world::World& world, const world::map::Map& map, std::uint32_t railway_column,
                   const save_city::LotKind& look, const save_city::Mark& mark);
void set_city(world::World& world, const world::map::Map& map, std::uint32_t railway_column,
              const save_city::LotKind& look);

// The 37 civic position records of the plan.
std::vector<formats::save::report::Rec6> civic_records(const plan::CityPlan& plan);

// An owner set-up of a tile, and a lot value of a tile.
struct SetupRecord {
  std::int32_t x = 0, y = 0;
  std::uint8_t use_second = 0;
  std::uint8_t share_second = 0;
  std::uint8_t share_first = 0;
  std::uint8_t setup_4c = 0;
  bool operator==(const SetupRecord&) const = default;
};
struct LotValue {
  std::int32_t x = 0, y = 0, value = 0;
  bool operator==(const LotValue&) const = default;
};
// Owner set-ups and lot values onto the saved business tiles; positions off
// the city are skipped.
void apply_setups(world::World& world, std::span<const SetupRecord> setups, std::span<const LotValue> values);
// The saved business records from the data tables and the tiles (or the
// given supply); the docks' (record 124) zeroed with the no-docks flag.
void fresh_business_records(world::World& world, const formats::tables::Tables& tables,
                            const std::optional<std::vector<std::uint32_t>>& supply, bool no_docks);

}  // namespace sim::city_gen::new_city::template_world
