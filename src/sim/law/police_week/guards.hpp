#pragma once
// The police's guard records and the force changes of the patrol planner:
// the records written back with their guard links, the officers a pass
// took back, an officer's attitude bytes and a squad made a policeman.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "formats/save/city.hpp"
#include "formats/save/economy.hpp"
#include "formats/save/objects/police.hpp"
#include "sim/law/patrol/business/record.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::police_week {

using Records = std::vector<patrol::business::Record<world::object::ObjId>>;
using Change = patrol::business::Change<world::object::ObjId>;

// The groups' records into the police record's item lists (a group past
// its lists is not written), then one "items.+8" guard link (group, record,
// place) per posted officer.
void store_business_records(world::World& w, world::object::ObjId police, const std::vector<Records>& groups);

// The ids given back that a later change takes again, each once, in the
// order they were given back.
std::vector<world::object::ObjId> retaken(const std::vector<Change>& changes);

// (hostility + 256 - fear) / 2 for each gang column; zeros without an
// actor part.
std::array<std::uint8_t, 8> attitude(const world::World& w, world::object::ObjId id);

// The policeman's record of a free policeman or of a squad's boss; none for
// anyone else.
const formats::save::objects::person::Type11* policeman_part(const world::object::ObjData& d);
// His queued routes and his current one.
std::size_t route_count(const formats::save::objects::person::Type11& r);

// Raw reads of records we model only in part: a known offset reads its
// field, any other gives 0 and counts a note.
enum class RawRecord : std::uint8_t { Business, Plot };
struct RawField {
  RawRecord record;
  std::uint32_t offset;
  std::string_view field;
};
inline constexpr std::uint32_t BUSINESS_RECORD_SIZE = 240;
inline constexpr std::string_view NOTE_RAW_READ = "police buildings: record byte not modelled, read as 0";
std::span<const RawField> raw_fields();
std::int64_t raw_read(const formats::save::city::Tile& plot, std::uint32_t offset);
std::int64_t raw_read(const formats::save::economy::Business& record, std::uint32_t offset);

// The guardable buildings of the city for gang slot `a`, tile column by
// tile column: anchor tiles of special buildings and business tiles of a
// guard list, with their record's two bytes, trouble near and the flag that
// raises the whole row.
std::vector<patrol::business::Entry> buildings(const world::World& w, std::uint8_t a);

// A squad or policeman made a new free policeman with his orders, the order
// serial raised by their number; anyone else is answered unchanged.
world::object::ObjId policeman_from_detective(world::World& w, world::object::ObjId police,
                                              world::object::ObjId person);

}  // namespace sim::law::police_week
