#pragma once
// A kidnapped gang person talks: the people and places of his gang that
// the kidnappers did not know, filed as a path of the kidnapping gang.
#include <cstdint>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::combat::captive {

using world::object::ObjId;

struct CaptiveTalk {
  std::vector<formats::save::objects::Pos> places;
  std::uint32_t wounds = 0;
  std::uint32_t state = 0;
  std::vector<ObjId> names;
  ObjId captive = 0;
  bool operator==(const CaptiveTalk&) const = default;
};

// The victim talks to gang `g` (its object `gang`), and so do the hoods of a
// squad or lieutenant victim.
void kidnapped(world::World& world, ObjId gang, ObjId victim, std::uint8_t g);
// What the captive gives away, with its draws.
CaptiveTalk fill(world::World& world, ObjId captive, std::uint8_t g);
// Files the talk as a new path of the gang; nothing for an object that is
// no gang.
void push(world::World& world, ObjId gang, CaptiveTalk talk);

}  // namespace sim::combat::captive
