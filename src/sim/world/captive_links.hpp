#pragma once
// A gang's captive records by what their links name: the captive the n-th
// record holds (its link at (n, 0, 0)) and the people he named (at (n, k, 0),
// k in the order he gave them). The saved field names stay in link_names;
// everything else reads these links here.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "sim/world/link_names.hpp"
#include "sim/world/object.hpp"
#include "sim/world/world.hpp"

namespace sim::world::captive_links {

inline constexpr std::string_view CAPTIVE = link_names::PATHS_AT_4;
inline constexpr std::string_view NAMED = link_names::PATHS_AT_C;

// The target of the record's first captive link when it is a slot of the
// world; none when that link names nothing or a slot past the store.
inline std::optional<object::ObjId> captive_of(const World& w, object::ObjId gang, std::size_t record) {
  for (const auto& l : w.obj(gang).links)
    if (l.field == CAPTIVE && l.at[0] == record) {
      const auto to = l.target.to();
      if (to && *to < w.objects.size()) return to;
      return std::nullopt;
    }
  return std::nullopt;
}

// The people the record's captive named that are slots of the world, in
// link order.
inline std::vector<object::ObjId> named_by(const World& w, object::ObjId gang, std::size_t record) {
  std::vector<object::ObjId> out;
  for (const auto& l : w.obj(gang).links)
    if (l.field == NAMED && l.at[0] == record)
      if (const auto to = l.target.to(); to && *to < w.objects.size()) out.push_back(*to);
  return out;
}

}  // namespace sim::world::captive_links
