#pragma once
// How a squad reacts to a rival gang member or a law officer it meets:
// compare the strengths near the leader, then attack, flee, tail or fight.
#include <cstdint>
#include <memory>
#include <optional>

#include "formats/save/objects/field_types.hpp"
#include "sim/combat/fight_counts.hpp"
#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::orders::gangster_orders {

// The counts around one observed point, with the count entry of any object
// and line of sight between two places.
class ReactCounts : public combat::fight_counts::CountWorld {
 public:
  virtual combat::fight_counts::Ent ent_of(world::object::ObjId id) = 0;
  virtual bool line_of_sight(const world::Pos& from, const world::Pos& to) = 0;
};

// The world's counts seen from `observed`.
std::unique_ptr<ReactCounts> world_counts(world::World& world, people::PeopleRun& run, const world::Pos& observed);

// Whether officers other than the target see the place, leaving out those
// bribed by the person's lawyer gang. Without an order nobody is left out;
// with one, the order's flags and the target's count entry (none: no target)
// are passed on.
bool officers_near_with(combat::fight_counts::CountWorld& counts, const world::World& world, const world::Person& person,
                        const formats::save::objects::Pos& at,
                        const std::optional<combat::fight_counts::Ent>& target);
bool officers_near(world::World& world, people::PeopleRun& run, const world::Person& person,
                   const formats::save::objects::Pos& at, std::optional<world::object::ObjId> target);

// `fight_gang` with the counts around the leader.
void fight_gang_with(world::Person& leader, world::World& world, people::PeopleRun& run, ReactCounts& counts,
                     world::object::ObjId rival, std::uint8_t rival_type, std::uint8_t kind);
// `fight_officers` with the counts around the leader: the strength threshold
// when the leader keeps his kill order, else 0.
std::uint32_t fight_officers_with(world::Person& leader, world::World& world, people::PeopleRun& run,
                                  ReactCounts& counts, world::object::ObjId officer);
// The whole squad flees from the object.
void flee_group(world::Person& leader, world::World& world, people::PeopleRun& run, world::object::ObjId from);

// Whether an officer's count entry is bribed by the gang slot.
constexpr bool bribed(const combat::fight_counts::Ent& e, std::uint8_t slot) {
  if (slot < 4) return ((e.law_bits >> slot) & 1) != 0;
  if (slot <= 7) return ((e.law_bits >> (slot + 20)) & 1) != 0;
  return false;
}

}  // namespace sim::orders::gangster_orders
