#pragma once
// The links of the police and the FBI by what they name: an officer's squad
// (the leader a policeman or an FBI agent follows), a squad leader's target
// (the person his squad goes after, then leads away), a squad leader's case
// (the crime event he works on) and the people the police and the FBI keep
// in custody. The police and the FBI keep target and case under different
// saved names; the saved names stay in link_names, everything else reads
// these links here.
//
// Each link has the three reads of person_links: `X_link`, the first link as
// stored; `X_of`, the object it names when that is a slot of the world;
// `live_X_of`, the same when that object is not dead.
#include <optional>
#include <string_view>

#include "sim/world/link_names.hpp"
#include "sim/world/object.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/world.hpp"

namespace sim::law::force_links {

inline constexpr std::string_view SQUAD = world::link_names::AT_88;
inline constexpr std::string_view POLICE_TARGET = world::link_names::AT_BC;
inline constexpr std::string_view FBI_TARGET = world::link_names::AT_B8;
inline constexpr std::string_view POLICE_CASE = world::person_links::POLICE_CASE;
inline constexpr std::string_view FBI_CASE = world::link_names::AT_BC;
inline constexpr std::string_view POLICE_CUSTODY = world::link_names::AT_70;
inline constexpr std::string_view FBI_CUSTODY = world::link_names::AT_B0;
// The targets of an officer's queued orders, one a queue place.
inline constexpr std::string_view QUEUED_TARGET = world::link_names::ROUTES_78_AT_1C;

constexpr std::string_view target_field(bool fbi) { return fbi ? FBI_TARGET : POLICE_TARGET; }
constexpr std::string_view case_field(bool fbi) { return fbi ? FBI_CASE : POLICE_CASE; }
constexpr std::string_view custody_field(bool fbi) { return fbi ? FBI_CUSTODY : POLICE_CUSTODY; }

inline std::optional<world::object::Ref> squad_link(const world::object::Object& officer) { return officer.link(SQUAD); }
inline std::optional<world::object::Ref> target_link(const world::object::Object& leader, bool fbi) {
  return leader.link(target_field(fbi));
}
inline std::optional<world::object::Ref> case_link(const world::object::Object& leader, bool fbi) {
  return leader.link(case_field(fbi));
}

inline std::optional<world::object::ObjId> squad_of(const world::World& w, world::object::ObjId officer) {
  return world::person_links::detail::in_world(w, squad_link(w.obj(officer)));
}
inline std::optional<world::object::ObjId> target_of(const world::World& w, world::object::ObjId leader, bool fbi) {
  return world::person_links::detail::in_world(w, target_link(w.obj(leader), fbi));
}
inline std::optional<world::object::ObjId> case_of(const world::World& w, world::object::ObjId leader, bool fbi) {
  return world::person_links::detail::in_world(w, case_link(w.obj(leader), fbi));
}

inline std::optional<world::object::ObjId> live_squad_of(const world::World& w, world::object::ObjId officer) {
  return world::person_links::detail::alive(w, squad_of(w, officer));
}
inline std::optional<world::object::ObjId> live_target_of(const world::World& w, world::object::ObjId leader,
                                                          bool fbi) {
  return world::person_links::detail::alive(w, target_of(w, leader, fbi));
}
inline std::optional<world::object::ObjId> live_case_of(const world::World& w, world::object::ObjId leader, bool fbi) {
  return world::person_links::detail::alive(w, case_of(w, leader, fbi));
}

// Writes as person_links' `set_X` do.
inline void set_target(world::World& w, world::object::ObjId leader, bool fbi,
                       std::optional<world::object::ObjId> target) {
  world::person_links::detail::put(w, leader, target_field(fbi), target);
}

}  // namespace sim::law::force_links
