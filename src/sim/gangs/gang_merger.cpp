/*
 * Sells a bankrupt gang to another gang at the end of a week. week_end collects the living,
 * solvent gangs, ranks them and picks the strongest that can pay; a computer buyer decides at
 * once, while for any other buyer the offer is parked in the week state. resolve later takes that
 * offer, directly or through auto_answer, and runs the succession for the victim's slot whatever
 * the answer was. Both ways of buying end in absorb, which moves tiles, people, vehicles and stock
 * and charges the price. The switch, the parked offer and the merger count are saved together in
 * one extension record.
 */
#include "sim/gangs/gang_merger.hpp"

#include <algorithm>
#include <bit>

#include "base/bytes.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/ai/gang_ai_turn.hpp"
#include "sim/core/ext_records.hpp"
#include "sim/core/money_trace.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/gang_week_update.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/gangs/succession.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/news/message_log.hpp"
#include "sim/people/hoods.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::gangs::gang_merger {

namespace {

namespace rec = formats::save::objects::person;
using world::object::Class;
using world::object::ObjId;
using Tile = world::GangTiles::Tile;

// Null for a slot past the end, an id past the objects or an object that is not a gang; the other
// functions use it as their validity check.
const rec::Gang* gang_at(const world::World& w, std::uint32_t slot) {
  if (slot >= w.gang_slots.size()) return nullptr;
  const ObjId g = w.gang_slots[slot].gang;
  if (g >= w.objects.size() || w.obj(g).cls != Class::Gang) return nullptr;
  return w.obj(g).data.get<Class::Gang>();
}
rec::Gang* gang_mut(world::World& w, ObjId g) {
  return g < w.objects.size() && w.obj(g).cls == Class::Gang ? w.obj_mut(g).data.get<Class::Gang>() : nullptr;
}

std::vector<ObjId> copy(const world::World& w, ObjId holder, std::string_view list) {
  const auto ids = w.obj(holder).child_list(list);
  return {ids.begin(), ids.end()};
}
std::size_t len(const world::World& w, ObjId holder, std::string_view list) {
  return w.obj(holder).child_list(list).size();
}

std::uint32_t slot_limit(const world::World& w) { return static_cast<std::uint32_t>(w.gang_count()); }
// The week state is read for slots 0 to 7; a higher slot counts as not alive.
bool alive(const world::World& w, std::uint32_t s) { return s < 8 && w.week_state.alive[s] != 0; }

std::array<const std::vector<Tile>*, 5> lists(const world::GangTiles& t) {
  return {&t.tiles_1dc, &t.tiles_1fc, &t.tiles_21c, &t.tiles_23c, &t.tiles_25c};
}

// Hoods of the second list, vehicles and weapon stock do not count, so a gang with nothing else is
// not put up for sale. The slot is not checked here; week_end has already found a gang in it.
bool nothing_to_hand_over(const world::World& w, std::uint32_t slot) {
  const ObjId g = w.gang_slots[slot].gang;
  if (len(w, g, world::link_names::HOODS_A) != 0) return false;
  for (const char* l : {world::link_names::LIEUTENANTS_A, world::link_names::LIEUTENANTS_B, world::link_names::GANGSTERS})
    if (len(w, g, l) != 0) return false;
  return std::ranges::all_of(lists(w.gang_slots[slot].tiles), [](const auto* l) { return l->empty(); });
}

}  // namespace

// The record keeps cash unsigned and debts wrap: 4294967196 reads as -100. A slot without a gang
// gives 0.
std::int32_t cash(const world::World& w, std::uint32_t slot) {
  const auto* g = gang_at(w, slot);
  return g ? static_cast<std::int32_t>(g->cash) : 0;
}

bool bankrupt(const world::World& w, std::uint32_t slot) { return gang_at(w, slot) && cash(w, slot) < 0; }

// Wider than bankrupt: a gang marked out of the game or with a life state other than 0 must go
// too. A missing life state counts as 0.
bool must_go(const world::World& w, std::uint32_t slot) {
  const auto* g = gang_at(w, slot);
  if (!g) return false;
  const auto life = w.obj(w.gang_slots[slot].gang).data.life_state().value_or(0);
  return g->out_of_game != 0 || life != 0 || static_cast<std::int32_t>(g->cash) < 0;
}

std::vector<Candidate> candidates(const world::World& w, std::uint32_t v) {
  std::vector<Candidate> out;
  for (std::uint32_t s = 0; s < std::min<std::uint32_t>(slot_limit(w), 8); ++s) {
    if (s == v || !alive(w, s) || !gang_at(w, s) || must_go(w, s)) continue;
    out.emplace_back(s, succession::gang_standing(w, w.gang_slots[s].gang));
  }
  return out;
}

