#pragma once
// A dock person's link to the group he walks with (the group lists him
// among its members). The saved field name stays in link_names; everything
// else reads this link here, with the three reads of person_links.
#include <optional>
#include <string_view>

#include "sim/world/link_names.hpp"
#include "sim/world/object.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/world.hpp"

namespace sim::world::group_links {

// Also the name of a group's own link, which is dropped with his.
inline constexpr std::string_view GROUP = link_names::AT_70;

inline std::optional<object::Ref> group_link(const object::Object& member) { return member.link(GROUP); }
inline std::optional<object::ObjId> group_of(const World& w, object::ObjId member) {
  return person_links::detail::in_world(w, group_link(w.obj(member)));
}

}  // namespace sim::world::group_links
