#pragma once
// Waiting, cancelling and the order queues of the gang people, and the
// steps of the business, recruit, kidnap and export orders.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "formats/save/objects/person_route.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}  // namespace sim::people
namespace sim::world::map {
struct Map;
}
namespace sim::combat::arrest_marker {
struct Markers;
struct Spot;
}

namespace sim::orders::order_steps4 {

// Returns a car to the game: it leaves the owner's list of that name (and
// that owner) and joins the world's list row 11 once.
void car_to_game_list(world::World& world, world::object::ObjId owner, std::string_view list,
                      world::object::ObjId car);
// Clears the person's queued orders.
void clear_queue_88(world::World& world, world::object::ObjId id);

// The step of the wait order (type 30).
void wait_step(world::Person& person, world::World& world, people::PeopleRun& run);
// Replaces the person's order by a wait order on the spot.
void wait_order(world::Person& person, world::World& world, people::PeopleRun& run);
// Cancels the person's current order.
void cancel_order(world::Person& person, world::World& world, people::PeopleRun& run);

// The business steps: own business (2), donate (8), set up (9), recruit
// (15) and export (31).
void own_business_step(world::Person& person, world::World& world, people::PeopleRun& run);
void donate_step(world::Person& person, world::World& world, people::PeopleRun& run);
void set_up_step(world::Person& person, world::World& world, people::PeopleRun& run);
void recruit_step(world::Person& person, world::World& world, people::PeopleRun& run);
void kidnap_step(world::Person& person, world::World& world, people::PeopleRun& run);
void export_step(world::Person& person, world::World& world, people::PeopleRun& run);

// Walks the squad to a street spot by the target building; the order keeps
// its target and is in phase 1.
void walk_to_building(world::Person& person, world::World& world, people::PeopleRun& run);
// The phrase of the person, heard when his gang is the local player's.
void sound(world::World& world, world::object::ObjId person, const formats::save::objects::Pos& at, std::uint64_t code);
// Appends a donation entry (kind 12) of the amount by gang slot g.
void add_donation(world::World& world, std::uint8_t g, std::int32_t amount);
// The building kind byte of the tile; none off the map.
std::optional<std::uint8_t> tile_kind(const world::World& world, std::int32_t x, std::int32_t y);
// The person walks to a street spot near the spot, watches the target and
// walks back; the spot is advanced.
void walk_and_back(world::Person& person, world::World& world, people::PeopleRun& run,
                   combat::arrest_marker::Spot& spot, world::object::ObjId target);
// The recruiter's target tile is searched: its area bit goes, and phase 0.
void recruit_next_tile(world::Person& recruiter);

// Counted for each candidate a searching recruiter meets: the recruit
// terms are read from no known table, so nobody accepts.
inline constexpr std::string_view NOTE_NO_RECRUIT_TERMS = "recruit: the recruit terms are not known; nobody signs up";

// The captive marks of a hood base's flags: no return, and seized.
inline constexpr std::uint32_t CAPTIVE_MARKS = 0x80 | 0x80000;

// The victim surrenders to the kidnapper: marked, his queue emptied, his
// order stopped and, when the kidnapper stands in a marker, sent to watch
// him from its next spot.
void give_up(world::World& world, people::PeopleRun& run, world::object::ObjId victim, world::object::ObjId kidnapper);
// Takes the person and his squad out of his marker; a gangster's street
// marker state goes back to 0.
void drop_marker(world::object::ObjId person, world::World& world, combat::arrest_marker::Markers& markers);
// The next spot of the marker, kept in the marker.
world::Pos marker_spot(world::World& world, const world::map::Map& map, combat::arrest_marker::Markers& markers,
                       std::size_t place);
// Pushes a short watch goal on the target at the head of the goals.
void push_watch(world::Person& person, world::object::ObjId target);
// The order fails: the phrase, a failure report, `done`.
void kidnap_fail(world::Person& kidnapper, world::World& world, people::PeopleRun& run, std::uint64_t phrase);
// Appends a kidnapping entry for the local player's kidnapper.
void add_kidnap_report(world::World& world, world::object::ObjId kidnapper, world::object::ObjId victim);
// Whether the person is out of the street: removed, no person, or busy dying.
bool gone(const world::World& world, world::object::ObjId person);
// The flags of the person's hood base; 0 without one.
std::uint32_t hood_flags(const world::World& world, world::object::ObjId person);
// The order's flag word ANDed and ORed, with bits 13 and 14 cleared.
void mask(world::Person& person, std::uint16_t and_mask, std::uint16_t or_mask);
std::uint16_t flags_of(const formats::save::objects::person::RouteHead& order);
// Writes the flags without `Wait`, then makes the person wait.
void squad_wait_order(world::Person& person, world::World& world, people::PeopleRun& run, std::uint16_t flags);

// Appends a person-found entry for the person to the local player's report.
void add_found_report(world::World& world, world::object::ObjId person);

}  // namespace sim::orders::order_steps4