// Each of size, holdings and cash earns up to 1000 points, measured against the best candidate, so
// a score has meaning just within one list. With sizes 10 and 5, holdings 4 and 8 and cash 0 and
// -200, both gangs score 1500: 1000 + 500 + 0 and 500 + 1000 + 0.
std::vector<std::uint64_t> scores(std::span<const Candidate> c) {
  const auto values = [](const books::Standing& s) { return std::array<std::int32_t, 3>{s.size, s.holdings, s.cash}; };
  std::array<std::uint64_t, 3> top{};
  for (const auto& [slot, st] : c)
    for (std::size_t k = 0; k < 3; ++k) top[k] = std::max<std::uint64_t>(top[k], std::max(values(st)[k], 0));
  std::vector<std::uint64_t> out;
  for (const auto& [slot, st] : c) {
    std::uint64_t score = 0;
    // Negative values count as 0, and a measure in which no candidate is above 0 is skipped, which
    // also avoids dividing by zero.
    for (std::size_t k = 0; k < 3; ++k)
      if (top[k] != 0) score += static_cast<std::uint64_t>(std::max(values(st)[k], 0)) * 1000 / top[k];
    out.push_back(score);
  }
  return out;
}

// Strongest first; equal scores go to the lower slot, so the order does not depend on how the
// candidates were listed.
std::vector<std::uint32_t> rank(std::span<const Candidate> c) {
  const auto sc = scores(c);
  std::vector<std::size_t> order(c.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
    return sc[a] != sc[b] ? sc[a] > sc[b] : c[a].first < c[b].first;
  });
  std::vector<std::uint32_t> out;
  for (const std::size_t i : order) out.push_back(c[i].first);
  return out;
}

// A weaker gang with the money wins over a stronger one without it. Cash equal to the price is
// enough.
std::optional<std::uint32_t> choose(std::span<const Candidate> c, std::int32_t price) {
  for (const std::uint32_t s : rank(c))
    for (const auto& [slot, st] : c)
      if (slot == s && st.cash >= price) return s;
  return std::nullopt;
}

// Part 0 is left out of the price. The sum is made in 64 bits and then held between 0 and
// 2147483647, so parts that add up to -2000 give a price of 0.
std::int32_t price_of(const economy::net_worth::NetWorthParts& parts) {
  std::int64_t sum = 0;
  for (std::size_t i = 1; i < 7; ++i) sum += parts.parts[i];
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, 2147483647));
}

std::int32_t price(const world::World& w, std::uint32_t slot) {
  return price_of(gang_week_update::gang_worth(w, slot));
}

// After paying, the buyer must still hold half its wage bill, rounded down. With cash 1000 and
// price 700, a bill of 601 is accepted (300 against 300) and one of 602 is not (300 against 301).
// A negative bill counts as 0.
bool ai_accepts(std::int32_t cash, std::int32_t price, std::int32_t bill) {
  return std::int64_t{cash} - price >= std::max(bill, 0) / 2;
}

// Leaders count as people as well: a lieutenant with 2 hoods of his own and one squad of 4 adds 1
// + 2 + 1 + 4 = 8. A slot without a gang gives two zeros.
std::pair<std::uint32_t, std::uint32_t> preview(const world::World& w, std::uint32_t slot) {
  if (!gang_at(w, slot)) return {0, 0};
  const ObjId g = w.gang_slots[slot].gang;
  auto people = static_cast<std::uint32_t>(len(w, g, world::link_names::HOODS_A) + len(w, g, world::link_names::GANGSTERS));
  for (const char* l : {world::link_names::LIEUTENANTS_A, world::link_names::LIEUTENANTS_B})
    for (const ObjId lt : w.obj(g).child_list(l)) {
      people += 1 + static_cast<std::uint32_t>(len(w, lt, world::link_names::HOODS_A));
      for (const ObjId sq : w.obj(lt).child_list(world::link_names::TYPE1C)) people += 1 + static_cast<std::uint32_t>(len(w, sq, world::link_names::HOODS));
    }
  std::uint32_t props = 0;
  for (const auto* l : lists(w.gang_slots[slot].tiles)) props += static_cast<std::uint32_t>(l->size());
  return {people, props};
}

