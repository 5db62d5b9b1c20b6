#pragma once
// A person's links by what they name: his gang, his lieutenant (the one a
// squad gangster or a lieutenant answers to), his squad leader (the squad
// gangster a hood belongs to) and his car (a squad gangster's); a police
// squad leader's case (the crime event he works on, under the name a hood
// keeps his lieutenant in); the target his route leads to. The saved field names stay in
// link_names; everything else reads these links here.
//
// Each link has three reads: `X_link`, the first link as stored (its target
// may be none or unresolved); `X_of`, the object it names when that is a
// slot of the world; `live_X_of`, the same when that object is not dead.
// Its write, `set_X`, drops the person's links of that name at place
// (0, 0, 0) and, given a target, appends one to it after his other links.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "sim/world/goal_steps.hpp"
#include "sim/world/link_names.hpp"
#include "sim/world/object.hpp"
#include "sim/world/world.hpp"

namespace sim::world::person_links {

// The saved fields, for writing the links and for the lists of names that
// are copied or dropped together.
inline constexpr std::string_view GANG = link_names::GANG;
inline constexpr std::string_view LIEUTENANT = link_names::AT_C0;
inline constexpr std::string_view SQUAD_LEADER = link_names::AT_BC;
inline constexpr std::string_view CAR = link_names::AT_154;
inline constexpr std::string_view POLICE_CASE = link_names::AT_C0;
inline constexpr std::string_view ROUTE_TARGET = link_names::ROUTE_AT_1C;

namespace detail {
inline std::optional<object::ObjId> in_world(const World& w, const std::optional<object::Ref>& l) {
  if (!l) return std::nullopt;
  const auto to = l->to();
  if (!to || *to >= w.objects.size()) return std::nullopt;
  return to;
}
inline std::optional<object::ObjId> alive(const World& w, std::optional<object::ObjId> id) {
  if (!id || w.is_dead(*id)) return std::nullopt;
  return id;
}
// Whether the write, followed by a store of the person's goals (which puts
// the route links after the others), would leave the links as they are: the
// one link of that name is the last of the others (of all links when no goal
// list is pending) with that target, or there is none and none is given.
inline bool put_keeps(const World& w, object::ObjId id, std::string_view field, std::optional<object::ObjId> to) {
  const auto& links = w.obj(id).links;
  const bool pending = w.objects.goal_cache().pending(id);
  const object::Link* last = nullptr;
  const object::Link* match = nullptr;
  for (const auto& l : links) {
    if (pending && is_route_link(l)) continue;
    last = &l;
    if (l.field == field && l.at == std::array<std::uint32_t, 3>{0, 0, 0}) {
      if (match) return false;
      match = &l;
    }
  }
  if (!to) return match == nullptr;
  return match && match == last && match->target == object::Ref(object::To{*to});
}
inline void put(World& w, object::ObjId id, std::string_view field, std::optional<object::ObjId> to) {
  auto& links = w.obj_mut(id).links;
  std::erase_if(links, [&](const object::Link& l) {
    return l.field == field && l.at == std::array<std::uint32_t, 3>{0, 0, 0};
  });
  if (to) links.push_back(object::Link{field, {0, 0, 0}, object::To{*to}});
}
}  // namespace detail

inline std::optional<object::Ref> gang_link(const object::Object& person) { return person.link(GANG); }
inline std::optional<object::Ref> lieutenant_link(const object::Object& person) { return person.link(LIEUTENANT); }
inline std::optional<object::Ref> squad_leader_link(const object::Object& person) { return person.link(SQUAD_LEADER); }
inline std::optional<object::Ref> car_link(const object::Object& person) { return person.link(CAR); }
inline std::optional<object::Ref> route_target_link(const object::Object& person) { return person.link(ROUTE_TARGET); }
inline std::optional<object::Ref> police_case_link(const object::Object& leader) { return leader.link(POLICE_CASE); }

inline std::optional<object::ObjId> gang_of(const World& w, object::ObjId person) {
  return detail::in_world(w, gang_link(w.obj(person)));
}
inline std::optional<object::ObjId> lieutenant_of(const World& w, object::ObjId person) {
  return detail::in_world(w, lieutenant_link(w.obj(person)));
}
inline std::optional<object::ObjId> squad_leader_of(const World& w, object::ObjId person) {
  return detail::in_world(w, squad_leader_link(w.obj(person)));
}
inline std::optional<object::ObjId> car_of(const World& w, object::ObjId person) {
  return detail::in_world(w, car_link(w.obj(person)));
}
inline std::optional<object::ObjId> route_target_of(const World& w, object::ObjId person) {
  return detail::in_world(w, route_target_link(w.obj(person)));
}
inline std::optional<object::ObjId> police_case_of(const World& w, object::ObjId leader) {
  return detail::in_world(w, police_case_link(w.obj(leader)));
}

inline std::optional<object::ObjId> live_gang_of(const World& w, object::ObjId person) {
  return detail::alive(w, gang_of(w, person));
}
inline std::optional<object::ObjId> live_lieutenant_of(const World& w, object::ObjId person) {
  return detail::alive(w, lieutenant_of(w, person));
}
inline std::optional<object::ObjId> live_squad_leader_of(const World& w, object::ObjId person) {
  return detail::alive(w, squad_leader_of(w, person));
}
inline std::optional<object::ObjId> live_route_target_of(const World& w, object::ObjId person) {
  return detail::alive(w, route_target_of(w, person));
}
inline std::optional<object::ObjId> live_car_of(const World& w, object::ObjId person) {
  return detail::alive(w, car_of(w, person));
}

inline void set_gang(World& w, object::ObjId person, std::optional<object::ObjId> gang) {
  detail::put(w, person, GANG, gang);
}
inline void set_lieutenant(World& w, object::ObjId person, std::optional<object::ObjId> lieutenant) {
  detail::put(w, person, LIEUTENANT, lieutenant);
}
inline void set_squad_leader(World& w, object::ObjId person, std::optional<object::ObjId> leader) {
  detail::put(w, person, SQUAD_LEADER, leader);
}
inline void set_car(World& w, object::ObjId person, std::optional<object::ObjId> car) {
  detail::put(w, person, CAR, car);
}
inline void set_route_target(World& w, object::ObjId person, std::optional<object::ObjId> target) {
  detail::put(w, person, ROUTE_TARGET, target);
}
// set_route_target for a person whose store follows: an unchanged link is
// not written again, which would flush his pending goals.
inline void set_route_target_before_store(World& w, object::ObjId person, std::optional<object::ObjId> target) {
  if (!detail::put_keeps(w, person, ROUTE_TARGET, target)) detail::put(w, person, ROUTE_TARGET, target);
}

// The one who leads a person away, the squad leader who arrested him or his
// kidnapper (he keeps pace with him); and the people a person has seen, by
// place (the links' second number).
inline constexpr std::string_view CAPTOR = link_names::AT_A4;
inline constexpr std::string_view SEEN = link_names::AT_2C;

inline std::optional<object::Ref> captor_link(const object::Object& person) { return person.link(CAPTOR); }
inline std::optional<object::ObjId> captor_of(const World& w, object::ObjId person) {
  return detail::in_world(w, captor_link(w.obj(person)));
}
inline std::optional<object::ObjId> live_captor_of(const World& w, object::ObjId person) {
  return detail::alive(w, captor_of(w, person));
}
inline void set_captor(World& w, object::ObjId person, std::optional<object::ObjId> captor) {
  detail::put(w, person, CAPTOR, captor);
}

// The sender of the message waiting for a person (its code is a byte of his
// actor part); the gang a released gang member belonged to.
inline constexpr std::string_view MESSAGE_SENDER = link_names::AT_48;
inline constexpr std::string_view FORMER_GANG = link_names::AT_78;

inline void set_message_sender(World& w, object::ObjId person, std::optional<object::ObjId> sender) {
  detail::put(w, person, MESSAGE_SENDER, sender);
}
inline void set_former_gang(World& w, object::ObjId person, std::optional<object::ObjId> gang) {
  detail::put(w, person, FORMER_GANG, gang);
}

}  // namespace sim::world::person_links
