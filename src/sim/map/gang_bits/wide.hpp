#pragma once
// The wide gangs (slots 4 to below the gang column count) and their
// per-person and per-officer facts in the side tables.
#include <cstdint>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::map::gang_bits {

namespace detail {
// A side table's value; 0 when absent.
template <class Map, class Key>
auto value_of(const Map& m, Key key) -> typename Map::mapped_type {
  auto it = m.find(key);
  return it == m.end() ? 0 : it->second;
}
// Stores the value, or removes the entry when it is 0.
template <class Map, class Key>
void store(Map& m, Key key, typename Map::mapped_type v) {
  if (v == 0)
    m.erase(key);
  else
    m[key] = v;
}
inline bool wide_slot(std::uint32_t g) { return g >= 4 && g <= 7; }
}  // namespace detail

bool is_wide(const world::World& world, std::uint32_t g);
// Bits 0 to n - 5 for n gangs (capped at 8).
std::uint8_t wide_mask(const world::World& world);

// ---- wide gangs only ----
bool hood_knows(const world::World& world, world::object::ObjId id, std::uint32_t g);
bool officer_bit(const world::World& world, world::object::ObjId id, std::uint32_t g);
std::uint8_t fbi_counter(const world::World& world, world::object::ObjId id, std::uint32_t g);
void hood_mark(world::World& world, world::object::ObjId id, std::uint32_t g);
void tip_mark(world::World& world, world::object::ObjId id, std::uint32_t g);
void hood_attack_bump(world::World& world, world::object::ObjId id, std::uint32_t g);
void set_officer_bit(world::World& world, world::object::ObjId id, std::uint32_t g, bool on);

// ---- every wide gang ----
void hood_know_all(world::World& world, world::object::ObjId id);
void hood_forget_all(world::World& world, world::object::ObjId id);
// The weekly step of an officer's wide payroll flags and counters.
void fbi_cool_down(world::World& world, world::object::ObjId id);

// ---- both halves ----
bool officer_has(const world::World& world, world::object::ObjId id, std::uint32_t g);
// One bit per gang 0 to 7: the officer's payroll byte and the wide flags.
std::uint8_t officer_mask(const world::World& world, world::object::ObjId id);
// One bit per gang 0 to 7 that knows the gang member: his flags bits 8 to
// 11 and the wide flags. Every reader of a person's known marks asks this.
std::uint8_t hood_known_mask(const world::World& world, world::object::ObjId id);
bool tipped(const world::World& world, world::object::ObjId id, std::uint32_t g);

}  // namespace sim::map::gang_bits
