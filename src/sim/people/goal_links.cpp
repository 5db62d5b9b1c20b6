/*
 * Picks entries out of link lists, gang slots and goal lists by plain linear scans that share no
 * state.
 */
#include "sim/people/goal_links.hpp"

#include <algorithm>

#include "sim/world/world.hpp"

namespace sim::people {

// The result points into the caller's storage, so it holds only until those links change.
const world::object::Link* first_link(std::span<const world::object::Link> links, std::string_view name) {
  for (const auto& l : links)
    if (l.field == name) return &l;
  return nullptr;
}

void remove_pending(std::vector<world::object::Link>& links) {
  std::erase_if(links, [](const world::object::Link& l) { return l.field == PENDING_LINK; });
}

std::vector<std::pair<std::uint32_t, world::object::ObjId>> slot_list(std::span<const world::object::Link> links) {
  std::vector<std::pair<std::uint32_t, world::object::ObjId>> out;
  for (const auto& l : links)
    if (l.field == SLOT_LINK)
      if (auto to = l.target.to()) out.emplace_back(l.at[0], *to);
  // Pairs compare by slot and then by object, so (2, 9) comes after (2, 4) and before (3, 1).
  std::stable_sort(out.begin(), out.end());
  return out;
}

std::vector<world::object::ObjId> gang_list(std::span<const world::GangSlot> slots) {
  std::vector<world::object::ObjId> out;
  for (std::size_t i = 0; i < slots.size() && i < MAX_GANGS; ++i) out.push_back(slots[i].gang);
  return out;
}

world::goals::Goal* find_flight(world::goals::GoalList& list, const world::goals::Goal& flight) {
  // The word at 8 alone tells flights apart; a second flight with the same word is never reached.
  for (auto& g : list)
    if (g.kind() == world::goals::kind::FLEE && g.u32(8) == flight.u32(8)) return &g;
  return nullptr;
}

}  // namespace sim::people
