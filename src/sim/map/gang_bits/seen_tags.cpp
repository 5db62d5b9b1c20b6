/*
 * Keeps a nibble per object in the wide-gang tables and stores zero as no entry, so a missing id
 * and a zero nibble read alike.
 */
#include "sim/map/gang_bits/seen_tags.hpp"

namespace sim::map::gang_bits {

std::uint8_t seen_tags_hi(const world::World& w, world::ObjId id) {
  const auto& table = w.wide_bits.seen_tags_high;
  auto it = table.find(id);
  return it == table.end() ? 0 : it->second;
}

void set_seen_tags_hi(world::World& w, world::ObjId id, std::uint8_t value) {
  auto nibble = static_cast<std::uint8_t>(value & 0x0F);
  if (nibble == 0)
    w.wide_bits.seen_tags_high.erase(id);
  else
    w.wide_bits.seen_tags_high[id] = nibble;
}

}  // namespace sim::map::gang_bits
