/*
 * Pairs each resolved target with its link's first place number, sorts the pairs, then drops the
 * numbers.
 */
#include "sim/law/court_week/linked.hpp"

#include <algorithm>
#include <utility>

namespace sim::law::court_week {

std::vector<world::ObjId> linked(const world::World& w, world::ObjId id, std::string_view field) {
  std::vector<std::pair<std::uint32_t, world::ObjId>> found;
  for (const auto& l : w.obj(id).links)
    if (l.field == field)
      if (auto to = l.target.to()) found.emplace_back(l.at[0], *to);
  // Compares numbers alone: links at 2, 0, 2 come out as 0, 2, 2, the equal pair in stored order.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<world::ObjId> out;
  out.reserve(found.size());
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

}  // namespace sim::law::court_week
