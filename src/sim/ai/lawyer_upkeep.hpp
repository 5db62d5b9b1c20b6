#pragma once
// A computer gang's lawyer reviews the officers on the gang's payroll: one
// who no longer stands in the territory, or who grew too hostile while the
// watching patrols are less so, is dropped.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::ai::lawyer_upkeep {

using formats::save::objects::BitGrid;
using world::World;
using world::object::ObjId;

struct UpkeepPerson {
  std::int32_t bribed_by = 0;  // bit g: paid by gang slot g
  std::int16_t x = 0, y = 0;
  std::uint8_t hostility = 0;  // toward the gang
  bool operator==(const UpkeepPerson&) const = default;
};

// The bribe marks of an officer: a byte for policemen (class 12) and
// police squads (13), three bytes for FBI agents (14) and leaders (15); 0
// for any other object.
std::uint32_t bribe_marks(const World& world, ObjId id);
// Writes them back; other classes are never written.
void set_bribe_marks(World& world, ObjId id, std::uint32_t marks);

UpkeepPerson upkeep_person(const World& world, ObjId id, std::uint8_t slot);

// Walks the assignments (indices into `bribed`), dropping the bribes that
// no longer hold; each drop removes the first assignment of its person and
// restarts the walk. The positions removed, each in the list as it stood.
std::vector<std::size_t> lawyer_upkeep(const BitGrid& territory, std::uint8_t slot,
                                       std::span<const UpkeepPerson> watchers, std::vector<UpkeepPerson>& bribed,
                                       std::vector<std::size_t>& assignment);

void lawyer_upkeep_world(World& world, std::uint32_t slot);

}  // namespace sim::ai::lawyer_upkeep
