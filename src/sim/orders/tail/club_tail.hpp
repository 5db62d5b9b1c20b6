#pragma once
// The loiterers of a club asked about a lost target.
#include <cstdint>

#include "formats/save/objects/field_types.hpp"
#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"

namespace sim::orders::tail::club_tail {

// 0 no help, 1 a loiterer points the way, 2 a loiterer gives the target away.
std::uint8_t club_tail_test(const world::World& world, world::object::ObjId leader,
                            const formats::save::objects::Pos& at, world::object::ObjId target);
// Whether the tile holds a headquarters (an illegal business of type 10).
bool in_headquarters(const world::World& world, const formats::save::objects::Pos& at);
// 128 + floor((hostility - fear) / 2) toward gang slot g, kept as a byte;
// 128 for slots above 7 and for objects that are no person.
std::uint8_t attitude(const world::World& world, world::object::ObjId id, std::uint8_t g);

}  // namespace sim::orders::tail::club_tail
