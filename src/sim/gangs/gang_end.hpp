#pragma once
// Taking an ended gang apart: its members, vehicles, tiles, captives and
// goal tree, its retirement, and the report entries of its end.
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/save/objects/person_tree.hpp"
#include "sim/world/gang_tiles.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::gangs::gang_end {

using world::object::ObjId;

struct Counters {
  std::uint32_t released = 0;  // members of the staff, squad and hood lists
  std::uint32_t vehicles = 0;  // vehicles retired
  std::uint32_t detached = 0;  // members of "any"
  bool operator==(const Counters&) const = default;
};

// One gang, or a pair (old gang, new gang).
struct Subject {
  bool pair = false;
  ObjId first = 0;
  ObjId second = 0;
};

inline constexpr std::uint32_t REPORT_SUCCEEDED = 19;
inline constexpr std::uint32_t REPORT_BROKE = 20;

Counters gang_end_with(world::World& world, ObjId gang, bool clear_slot, std::uint32_t slot,
                       const std::optional<world::GangTiles>& leftover);
inline Counters gang_end(world::World& w, ObjId gang, bool clear_slot, std::uint32_t slot) {
  return gang_end_with(w, gang, clear_slot, slot, std::nullopt);
}
// Releases the member; a survivor keeps "+0x78" to the gang it left
// (squads and lieutenants keep nothing).
void release_member(world::World& world, ObjId gang, ObjId member);
// The gang object to the graveyard.
void retire_gang(world::World& world, ObjId gang);
// Forgets the gang's goal tree, lowering its node counts.
void clear_tree(world::World& world, ObjId gang);
// The goal kinds of the tree, root first, then depth first.
std::vector<std::uint32_t> node_kinds(const formats::save::objects::person::TreeNode& root);
// Lets the gang's captives go and drops its paths.
void end_captives(world::World& world, ObjId gang);
void news_entry(world::World& world, std::uint32_t code, const Subject& subject);

}  // namespace sim::gangs::gang_end
