#pragma once
// The police force's lists: every person of the force, a policeman's weekly
// step, taking a person out of the force, moving an object between child
// lists and putting a new object on the tile lists.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::law::police_week {

// The squad lists in the order the police walk them.
inline constexpr std::array<std::string_view, 5> SQUAD_LISTS = {world::link_names::TYPE12_0, world::link_names::TYPE12_1, world::link_names::TYPE12_2, world::link_names::TYPE12_3,
                                                                 world::link_names::TYPE12_4};

// Constants 71: the policemen's attitude base; 17: a policeman's entity kind.
inline constexpr std::size_t ATTITUDE_CONSTANT = 71;
inline constexpr std::uint8_t POLICEMAN_KIND = 17;

// The world's police object, when it names one in the store.
std::optional<world::object::ObjId> police_object(const world::World& w);

// Each squad of the five squad lists followed by its members, then the free
// policemen with their stale entries; empty without a police object.
std::vector<world::object::ObjId> force_people(const world::World& w);

// The civilian week (policemen of classes 11 to 14 only: their standing
// animation too, and `stepped` rises), the "route.step" links dropped, the
// actor's weekly links, and the person back on the tile lists unless he was
// retired before. Draws go through a copy of the world's generator that is
// stored back.
void policeman_weekly(world::World& w, world::object::ObjId id, const world::map::Map& map, std::int32_t& stepped);
// The same step with the attitude base given.
void officer_weekly(world::World& w, world::object::ObjId id, const world::map::Map& map, std::int32_t base,
                    std::int32_t& stepped);

// Takes the person out of the squads (a squad itself sends its members back
// to the free list) or the free list; false when he is in none of them.
bool police_force_remove(world::World& w, world::object::ObjId person);

// Takes the object off its owner's list and appends it (once) to the new
// owner's list `field`, which must be static text.
world::object::ObjId move_child(world::World& w, world::object::ObjId id, world::object::ObjId owner,
                                std::string_view field);

// Lists an object standing on a city block on that tile's people list,
// unless it is a retired actor.
void list_copy_at_pos(world::World& w, world::object::ObjId id);

// A position as the person moves take it: x | y << 16 | sub-x << 32 |
// sub-y << 40.
std::uint64_t packed_pos(const formats::save::objects::Pos& p);

// Link filters: the policeman copy keeps all but target and case; the
// route rule drops "route." links and (names of 10 characters or more)
// "routes_78." links; the retire rule drops those and the squad link.
bool policeman_link_kept(const world::object::Link& l);
bool route_link_dropped(const world::object::Link& l);
bool retire_link_dropped(const world::object::Link& l);

}  // namespace sim::law::police_week
