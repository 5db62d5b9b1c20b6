/*
 * Stores a person's seen list as links in the World and reads it back. set_seen numbers the
 * entries from 0 in the link's middle index, and seen sorts by that number.
 */
#include "sim/law/patrol/officer/seen.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "sim/world/person_links.hpp"

namespace sim::law::patrol::officer {

namespace {
constexpr std::string_view SEEN = world::person_links::SEEN;
}

Seen seen(const world::World& w, world::ObjId id) {
  std::vector<std::pair<std::uint32_t, world::ObjId>> found;
  // Unresolved targets drop out before the limit of three applies: with place 1 unresolved, places
  // 0, 2 and 3 fill the ids.
  for (const auto& l : w.obj(id).links)
    if (l.field == SEEN)
      if (auto to = l.target.to()) found.emplace_back(l.at[1], *to);
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Seen s;
  for (const auto& f : found) {
    if (s.count == s.ids.size()) break;
    s.ids[s.count++] = f.second;
  }
  return s;
}

void set_seen(world::World& w, world::ObjId id, std::span<const world::ObjId> entries) {
  auto& links = w.obj_mut(id).links;
  std::erase_if(links, [](const world::object::Link& l) { return l.field == SEEN; });
  for (std::size_t k = 0; k < entries.size(); ++k)
    links.push_back(world::object::Link{SEEN, {0, static_cast<std::uint32_t>(k), 0}, world::object::To{entries[k]}});
}

}  // namespace sim::law::patrol::officer
