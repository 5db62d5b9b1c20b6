#pragma once
// The weekly routine of every person with a civilian part: the current
// path is forgotten, the attitudes towards the gangs drift, the home is
// checked (and a new one looked for) and the person is put back at home.
#include <cstddef>
#include <cstdint>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "formats/save/objects/record.hpp"
#include "sim/map/behaviour/street_map.hpp"
#include "sim/world/territory.hpp"
#include "sim/world/object.hpp"

namespace formats::save::objects::person {
struct Civilian;
}
namespace formats::save::objects::vehicle {
struct Vehicle;
}
namespace formats::tables::combat {
struct Actions;
}
namespace sim::world::map {
struct Map;
}

namespace sim::core::rng {
struct GameRng;
}
namespace sim::world {
struct World;
}

namespace sim::gangs::objects_week {

// The street view of the home test (which notes "B x,y seed=..." when the
// draw notes are on).
using Streets = map::behaviour::MapStreets;

// What the weekly object routines did.
struct UpkeepSummary {
  // (record type, persons without a weekly routine here), by record type.
  std::vector<std::pair<std::uint8_t, std::uint32_t>> not_implemented;
  std::uint32_t gone_removed = 0;
  std::uint32_t civilians_done = 0;
  std::uint32_t replaced = 0;  // of these, persons whose home failed the test
  std::uint32_t groups_dissolved = 0;
  TVN_FIELDS(UpkeepSummary, not_implemented, gone_removed, civilians_done, replaced, groups_dissolved)

  void count_missing(std::uint8_t record_type);
};

// The object pass of the week end over the world's shared map and the
// gangs' grids of its person kit; none without game assets or person kit.
std::optional<UpkeepSummary> objects_week(world::World& w);
// The weekly routine over the rows, as `lists_weekly_with`; none as above.
std::optional<UpkeepSummary> lists_weekly(world::World& w, std::span<const std::uint8_t> rows);

// The object pass over rows 0, 1, 3 and 4 of the week end: gone people
// leave rows 0, 1 and 4, groups of free hoods get their upkeep, everyone
// else the weekly routine. `grids` are the gangs' area grids.
UpkeepSummary objects_week_with(world::World& w, const world::map::Map& map, const world::Territory& grids);
// A group of free hoods (record type 0x23): its members' and its own
// week, new members, and the home check that may dissolve it.
void group_week(world::World& w, world::object::ObjId group, const world::map::Map& map, const world::Territory& grids,
                UpkeepSummary& summary);

// The 24 orderings of (0, 1, 2, 3) in lexicographic order.
const std::array<std::array<std::uint8_t, 4>, 24>& permutations();

// The weekly routine of the object by its record type (the entity's kind
// byte); false when it has none here.
bool weekly_virtual(world::World& w, world::object::ObjId id, const world::map::Map& map, const world::Territory& grids,
                    UpkeepSummary& summary);
// The weekly routine over each id of a copy of each row, in order.
UpkeepSummary lists_weekly_with(world::World& w, std::span<const std::uint8_t> rows, const world::map::Map& map,
                                const world::Territory& grids);

// The byte an attitude drifts towards for gang slot i:
// (hostility + base + A - fear) mod 256, A 20 when a territory is given and
// gang i's area does not hold (x, y), else 0; always 0 for a zero target.
struct AttitudeTarget {
  std::int32_t base = 0;
  const world::Territory* territory = nullptr;
  std::int16_t x = 0, y = 0;
  bool zero = false;

  std::uint8_t operator()(std::size_t i, std::uint8_t hostility, std::uint8_t fear) const;
  // Moves the first n attitudes (at most 8) a quarter of the way towards
  // their targets.
  void drift(formats::save::objects::GangBytes& attitude, const formats::save::objects::GangBytes& hostility,
             const formats::save::objects::GangBytes& fear, std::size_t n) const;
};

// (hostility + base + A - fear) mod 256, A 0 when gang i's area holds
// (x, y), else 20. The civilians' target has base 180.
AttitudeTarget hood_squeal(std::int32_t base, const world::Territory& territory, std::int16_t x, std::int16_t y);
// (hostility + b - fear) mod 256.
AttitudeTarget police_target(std::int32_t b);
// 0.
AttitudeTarget new_city_target();

// 1 when the home was not usable (a new one was looked for), else 0.
int civilian_week(formats::save::objects::person::Civilian& c, const world::map::Map& map,
                  const world::Territory& territory, core::rng::GameRng& rng);
int civilian_week_with(formats::save::objects::person::Civilian& c, const world::map::Map& map, core::rng::GameRng& rng,
                       const AttitudeTarget& target);

// The weekly reset of a hood's own fields before his civilian week.
void hood_week_before(world::World& w, world::object::ObjId id);
// The whole weekly routine of a hood or gang staff member run by his
// gang's week: the civilian week's result, 0 without a civilian part.
int hood_week_no_gang(world::World& w, world::object::ObjId id, const world::map::Map& map,
                      const world::Territory& territory);

// Moves the hostility of the building owners within 50 tiles of (x, y) a
// tenth of the way towards the person's own.
void owner_hostility_drift(world::World& w, const world::map::Map& map, world::object::ObjId id, std::int32_t x,
                           std::int32_t y);

// 54 off the map, 41 on a building, else the tile's street kind.
std::uint8_t street_kind(const world::map::Map& map, std::int32_t x, std::int32_t y);
// The standing animation of the person's sprite set (or of the first set
// that has one), then the entity's `action` = 2.
void week_anim(formats::save::objects::person::Civilian& c, const formats::tables::combat::Actions& table);
// Drops the person's actor tag and high seen tags, its "+0x2C" links and
// its "+0x48" links at (0, 0, 0).
void actor_week_links(world::World& w, world::object::ObjId id);
// Puts the person back on the tile lists when it stands on the map and
// `life` is not 3 (replaced).
void week_relink(world::World& w, world::object::ObjId id, std::uint8_t life);

// A tram's weekly reset; its bits_158 byte.
std::uint8_t tram_reset(formats::save::objects::vehicle::Vehicle& tram, std::uint8_t base);
// Every tram of list row 12 is reset; the number of ids in the row.
std::size_t tram_week(world::World& w);

}  // namespace sim::gangs::objects_week
