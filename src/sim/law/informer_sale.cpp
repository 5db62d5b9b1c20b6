/*
 * Handles the sale of informers' knowledge: how many people of each target are on offer, what they
 * cost, and what a purchase changes. knowledge counts the people a buyer does not know, price
 * values the first of them, and buy marks them as known, takes the money and flags the informers
 * as sold. Pricing and marking both go through unknown, so they pick the same people as long as no
 * mark changes in between. Offers, amounts and choices are indexed by position in ORDER, not by
 * gang slot.
 */
#include "sim/law/informer_sale.hpp"

#include "base/fatal.hpp"
#include "sim/core/money_trace.hpp"
#include "sim/law/election_shares.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/world/world.hpp"

namespace sim::law::informer {

using world::object::Class;
namespace rec = world::object::rec;
using HoodBase = formats::save::objects::person::HoodBase;

namespace {

// Our reading: an informer's level is the third byte of f_90; its sold
// pair is (f_98, f_9a), f_9a reading 1 where the layout keeps none. A gang
// person's status word is HoodBase::flags and his worth its intelligence.
const HoodBase* gang_person(const world::World& w, ObjId id) {
  const auto& o = w.obj(id);
  return election_shares::is_hood_class(election_shares::record_type(o.cls)) ? o.data.part<HoodBase>() : nullptr;
}

bool sold(const rec::Type24& t) { return t.f_98 == 1 && (t.f_9a.has_value() ? *t.f_9a : 1) != 0; }

// The walk's people the buyer does not know, at most n of them (n < 0:
// all).
std::vector<ObjId> unknown(const world::World& w, std::uint8_t target, std::size_t buyer, std::int64_t n) {
  // The cap is tested before each person is added, so n = 0 gives an empty list.
  std::vector<ObjId> out;
  for (const ObjId id : gang_walk(w, target)) {
    if (n >= 0 && static_cast<std::int64_t>(out.size()) >= n) break;
    if (!known_by(w, id, buyer)) out.push_back(id);
  }
  return out;
}

}  // namespace

// Knowledge is kept in two places: slots 0 to 3 use bits 8 to 11 of the person's own flags, slots
// 4 to 7 the separate gang bits. For slot 2 the bit is 10, mask 0x400. Slots above 7 know nobody.
bool known_by(const world::World& w, ObjId person, std::size_t slot) {
  if (slot <= 3) {
    const auto* hb = gang_person(w, person);
    return hb && (hb->flags >> (8 + slot) & 1);
  }
  return slot <= 7 && map::gang_bits::hood_knows(w, person, static_cast<std::uint32_t>(slot));
}

std::vector<ObjId> known_members(const world::World& w, std::uint8_t target, std::size_t slot) {
  std::vector<ObjId> out;
  for (const ObjId id : gang_walk(w, target))
    if (known_by(w, id, slot)) out.push_back(id);
  return out;
}

std::size_t unknown_count(const world::World& w, std::uint8_t target, std::size_t slot) {
  return unknown(w, target, slot, -1).size();
}

std::uint8_t level(const world::World& w, ObjId informer) {
  const auto* t = w.obj(informer).data.get<Class::Informer>();
  if (!t) return 0;
  // The level sits in bits 16 to 23: an f_90 of 0x00050000 gives 5.
  const auto v = static_cast<std::uint8_t>(t->f_90 >> 16);
  return v == 0 ? 1 : v;
}

Amounts knowledge(const world::World& w, ObjId informer, std::size_t buyer) {
  Amounts out{};
  const std::int32_t v = level(w, informer);
  const std::size_t slots = w.gang_slots.size();
  for (std::size_t k = 0; k < ORDER.size(); ++k) {
    const std::uint8_t t = ORDER[k];
    // The buyer's own gang and absent slots from 4 up keep an offer of 0. Absent slots below 4
    // need no test, as their walk is empty and counts 0 unknown people.
    if (t == buyer || (t >= 4 && t < FREE_HOODS && t >= slots)) continue;
    out[k] = knows_of(unknown_count(w, t, buyer), v);
  }
  return out;
}

std::int32_t price_base(const world::World& w, std::uint8_t target, std::size_t buyer, std::int32_t amount) {
  if (amount <= 0) return 0;
  std::int32_t base = 0;
  for (const ObjId id : unknown(w, target, buyer, amount))
    if (const auto* hb = gang_person(w, id)) base += hb->intelligence;
  return base;
}

// Charges a share of the base that falls as the informer's fear of the buyer outweighs his
// hostility.
std::int32_t price(const world::World& w, ObjId informer, std::uint8_t target, std::size_t buyer, std::int32_t amount) {
  const std::int32_t base = price_base(w, target, buyer, amount);
  const std::size_t n = std::min<std::size_t>(w.gang_slots.size(), 8);
  const std::size_t considered = n >= 5 || n == 2 || n == 3 ? n : 4;
  std::int32_t d = 0;
  if (const auto* a = election_shares::actor_of(w, informer)) {
    // Picks the hostility and fear entry to read. A buyer past the considered slots falls back to
    // entry 3: with five gang slots, buyer 6 reads entry 3.
    const std::size_t g = buyer < considered ? buyer : std::min<std::size_t>(buyer, 3);
    d = std::int32_t{a->hostility[g]} - std::int32_t{a->fear[g]};
  }
  // For a base of 100 the three results are 25, 37 and 50. Without an actor d stays 0 and the last
  // applies. Shifts round down first, so a base of 7 costs 2.
  if (d < -94) return base >> 2;
  if (d < -32) return (base >> 2) + (base >> 3);
  return (base >> 2) * 2;
}

std::int32_t reveal(world::World& w, std::uint8_t target, std::size_t buyer, std::int32_t count) {
  if (count <= 0) return 0;
  // The people are collected before any is marked, because marking changes who counts as unknown.
  const auto people = unknown(w, target, buyer, count);
  for (const ObjId id : people) {
    if (buyer >= 4) {
      map::gang_bits::hood_mark(w, id, static_cast<std::uint32_t>(buyer));
    } else if (gang_person(w, id)) {
      w.obj_mut(id).data.part<HoodBase>()->flags |= 1u << (8 + buyer);
    }
  }
  // Counts the people walked over, including one without a HoodBase, for whom buyers 0 to 3 set no
  // mark.
  return static_cast<std::int32_t>(people.size());
}

void buy(world::World& w, std::span<const ObjId> informers, const Amounts& amounts, const std::array<bool, 9>& chosen,
         std::size_t buyer, std::int32_t price) {
  // chosen and amounts share the index of ORDER, so k = 4 stands for the free hoods and k = 5 for
  // gang slot 4.
  for (std::size_t k = 0; k < ORDER.size(); ++k)
    if (chosen[k]) reveal(w, ORDER[k], buyer, amounts[k]);
  auto* gang = buyer < w.gang_slots.size() ? w.obj_mut(w.gang_slots[buyer].gang).data.get<Class::Gang>() : nullptr;
  if (!gang) base::fatal("internal error: entered unreachable code: gang slot holds a gang");
  // The price is not compared with the cash here, so that check belongs before the call.
  gang->cash -= static_cast<std::uint32_t>(price);
  core::money_trace::book(static_cast<std::uint32_t>(buyer), "informers bought", -std::int64_t{price});
  for (const ObjId id : informers)
    if (auto* t = w.obj_mut(id).data.get<Class::Informer>()) {
      // f_98 and f_9a are set together because sold requires both; where the layout has no f_9a,
      // f_98 decides alone.
      t->f_98 = 1;
      if (t->f_9a.has_value()) *t->f_9a = 1;
    }
}

std::vector<ObjId> available(const world::World& w) {
  std::vector<ObjId> out;
  for (const ObjId id : w.lists.rows[1])
    if (const auto* t = w.obj(id).data.get<Class::Informer>(); t && !sold(*t)) out.push_back(id);
  return out;
}

void store_knowledge(world::World& w, std::size_t buyer) {
  for (const ObjId id : available(w)) {
    const auto offer = knowledge(w, id, buyer);
    auto& entry = w.informer_knowledge[id];
    // The first five places of ORDER are gangs 0 to 3 and the free hoods. A buyer in slots 0 to 3
    // leaves the entry for his own gang untouched.
    for (std::size_t k = 0; k < 5; ++k)
      if (k != buyer) entry[k] = offer[k];
  }
}

}  // namespace sim::law::informer
