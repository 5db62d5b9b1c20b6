#pragma once
// The decoded working copy of a person record and the world's pool of
// working copies.
//
// A person's record keeps the saved layout (bit bytes, the goal list as
// saved steps, goal references as named links); every rule that changes a
// person loads it into a `Person`, changes that and stores it back.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "formats/save/objects/person_route.hpp"
#include "sim/core/env_switch.hpp"
#include "sim/world/goal.hpp"
#include "sim/world/live_table.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::world {

using object::ObjId;

// Read once per run.
inline constinit core::EnvCell LIVE{"QZ_LIVE", core::EnvRule::OnUnlessZero};
inline constinit core::EnvCell LIVE_POISON{"QZ_LIVE_POISON", core::EnvRule::ExactlyOne};
inline constinit core::EnvCell PERSON_VERIFY{"QZ_PERSON_VERIFY", core::EnvRule::SetNotZero};
inline constinit core::EnvCell LIVE_STATS{"QZ_LIVE_STATS", core::EnvRule::ExactlyOne};

// The bits of `flags64` that are not saved; they live between ticks in the
// people tick's flag table.
inline constexpr std::uint32_t TRANSIENT_MASK = 0xFFC00080u;

// The twelve saved bit bytes packed into one word, and back.
std::uint32_t flags64_from_saved(const std::array<std::uint8_t, 12>& bytes);
std::array<std::uint8_t, 12> flags64_to_saved(std::uint32_t flags);

struct Person {
  goals::GoalList goals;  // head first
  std::optional<formats::save::objects::person::RouteHead> head;
  object::ObjId id = 0;
  std::array<std::uint8_t, 8> seen_by_gang{};
  std::uint32_t self_ref = 0;  // id + 1; not stored back
  std::uint32_t game_id = 0;   // not stored back
  std::uint32_t flags64 = 0;
  std::uint32_t hood_flags = 0;  // classes 20 to 25
  formats::save::objects::Pos pos;
  std::uint8_t kind = 0;  // the entity kind; not stored back
  std::uint8_t heading = 0;
  std::uint8_t frame = 0;
  std::uint8_t back_heading = 0;
  std::uint8_t action = 0;
  std::uint8_t bits_24b = 0;
  std::uint8_t tick_counter = 0;
  std::uint8_t look = 0;
  std::uint8_t anim = 0;
  std::uint8_t street_kind = 0;
  std::uint8_t variant = 0;    // not stored back
  std::uint8_t throws = 0;  // 0 at every load; not stored back

  bool operator==(const Person&) const = default;

  // The person of the object; none for an object of no person class.
  static std::optional<Person> load(const world::World& world, object::ObjId id);
  // Decodes into `into`, reusing its storage; false (and `into` untouched)
  // for an object of no person class.
  static bool load_into(const world::World& world, object::ObjId id, Person& into);
  // The decoder of both.
  static bool load_parts(const world::World& world, object::ObjId id, Person& into);
  // Writes the person back into its record, goals and tile lists.
  static void store(Person& person, world::World& world);
  // Writes the fields other than the goals into a record of the class; true
  // when x, y and `bits_24b` were unchanged.
  static bool store_body(const Person& person, object::ObjData& data);
};

// Whether the class has a person part (classes 11 to 30).
inline bool is_person_class(object::Class c) {
  const auto n = static_cast<std::uint8_t>(c);
  return n >= 11 && n <= 30;
}
// The object's person part, none for other classes.
const formats::save::objects::person::Civilian* person_part(const object::ObjData& d);
formats::save::objects::person::Civilian* person_part(object::ObjData& d);

// Equal heads: every plain field, and both grids by size and bytes.
bool head_eq(const formats::save::objects::person::RouteHead& a, const formats::save::objects::person::RouteHead& b);

// Transient flag bits by ObjId: (set flag, bits).
struct FlagTable {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;

  // The bits of the id when its entry is set.
  std::uint32_t bits(object::ObjId id) const {
    return id < entries.size() && entries[id].first == 1 ? entries[id].second : 0;
  }
  // Keeps the transient part of a stored person's flags.
  void keep(object::ObjId id, std::uint32_t flags64) {
    const std::uint32_t t = flags64 & TRANSIENT_MASK;
    if (t != 0) return set(id, t);
    if (id < entries.size()) entries[id].first = 0;
  }
  // Sets the id's entry to the bits, growing the table.
  void set(object::ObjId id, std::uint32_t bits);
  bool operator==(const FlagTable&) const = default;
};

}  // namespace sim::world
