#pragma once
// The detectives' week: every squad of the five squad lists is kept on its
// guard, area-patrol or investigation order or dissolved into the pool, the
// detectives investigate, and the pool gets its weekly step.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "formats/save/objects/police.hpp"
#include "formats/save/objects/person_route.hpp"
#include "sim/law/police_week/sweep.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::law::police_week {

struct DetectivesWeekCounts {
  std::uint32_t visited = 0;
  std::uint32_t kept = 0;
  std::uint32_t dissolved = 0;
  std::uint32_t area_placed = 0;
  std::uint32_t area_unplaced = 0;
  std::uint32_t solved = 0;
  std::uint32_t ended = 0;
  std::uint32_t handed_over = 0;
  std::uint32_t weekly_runs = 0;
  std::uint32_t pool_removed = 0;
  std::uint32_t lists_cut = 0;
  bool operator==(const DetectivesWeekCounts&) const = default;
};

// The phase; none (nothing changed or drawn) without game assets or a
// police object. GP1 and GP2 go to the investigation; GP7 corrected walks
// on after a squad left a list at a place past the first.
std::optional<DetectivesWeekCounts> detectives_week_with(world::World& w, bool gp1, bool gp2, bool gp7);
std::optional<DetectivesWeekCounts> detectives_week(world::World& w);

// The people a detective brought in (his target: a gang squad's or
// lieutenant's hoods, then the target) who are perpetrators of a police
// event go into custody at the station; the number of them.
std::uint32_t detective_hand_over(world::World& w, world::object::ObjId police, world::object::ObjId squad);

// The squad leaves its case and its people; a squad object is retired and
// its boss joins the pool as a new policeman, anything else joins the pool
// itself.
void dissolve(world::World& w, world::object::ObjId police, world::object::ObjId squad);

struct AssignCounts {
  std::uint32_t events = 0;
  std::uint32_t assigned = 0;
  std::uint32_t relinked = 0;
  std::uint32_t again = 0;
  bool operator==(const AssignCounts&) const = default;
};

// At most 40 detectives.
inline constexpr std::int32_t DETECTIVE_CAP = 40;

// The police's events in priority order, then a detective for each new
// event with a perpetrator (the free policeman whose attitudes best match
// the police's towards the perpetrators' gang) with an order and a car, and
// a random detective for each solved or tried event that lost its own.
// None without a police object.
std::optional<AssignCounts> assign_detectives(world::World& w);

// The people an officer hands over for the caught one: his current route
// dropped, a gangster's or lieutenant's "hoods" and then himself; anyone
// else alone, after letting go of his cars.
std::vector<world::object::ObjId> caught_people(world::World& w, world::object::ObjId caught);
// A solved killing of an officer (classes 11 to 14): each gang person among
// the event's perpetrators gets 4 more on the low five bits of his sweep
// byte, modulo 32.
void mark_officer_killers(world::World& w, world::object::ObjId event, std::span<const world::object::ObjId> perps);

// The priority key of a crime type (30 for most; 0 past 31).
std::uint8_t event_priority(std::uint32_t crime_type);

// A fresh order head numbered `serial`, which goes up by 2.
formats::save::objects::person::RouteHead template_order(std::uint16_t& serial);

// A squad's boss or a policeman as a free policeman: the squad reset,
// kind 17, attitudes from constants 71.
formats::save::objects::person::Type11 policeman_record(formats::save::objects::person::Type11 r,
                                                        std::int32_t attitude_base);

}  // namespace sim::law::police_week
