#pragma once
// What a sighting changes outside the looker: the report of a spotted person
// to the gang, and a person's mark of being seen (or no longer seen) by a
// gang. Every looker calls them through sightings(); tests swap an entry with
// base::TableSwap.
#include <cstdint>
#include <optional>

#include "base/thread_table.hpp"
#include "formats/save/objects/person_route.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/people/hood_goals/seen_marks.hpp"

namespace sim::people::hood_goals {

struct Sightings {
  void (*report_spotted)(world::World&, PeopleRun&, world::object::ObjId, world::object::ObjId,
                         const std::optional<formats::save::objects::person::RouteHead>&) = &hood_goals::report_spotted;
  void (*seen_by_gang)(world::World&, world::object::ObjId, std::uint8_t) = &hood_goals::seen_by_gang;
  void (*unseen_by_gang)(world::World&, world::object::ObjId, std::uint8_t) = &hood_goals::unseen_by_gang;
  static constexpr Sightings standard() { return Sightings{}; }
};

// This thread's table (base::thread_table).
inline const Sightings& sightings() { return base::thread_table<Sightings>(); }

}  // namespace sim::people::hood_goals
