#pragma once
// The deaths of the report list: a dead gang member's position (kind 1,
// linked to the body) and a person's death notice (kind 6, one a person).
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "formats/save/report.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::combat::death_report {

using world::object::ObjId;

// Files the position of a dead gang member; nothing for gang 15 (none).
void report_dead(world::World& world, ObjId object, std::uint32_t key, std::uint32_t gang_word, std::uint16_t x,
                 std::uint16_t y);
// The same with the person's own id and position; nothing for no person.
void report_dead_obj(world::World& world, ObjId object, std::uint32_t gang_word);
// Files the person's death notice unless the list holds one for him.
void report_kind6(world::World& world, ObjId object, std::uint8_t cause);
// The death notice of a person; none for anything else.
std::optional<formats::save::report::EntryData> kind6(const world::World& world, ObjId object, std::uint8_t cause);
// A coordinate as the list keeps a person's: a negative one by its low byte.
std::uint16_t low_byte_if_negative(std::int16_t v);
// A fixed name field up to its first zero byte.
std::vector<std::uint8_t> c_string(std::span<const std::uint8_t> field);

}  // namespace sim::combat::death_report
