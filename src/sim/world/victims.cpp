/*
 * Counts how often objects are named as victim, over the whole store or a given list of events.
 * The tallies go through victim_of, which yields nothing for a dead slot, another class or a link
 * without an object, so its callers need no such checks. Nothing is kept between calls.
 */
#include "sim/world/victims.hpp"

#include "sim/world/world.hpp"

namespace sim::world {

namespace {

// The victim of a live crime event.
std::optional<object::ObjId> victim_of(const world::World& world, object::ObjId slot) {
  const auto& o = world.obj(slot);
  if (world.is_dead(slot) || o.cls != object::Class::CrimeEvent) return std::nullopt;
  auto victim = o.link(link_names::VICTIM);
  return victim ? victim->to() : std::nullopt;
}

void count_event(const world::World& world, object::ObjId slot, std::vector<std::uint32_t>& counts) {
  // A victim id beyond the vector is passed over, not counted.
  if (auto id = victim_of(world, slot); id && *id < counts.size()) ++counts[*id];
}

}  // namespace

std::vector<std::uint32_t> victim_counts_of(const world::World& world, std::span<const object::ObjId> events) {
  std::vector<std::uint32_t> counts(world.objects.size(), 0);
  for (auto slot : events) count_event(world, slot, counts);
  return counts;
}

std::vector<std::uint32_t> victim_counts_by_index(const world::World& world) {
  std::vector<std::uint32_t> counts(world.objects.size(), 0);
  for (std::size_t i = 0; i < world.objects.size(); ++i)
    count_event(world, static_cast<object::ObjId>(i), counts);
  return counts;
}

std::map<object::ObjId, std::uint32_t> victim_counts(const world::World& world) {
  std::map<object::ObjId, std::uint32_t> counts;
  for (std::size_t i = 0; i < world.objects.size(); ++i)
    if (auto id = victim_of(world, static_cast<object::ObjId>(i))) ++counts[*id];
  return counts;
}

std::uint8_t victim_count(const world::World& world, object::ObjId victim) {
  std::uint32_t n = 0;
  // Stopping at 255 keeps the cast below from wrapping: 300 events give 255, not 44.
  for (std::size_t i = 0; i < world.objects.size() && n < 255; ++i)
    if (victim_of(world, static_cast<object::ObjId>(i)) == victim) ++n;
  return static_cast<std::uint8_t>(n);
}

}  // namespace sim::world
