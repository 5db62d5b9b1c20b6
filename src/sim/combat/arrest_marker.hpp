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
namespace sim::world {
struct Person;
}

namespace sim::people {
struct PeopleRun;
struct Stubs;
}  // namespace sim::people

namespace sim::combat::arrest_marker {

using world::object::ObjId;

// The owned squad record of a street-order squad marker.
struct SquadParts {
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
  // Adds an onlooker; `flag` is the markers' flag byte.
  void add_opt(world::World& world, ObjId person, std::uint8_t flag);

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
  // Takes a person out of a marker and the squad lists.
  void slot_remove(world::World& world, std::size_t index, ObjId person);
  // Adds a person to a squad's marker.
  void squad_add(world::World& world, std::size_t index, ObjId person);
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

}  // namespace sim::combat::arrest_marker
