#pragma once
// A decoded working copy of a person record, and the world's pool of them.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "formats/save/objects/person_route.hpp"
#include "sim/tick/goals/goal.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::tick::people {

struct Person {
  goals::GoalList goals;  // head first
  std::optional<formats::save::objects::person::RouteHead> head;
  world::object::ObjId id = 0;
  std::array<std::uint8_t, 8> seen_by_gang{};
  std::uint32_t self_ref = 0;  // id + 1
  std::uint32_t game_id = 0;
  std::uint32_t flags64 = 0;
  std::uint32_t hood_flags = 0;
  formats::save::objects::Pos pos;
  std::uint8_t kind = 0;
  std::uint8_t f_0e = 0;
  std::uint8_t f_0f = 0;
  std::uint8_t f_10 = 0;
  std::uint8_t f_11 = 0;
  std::uint8_t bits_24b = 0;
  std::uint8_t tick_counter = 0;
  std::uint8_t f_58 = 0;
  std::uint8_t anim = 0;
  std::uint8_t street_kind = 0;
  std::uint8_t f_60 = 0;
  std::uint8_t throws = 0;

  bool operator==(const Person&) const = default;

  // The person of the object; none for an object that is no person.
  static std::optional<Person> load(const world::World& world, world::object::ObjId id);
};

// Working copies kept for reuse, last in first out.
struct PersonPool {
  std::vector<Person> boxes;
  bool operator==(const PersonPool&) const = default;
};

}  // namespace sim::tick::people
