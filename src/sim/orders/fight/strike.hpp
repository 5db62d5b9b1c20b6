#pragma once
// Guard, raid and attack steps, and the acts, tests and goods of the
// attacks on a building.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"

namespace sim::people {
struct Stubs;
}  // namespace sim::people

namespace sim::orders::fight {

using world::object::ObjId;

void guard_step(world::Person& person, world::World& world, people::PeopleRun& run);
void raid_step(world::Person& person, world::World& world, people::PeopleRun& run);
// Bomb (25), smash up (27) and torch (28).
void attack_step(world::Person& person, world::World& world, people::PeopleRun& run, std::uint8_t type);

// Walks the squad to a street spot by the target (a far one with `far`);
// the target stays the order's.
void walk_phase(world::Person& person, world::World& world, people::PeopleRun& run, bool far);
// Lines the squad up at the target and raises the arrival alarm.
void line_up(world::Person& person, world::World& world, people::PeopleRun& run, bool speak, std::uint8_t phrase,
             std::int32_t n);
// Ends the order as failed on arrival.
void arrival_failed(world::Person& person, world::World& world);
// The act of an attack inside the building at `target`.
void inside_act(world::Person& person, world::World& world, people::PeopleRun& run, std::uint8_t type,
                const formats::save::objects::Pos& target);
// Whether officers other than the order's own target are near the place.
bool officers_near(world::Person& person, world::World& world, people::PeopleRun& run,
                   const formats::save::objects::Pos& at);
// A stand goal and a throw goal (projectile kind, hit flag) at the head.
void push_stop(world::Person& person, std::uint16_t duration);
void push_throw(world::Person& person, const formats::save::objects::Pos& target, std::uint8_t kind, std::uint8_t hit);
// The raid's act inside the building at `target`.
void raid_act(world::Person& person, world::World& world, people::PeopleRun& run, const formats::save::objects::Pos& target);

// One person on an attacked tile: record type, officer byte, gang slot and
// stealth, a byte each from the low end.
struct Occupant {
  std::uint32_t v = 0;
  std::uint8_t type() const { return static_cast<std::uint8_t>(v); }
  std::uint8_t officer() const { return static_cast<std::uint8_t>(v >> 8); }
  std::uint8_t gang() const { return static_cast<std::uint8_t>(v >> 16); }
  std::uint8_t stealth() const { return static_cast<std::uint8_t>(v >> 24); }
  static Occupant of(const world::World& world, ObjId id);
};
// Whether the attacker's skill beats the best defender of the tile.
bool attack_test(bool bomb, std::uint8_t gang_slot, std::uint8_t skill, std::span<const Occupant> occupants);
// The attack test at the target tile; a failed one tips the police there.
bool attack_ok(world::Person& person, world::World& world, people::PeopleRun& run, bool bomb,
               const formats::save::objects::Pos& target);
// The controller of a business tile (kinds 3 and 9) itself.
std::optional<ObjId> shop_controller(const world::World& world, std::int32_t x, std::int32_t y);
// The crime against the controller, unless the target is off the map or on
// a tile of kind 2.
void tip(world::Person& person, world::World& world, people::PeopleRun& run, const formats::save::objects::Pos& target,
         std::optional<ObjId> controller);
// The controller's side turns against the gang slot by the amount.
void owner_hit(world::World& world, people::Stubs* notes, std::uint8_t gang_slot, std::optional<ObjId> controller,
               std::int16_t amount);
// The owner hit of an attack: 100 for a bomb, 66 for the others.
void attitude_hit(std::uint8_t gang_slot, world::World& world, people::Stubs* notes, std::optional<ObjId> controller,
                  std::uint8_t type);
// A bomb of the person's lieutenant is used up.
void use_bomb(ObjId person, world::World& world);
// Stores up to `amount` units of goods kind 0..2 at the gang's headquarters,
// then its stores; the units stored.
std::int32_t gang_store_goods(world::World& world, ObjId gang, std::uint8_t kind, std::int32_t amount);
// The police chief's hostility toward the gangs marked in the block.
void chief_hostility(world::World& world, std::uint32_t block, std::int32_t amount);
// A gang person's skill byte (0 arson, 3 business, 4 stealth, 5 explosives);
// 0 for other classes.
std::uint8_t skill(const world::World& world, ObjId id, std::size_t index);
// The raid's take of a business of money j for business skill s.
std::uint32_t raid_take(std::uint8_t s, std::int16_t j);

inline constexpr std::string_view NOTE_NULL_GANG = "0x6DF6E0 on the NULL gang of a 0x1C controller (bomb / smash / torch)";
inline constexpr std::string_view NOTE_RAID_NO_GANG =
    "raid goods: gangster without a gang (+0x74 NULL; the original calls 0x6E1150 on NULL)";
inline constexpr std::string_view NOTE_RAID_NO_CAPACITY =
    "raid goods: a car's capacity and load have no known place; goods not loaded";
inline constexpr std::string_view NOTE_RAID_OWNER = "raid: 0x1C controller without a gang (0x6DF6E0 on NULL)";

}  // namespace sim::orders::fight