// Both slots must exist, or at() throws. Whether the buyer can pay is for the caller to check.
void absorb(world::World& w, std::uint32_t v, std::uint32_t o, std::int32_t price) {
  const ObjId V = w.gang_slots.at(v).gang, B = w.gang_slots.at(o).gang;
  const auto map = w.place_map_shared();
  // A copy, since moving tiles to the buyer can change the slot's own lists during the loops.
  const world::GangTiles props = w.gang_slots[v].tiles;
  for (const auto* list : {&props.tiles_1dc, &props.tiles_1fc, &props.tiles_23c, &props.tiles_25c})
    for (const Tile& t : *list) {
      const auto at = succession::tile_place(w, t);
      if (!at) continue;
      const auto c = map::tile_controller::controller_of(w, at->first, at->second);
      if (!c) continue;
      // Tiles go over if the victim controls them itself or through something that belongs to it.
      // This is asked before the people move, while their gang is still the victim.
      if (*c != V && map::tile_controller::gang_of(w, *c) != V) continue;
      map::tile_controller::set_controller_on(w, map, at->first, at->second, true, B);
    }
  // This list is handed over by owner, not by controller, and a tile the victim no longer owns is
  // skipped.
  for (const Tile& t : props.tiles_21c) {
    const auto at = succession::tile_place(w, t);
    if (at && map::tile_controller::owner_of(w, at->first, at->second) == V)
      map::tile_controller::set_owner(w, at->first, at->second, true, B);
  }
  // Lieutenants are dissolved and gangsters turned into hoods first, so that the loop over the
  // hood list below carries them to the buyer as well.
  ai::gang_ai_turn::dissolve_lieutenants(w, V);
  for (const ObjId c : copy(w, V, world::link_names::GANGSTERS))
    if (const auto h = roster::convert_to_hood(w, c)) actions::attach(w, *h, V, world::link_names::HOODS_A);
  for (const ObjId h : copy(w, V, world::link_names::HOODS_A)) {
    actions::detach(w, h);
    // Links to the old squad leader and lieutenant, and the old routes, would otherwise follow the
    // hood into the new gang.
    world::person_links::set_squad_leader(w, h, std::nullopt);
    world::person_links::set_lieutenant(w, h, std::nullopt);
    const Class c = w.obj(h).cls;
    if (c == Class::Hood)
      if (auto* hb = w.obj_mut(h).data.part<rec::HoodBase>()) hb->routes.clear();
    std::erase_if(w.obj_mut(h).links,
                  [](const auto& l) { return l.field.starts_with("routes") || l.field.starts_with(world::link_names::ROUTE_PREFIX); });
    const auto n = static_cast<std::uint8_t>(c);
    if (n >= static_cast<std::uint8_t>(Class::Civilian) && n <= static_cast<std::uint8_t>(Class::Informer))
      if (auto* p = w.obj_mut(h).data.part<rec::Person>()) p->route.reset();
    roster::add_member(w, B, h);
    actions::attach(w, h, B, world::link_names::HOODS_A);
    world::person_links::set_gang(w, h, B);
  }
  for (const ObjId car : copy(w, V, world::link_names::VEHICLES)) actions::attach(w, car, B, world::link_names::VEHICLES);
  if (auto* vr = gang_mut(w, V)) {
    std::uint32_t* from[] = {&vr->stock_weapon10, &vr->stock_weapon9, &vr->stock_weapon2,
                             &vr->stock_weapon1,  &vr->stock_weapon3, &vr->stock_explosives};
    std::array<std::uint32_t, 6> stock{};
    // Each stock is zeroed as it is read, so it is moved and not doubled. The two pointer arrays
    // must keep the same order, or weapons would change type.
    for (std::size_t i = 0; i < 6; ++i) stock[i] = std::exchange(*from[i], 0u);
    if (auto* br = gang_mut(w, B)) {
      std::uint32_t* to[] = {&br->stock_weapon10, &br->stock_weapon9, &br->stock_weapon2,
                             &br->stock_weapon1,  &br->stock_weapon3, &br->stock_explosives};
      for (std::size_t i = 0; i < 6; ++i) *to[i] += stock[i];
      // The price leaves the buyer, and absorb does not credit it to the victim.
      br->cash -= static_cast<std::uint32_t>(price);
      core::money_trace::book(br->gang_index, "merger price", -std::int64_t{price});
    }
  }
  w.week_state.merger_count += 1;
  if (const auto* br = gang_mut(w, B)) {
    const auto& p = br->pos_2d0;
    const world::Pos at{p.x, p.y, static_cast<std::int8_t>(p.sx), static_cast<std::int8_t>(p.sy)};
    // Each living gang in the first 8 slots gets the message in its own log; absorb does not clear
    // the victim's alive flag.
    for (std::uint32_t s = 0; s < w.gang_bytes() && s < 8; ++s)
      if (alive(w, s)) news::message_log::merger(w.logs, w, static_cast<std::uint8_t>(s), V, B, at);
  }
  w.reindex();
}

