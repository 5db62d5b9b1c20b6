#pragma once
// Arming a gang's people: scores by the danger of their jobs and weapons
// handed out along the sorted list.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "formats/save/objects/person_route.hpp"
#include "sim/plans/sorts.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace formats::save::objects::person {
struct Gang;
}

namespace sim::ai::gang_ai_arm {

using world::object::ObjId;
// (score, person).
using plans::ArmEntry;
// The territory grids of the first four gang slots, by slot.
using Grids = std::vector<const formats::save::objects::BitGrid*>;
using TilePos = std::pair<std::int32_t, std::int32_t>;

Grids territory_grids(const world::World& world);
// 1 in the gang's own territory only, 2 in another's, 3 in nobody's.
std::uint8_t order_risk(std::uint8_t crime_type, std::int32_t x, std::int32_t y,
                        const formats::save::objects::BitGrid& area, const std::optional<TilePos>& target,
                        std::uint32_t slot, const Grids& grids);
// The danger of one job: the crime type's weight and the risk's bonus.
std::int32_t job_danger(const formats::save::objects::person::RouteHead& head, const std::optional<TilePos>& target,
                        std::uint32_t slot, const Grids& grids);
// The danger of a person's queued jobs.
std::int32_t person_danger(const world::World& world, ObjId person, std::uint32_t slot, const Grids& grids);

// The scores of one lieutenant's people; `last_hour` is the plan id of the
// slot hour taken last, carried from slot to slot.
std::vector<ArmEntry> lieutenant_scores_from(world::World& world, std::uint32_t slot, ObjId lieutenant,
                                             std::optional<std::uint32_t>& last_hour);
std::vector<ArmEntry> lieutenant_scores(world::World& world, std::uint32_t slot, ObjId lieutenant);
// Gives the person the weapon; codes 1 to 3 draw once for the level.
void set_weapon(world::World& world, ObjId person, std::uint8_t weapon);

struct Scores {
  std::vector<ArmEntry> entries;
  bool slots = false;  // some lieutenant has a time slot
  bool operator==(const Scores&) const = default;
};
// The scores of every lieutenant of "t1f_a" and then "t1f_b", the hour
// memory carried from one to the next.
Scores arm_scores(world::World& world, std::uint32_t slot);
// The codes of n hand-outs from the stocks (codes 10, 3, 1, 2, 9 in that
// order); 9 once all are used up.
std::vector<std::uint8_t> arm_handout(const std::array<std::int32_t, 5>& stocks, std::size_t n);

struct Armed {
  std::vector<std::pair<ObjId, std::uint8_t>> weapons;  // (person, code) in hand-out order
  bool slots = false;
  bool operator==(const Armed&) const = default;
};
// Sorts the gang's people by score and hands its weapons out along the
// list, the lowest score first (the highest with the switch on).
Armed gang_ai_arm(world::World& world, std::uint32_t slot, bool fix_ga15);

// The gang record of a gang object; stops for any other object.
const formats::save::objects::person::Gang& gang_of(const world::World& world, ObjId gang);

}  // namespace sim::ai::gang_ai_arm
