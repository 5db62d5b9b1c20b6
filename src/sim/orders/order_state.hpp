#pragma once
// The parts of a person and his order that every order step reads: the gang
// byte, the status byte, the flag word and its phase, the links of the order
// model and the squad.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "formats/save/objects/person_route.hpp"
#include "sim/core/order_trace.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/world/object.hpp"
#include "sim/world/person.hpp"
#include "sim/world/pos.hpp"
#include "sim/world/world.hpp"

namespace sim::orders::order_state {

using world::object::ObjId;
using RouteHead = formats::save::objects::person::RouteHead;

inline constexpr std::uint8_t NO_GANG = 15;

// Order types the steps name.
namespace type {
inline constexpr std::uint8_t GOTO = 0, BUY = 6, COLLECT = 7, LIE_LOW = 13, PATROL = 14, RETURN = 16, EXTORT = 18,
                              KIDNAP = 20, RAID = 21, AMBUSH = 23, WAIT = 30, TYPES = 32;
}

// The gang byte: the low five bits the gang slot, the top bit the no-return mark.
inline std::uint8_t gang_slot(const world::Person& p) { return static_cast<std::uint8_t>(p.hood_flags & 0x1F); }
inline bool no_return(const world::Person& p) { return (p.hood_flags & 0x80) != 0; }
// The status byte (bits 16 to 23 of the hood flags).
inline std::uint8_t status(const world::Person& p) { return static_cast<std::uint8_t>(p.hood_flags >> 16); }
// The life byte: a person whose byte is not 0 is busy with himself.
inline std::uint8_t activity(const world::Person& p) { return world::life_state(p); }

inline std::uint16_t flags(const RouteHead& h) { return world::order_flags::get(h); }
inline void set_flags(RouteHead& h, std::uint16_t f) { world::order_flags::set(h, f); }
inline std::uint16_t phase(const RouteHead& h) { return world::order_flags::phase_of(world::order_flags::get(h)); }
inline bool has(const RouteHead& h, std::uint16_t bits) { return (flags(h) & bits) != 0; }
// Writes the phase, keeping every other flag.
inline void set_phase(RouteHead& h, std::uint16_t ph) { world::order_flags::set_phase(h, ph); }
// Sets `done`, keeping the rest.
inline void set_done(RouteHead& h) { set_flags(h, static_cast<std::uint16_t>(flags(h) | world::order_flags::DONE)); }
// Keeps the bits of `keep`, then puts the phase in.
inline void keep_with_phase(RouteHead& h, std::uint16_t keep, std::uint16_t ph) {
  set_flags(h, static_cast<std::uint16_t>((flags(h) & keep & ~world::order_flags::PHASE) | ((ph << 10) & world::order_flags::PHASE)));
}
// The bits that a phase change keeps by default: the low flags, `Wait`,
// `Public` and `plan_end`.
inline constexpr std::uint16_t KEEP_LOW = 0x00FF | world::order_flags::WAIT | world::order_flags::PUBLIC | world::order_flags::PLAN_END;

// The target of the first link of the field when it names an object of the world.
inline std::optional<ObjId> linked(const world::World& w, ObjId id, std::string_view field) {
  const auto l = w.obj(id).link(field);
  if (!l) return std::nullopt;
  const auto to = l->to();
  if (!to || *to >= w.objects.size()) return std::nullopt;
  return to;
}

// The ids of the squad (the child list "hoods"), copied.
inline std::vector<ObjId> squad(const world::World& w, ObjId leader) {
  const auto ids = w.obj(leader).child_list(world::link_names::HOODS);
  return {ids.begin(), ids.end()};
}

inline world::Pos pos_of(const world::Person& p) { return world::Pos::from_saved(p.pos); }
inline bool same_tile(const formats::save::objects::Pos& a, const formats::save::objects::Pos& b) {
  return a.x == b.x && a.y == b.y;
}

// Notes what happened to the person's current order in the run's order
// trace (nothing without a trace or an order).
inline void trace(const world::Person& p, core::order_trace::Event e, std::string_view why) {
  if (!core::order_trace::on() || !p.head) return;
  core::order_trace::book({gang_slot(p), p.id, static_cast<std::uint16_t>(p.head->order_id), p.head->order_type,
                           static_cast<std::uint8_t>(phase(*p.head)), e, why});
}

}  // namespace sim::orders::order_state
