/*
 * Buys, sells and moves a gang's weapons and vehicles, and reads or cancels the payments its
 * lawyer holds in pairs. The buying, selling and moving calls test the holder, the counts and the
 * cash before they change anything, and hand back a ResError when a test fails. An unknown kind
 * where a price is needed, or an object that is not a gang, is fatal instead. Weapon counts sit in
 * the gang and lieutenant records, vehicles in child lists with an owner entry pointing back, and
 * bribes in the lawyer's pairs plus links numbered by pair index, so both halves must change
 * together.
 */
#include "sim/gangs/resources.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "formats/save/objects/gang.hpp"
#include "formats/save/objects/vehicle.hpp"
#include "sim/core/money_trace.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/law/police_car/new_car.hpp"
#include "sim/vehicles/vehicle_retire.hpp"
#include "sim/world/world.hpp"

namespace sim::gangs::resources {

namespace {

namespace rec = formats::save::objects::person;
using world::object::Class;

// Fatal rather than an error result, since a wrong id here is a caller's mistake and not something
// the player did.
rec::Gang& gang_of(world::World& w, ObjId g) {
  auto* r = w.obj_mut(g).data.get<Class::Gang>();
  if (!r) base::fatal("not a gang object");
  return *r;
}
const rec::Gang& gang_of(const world::World& w, ObjId g) {
  const auto* r = w.obj(g).data.get<Class::Gang>();
  if (!r) base::fatal("not a gang object");
  return *r;
}

// Kind k's place in record order.
constexpr std::size_t POS[6] = {0, 4, 3, 2, 1, 5};
// A kind past 5 is read as 5. Kind 1 gives place 4, which is stock_weapon3 in the tables below,
// and kind 7 gives place 5, the explosives. Giving and taking rely on this clamp, while trades
// stop in price().
std::size_t pos(std::uint32_t kind) { return POS[std::min<std::uint32_t>(kind, 5)]; }

// The fields must stand in the same order here, in stock_of, in held and in stock, because all
// four index with pos(). A change to one order alone would test one weapon and move another.
std::uint32_t& count_of(rec::Type1F& l, std::uint32_t kind) {
  std::uint32_t* f[6] = {&l.stock_weapon10, &l.stock_weapon9, &l.stock_weapon2, &l.stock_weapon1, &l.stock_weapon3, &l.stock_explosives};
  return *f[pos(kind)];
}
std::uint32_t& stock_of(rec::Gang& g, std::uint32_t kind) {
  std::uint32_t* f[6] = {&g.stock_weapon10, &g.stock_weapon9,  &g.stock_weapon2,
                         &g.stock_weapon1,  &g.stock_weapon3, &g.stock_explosives};
  return *f[pos(kind)];
}
// The record keeps cash unsigned. Reading it as signed makes a debt a negative number, which then
// fails the price tests instead of passing as a huge sum.
std::int32_t cash(const rec::Gang& g) { return static_cast<std::int32_t>(g.cash); }
// Works modulo 2^32, so a negative amount subtracts: 5000 with -3000 added gives 2000. The same
// signed amount is booked under the gang's index and the rule text.
void add_cash(rec::Gang& g, std::int64_t v, std::string_view rule) {
  g.cash = static_cast<std::uint32_t>(g.cash + static_cast<std::uint32_t>(v));
  core::money_trace::book(g.gang_index, rule, v);
}

std::uint32_t price(std::uint32_t kind) {
  if (kind > 5) base::fatal(base::cat("weapon kind ", kind, " out of range"));
  return WEAPON_PRICES[kind];
}
// The bound guards the three-entry price table, so an unknown kind stops here before any cash is
// compared or paid.
std::uint32_t vehicle_price(std::uint32_t kind) {
  if (kind > 2) base::fatal(base::cat("vehicle kind ", kind, " out of range"));
  return VEHICLE_PRICES[kind];
}

// The holder's vehicle list name; none for a class that holds none.
std::optional<std::string_view> list_of(const world::World& w, ObjId holder) {
  // buy_vehicle and move_vehicle turn a missing list into BadHolder, while vehicles() turns it
  // into an empty result.
  switch (w.obj(holder).cls) {
    case Class::Accountant: case Class::Lawyer: return world::link_names::VEHICLE;
    case Class::Gang: case Class::Lieutenant: return world::link_names::VEHICLES;
    default: return std::nullopt;
  }
}
// An accountant or lawyer has room for one vehicle. Gangs and lieutenants have no limit here.
bool staff_full(const world::World& w, ObjId holder) {
  const Class c = w.obj(holder).cls;
  return (c == Class::Accountant || c == Class::Lawyer) && !w.obj(holder).child_list(world::link_names::VEHICLE).empty();
}

// Goes by list order, so the earliest listed vehicle of the kind is the one sold or moved.
std::optional<ObjId> first_of_kind(const world::World& w, ObjId holder, std::uint32_t kind) {
  for (ObjId v : vehicles(w, holder))
    if (vehicle_kind(w, v) == kind) return v;
  return std::nullopt;
}

const rec::Type1B* lawyer_rec(const world::World& w, ObjId l) {
  return w.obj(l).data.get<Class::Lawyer>();
}

}  // namespace

std::string_view name(ResError e) {
  switch (e) {
    case ResError::NoneLeft: return "NoneLeft";
    case ResError::Full: return "Full";
    case ResError::NoMoney: return "NoMoney";
    case ResError::BadHolder: return "BadHolder";
  }
  return "?";
}

// ---- weapons ----

Result buy_weapon(world::World& w, ObjId g, ObjId l, std::uint32_t kind) {
  if (!w.obj(l).data.get<Class::Lieutenant>()) return ResError::BadHolder;
  (void)gang_of(w, g);
  // An unknown kind stops here, before the clamp in pos() could book it as explosives.
  const std::uint32_t p = price(kind);
  if (cash(gang_of(w, g)) < static_cast<std::int32_t>(p)) return ResError::NoMoney;
  // The 200th weapon is the last one allowed: a count of 199 passes and becomes 200. Money is
  // tested first, so a poor gang gets NoMoney even when the lieutenant is full.
  if (count_of(*w.obj_mut(l).data.get<Class::Lieutenant>(), kind) > 199) return ResError::Full;
  add_cash(gang_of(w, g), -std::int64_t{p}, "weapons bought");
  ++count_of(*w.obj_mut(l).data.get<Class::Lieutenant>(), kind);
  return std::nullopt;
}

// A holder who is not a lieutenant counts as holding nothing, so the answer is NoneLeft and not
// BadHolder.
Result sell_weapon(world::World& w, ObjId g, ObjId l, std::uint32_t kind) {
  if (!w.obj(l).data.get<Class::Lieutenant>() || held(w, l, kind) == 0) return ResError::NoneLeft;
  const std::uint32_t p = price(kind);
  // Half the price, rounded down: kind 2 costs 750 and brings 375.
  add_cash(gang_of(w, g), p / 2, "weapons sold");
  --count_of(*w.obj_mut(l).data.get<Class::Lieutenant>(), kind);
  return std::nullopt;
}

Result give_weapon(world::World& w, ObjId g, ObjId l, std::uint32_t kind) {
  if (!w.obj(l).data.get<Class::Lieutenant>()) return ResError::BadHolder;
  if (stock(w, g, kind) == 0) return ResError::NoneLeft;
  if (held(w, l, kind) >= 200) return ResError::Full;
  --stock_of(gang_of(w, g), kind);
  ++count_of(*w.obj_mut(l).data.get<Class::Lieutenant>(), kind);
  return std::nullopt;
}

// The mirror of give_weapon, with the same limit of 200 on the receiving side.
Result take_weapon(world::World& w, ObjId g, ObjId l, std::uint32_t kind) {
  if (!w.obj(l).data.get<Class::Lieutenant>()) return ResError::BadHolder;
  if (held(w, l, kind) == 0) return ResError::NoneLeft;
  // The test is "at least" because the stock can go past 200 by other ways: roster::release_squad
  // adds a lieutenant's whole counts without a limit.
  if (stock(w, g, kind) >= 200) return ResError::Full;
  ++stock_of(gang_of(w, g), kind);
  --count_of(*w.obj_mut(l).data.get<Class::Lieutenant>(), kind);
  return std::nullopt;
}

// Gives 0 for anyone but a lieutenant, so callers that need BadHolder test the class first.
std::uint32_t held(const world::World& w, ObjId l, std::uint32_t kind) {
  const auto* r = w.obj(l).data.get<Class::Lieutenant>();
  if (!r) return 0;
  const std::uint32_t f[6] = {r->stock_weapon10, r->stock_weapon9, r->stock_weapon2, r->stock_weapon1, r->stock_weapon3, r->stock_explosives};
  return f[pos(kind)];
}

std::uint32_t stock(const world::World& w, ObjId g, std::uint32_t kind) {
  const auto& r = gang_of(w, g);
  const std::uint32_t f[6] = {r.stock_weapon10, r.stock_weapon9, r.stock_weapon2,
                              r.stock_weapon1,  r.stock_weapon3, r.stock_explosives};
  return f[pos(kind)];
}

// ---- vehicles ----

std::optional<std::uint32_t> vehicle_kind(const world::World& w, ObjId v) {
  const auto& o = w.obj(v);
  if (o.cls == Class::Truck) return 1;
  if (o.cls != Class::Car) return std::nullopt;
  const auto* car = o.data.get<Class::Car>();
  if (!car || car->kind > 1) return std::nullopt;
  // Car kind 1 is vehicle kind 2, because 1 is taken by trucks. buy_vehicle turns this round when
  // it makes a car.
  return car->kind == 0 ? 0u : 2u;
}

// Returns a copy, so a caller may retire or move vehicles while going through the result.
std::vector<ObjId> vehicles(const world::World& w, ObjId holder) {
  const auto list = list_of(w, holder);
  if (!list) return {};
  const auto ids = w.obj(holder).child_list(*list);
  return {ids.begin(), ids.end()};
}

// A vehicle without a kind matches no number and is not counted.
std::size_t count_vehicles(const world::World& w, ObjId holder, std::uint32_t kind) {
  const auto ids = vehicles(w, holder);
  return static_cast<std::size_t>(std::ranges::count_if(ids, [&](ObjId v) { return vehicle_kind(w, v) == kind; }));
}

Result buy_vehicle(world::World& w, ObjId g, ObjId holder, std::uint32_t kind) {
  const auto list = list_of(w, holder);
  if (!list) return ResError::BadHolder;
  if (staff_full(w, holder)) return ResError::Full;
  const std::uint32_t p = vehicle_price(kind);
  if (cash(gang_of(w, g)) < static_cast<std::int32_t>(p)) return ResError::NoMoney;
  // The new vehicle starts at the gang's position, whoever is to hold it.
  const auto hq = gang_of(w, g).pos_2d0;
  const world::Pos at = world::Pos::at(hq.x, hq.y, hq.sx, hq.sy);
  const auto map = w.place_map_shared();
  add_cash(gang_of(w, g), -std::int64_t{p}, "cars bought");
  // A truck is made directly in the holder's list. A car is made for the gang first and then
  // attached to any other holder.
  if (kind == 1) {
    (void)law::police_car::new_bought_truck(w, *map, holder, *list, at);
    return std::nullopt;
  }
  const auto car = law::police_car::new_gang_car(w, *map, g, at, kind == 2 ? 1 : 0);
  if (car && holder != g) actions::attach(w, *car, holder, *list);
  return std::nullopt;
}

Result sell_vehicle(world::World& w, ObjId g, ObjId holder, std::uint32_t kind) {
  const auto v = first_of_kind(w, holder, kind);
  if (!v) return ResError::NoneLeft;
  // Half the price again: a truck brings 1500 and a convertible 2500.
  add_cash(gang_of(w, g), vehicle_price(kind) / 2, "cars sold");
  vehicles::vehicle_retire::retire_vehicle(w, *v, false);
  return std::nullopt;
}

Result move_vehicle(world::World& w, ObjId from, ObjId to, std::uint32_t kind) {
  const auto from_list = list_of(w, from), to_list = list_of(w, to);
  if (!to_list || !from_list) return ResError::BadHolder;
  // Tested before the search, so a full accountant or lawyer gives Full even when the giver has no
  // such vehicle.
  if (staff_full(w, to)) return ResError::Full;
  const auto v = first_of_kind(w, from, kind);
  if (!v) return ResError::NoneLeft;
  for (auto& l : w.obj_mut(from).children)
    if (l.field == *from_list) std::erase(l.ids, *v);
  auto& kids = w.obj_mut(to).children;
  auto it = std::ranges::find_if(kids, [&](const auto& l) { return l.field == *to_list; });
  // A holder may not have the list yet. push_back can move the lists in memory, so the iterator is
  // taken anew.
  if (it == kids.end()) {
    kids.push_back(world::object::ChildList{*to_list, {}});
    it = kids.end() - 1;
  }
  it->ids.push_back(*v);
  // The owner entry must name the list the vehicle now stands in, as remove_object uses it to find
  // the list to erase from.
  w.obj_mut(*v).owner = world::object::Owner{to, *to_list};
  return std::nullopt;
}

// ---- bribes ----

std::vector<Bribe> bribes(const world::World& w, ObjId lawyer) {
  std::vector<Bribe> out;
  const auto* l = lawyer_rec(w, lawyer);
  if (!l) return out;
  const auto& links = w.obj(lawyer).links;
  for (std::size_t i = 0; i < l->pairs.size(); ++i) {
    Bribe b{std::nullopt, i, l->pairs[i]};
    // The link's first index says which pair it belongs to, so the order of the links does not
    // matter. A pair without a matching link keeps an empty official.
    const auto it = std::ranges::find_if(links, [&](const auto& x) { return x.field == world::link_names::PAIRS_AT_4 && x.at[0] == i; });
    if (it != links.end()) b.official = it->target.to();
    out.push_back(b);
  }
  return out;
}

// The first entry for the official counts; later ones for the same official are not added.
std::uint32_t payroll_of(const world::World& w, ObjId lawyer, ObjId official) {
  for (const auto& b : bribes(w, lawyer))
    if (b.official == official) return b.pair.payment;
  return 0;
}

// Sums the pairs themselves, so payments without a linked official count too.
std::uint32_t payroll_total(const world::World& w, ObjId lawyer) {
  std::uint32_t sum = 0;
  if (const auto* l = lawyer_rec(w, lawyer))
    for (const auto& p : l->pairs) sum += p.payment;
  return sum;
}

bool cancel_bribe(world::World& w, ObjId lawyer, std::size_t index) {
  const auto* l = lawyer_rec(w, lawyer);
  if (!l || index >= l->pairs.size()) return false;
  auto& o = w.obj_mut(lawyer);
  auto& pairs = o.data.get<Class::Lawyer>()->pairs;
  pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(index));
  std::erase_if(o.links, [&](const auto& x) { return x.field == world::link_names::PAIRS_AT_4 && x.at[0] == index; });
  // Links after the cancelled pair move down with it. Cancelling 1 of 0, 1 and 2 drops link 1 and
  // turns link 2 into 1; otherwise bribes() would match the last official to no pair.
  for (auto& x : o.links)
    if (x.field == world::link_names::PAIRS_AT_4 && x.at[0] > index) --x.at[0];
  return true;
}

// Stops after the first match, because the indexes read before the cancelling are out of date
// after it.
bool cancel_bribe_of(world::World& w, ObjId lawyer, ObjId official) {
  for (const auto& b : bribes(w, lawyer))
    if (b.official == official) return cancel_bribe(w, lawyer, b.index);
  return false;
}

}  // namespace sim::gangs::resources
