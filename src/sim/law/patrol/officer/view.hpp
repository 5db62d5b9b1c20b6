#pragma once
// What an officer's sight reads of another person.
#include <cstdint>
#include <optional>

#include "formats/save/objects/field_types.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol::officer {

// A live acting person as seen from outside.
struct View {
  bool has_head = false;         // the decoded head goal is present
  std::uint8_t head_kind = 0;    // with its kind
  std::uint32_t head_target = 0;  // and its target (reference kinds, else 0)
  std::uint32_t gang_word = 0;   // low five bits the gang slot, 15 or more none
  formats::save::objects::Pos pos;
  bool has_route = false;  // the person record holds a route
  bool out_of_play = false;
  bool operator==(const View&) const = default;
};

// The view of a live acting person; none for anything else.
std::optional<View> view(const world::World& world, world::object::ObjId id);
// The gang number of whom the person (or, for a gang leader, one of its
// hoods) is shooting at: 15 for a target without a gang; none when nobody.
std::optional<std::uint8_t> shooting_at(const world::World& world, world::object::ObjId id);

}  // namespace sim::law::patrol::officer
