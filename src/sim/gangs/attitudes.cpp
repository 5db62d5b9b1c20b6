/*
 * Sets and adjusts how gangs and people regard each gang slot, one byte per slot. init_attitudes
 * turns pairs of attitude bases into hostility bytes and derives stance and weight from them;
 * week_tail_attitudes passes the leaders' bytes through settled. mirror_columns serves actors
 * other than gang objects: it follows the owners to a gang slot, then fills the upper columns of
 * three byte arrays in place.
 */
#include "sim/gangs/attitudes.hpp"

#include <array>
#include <optional>

#include "sim/world/world.hpp"

namespace sim::gangs::attitudes {

namespace {

using formats::save::objects::GangBytes;
using world::object::Class;
using world::object::ObjId;

// The gang slot whose gang the owner chain reaches, if any.
std::optional<std::size_t> member_slot(const world::World& w, ObjId id) {
  std::optional<ObjId> at = id;
  // The hop limit ends the walk if owners form a loop; a chain that breaks off, or a gang that
  // holds no slot, gives none.
  for (std::size_t hops = 0; at && hops <= w.objects.size(); ++hops) {
    const auto* o = w.objects.get(*at);
    if (!o) return std::nullopt;
    if (o->cls == Class::Gang) {
      for (std::size_t s = 0; s < w.gang_slots.size(); ++s)
        if (w.gang_slots[s].gang == *at) return s;
      return std::nullopt;
    }
    at = o->owner ? std::optional<ObjId>(o->owner->id) : std::nullopt;
  }
  return std::nullopt;
}

// With no gang, columns 4 to n - 1 repeat those from 0 up. A member of slot p below 4 gets the
// next gang's value in column 4 + p, not his own gang's: for p = 1, column 5 takes column 2; for p
// = 3, column 7 takes column 0.
void mirror(GangBytes& c, std::size_t n, std::optional<std::size_t> member) {
  if (!member) {
    for (std::size_t k = 0; k + 5 <= n; ++k) c[4 + k] = c[k];
    return;
  }
  const std::size_t p = *member;
  c[4] = p == 0 ? c[1] : c[0];
  if (n >= 6) c[5] = p == 1 ? c[2] : c[1];
  if (n >= 7) c[6] = p == 2 ? c[3] : c[2];
  if (n >= 8) c[7] = p == 3 ? c[0] : c[3];
  // For p = 5, column 5 takes column 1 before column 1 takes column 2; the other order would lose
  // the old value. A second run would copy the changed column 1, so the result depends on how
  // often this runs.
  if (p >= 4 && p < 8) {
    c[p] = c[p % 4];
    c[p % 4] = c[(p + 1) % 4];
  }
}

bool high_zero(const GangBytes& c, std::size_t n) {
  for (std::size_t k = 4; k < n; ++k)
    if (c[k] != 0) return false;
  return true;
}

}  // namespace

// Values 91 to 110 all become 106 and higher ones drop by 4 (111 gives 107), so repeated passes
// bring them down to 106.
std::uint8_t settled(std::uint8_t v) {
  if (v < 91) return v;
  const int w = v - 4;
  return static_cast<std::uint8_t>(w < 107 ? 106 : w);
}

namespace {

formats::save::objects::person::Gang* gang_at(world::World& w, std::size_t slot) {
  if (slot >= w.gang_slots.size()) return nullptr;
  const auto* o = w.objects.get(w.gang_slots[slot].gang);
  if (!o || o->cls != Class::Gang) return nullptr;
  return w.obj_mut(w.gang_slots[slot].gang).data.get<Class::Gang>();
}

std::uint8_t attitude_base(world::World& w, std::size_t slot) {
  const auto* g = gang_at(w, slot);
  return g ? g->personality[ATTITUDE_BASE] : 0;
}

// The limits fit the steps of 33 that init_attitudes writes: 155, 188 and 221 are each the last
// value of their level.
std::uint8_t stance_of(std::uint8_t v) { return v < 156 ? 1 : v < 189 ? 2 : v < 222 ? 3 : 4; }
std::uint8_t weight_of(std::uint8_t v) { return v <= 122 ? 2 : v <= 155 ? 7 : v <= 188 ? 12 : v <= 221 ? 17 : 22; }

}  // namespace

void init_attitudes(world::World& w, std::span<const bool> computer) {
  const std::size_t n = w.gang_count(), b = w.gang_bytes();
  const auto is_computer = [&](std::size_t j) { return j >= computer.size() || computer[j]; };
  for (std::size_t i = 0; i < n; ++i) {
    if (is_computer(i)) {
      w.computer_gangs[i] = 1;
    } else if (auto* g = gang_at(w, i)) {
      g->personality[ATTITUDE_BASE] = HUMAN_BASE;
    }
    const std::uint32_t u = attitude_base(w, i);
    std::array<std::uint8_t, 8> v{};
    for (std::size_t j = 0; j < b && j < 8; ++j) {
      if (is_computer(i) && (j >= n || is_computer(j))) {
        v[j] = 122;
      } else {
        const std::uint32_t a = j < n ? attitude_base(w, j) : 0;
        // Dividing first makes the result move in steps of 33: bases 126 and 126 give 188, 126 and
        // 63 give 155. The largest sum, 510, gives 254 and still fits the byte.
        v[j] = static_cast<std::uint8_t>((u + a) / 126 * 33 + 122);
      }
    }
    auto* g = gang_at(w, i);
    if (!g) continue;
    for (std::size_t j = 0; j < 8; ++j) {
      const bool on = j < b;
      g->base.base.base.base.hostility[j] = on ? v[j] : 0;
      g->f_490[j] = on ? 127 : 0;
      g->stance[j] = g->diplomacy_offer[j] = g->last_stance[j] = on ? stance_of(v[j]) : 0;
      g->stance_weight[j] = on ? weight_of(v[j]) : 0;
    }
  }
}

void week_tail_attitudes(world::World& w) {
  const std::size_t n = w.gang_count(), b = w.gang_bytes();
  for (std::size_t i = 0; i < n; ++i) {
    const ObjId id = w.gang_slots[i].gang;
    const auto* o = w.objects.get(id);
    if (!o || o->cls != Class::Gang) continue;
    auto& gang = *w.obj_mut(id).data.get<Class::Gang>();
    auto& h = gang.base.base.base.base.hostility;
    for (std::size_t j = 0; j < b && j < 8; ++j) h[j] = settled(h[j]);
  }
}

void mirror_columns(world::World& w, bool new_only) {
  if (w.gang_slots.size() <= 4) return;
  const std::size_t n = w.gang_count();
  for (ObjId id = 0; id < w.objects.size(); ++id) {
    const auto* o = w.objects.get(id);
    if (w.is_dead(id) || o->cls == Class::Gang || !o->data.actor()) continue;
    const auto* a = o->data.actor();
    // One nonzero byte in the upper columns of any of the three arrays counts as already filled,
    // and the person is left alone.
    if (new_only && !(high_zero(a->hostility, n) && high_zero(a->fear, n) && high_zero(a->attitude, n))) continue;
    const auto member = member_slot(w, id);
    auto* actor = w.obj_mut(id).data.actor();
    for (GangBytes* c : {&actor->hostility, &actor->fear, &actor->attitude}) mirror(*c, n, member);
  }
}

}  // namespace sim::gangs::attitudes
