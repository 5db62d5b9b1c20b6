#pragma once
// What an officer sees: the people it watches (its seen list), whether it
// can see or hit somebody, the scan of the street around it and its choice
// of a target.
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol::officer {

using world::object::ObjId;

// Options bit: a full seen list takes no more entries (without it a fourth
// entry wraps the count to 0).
inline constexpr std::uint32_t OPT_SEEN_NO_WRAP = 0x1;
// Options bit: a leader or gangster seen alone is a target for the police.
inline constexpr std::uint32_t OPT_FBI_TARGETS = 0x100;

// A live person: an object in the table, not removed, of a person class.
bool live(const world::World& world, ObjId id);
// The record type of a person (0x11..0x1F); 0 for anything else.
std::uint8_t record_type(const world::World& world, ObjId id);
// The life state of a person's actor part (2 dead); 0 without one.
std::uint8_t life_state(const world::World& world, ObjId id);
// The gang people's status word (low five bits the gang slot); 0 for others.
std::uint32_t status_word(const world::World& world, ObjId id);
bool gang_type(std::uint8_t type);

// Adds a person to a seen list by the wrap rule.
void seen_add(std::vector<ObjId>& list, ObjId id, std::uint32_t options);

// Whether the person is seen from `from`: live, standing, not hidden,
// within nine tiles and with a clear line.
bool can_see(world::World& world, const people::PeopleRun& run, const formats::save::objects::Pos& from, ObjId id);
// Whether the officer's weapon reaches the position along a clear line.
bool reach(const world::Person& officer, world::World& world, const people::PeopleRun& run,
           const formats::save::objects::Pos& to);

// Drops the listed people the officer can no longer see (an entry that
// moves into a freed slot is looked at on the next pass) and takes them out
// of gang slot 0's sightings unless `keep_sightings`.
void prune_list(const world::Person& officer, world::World& world, const people::PeopleRun& run,
                std::vector<ObjId>& list, bool keep_sightings);
// Adds the gang people the officer notices on the tiles around or ahead of
// him, in scan order.
void scan(world::Person& officer, world::World& world, people::PeopleRun& run, std::vector<ObjId>& list,
          std::uint32_t options);
// seen, prune, scan and store.
void prune_and_scan(world::Person& officer, world::World& world, people::PeopleRun& run, std::uint32_t options);

// The target the officer shoots at: a gangster who called him and is in
// sight, else the nearest usable person of the seen list below ten tiles.
// With a preferred person the seen list is rebuilt from his gang first.
std::optional<ObjId> pick_target(world::Person& officer, world::World& world, people::PeopleRun& run,
                                 std::optional<ObjId> preferred, bool fbi, std::uint32_t options);

// A walking officer's answer to a gang person he sees and does not shoot:
// true when a detective stopped him.
bool report(world::Person& officer, world::World& world, people::PeopleRun& run, std::uint8_t& scratch, ObjId seen);
bool detective_stop(world::Person& officer, world::World& world, people::PeopleRun& run, std::uint8_t& scratch,
                    ObjId seen);
bool fbi_leader_stop(world::Person& officer, world::World& world, people::PeopleRun& run, std::uint8_t& scratch,
                     ObjId seen);

// The living gang people of a tile, in list order.
std::vector<ObjId> street_at(const world::World& world, std::int32_t x, std::int32_t y);
// The same into `out`, which keeps its room from call to call.
void street_at(const world::World& world, std::int32_t x, std::int32_t y, std::vector<ObjId>& out);

}  // namespace sim::law::patrol::officer
