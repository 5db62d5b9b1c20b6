#pragma once
// Squad meeting markers: arrest, body, meeting and street-order squad
// markers with their people and their meeting spot, the person-to-marker
// map, the gangsters' pending messages and the planned routes; saved as
// the entries of chunk 20.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/save/misc_markers.hpp"
#include "sim/combat/arrest_marker/spot.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/object.hpp"
#include "sim/people/people_run.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}
namespace sim::world {
struct Person;
}

namespace sim::people {
struct PeopleRun;
struct Stubs;
}  // namespace sim::people

namespace sim::combat::arrest_marker {

using world::object::ObjId;

// The owned squad record of a street-order squad marker: the leader's
// routes and route links kept while the squad is away.
struct SquadParts {
  std::vector<formats::save::objects::person::Route> routes_a;  // "routes_88"
  std::vector<formats::save::objects::person::Route> routes_b;  // "routes_140"
  std::vector<std::optional<ObjId>> links_a;  // "routes_88.+0x1C" by place
  std::vector<std::optional<ObjId>> links_b;  // "routes_140.+0x1C" by place
  std::optional<ObjId> leader;
  std::optional<ObjId> link_154;
  std::int32_t manpower_needed = 0;  // -1 with no routes

  bool operator==(const SquadParts&) const = default;
};

inline constexpr std::uint8_t KIND_BODY = 3;

struct Marker {
  std::vector<ObjId> people;  // in joining order
  Spot spot;
  std::optional<SquadParts> squad;
  std::uint32_t phase = 0;
  bool closed = false;
  bool street = false;  // a street-order squad leader's: never ticked, never saved
  std::uint8_t kind = 0;

  // One step of a marker without squad parts.
  void tick(world::World& world, people::Stubs& notes, bool whole_squads);
  // Appends the person unless a member and, with the flag, his squad.
  void add_opt(world::World& world, ObjId person, std::uint8_t flag);
  void add(world::World& world, ObjId person) { add_opt(world, person, 0); }
  // Removes every occurrence of the person and, with the flag, of his squad.
  void remove_opt(world::World& world, ObjId person, std::uint8_t flag);
  void remove(world::World& world, ObjId person) { remove_opt(world, person, 0); }

  bool operator==(const Marker&) const = default;
};

struct Markers;

// The markers' person map as (person, marker) pairs in key order, and the
// number of object slots, taken before a step that can remake people.
struct WeekMarks {
  std::vector<std::pair<ObjId, std::size_t>> pairs;
  std::size_t slots = 0;

  static WeekMarks of(const Markers& markers, const world::World& world);
  bool operator==(const WeekMarks&) const = default;
};

struct Markers {
  std::vector<Marker> markers;
  std::map<ObjId, std::size_t> person_marker;
  std::map<ObjId, std::vector<std::pair<ObjId, std::uint8_t>>> gangster_msgs;
  std::set<std::pair<ObjId, std::int16_t>> planned;
  std::uint32_t next_phase = 0;
  bool whole_squads = false;  // the correction GQ4

  // The markers of a loaded game: one per saved entry, no people.
  static Markers from_saved(const std::vector<formats::save::misc::Chunk20Entry>& entries);
  // Chunk 20 of the markers that are saved (all but the street ones); its
  // people list stays empty.
  formats::save::misc::Chunk20 to_saved() const;
  // The people of the saved markers, marker after marker, by game id (0
  // for an object without one).
  std::vector<std::uint32_t> saved_people(const std::function<std::optional<std::uint32_t>(ObjId)>& game_id) const;
  // After a save: the person map keeps only the people whose slot is removed.
  void saved_refs(const world::World& world);

  // One step of a street-order squad marker.
  void squad_tick(world::World& world, people::PeopleRun& run, std::size_t index);
  // Adds a person: to a squad's marker, or with the whole-squads flag.
  void add_to_marker(world::World& world, std::size_t index, ObjId person);
  // Takes a person out of a marker and the squad lists.
  void remove_from_marker(world::World& world, std::size_t index, ObjId person);
  void squad_remove(world::World& world, std::size_t index, ObjId person);
  void squad_remove_lists(world::World& world, std::size_t index, ObjId person);
  // Adds a person to a squad's marker.
  void squad_add(world::World& world, std::size_t index, ObjId person);

  // A police arrest: the person's old marker is closed and a new one made
  // on the street next to `at`. Its index.
  std::size_t arrest(world::World& world, const world::map::Map& map, ObjId person, const world::Pos& at);
  // A civilian's body: a new kind-3 marker ringed around `at`. Its index.
  std::size_t body(world::World& world, ObjId person, const world::Pos& at);

  // The planning set of (person, route serial).
  bool is_planned(ObjId person, const formats::save::objects::person::RouteHead& head) const;
  // False with no head or a new pair (then inserted); true when planned.
  bool plan(ObjId person, const formats::save::objects::person::RouteHead* head);
  void set_planned(ObjId person, const formats::save::objects::person::RouteHead& head, bool on);
  void order_copied(ObjId person, std::int16_t old_serial, std::int16_t new_serial);
  // A person remade into another object keeps his marker.
  void retired_into(world::World& world, ObjId old_id, ObjId new_id);

  // After a step that can remake people: follows the remade people of the
  // snapshot.
  void week_after(world::World& world, const WeekMarks& before);
  // At the end of the weekly turn: keeps the street-order markers only.
  void week_cleanup();

  bool operator==(const Markers&) const = default;
};

// The street markers of a squad gangster without an order, and with one:
// true when its street order is finished and nothing more is to be done
// this tick.
void street_no_order(world::Person& person, world::World& world, people::PeopleRun& run);
bool street_done_with_order(world::Person& person, world::World& world, people::PeopleRun& run);
// State 1 of a leader's street order: the squad walks to its marker.
void street_meeting(world::Person& leader, world::World& world, people::PeopleRun& run);

// Gives a person's squad back to the lists of his lieutenant; the `slot_`
// and `squad_` forms run it between a lieutenants' squad snapshot and
// restore (the first only for a marker with a squad).
void squad_return_lists(world::World& world, people::PeopleRun& run, std::size_t index, ObjId person);
void slot_return(world::World& world, people::PeopleRun& run, std::size_t index, ObjId person);
void squad_return(world::World& world, people::PeopleRun& run, std::size_t index, ObjId person);
void set_leader(Markers& markers, std::size_t index, ObjId person);
void out_of_people(Markers& markers, std::size_t index, const std::vector<ObjId>& list);
void out_of_lt(world::World& world, ObjId person);

// A leader's street-order state (bits 2 and 3 of his squad record's flag
// byte); 0 for classes other than 22 and 25.
std::uint8_t street_state(const world::World& world, ObjId person);
void set_street_state(world::World& world, ObjId person, std::uint8_t state);

// The squad a marker takes along with a person: a police or FBI leader's
// "members", a squad gangster's or lieutenant's "hoods"; none for others.
std::vector<ObjId> marker_squad_members(const world::World& world, ObjId person);
// The targets of the object's link `field` at places from..to-1.
std::vector<std::optional<ObjId>> get_targets(const world::object::Object& object, std::string_view field,
                                              std::uint32_t from, std::uint32_t to);
// The manpower of a gang slot; 0 beyond the world's slots.
std::int32_t manpower(const world::World& world, std::size_t slot);

}  // namespace sim::combat::arrest_marker
