#pragma once
// The weekly run over the crime events of the police or the FBI: loading
// the events and their people, the duplicate, waiting and business tests,
// the event rules, and the write-back.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "formats/tables/crime.hpp"
#include "sim/law/crime_events.hpp"
#include "sim/week/report.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::week {

using world::object::ObjId;
namespace crime_events = law::crime_events;

// The facts the event rules read of one object.
crime_events::Person ce_person(const world::World& world, ObjId id);

// The people of one run, each once.
struct EventPeople {
  std::vector<ObjId> ids;
  std::vector<crime_events::Person> views;
  std::unordered_map<ObjId, std::uint32_t> index;

  // The person's index, adding the person when new.
  static std::uint32_t of(EventPeople& table, const world::World& world, ObjId id);
};

// A judge or attorney with its officer values.
struct OfficerEntry {
  ObjId id = 0;
  crime_events::Officer officer;
  bool operator==(const OfficerEntry&) const = default;
};

// The officers of a global list: a judge's `bribes` (class 16) or an
// attorney's `bribes` (class 17); zeros for an object of another class.
std::vector<OfficerEntry> officers_of(const world::World& world, std::span<const ObjId> ids);

// The business type on an event's tile, if an illegal business stands there.
std::optional<std::uint8_t> event_business(const world::World& world, const formats::save::objects::Pos& pos);

// What the rules of one event's week are handed besides the model.
struct EventContext {
  EventPeople& people;
  std::span<const std::uint32_t> list8;  // the indices of global list 8
  std::vector<OfficerEntry>& judges;
  std::vector<OfficerEntry>& attorneys;
  std::size_t gangs;  // G
  std::span<const formats::tables::crime::CrimeType> crime_types;
  // The sixth number of the crime type's row; 0 past the table.
  std::uint8_t crime_value(std::uint8_t type) const {
    return type < crime_types.size() ? crime_types[type].byte6 : 0;
  }
};

// Fills the model from the event's links: state and evidence from the
// record, the judge, the attorney, the people. Whether "+0x2C" names an
// object, and which.
std::pair<bool, ObjId> event_links(const world::World& world, ObjId event, crime_events::CrimeEvent& model,
                                   EventPeople& people, std::span<const OfficerEntry> judges,
                                   std::span<const OfficerEntry> attorneys);

// Takes the ended events out of the groups' "+0x9C" links and numbers the
// rest again; the number of links removed.
std::uint32_t drop_t23_event_entries(world::World& world, std::span<const ObjId> ended);

// An event's position key: x, y and its two sub bytes.
using PosKey = std::array<std::uint16_t, 3>;

// Whether open event i is a duplicate: another event not yet ended, of
// another event id, with the same crime type, second person and
// perpetrators (and, for the FBI, the same position key).
bool is_duplicate(std::span<const crime_events::CrimeEvent> models, std::span<const PosKey> keys,
                  std::span<const std::uint8_t> ended, std::size_t i, bool fbi);

// Whether an event of crime type t outside 44 to 57 runs its rules.
bool rules_run(std::uint8_t t);

// The week of the owner's crime events. Always Done.
Outcome crime_events_week(world::World& world, ObjId owner, Figures& figures, bool gw5);
// The run for the police (0) or the FBI (1) on fresh figures, GW5 off;
// nothing when the world has no such object.
std::optional<Figures> crime_events_week_of(world::World& world, std::uint8_t which);

}  // namespace sim::week
