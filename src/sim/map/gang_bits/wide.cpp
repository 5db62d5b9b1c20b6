/*
 * Keeps what gangs 4 to 7 know about people and which officers they pay, in side tables keyed by
 * object id where a missing entry reads as 0. Gang g owns bit g - 4 of a flag byte, two bits of
 * the attack marks or four bits of the FBI counters. Writers require the gang to exist, while the
 * single-gang readers accept any slot from 4 to 7. The functions for both halves join these bits
 * with those of gangs 0 to 3 in the object's own record.
 */
#include "sim/map/gang_bits/wide.hpp"

#include <algorithm>

#include "sim/world/world.hpp"

namespace sim::map::gang_bits {

namespace rec = formats::save::objects::person;
using world::object::Class;
using world::object::ObjId;

namespace {

using detail::store;
using detail::value_of;
using detail::wide_slot;

// The officer's own payroll byte: low four bits this week, high four last week.
std::uint8_t payroll_byte(const world::World& w, ObjId id) {
  const auto& d = w.obj(id).data;
  switch (w.obj(id).cls) {
    case Class::Policeman: return d.get<Class::Policeman>() ? d.get<Class::Policeman>()->bits_90 : 0;
    case Class::PoliceSquad: return d.get<Class::PoliceSquad>() ? d.get<Class::PoliceSquad>()->base.bits_90 : 0;
    case Class::FbiAgent: return d.get<Class::FbiAgent>() ? d.get<Class::FbiAgent>()->bits_90[0] : 0;
    case Class::FbiLeader: return d.get<Class::FbiLeader>() ? d.get<Class::FbiLeader>()->base.bits_90[0] : 0;
    default: return 0;
  }
}

}  // namespace

bool is_wide(const world::World& w, std::uint32_t g) { return g >= 4 && g < w.gang_count(); }

std::uint8_t wide_mask(const world::World& w) {
  const std::size_t n = w.gang_count();
  // Six gangs give (1 << 2) - 1 = 3, the bits of gangs 4 and 5. Fewer than four must return early,
  // because the unsigned n - 4 would wrap.
  return n <= 4 ? 0 : static_cast<std::uint8_t>((1u << (n - 4)) - 1);
}

bool hood_knows(const world::World& w, ObjId id, std::uint32_t g) {
  return wide_slot(g) && (value_of(w.wide_bits.person_known_bits, id) >> (g - 4) & 1);
}

bool officer_bit(const world::World& w, ObjId id, std::uint32_t g) {
  return wide_slot(g) && (value_of(w.wide_bits.payroll_this_week, id) >> (g - 4) & 1);
}

std::uint8_t fbi_counter(const world::World& w, ObjId id, std::uint32_t g) {
  if (!wide_slot(g)) return 0;
  return static_cast<std::uint8_t>(value_of(w.wide_bits.fbi_counters, id) >> (4 * (g - 4)) & 15);
}

void hood_mark(world::World& w, ObjId id, std::uint32_t g) {
  if (is_wide(w, g)) w.wide_bits.person_known_bits[id] |= static_cast<std::uint8_t>(1u << (g - 4));
}

void tip_mark(world::World& w, ObjId id, std::uint32_t g) {
  if (is_wide(w, g)) w.wide_bits.tip_off_bits[id] |= static_cast<std::uint8_t>(1u << (g - 4));
}

void hood_attack_bump(world::World& w, ObjId id, std::uint32_t g) {
  if (!is_wide(w, g)) return;
  const std::uint32_t shift = 2 * (g - 4);
  auto& v = w.wide_bits.person_attack_marks[id];
  // A gang's two bits go from 0 to 1 to 3 and then stay at 3. Gang 5 has shift 2, so its field
  // adds 4 on the first attack and reads 12 after the second.
  v |= static_cast<std::uint8_t>((v >> shift & 3) == 0 ? 1u << shift : 3u << shift);
}

void set_officer_bit(world::World& w, ObjId id, std::uint32_t g, bool on) {
  if (!is_wide(w, g)) return;
  const auto bit = static_cast<std::uint8_t>(1u << (g - 4));
  const std::uint8_t old = value_of(w.wide_bits.payroll_this_week, id);
  store(w.wide_bits.payroll_this_week, id, static_cast<std::uint8_t>(on ? old | bit : old & ~bit));
}

void hood_know_all(world::World& w, ObjId id) {
  if (const std::uint8_t mask = wide_mask(w)) w.wide_bits.person_known_bits[id] |= mask;
}

void hood_forget_all(world::World& w, ObjId id) { w.wide_bits.person_known_bits.erase(id); }

void fbi_cool_down(world::World& w, ObjId id) {
  auto& t = w.wide_bits;
  if (t.payroll_this_week.empty() && t.payroll_last_week.empty() && t.fbi_counters.empty()) return;
  const std::uint8_t now = value_of(t.payroll_this_week, id), last = value_of(t.payroll_last_week, id);
  const std::uint8_t both = now & last;
  std::uint32_t c = value_of(t.fbi_counters, id);
  for (std::uint32_t k = 0; k < 4; ++k) {
    const std::uint32_t field = c >> (4 * k) & 15;
    // A gang flagged in both weeks has its counter set to 10; otherwise the counter drops by one
    // per call and stops at 0.
    const std::uint32_t next = (both >> k & 1) ? 10 : field ? field - 1 : 0;
    c = (c & ~(15u << (4 * k))) | next << (4 * k);
  }
  store(t.fbi_counters, id, static_cast<std::uint16_t>(c));
  // The flags move to last week only after the counters have used both weeks. Flags for the new
  // week must be set after this call, or the erase below removes them.
  store(t.payroll_last_week, id, now);
  t.payroll_this_week.erase(id);
}

bool officer_has(const world::World& w, ObjId id, std::uint32_t g) {
  if (g < 4) return payroll_byte(w, id) >> g & 1;
  return officer_bit(w, id, g);
}

std::uint8_t officer_mask(const world::World& w, ObjId id) {
  // The & 15 drops last week's high bits, which would otherwise read as gangs 4 to 7. An own byte
  // of 0x13 with wide flags 2 gives 0x23: gangs 0, 1 and 5.
  return static_cast<std::uint8_t>((payroll_byte(w, id) & 15) | value_of(w.wide_bits.payroll_this_week, id) << 4);
}

std::uint8_t hood_known_mask(const world::World& w, ObjId id) {
  std::uint8_t own = 0;
  const auto c = w.obj(id).cls;
  if (c >= Class::Accountant && c <= Class::Lieutenant)
    if (const auto* h = w.obj(id).data.part<rec::HoodBase>()) own = static_cast<std::uint8_t>(h->flags >> 8 & 15);
  return static_cast<std::uint8_t>(own | value_of(w.wide_bits.person_known_bits, id) << 4);
}

bool tipped(const world::World& w, ObjId id, std::uint32_t g) {
  if (g >= 4) return wide_slot(g) && (value_of(w.wide_bits.tip_off_bits, id) >> (g - 4) & 1);
  const auto c = w.obj(id).cls;
  if (c < Class::Actor || c > Class::Informer) return false;
  const auto* a = w.obj(id).data.actor();
  // Byte 8 holds the low gangs' bits, so a shorter field reads as not tipped.
  return a && a->bits_24.v.size() >= 9 && (a->bits_24.v[8] >> g & 1);
}

}  // namespace sim::map::gang_bits
