/*
 * Tallies, for each object slot, the live crime events whose victim link resolves to it. Both
 * entry points size the result to the whole store and leave the filtering to count_event, so a
 * mixed list is fine, but a slot listed twice counts twice.
 */
#include "sim/fix_refs/victims.hpp"

#include "sim/world/world.hpp"

namespace sim::fix_refs {

namespace {

void count_event(const world::World& world, world::object::ObjId slot, std::vector<std::uint32_t>& counts) {
  const auto& o = world.obj(slot);
  if (world.is_dead(slot) || o.cls != world::object::Class::CrimeEvent) return;
  auto victim = o.link("+0x44");
  if (!victim) return;
  // A link that resolves to nothing, or past the end of the store, is skipped.
  if (auto id = victim->to(); id && *id < counts.size()) ++counts[*id];
}

}  // namespace

std::vector<std::uint32_t> victim_counts_of(const world::World& world, std::span<const world::object::ObjId> events) {
  std::vector<std::uint32_t> counts(world.objects.size(), 0);
  for (auto slot : events) count_event(world, slot, counts);
  return counts;
}

std::vector<std::uint32_t> victim_counts_by_index(const world::World& world) {
  std::vector<std::uint32_t> counts(world.objects.size(), 0);
  for (std::size_t i = 0; i < world.objects.size(); ++i)
    count_event(world, static_cast<world::object::ObjId>(i), counts);
  return counts;
}

}  // namespace sim::fix_refs
