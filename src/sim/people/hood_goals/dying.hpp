#pragma once
// Dying in the street: the fall of a killed person.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "formats/save/objects/person_route.hpp"
#include "sim/world/goal.hpp"
#include "sim/world/object.hpp"

namespace sim::core::rng {
struct GameRng;
}
namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}

namespace sim::people::hood_goals {

// A fall heading: each of dx, dy is -1, 0 or 1.
struct Heading {
  std::int8_t dx = 0;
  std::int8_t dy = 0;
  bool operator==(const Heading&) const = default;
};

// Direction 0..7 to its heading.
inline constexpr std::array<Heading, 8> FALL_HEADINGS = {
    {{-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}}};

// The direction of a heading; (0, 0) gives 0.
std::uint8_t direction_of(Heading h);

// The heading a body falls in: the known heading (or a drawn one), turned
// by a drawn step of -1, 0 or +1 directions, then kept off the street's
// edge of the given kind when the edge is known.
Heading fall_direction(core::rng::GameRng& rng, std::optional<Heading> known, bool edge_known, std::uint8_t edge_kind);

// The dying goal (kind 4) falling along the heading; byte 0x0A marks the
// lying animation.
inline constexpr std::uint8_t DYING = 4;
inline constexpr std::size_t LYING = 0x0A;
world::goals::Goal dying_goal(Heading h);

// The empty route of a dying or burning person who had none, numbered n.
formats::save::objects::person::RouteHead dying_route(std::uint16_t n, const world::goals::Pos& dest);

// Starts the head goal of a dying person by his record kind: gang people,
// law officers, anybody else.
void start_dying_goal(world::Person& person, world::World& world, people::PeopleRun& run);

// Starts the fall of a killed person: his held object and marker let go,
// the alarm raised on the 11 x 11 tiles around him, the dying goal started.
void person_die(world::Person& person, world::World& world, people::PeopleRun& run);

// A gang boss's death: reported and taken off the map.
void boss_die(world::World& world, world::object::ObjId boss);
// A dead gang person's weapon goes back to his lieutenant's or gang's stock.
void hood_drop_weapon(world::World& world, world::object::ObjId hood);
// The same with the lieutenant whose stocks are used first.
void drop_weapon(world::World& world, world::object::ObjId person, std::optional<world::object::ObjId> lieutenant);
// A weapon's place among the stock counters (weapons 10, 9, 2, 1, 3), if
// it has one.
std::optional<std::size_t> stock_slot(std::uint8_t weapon);

// One step of the fall at the speed; true when the body lies still.
bool die_slide(world::Person& person, const people::PeopleRun& run, std::uint8_t speed);

}  // namespace sim::people::hood_goals
