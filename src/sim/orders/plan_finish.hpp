#pragma once
// The changes of a person's per-gang hostility that jobs leave behind, and
// the finishing effects of jobs closed by the lieutenant's report.
#include <cstdint>

#include "formats/save/objects/person_route.hpp"
#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"

namespace sim::orders::plan_finish {

// The gang-column count of an actor's rows: the highest column with a
// non-zero byte, plus one, at least 4.
bool gang_column(const formats::save::objects::person::Actor& a, std::uint8_t slot);
// The person's hostility toward the slot; 0 without an actor part or above 7.
std::uint8_t hostility(const world::object::Object& o, std::uint8_t slot);
// hostility[slot] + amount, clamped to 0..255, below the gang-column count.
void hostility_add(world::object::Object& o, std::uint8_t slot, std::int32_t amount);
// hostility[slot] = value below the gang-column count; a gang object stays at 106 or more.
void set_hostility(world::object::Object& o, std::uint8_t slot, std::uint8_t value);

// Makes the person hostile to the gang slot: its hostility rises by the
// amount, to at least 106.
void attitude_hit(world::World& world, world::object::ObjId person, std::uint8_t slot, std::int16_t amount);

// A donation of the amount by the gang of the slot.
void bribe_pay(world::World& world, std::size_t slot, std::int32_t amount);
// The goodwill of a donation made at tile (x, y): officials, groups and
// the building controllers of 11 x 11 blocks.
void bribe_attitudes(world::World& world, std::uint8_t slot, std::int16_t x, std::int16_t y);
// A recruit's wage demand rises by 50 after a finished recruit order.
bool raise_wage_demand(world::World& world, std::uint16_t flags, bool has_target, world::object::ObjId person);
// The victim's gang turns against the squad's gang after a finished order.
bool attitude_hit_due(const world::World& world, std::uint16_t flags, bool has_target, world::object::ObjId victim);
bool order14_finish(world::World& world, const world::Person& person, std::uint16_t flags, bool has_target,
                    world::object::ObjId victim);
// The target of an assault or kill is still there and alive.
bool hit_due(const world::World& world, bool has_target, world::object::ObjId target);
// The hit effects of an assault or kill at the report; raises the order
// serial whatever follows.
bool hit_finish(world::World& world, const world::Person& person, const formats::save::objects::person::RouteHead& order,
                bool has_target, world::object::ObjId target);

}  // namespace sim::orders::plan_finish
