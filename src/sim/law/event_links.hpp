#pragma once
// A crime event's single links by what they name: its investigator (the
// police detective squad or the FBI leader on the case) and its two court
// officers, the judge and the attorney (the trial sits with the attorney as
// the case's judge). The saved names stay in link_names; everything else
// reads these links here, with the three reads of person_links (`X_link`,
// `X_of`, `live_X_of`).
#include <optional>
#include <string_view>

#include "sim/world/link_names.hpp"
#include "sim/world/object.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/world.hpp"

namespace sim::law::event_links {

inline constexpr std::string_view INVESTIGATOR = world::link_names::AT_2C;
inline constexpr std::string_view JUDGE = world::link_names::AT_30;
inline constexpr std::string_view ATTORNEY = world::link_names::AT_34;

inline std::optional<world::object::Ref> investigator_link(const world::object::Object& event) {
  return event.link(INVESTIGATOR);
}
inline std::optional<world::object::Ref> judge_link(const world::object::Object& event) { return event.link(JUDGE); }
inline std::optional<world::object::Ref> attorney_link(const world::object::Object& event) {
  return event.link(ATTORNEY);
}

inline std::optional<world::object::ObjId> investigator_of(const world::World& w, world::object::ObjId event) {
  return world::person_links::detail::in_world(w, investigator_link(w.obj(event)));
}
inline std::optional<world::object::ObjId> judge_of(const world::World& w, world::object::ObjId event) {
  return world::person_links::detail::in_world(w, judge_link(w.obj(event)));
}
inline std::optional<world::object::ObjId> attorney_of(const world::World& w, world::object::ObjId event) {
  return world::person_links::detail::in_world(w, attorney_link(w.obj(event)));
}

inline std::optional<world::object::ObjId> live_investigator_of(const world::World& w, world::object::ObjId event) {
  return world::person_links::detail::alive(w, investigator_of(w, event));
}

}  // namespace sim::law::event_links