// Returns NOT_CONSIDERED with price 0 if mergers are off, the gang is not bankrupt, it has nothing
// to hand over or no candidate is left. The price is filled in from then on, even when none can
// pay it.
Outcome week_end(world::World& w, std::uint32_t v) {
  Outcome out;
  if (!w.week_state.merger_on || v >= w.gang_count() || !bankrupt(w, v)) return out;
  if (nothing_to_hand_over(w, v)) return out;
  const auto cands = candidates(w, v);
  if (cands.empty()) return out;
  out.price = static_cast<std::uint32_t>(price(w, v));
  const auto o = choose(cands, static_cast<std::int32_t>(out.price));
  if (!o) {
    out.kind = NONE_CAN_PAY;
    return out;
  }
  out.buyer = *o;
  if (w.computer_gangs[*o] != 0) {
    const std::int32_t bill = people::hoods::wage_bill(w, w.gang_slots[*o].gang);
    if (ai_accepts(cash(w, *o), static_cast<std::int32_t>(out.price), bill)) {
      absorb(w, v, *o, static_cast<std::int32_t>(out.price));
      out.kind = MERGED;
    } else {
      out.kind = DECLINED;
    }
    return out;
  }
  // There is room for one parked offer. While it waits, a further sale to a buyer that is not
  // computer-run is declined at once, with buyer and price still reported.
  if (w.week_state.pending_offer) {
    out.kind = DECLINED;
    return out;
  }
  w.week_state.pending_offer =
      world::MergerOffer{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(*o), static_cast<std::int32_t>(out.price)};
  out.kind = OFFERED;
  return out;
}

// False can mean a refusal, no offer, a dead victim or a buyer that can no longer pay; in the
// first and last cases the succession below still runs.
bool resolve(world::World& w, bool accept) {
  // The offer is taken out before anything else, so a second call finds none and cannot sell the
  // gang twice.
  const auto offer = std::exchange(w.week_state.pending_offer, std::nullopt);
  if (!offer) return false;
  const std::uint32_t limit = std::min<std::uint32_t>(slot_limit(w), 8);
  const std::uint32_t v = offer->victim, o = offer->buyer;
  if (v >= limit || !alive(w, v)) return false;
  bool merged = false;
  // The buyer's state and cash are checked again, as both may have changed since the offer was
  // parked.
  if (accept && o < limit && alive(w, o) && cash(w, o) >= offer->price) {
    absorb(w, v, o, offer->price);
    merged = true;
  }
  succession::world_succession_with_clock(w, v, [] { return std::uint32_t{0}; });
  // Checked after the succession, which may have put the slot back in order; a gang that still
  // must go loses its alive flag.
  if (v < w.gang_count() && gang_at(w, v) && must_go(w, v)) w.week_state.alive[v] = 0;
  return merged;
}

// True means that an offer was answered, not that a merger took place. Any setting other than ask
// or yes refuses.
bool auto_answer(world::World& w) {
  const std::uint8_t a = w.rules.merger_answer;
  if (a == ANSWER_ASK || !w.week_state.pending_offer) return false;
  resolve(w, a == ANSWER_YES);
  return true;
}

// The payload is 12 bytes: the switch, an offer flag, victim, buyer, then price and merger count
// in 4 bytes each. With mergers off nothing is written, so the count is not saved either.
std::optional<std::vector<std::uint8_t>> fan_records(const world::World& w) {
  if (!w.week_state.merger_on) return std::nullopt;
  const auto& p = w.week_state.pending_offer;
  std::vector<std::uint8_t> b = {1, static_cast<std::uint8_t>(p ? 1 : 0), p ? p->victim : std::uint8_t{0},
                                 p ? p->buyer : std::uint8_t{0}};
  base::put_u32(b, static_cast<std::uint32_t>(p ? p->price : 0));
  base::put_u32(b, static_cast<std::uint32_t>(w.week_state.merger_count));
  return core::ext_records::record(TAG, b);
}

std::expected<void, std::string> load_fan_records(world::World& w, std::span<const std::uint8_t> area) {
  struct Found {
    bool on;
    std::optional<world::MergerOffer> offer;
    std::int32_t count;
  };
  std::optional<Found> found;
  auto r = core::ext_records::scan(area, TAG, "merger", [&](std::span<const std::uint8_t> p, std::uint64_t t)
                                       -> std::expected<void, std::string> {
    // A payload that is too short is passed over without an error, while an offer naming a slot
    // past 7 fails the load, as the week state covers 8 slots.
    if (p.size() < 12) return {};
    Found f{(p[0] & 1) != 0, std::nullopt, static_cast<std::int32_t>(base::le32(p, 8))};
    if (p[1] != 0) {
      if (p[2] > 7 || p[3] > 7)
        return std::unexpected(base::cat("merger record at byte ", t, ": offer slot past 7"));
      f.offer = world::MergerOffer{p[2], p[3], static_cast<std::int32_t>(base::le32(p, 4))};
    }
    found = f;
    return {};
  });
  if (!r) return r;
  // The last usable record wins, and it is applied after the scan has succeeded; without one the
  // week state stays as it was.
  if (found) {
    w.week_state.merger_on = found->on;
    w.week_state.pending_offer = found->offer;
    w.week_state.merger_count = found->count;
  }
  return {};
}

}  // namespace sim::gangs::gang_merger
