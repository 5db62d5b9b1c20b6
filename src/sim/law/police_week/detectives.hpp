#pragma once
// The detectives' week: every squad of the five squad lists is kept on its
// guard, area-patrol or investigation order or dissolved into the pool, the
// detectives investigate, and the pool gets its weekly step.
#include <cstdint>
#include <optional>

#include "formats/save/objects/police.hpp"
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

// The people a detective brought in ("+0xBC": a gang squad's or
// lieutenant's hoods, then the target) who are perpetrators of a police
// event go into custody at the station; the number of them.
std::uint32_t detective_hand_over(world::World& w, world::object::ObjId police, world::object::ObjId squad);

// The squad leaves its case and its people; a squad object is retired and
// its boss joins the pool as a new policeman, anything else joins the pool
// itself.
void dissolve(world::World& w, world::object::ObjId police, world::object::ObjId squad);

// A squad's boss or a policeman as a free policeman: the squad reset,
// kind 17, attitudes from constants 71.
formats::save::objects::person::Type11 policeman_record(formats::save::objects::person::Type11 r,
                                                        std::int32_t attitude_base);

}  // namespace sim::law::police_week
