#pragma once
// Sight of gang people: whom a looker can see, the seen list he fills by
// looking at the tiles around or ahead of him, and its pruning.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "sim/law/patrol/officer/seen.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}

namespace sim::people::hood_goals {

using law::patrol::officer::Seen;
using world::object::ObjId;

// The mark a gang leaves on a person it has seen.
inline constexpr std::uint8_t SEEN_MARK = 166;

// Gang slots below this take part in sightings.
std::size_t sighting_slots(const world::World& world);
// A live person: a person record in life state 0, not removed.
bool alive(const world::World& world, ObjId id);
// The kind byte of the city's map tile; none off the map.
std::optional<std::uint8_t> map_kind(const world::World& world, std::int32_t x, std::int32_t y);
// The looker's gang slot (bits 0-4 of his gang word); 15 for none.
std::uint8_t gang_of(const world::World& world, ObjId id);

bool can_see(const world::Person& looker, world::World& world, const PeopleRun& run, ObjId target);
// Adds the person to the list: with GB2 off a fourth entry empties it.
void seen_add(Seen& list, ObjId id, bool fix_gb2);
// The looker's sight of one person; a spotting test draws once.
void add_seen(const world::Person& looker, world::World& world, PeopleRun& run, ObjId target, Seen& list);
void look_at_tile(const world::Person& looker, world::World& world, PeopleRun& run, std::int32_t x, std::int32_t y,
                  Seen& list);
void look_around(const world::Person& looker, world::World& world, PeopleRun& run, Seen& list);
// Tile offsets looked at ahead of a heading (dx, dy each -1, 0 or 1).
std::vector<std::pair<std::int16_t, std::int16_t>> look_ahead_order(std::int8_t dx, std::int8_t dy);
void look_ahead(const world::Person& looker, world::World& world, PeopleRun& run, std::int8_t dx, std::int8_t dy,
                Seen& list);
// The looking step by the head goal's kind.
void look_for_head(const world::Person& looker, world::World& world, PeopleRun& run, Seen& list);
// Looks for one wanted person: true when he is in the searcher's seen list
// or found on the tiles around (a rider of a vehicle too). A gangster found
// draws once against his stealth; one the gang knows already is found only
// in a vehicle. A sighting new to the gang is reported.
bool search(const world::Person& searcher, world::World& world, PeopleRun& run, bool mode, ObjId wanted);
// Drops the entries no longer seen, each taken off a gang's sightings.
void prune(const world::Person& looker, world::World& world, PeopleRun& run, Seen& list);

}  // namespace sim::people::hood_goals
