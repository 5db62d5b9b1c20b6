#pragma once
// Custody: the people the police and the FBI hold, the weekly decision who
// stays and who goes free, and the release of a removed crime event's people.
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "formats/save/objects/person_staff.hpp"
#include "sim/law/crime_events.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::police_week {

struct CustodyCounts {
  std::uint32_t processed = 0;
  std::uint32_t kept = 0;
  std::uint32_t released = 0;
  std::uint32_t cases = 0;  // accounting cases opened
  bool operator==(const CustodyCounts&) const = default;
};

// The police's or the FBI's custody links in place order.
std::vector<world::object::ObjId> custody_list(const world::World& w, world::object::ObjId owner, bool fbi);
// Adds the person unless he is held already; the list is written anew.
void custody_add(world::World& w, world::object::ObjId owner, bool fbi, world::object::ObjId person);
// Nothing without the owner.
std::optional<CustodyCounts> custody_week(world::World& w, bool fbi);

// A perpetrator link unless the event has ten; the event's room
// becomes his gang slot.
void event_add_perp(world::World& w, world::object::ObjId event, world::object::ObjId person);
// A new crime event of the owner ("events"): the next event id, state 4,
// the crime type's weeks, no room.
world::object::ObjId new_event(world::World& w, world::object::ObjId owner, const formats::save::objects::Pos& at,
                               std::uint8_t crime, std::uint32_t evidence, std::uint32_t owner_word);
// How many of the accountant's sixteen tax-cut figures are above 0.
std::uint32_t positive_tax_cuts(const formats::save::objects::person::Type1A& a);
// A solved case against a gang: a new crime event of the owner with the
// target as its perpetrator.
world::object::ObjId raid_event(world::World& w, world::object::ObjId owner, world::object::ObjId target,
                                std::uint8_t crime_type, std::uint32_t evidence);

// Clears the witness fields of a person of classes 11 to 30.
void release_witness(world::World& w, world::object::ObjId person);
// Strikes the person from the candidates (row 5) and retires him; false
// when he is not a candidate.
bool release_delete(world::World& w, world::object::ObjId person);

struct ReleaseCounts {
  std::uint32_t freed = 0;
  std::uint32_t retired = 0;
  std::uint32_t witnesses = 0;
  std::uint32_t jurors = 0;
  bool operator==(const ReleaseCounts&) const = default;
};
// The release of a removed event's people on the world objects.
ReleaseCounts release_event(world::World& w, world::object::ObjId event);

// The same release on the week's working copy: the court officers' counters
// lowered, the perpetrators to retire (state 6) or their marks cleared, the
// witness and juror marks cleared.
std::vector<std::uint32_t> release_model(const crime_events::CrimeEvent& event,
                                         std::vector<crime_events::Person>& people,
                                         std::vector<crime_events::Officer>& judges,
                                         std::vector<crime_events::Officer>& attorneys);

}  // namespace sim::law::police_week
