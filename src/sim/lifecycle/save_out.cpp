/*
 * Copies a running world into a save record, object by object, and then finishes that record for
 * writing. The first half takes the world as const: almost every object record starts as a copy
 * made by data, a builder fills its nested records from the world's child lists without the dead
 * children, and to_objects and to_save put the results in their chunks. The second half works on
 * the world itself: game_save_with brings it into the saved layout, settles the tile flags, calls
 * to_save, prunes the seen lists and then rewrites references and tile headers in the output. The
 * order of its steps matters, since several read what an earlier one wrote. An object of an
 * unexpected class ends the save through stop.
 */
#include "sim/lifecycle/save_out.hpp"

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/law/patrol/officer/prune.hpp"
#include "sim/lifecycle/refs_out.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"

namespace sim::lifecycle::save_out {

using world::object::Class;
using world::object::ObjData;
using world::object::ObjId;

std::string show(ObjId id) { return base::cat("ObjId(", id, ")"); }

std::string show(const ObjData& d) {
  std::string out = base::cat(world::object::class_name(d.cls()), "(");
  std::visit([&](const auto& box) { out += formats::save::objects::debug(*box); }, d.variant());
  out += ")";
  return out;
}

// Must not return: callers dereference the pointer they have just tested, or end without a return
// value, straight after calling it.
void stop(std::string_view message) { base::fatal(message); }

namespace {

// The cast keeps the 16 bits and changes only how they read: a serial of 40000 is stored as
// -25536.
void stamp(std::vector<p::Route>& routes, std::uint16_t serial) {
  for (auto& r : routes) r.head.g_79d59c = static_cast<std::int16_t>(serial);
}

// The classes whose flag bits data clears in the saved layout. Gang is among them, although
// out_any_hood does not accept a gang.
bool hood_class(Class c) {
  return c == Class::Accountant || c == Class::Lawyer || c == Class::Gangster || c == Class::Hood || c == Class::Gang ||
         c == Class::Lieutenant;
}

// The prepared record of a class; a wrong class stops with the message.
template <Class C>
world::object::RecordOf<C> take(const world::World& w, ObjId id, std::string_view what) {
  // data returns a copy of its own, so the record can be moved out below without touching the
  // world's object.
  ObjData d = data(w, id);
  auto* r = d.get<C>();
  if (!r) stop(base::cat("save_out: ", show(id), " ", what));
  return std::move(*r);
}

// As take, the message followed by the object's data.
template <Class C>
world::object::RecordOf<C> take_shown(const world::World& w, ObjId id, std::string_view what) {
  ObjData d = data(w, id);
  auto* r = d.get<C>();
  if (!r) stop(base::cat("save_out: ", show(id), " ", what, ": ", show(d)));
  return std::move(*r);
}

// Calls f for each live child of the named lists, in stored order. The element type is whatever f
// returns, so the same helper serves plain records and variants. With no live child the result is
// empty.
template <class F>
auto each_kid(const world::World& w, ObjId id, std::string_view list, F f) {
  std::vector<decltype(f(ObjId{}))> out;
  for (ObjId k : out_kids(w, id, list)) out.push_back(f(k));
  return out;
}

// Spreads the bits of each byte into the later ones. The second byte must be done first, because
// the third takes the first byte's bits through it: {1, 2, 4} becomes {1, 3, 7}.
std::array<std::uint8_t, 3> cumulative(std::array<std::uint8_t, 3> b) {
  b[1] |= b[0];
  b[2] |= b[1];
  return b;
}

std::vector<p::Type11> t11_kids(const world::World& w, ObjId id, std::string_view list) {
  return each_kid(w, id, list, [&](ObjId k) { return out_t11(w, k); });
}

std::vector<v::RoadVehicle> roads(const world::World& w, ObjId id, std::string_view list) {
  return each_kid(w, id, list, [&](ObjId k) { return out_road(w, k); });
}

std::vector<p::CrimeEvent> events(const world::World& w, ObjId id) {
  return each_kid(w, id, world::link_names::EVENTS,
                  [&](ObjId k) { return take_shown<Class::CrimeEvent>(w, k, "is not a crime event"); });
}

// The counterpart of each_kid for the world's own id lists: dead ids are skipped and the order of
// the rest is kept.
template <class T, class F>
std::vector<T> each_live(const world::World& w, std::span<const ObjId> ids, F f) {
  std::vector<T> out;
  for (ObjId id : ids)
    if (!w.is_dead(id)) out.push_back(f(id));
  return out;
}

// The slot is indexed without a check here, so the caller makes sure that it exists, as to_objects
// does by testing the number of slots.
ch::ChunkGang chunk_gang(const world::World& w, std::size_t slot) {
  return ch::ChunkGang{out_gang(w, w.gang_slots[slot].gang), out_stats(w, slot)};
}

}  // namespace

// Writes the current serial into every order head the record carries, so that a copy made for the
// save agrees with the world's serial. The early return compares class numbers, so it relies on
// the enum keeping the person classes between Civilian and Informer.
void stamp_order_serials(ObjData& d, std::uint16_t serial) {
  Class c = d.cls();
  auto n = static_cast<std::uint8_t>(c);
  if (n < static_cast<std::uint8_t>(Class::Civilian) || n > static_cast<std::uint8_t>(Class::Informer)) return;
  // The person's own route is optional and is stamped for any class in the range that has one; the
  // switch then adds the route lists particular to a class.
  if (auto* person = d.part<p::Person>(); person && person->route)
    person->route->head.g_79d59c = static_cast<std::int16_t>(serial);
  switch (c) {
    case Class::Policeman: stamp(d.get<Class::Policeman>()->routes, serial); break;
    case Class::FbiAgent: stamp(d.get<Class::FbiAgent>()->routes, serial); break;
    case Class::PoliceSquad: stamp(d.get<Class::PoliceSquad>()->base.routes, serial); break;
    case Class::FbiLeader: stamp(d.get<Class::FbiLeader>()->base.routes, serial); break;
    case Class::Hood: stamp(d.get<Class::Hood>()->base.routes, serial); break;
    // Here and in the cases below, the record has a route list of its own besides the one in its
    // base. They are separate vectors, so both need the stamp.
    case Class::Accountant: {
      auto& r = *d.get<Class::Accountant>();
      stamp(r.base.routes, serial);
      stamp(r.routes, serial);
      break;
    }
    case Class::Lawyer: {
      auto& r = *d.get<Class::Lawyer>();
      stamp(r.base.routes, serial);
      stamp(r.routes, serial);
      for (auto& item : r.items) item.head.g_79d59c = static_cast<std::int16_t>(serial);
      break;
    }
    case Class::Gangster: {
      auto& r = *d.get<Class::Gangster>();
      stamp(r.base.base.routes, serial);
      stamp(r.routes, serial);
      break;
    }
    case Class::Lieutenant: {
      auto& r = *d.get<Class::Lieutenant>();
      // The lieutenant's record wraps a gangster's, so its two route lists sit one wrapper deeper
      // than in the case above.
      stamp(r.base.base.base.routes, serial);
      stamp(r.base.routes, serial);
      for (auto& plan : r.plans_a) plan.head.g_79d59c = static_cast<std::int16_t>(serial);
      for (auto& plan : r.plans_b) plan.head.g_79d59c = static_cast<std::int16_t>(serial);
      break;
    }
    default: break;
  }
}

// An object may have more than one child list of the same name; their live ids are joined in
// stored order. Lists {4, 7} and {9} with 7 dead give {4, 9}. No such list gives an empty result.
std::vector<ObjId> out_kids(const world::World& w, ObjId id, std::string_view list) {
  std::vector<ObjId> out;
  for (const auto& cl : w.obj(id).children)
    if (cl.field == list)
      for (ObjId k : cl.ids)
        if (!w.is_dead(k)) out.push_back(k);
  return out;
}

// The common source of records for the builders. It works on a copy, so stamping serials and
// clearing bits leave the world as it was. Builders should read through it and not from
// w.obj(id).data, or the record would go out with old serials.
ObjData data(const world::World& w, ObjId id) {
  ObjData d = w.obj(id).data;
  stamp_order_serials(d, w.order_serial);
  // Clears bits 12 to 17 of the flags and keeps the others: 0x41001 becomes 0x40001. Both
  // conditions must hold, so a world not yet in the saved layout keeps these bits.
  if (w.saved_layout && hood_class(d.cls()))
    if (auto* hb = d.part<p::HoodBase>()) hb->flags &= ~std::uint32_t{0x3F000};
  return d;
}

p::Type11 out_t11(const world::World& w, ObjId id) { return take<Class::Policeman>(w, id, "is not type 0x11"); }

// The child lists decide who the members are and which vehicle is used: whatever the copied record
// held in these two fields is replaced.
p::Type12 out_t12(const world::World& w, ObjId id) {
  auto r = take<Class::PoliceSquad>(w, id, "is not type 0x12");
  r.members = t11_kids(w, id, world::link_names::MEMBERS);
  r.vehicle = out_vehicle(w, id);
  return r;
}

// Needs the widened bits, which is why out_object sends this class here instead of copying it
// plainly.
p::Type13 out_t13(const world::World& w, ObjId id) {
  auto r = take<Class::FbiAgent>(w, id, "is not type 0x13");
  r.bits_90 = cumulative(r.bits_90);
  return r;
}

// The leader's bits are widened through its base, and those of the members by out_t13, so both
// come out in the same form.
p::Type14 out_t14(const world::World& w, ObjId id) {
  auto r = take<Class::FbiLeader>(w, id, "is not type 0x14");
  r.base.bits_90 = cumulative(r.base.bits_90);
  r.members = each_kid(w, id, world::link_names::MEMBERS, [&](ObjId k) { return out_t13(w, k); });
  r.vehicle = out_vehicle(w, id);
  return r;
}

p::Type1A out_t1a(const world::World& w, ObjId id) {
  auto r = take<Class::Accountant>(w, id, "is not type 0x1A");
  r.vehicle = out_vehicle(w, id);
  return r;
}

p::Type1B out_t1b(const world::World& w, ObjId id) {
  auto r = take<Class::Lawyer>(w, id, "is not type 0x1B");
  r.vehicle = out_vehicle(w, id);
  return r;
}

p::Type1C out_t1c(const world::World& w, ObjId id) {
  auto r = take<Class::Gangster>(w, id, "is not type 0x1C");
  out_garage(w, id, r.garage);
  r.hoods = out_hoods(w, id, world::link_names::HOODS);
  return r;
}

// Garage and first hood list belong to the gangster record inside this one and are filled through
// base; the other lists are the lieutenant's own. Each gangster below goes through out_t1c and so
// brings its own garage and hoods along.
p::Type1F out_t1f(const world::World& w, ObjId id) {
  auto r = take<Class::Lieutenant>(w, id, "is not type 0x1F");
  out_garage(w, id, r.base.garage);
  r.base.hoods = out_hoods(w, id, world::link_names::HOODS);
  r.hoods_a = out_hoods(w, id, world::link_names::HOODS_A);
  r.hoods_b = out_hoods(w, id, world::link_names::HOODS_B);
  r.type1c = each_kid(w, id, world::link_names::TYPE1C, [&](ObjId k) { return out_t1c(w, k); });
  r.vehicles = roads(w, id, world::link_names::VEHICLES);
  return r;
}

p::Type20 out_t20(const world::World& w, ObjId id) {
  auto r = take<Class::Mayor>(w, id, "is not type 0x20");
  out_garage(w, id, r.garage);
  return r;
}

// One group for each child list whose name starts with the prefix. A group whose children are all
// dead stays as an empty entry, so later groups keep their position: sizes 2, 0, 1 and not 2, 1.
std::vector<std::vector<ObjId>> squad_groups(const world::World& w, ObjId id) {
  std::vector<std::vector<ObjId>> out;
  for (const auto& cl : w.obj(id).children) {
    if (!cl.field.starts_with(world::link_names::TYPE12_PREFIX)) continue;
    auto& g = out.emplace_back();
    for (ObjId k : cl.ids)
      if (!w.is_dead(k)) g.push_back(k);
  }
  return out;
}

p::Type21 out_t21(const world::World& w, ObjId id) {
  auto r = take<Class::PoliceHead>(w, id, "is not type 0x21");
  out_garage(w, id, r.garage);
  r.events = events(w, id);
  // The copied record may already hold groups, and the loop appends; without the clear they would
  // be written twice.
  r.type12.v.clear();
  for (const auto& g : squad_groups(w, id)) {
    auto& list = r.type12.v.emplace_back();
    for (ObjId k : g) list.push_back(out_t12(w, k));
  }
  r.type11 = t11_kids(w, id, world::link_names::TYPE11);
  r.vehicles = roads(w, id, world::link_names::VEHICLES);
  return r;
}

p::Type22 out_t22(const world::World& w, ObjId id) {
  auto r = take<Class::FbiHead>(w, id, "is not type 0x22");
  out_garage(w, id, r.garage);
  r.events = events(w, id);
  r.type14 = each_kid(w, id, world::link_names::TYPE14, [&](ObjId k) { return out_t14(w, k); });
  r.type13 = each_kid(w, id, world::link_names::TYPE13, [&](ObjId k) { return out_t13(w, k); });
  r.vehicles = roads(w, id, world::link_names::VEHICLES);
  return r;
}

p::Type23 out_t23(const world::World& w, ObjId id) {
  auto r = take<Class::DockGroup>(w, id, "is not type 0x23");
  r.members = each_kid(w, id, world::link_names::MEMBERS, [&](ObjId k) { return take_shown<Class::DockPerson>(w, k, "is not type 0x19"); });
  return r;
}

p::Gang out_gang(const world::World& w, ObjId id) {
  auto r = take<Class::Gang>(w, id, "is not a gang");
  // Only the first live child counts; further accountants or lawyers in the list are not written.
  auto first = [&](std::string_view list) -> std::optional<ObjId> {
    auto kids = out_kids(w, id, list);
    if (kids.empty()) return std::nullopt;
    return kids.front();
  };
  // Emptied first so that a gang without a live accountant or lawyer does not keep the one from
  // its copied record.
  r.t1a.reset();
  r.t1b.reset();
  if (auto k = first(world::link_names::ACCOUNTANT)) r.t1a = out_t1a(w, *k);
  if (auto k = first(world::link_names::LAWYER)) r.t1b = out_t1b(w, *k);
  out_garage(w, id, r.garage);
  r.t1f_a = each_kid(w, id, world::link_names::LIEUTENANTS_A, [&](ObjId k) { return out_t1f(w, k); });
  r.t1f_b = each_kid(w, id, world::link_names::LIEUTENANTS_B, [&](ObjId k) { return out_t1f(w, k); });
  r.t1c = each_kid(w, id, world::link_names::GANGSTERS, [&](ObjId k) { return out_t1c(w, k); });
  r.hoods_a = out_hoods(w, id, world::link_names::HOODS_A);
  r.hoods_b = out_hoods(w, id, world::link_names::HOODS_B);
  r.any.v = each_kid(w, id, world::link_names::ANY, [&](ObjId k) { return out_any_hood(w, k); });
  r.vehicles = roads(w, id, world::link_names::VEHICLES);
  return r;
}

v::Train out_train(const world::World& w, ObjId id) {
  auto r = take<Class::Train>(w, id, "is not the train");
  auto kids = out_kids(w, id, world::link_names::CARRIAGES);
  // As with the squad groups, the loop appends, so carriages from the copied record have to go
  // first.
  r.carriages.v.clear();
  for (ObjId k : kids) r.carriages.v.push_back(take_shown<Class::TrainCarriage>(w, k, "is not a carriage"));
  return r;
}

// Accepts the class Hood alone, not the other hood classes. The context serves only the message,
// which tells where the object was listed, its life state and whether it was removed; the last two
// are separate things.
p::Hood out_hood_in(const world::World& w, ObjId id, std::string_view context) {
  ObjData d = data(w, id);
  auto* r = d.get<Class::Hood>();
  if (!r) {
    auto life = d.life_state();
    stop(base::cat("save_out: ", show(id), " in ", context, " is not a hood: class ", world::object::class_name(d.cls()),
                   ", life state ", life ? base::cat("Some(", int{*life}, ")") : std::string("None"), ", removed ",
                   w.is_dead(id) ? "true" : "false"));
  }
  return std::move(*r);
}

std::vector<p::Hood> out_hoods(const world::World& w, ObjId id, std::string_view list) {
  std::string context = base::cat(show(id), " (", world::object::class_name(w.obj(id).cls), ").", list);
  return each_kid(w, id, list, [&](ObjId k) { return out_hood_in(w, k, context); });
}

// Chooses the builder by class, so that records with a vehicle, garage or hoods of their own get
// them filled in. A gang or any class not named here stops the save.
p::AnyHood out_any_hood(const world::World& w, ObjId id) {
  switch (w.obj(id).data.cls()) {
    case Class::Accountant: return out_t1a(w, id);
    case Class::Lawyer: return out_t1b(w, id);
    case Class::Gangster: return out_t1c(w, id);
    case Class::Hood: return out_hood_in(w, id, "?");
    case Class::Lieutenant: return out_t1f(w, id);
    default: stop(base::cat("save_out: ", show(id), " (", show(w.obj(id).data), ") is not a hood class"));
  }
}

v::Car out_car(const world::World& w, ObjId id) { return take_shown<Class::Car>(w, id, "is not a car"); }
v::Truck out_truck(const world::World& w, ObjId id) { return take_shown<Class::Truck>(w, id, "is not a truck"); }

// The two classes are tried in turn and the match decides which alternative the result holds;
// anything else stops.
v::RoadVehicle out_road(const world::World& w, ObjId id) {
  ObjData d = data(w, id);
  if (auto* t = d.get<Class::Truck>()) return v::RoadVehicle(std::move(*t));
  if (auto* c = d.get<Class::Car>()) return v::RoadVehicle(std::move(*c));
  stop(base::cat("save_out: ", show(id), " is not a road vehicle: ", show(d)));
}

// None when the object has no live vehicle; with several, the first in list order is taken.
std::optional<v::RoadVehicle> out_vehicle(const world::World& w, ObjId id) {
  auto kids = out_kids(w, id, world::link_names::VEHICLE);
  if (kids.empty()) return std::nullopt;
  return out_road(w, kids.front());
}

// Replaces the two vehicle lists of the garage passed in and leaves its other fields as the
// caller's copy had them.
void out_garage(const world::World& w, ObjId id, v::Garage& g) {
  g.cars = each_kid(w, id, world::link_names::GARAGE_CARS, [&](ObjId k) { return out_car(w, k); });
  g.trucks = each_kid(w, id, world::link_names::GARAGE_TRUCKS, [&](ObjId k) { return out_truck(w, k); });
}

// Classes that nest other records, or whose bits need widening, go through their builder; the rest
// are copied as they are. A new class with children must not use the plain copy, or its children
// would be written from the stored record instead of the child lists.
ch::Object out_object(const world::World& w, ObjId id) {
  ObjData d = data(w, id);
  // Dereferences without a test, so the class given must be the one the switch has just matched.
  auto copy = [&]<Class C>() { return ch::Object(std::move(*d.get<C>())); };
  switch (d.cls()) {
    case Class::Plain: return copy.operator()<Class::Plain>();
    case Class::Smoke: return copy.operator()<Class::Smoke>();
    case Class::Tram: return copy.operator()<Class::Tram>();
    case Class::Train: return ch::Object(out_train(w, id));
    case Class::Vehicle0B: return copy.operator()<Class::Vehicle0B>();
    case Class::Truck: return copy.operator()<Class::Truck>();
    case Class::Car: return copy.operator()<Class::Car>();
    case Class::Actor: return copy.operator()<Class::Actor>();
    case Class::Civilian: return copy.operator()<Class::Civilian>();
    case Class::Policeman: return copy.operator()<Class::Policeman>();
    case Class::PoliceSquad: return ch::Object(out_t12(w, id));
    case Class::FbiAgent: return ch::Object(out_t13(w, id));
    case Class::FbiLeader: return ch::Object(out_t14(w, id));
    case Class::Judge: return copy.operator()<Class::Judge>();
    case Class::Attorney: return copy.operator()<Class::Attorney>();
    case Class::CityPerson: return copy.operator()<Class::CityPerson>();
    case Class::DockPerson: return copy.operator()<Class::DockPerson>();
    case Class::Accountant: return ch::Object(out_t1a(w, id));
    case Class::Lawyer: return ch::Object(out_t1b(w, id));
    case Class::Gangster: return ch::Object(out_t1c(w, id));
    case Class::Hood: return copy.operator()<Class::Hood>();
    case Class::Gang: return ch::Object(out_gang(w, id));
    case Class::Lieutenant: return ch::Object(out_t1f(w, id));
    case Class::Mayor: return ch::Object(out_t20(w, id));
    case Class::PoliceHead: return ch::Object(out_t21(w, id));
    case Class::FbiHead: return ch::Object(out_t22(w, id));
    case Class::DockGroup: return ch::Object(out_t23(w, id));
    case Class::Informer: return copy.operator()<Class::Informer>();
    default: stop(base::cat("save_out: ", show(id), " cannot be a chunk-15 object: ", show(d)));
  }
}

// A slot out of range throws, because of at(). A delivery carries its vehicle as a whole record,
// not as an id, so a vehicle that is neither car nor truck stops the save.
ch::GangStats out_stats(const world::World& w, std::size_t slot) {
  const world::GangSlot& s = w.gang_slots.at(slot);
  ch::GangStats out;
  out.figures.v.assign(s.stats.begin(), s.stats.end());
  for (const world::Delivery& d : s.deliveries) {
    ch::Delivery sd;
    sd.vehicle = out_road(w, d.vehicle);
    sd.flags = d.flags;
    sd.amount = d.amount;
    sd.coord_0 = d.coords[0];
    sd.coord_1 = d.coords[1];
    sd.coord_2 = d.coords[2];
    sd.coord_3 = d.coords[3];
    out.deliveries.push_back(std::move(sd));
  }
  return out;
}

ch::Objects to_objects(const world::World& w) {
  // The world is const here, so with live entries in the goal cache the work is done on a copy.
  // The recursion ends only if the copy starts with a count of 0; keep that in mind when changing
  // how a world is copied.
  if (w.objects.goal_cache().live != 0) {
    world::World copy = w;
    return to_objects(copy);
  }
  // Slots 0 and 1 are written without a further test below, hence the minimum of two. Slots 2 and
  // 3 are optional, and those from 4 on go to fan_gangs: with six slots it receives slots 4 and 5.
  if (w.gang_slots.size() < 2)
    stop(base::cat("save_out: the world has ", w.gang_slots.size(), " gang slots, at least 2 are needed"));
  // Rows are addressed by fixed number: 0 to 8 feed chunk 5, 9 and 10 chunk 22, 11 chunk 15, and
  // 12 to 14 chunk 14. Moving a row means changing its number here too, or its objects meet the
  // wrong class test and stop the save.
  const auto& rows = w.lists.rows;
  ch::Objects o;
  auto& c5 = o.chunk5;
  c5.residents = each_live<ch::Resident>(w, rows[0], [&](ObjId id) -> ch::Resident {
    ObjData d = data(w, id);
    if (auto* c = d.get<Class::Civilian>()) return ch::Resident(std::move(*c));
    if (auto* t = d.get<Class::CityPerson>()) return ch::Resident(std::move(*t));
    stop(base::cat("save_out: resident ", show(id), " is ", show(d)));
  });
  c5.t24 = each_live<p::Type24>(w, rows[1], [&](ObjId id) { return take_shown<Class::Informer>(w, id, "is not type 0x24"); });
  c5.junctions = each_live<ch::Junction>(
      w, rows[2], [&](ObjId id) { return take_shown<Class::Junction>(w, id, "is not a junction"); });
  c5.t23 = each_live<p::Type23>(w, rows[3], [&](ObjId id) { return out_t23(w, id); });
  c5.hoods = each_live<p::Hood>(w, rows[4], [&](ObjId id) { return out_hood_in(w, id, "lists.hoods"); });
  auto mixed = [&](ObjId id) { return ch::MixedHood{out_any_hood(w, id)}; };
  c5.mixed_a = each_live<ch::MixedHood>(w, rows[5], mixed);
  // Row 6 is written only from a world in the saved layout; otherwise this list stays empty.
  c5.mixed_b = {};
  if (w.saved_layout) c5.mixed_b = each_live<ch::MixedHood>(w, rows[6], mixed);
  c5.t7219 = each_live<ch::Type7219>(
      w, rows[7], [&](ObjId id) { return take_shown<Class::T7219>(w, id, "is not a Type7219"); });
  c5.actors = each_live<p::Actor>(w, rows[8], [&](ObjId id) { return take_shown<Class::Actor>(w, id, "is not an actor"); });
  if (w.lists.mayor) c5.t20 = out_t20(w, *w.lists.mayor);

  o.chunk6.head_byte = w.chunk_values.chunk6_byte;
  o.chunk6.gang_row_a = w.chunk_values.gang_row_a;
  o.chunk6.gang_row_b = w.chunk_values.gang_row_b;
  o.chunk6.gang = chunk_gang(w, 0);
  o.gang7 = chunk_gang(w, 1);
  if (w.gang_slots.size() > 2) o.gang8 = chunk_gang(w, 2);
  if (w.gang_slots.size() > 3) o.chunk9.gang = chunk_gang(w, 3);
  o.chunk9.tail = w.chunk_values.chunk9_tail;
  for (std::size_t s = 4; s < w.gang_slots.size(); ++s) o.fan_gangs.push_back(chunk_gang(w, s));

  if (w.lists.fbi) o.chunk10.t22 = out_t22(w, *w.lists.fbi);
  if (w.lists.police) o.chunk10.t21 = out_t21(w, *w.lists.police);

  o.chunk14.head = w.chunk_values.chunk14_head;
  // Unlike mayor, FBI and police, the train is not optional: its id must name a train, or the save
  // stops.
  o.chunk14.train = out_train(w, w.lists.train);
  o.chunk14.trams =
      each_live<v::Tram>(w, rows[12], [&](ObjId id) { return take_shown<Class::Tram>(w, id, "is not a tram"); });
  o.chunk14.trucks = each_live<v::Truck>(w, rows[13], [&](ObjId id) { return out_truck(w, id); });
  o.chunk14.cars = each_live<v::Car>(w, rows[14], [&](ObjId id) { return out_car(w, id); });

  o.chunk15.objects = each_live<ch::Object>(w, rows[11], [&](ObjId id) { return out_object(w, id); });
  o.chunk15.texts = w.chunk_values.texts;

  o.chunk22.t15 = each_live<p::Type15>(w, rows[9], [&](ObjId id) { return take_shown<Class::Judge>(w, id, "is not type 0x15"); });
  o.chunk22.t16 = each_live<p::Type16>(w, rows[10], [&](ObjId id) { return take_shown<Class::Attorney>(w, id, "is not type 0x16"); });
  return o;
}

}  // namespace sim::lifecycle::save_out

namespace sim::lifecycle::save_out {

// Gives the number the generator would return next, without advancing it, since the state comes in
// by value. The product wraps at 32 bits and the result lies between 0 and 32767: state 1 gives
// 2745024, shifted right by 16 is 41.
std::uint32_t peek_random(std::uint32_t state) { return ((state * 214013u + 2531011u) >> 16) & 0x7FFF; }

formats::save::Save to_save(const world::World& w, std::vector<formats::chunks::Chunk> raw) {
  // Same detour over a copy as in to_objects, made here so that objects and references are both
  // read from one and the same world.
  if (w.objects.goal_cache().live != 0) {
    world::World copy = w;
    return to_save(copy, std::move(raw));
  }
  formats::save::Save s;
  s.game = w.game;
  s.game.city.stored_random = peek_random(w.rng.state);  // the load takes it as the generator's state
  namespace rep = formats::save::report;
  // Objects named in the report carry the serial as well and get the same value as the order
  // heads. Both the kind and the held alternative must match, and for kind 2 the object may be
  // absent.
  auto serial = static_cast<std::uint16_t>(w.order_serial);
  for (auto& e : s.game.report.entries) {
    if (e.kind == 0)
      if (auto* d = std::get_if<rep::WithObject>(&e.data)) d->object.w_06 = serial;
    if (e.kind == 4)
      if (auto* d = std::get_if<rep::ObjectPlace>(&e.data)) d->object.w_06 = serial;
    if (e.kind == 2)
      if (auto* d = std::get_if<rep::MaybeObject>(&e.data); d && d->object) d->object->w_06 = serial;
  }
  w.markers.to_saved(s.game.chunk19);
  s.names_used = w.names_used;
  s.objects = to_objects(w);
  s.refs = refs_out::to_refs(w);
  s.raw = std::move(raw);
  return s;
}

}  // namespace sim::lifecycle::save_out

// ---- the save of a running game ---------------------------------------------

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "sim/core/traces.hpp"
#include "sim/law/patrol/officer/seen.hpp"
#include "sim/world/person.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/vehicles/vehicle_leave/week_map.hpp"
#include "formats/save/write_chunks/all_chunks.hpp"
#include "sim/world/saved_layout.hpp"
#include "sim/lifecycle/fix_refs.hpp"
#include "sim/people/actor_message_links.hpp"
#include "sim/people/hood_goals/prune.hpp"
#include "sim/vehicles/vehicle_leave/trims.hpp"

namespace sim::lifecycle::save_out {

namespace city = formats::save::city;

namespace {

// The save stores three bytes of flags for a tile while the maps hold a wider word, so comparisons
// are masked with this; otherwise a difference in the upper bits would cause a pointless write.
constexpr std::uint32_t LOW24 = 0xFFFFFF;

// The tile's 24-bit flags when its body carries them.
std::array<std::uint8_t, 3>* flag_bytes(city::Tile& t) {
  if (auto* k = std::get_if<city::body::Kind0>(&t.body)) return &k->bits_2c;
  if (auto* k = std::get_if<city::body::Kind0B>(&t.body)) return &k->bits_2c;
  return nullptr;
}

// Lowest byte first, the reverse of put24: {0x34, 0x12, 0x01} reads as 0x011234.
std::uint32_t flags_of(const std::array<std::uint8_t, 3>& b) { return b[0] | b[1] << 8 | std::uint32_t{b[2]} << 16; }

// Stamps the block of (x, y), then hands its flag bytes to `write` when the
// tile exists and carries flags.
template <class F>
void at_tile(city::Blocks& blocks, std::uint32_t width, std::int64_t x, std::int64_t y, F write) {
  // The width counts blocks, and a block is five tiles across: place 3 in row 2 of a block is tile
  // 13. Coordinates must not be negative, as the casts would turn them into huge indexes. The
  // block is stamped even when nothing is written afterwards, so callers should first check that
  // there is a change.
  std::size_t bi = static_cast<std::size_t>(world::block_of(y)) * width + static_cast<std::size_t>(world::block_of(x));
  city::Block* b = blocks.get_mut(bi);  // stamps the block
  if (!b) return;
  std::size_t ti = static_cast<std::size_t>(world::in_block(y)) * 5 + static_cast<std::size_t>(world::in_block(x));
  if (ti >= b->tiles.size()) return;
  if (auto* bytes = flag_bytes(b->tiles[ti])) write(*bytes);
}

void put24(std::array<std::uint8_t, 3>& b, std::uint32_t v) {
  b = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16)};
}

// The tiles of row y below column `cols` that the map holds (the positions
// m.tile gives, from x = 0): how many, and the index of the first.
struct MapRow {
  std::int64_t n = 0;
  std::size_t first = 0;
};
MapRow map_row(const world::map::Map& m, std::int64_t y, std::int64_t cols) {
  const std::int64_t across = world::tiles_across(std::int64_t{m.width});
  if (y >= world::tiles_across(std::int64_t{m.height})) return {};
  const std::int64_t first = y * across;
  // The row ends at whichever comes first: the wanted columns, the map's width or the end of its
  // tiles. With 8 columns wanted, 10 across and 34 tiles, row 3 starts at 30 and has 4 tiles. A
  // row beginning past the last tile gives a negative number and so an empty row.
  const std::int64_t n = std::min({cols, across, static_cast<std::int64_t>(m.tiles.size()) - first});
  if (n <= 0) return {};
  return {n, static_cast<std::size_t>(first)};
}

// Every tile position of the city lying in both maps, rows outer.
template <class F>
void both_maps(const world::World& w, const world::map::Map& a, const world::map::Map& b, F f) {
  const std::int64_t cols = world::tiles_across(std::int64_t{w.city_width()});
  for (std::int32_t y = 0; y < world::tiles_across(w.city_height()); ++y) {
    // The maps may differ in width, so each has its own start index, and the shorter row sets the
    // limit.
    const MapRow ra = map_row(a, y, cols), rb = map_row(b, y, cols);
    for (std::int32_t x = 0; x < std::min(ra.n, rb.n); ++x)
      f(x, y, a.tiles[ra.first + static_cast<std::size_t>(x)], b.tiles[rb.first + static_cast<std::size_t>(x)]);
  }
}

// Marks that turn the shared map's flags into the week map's.
std::vector<world::TileMark> week_differences(const world::World& w) {
  std::vector<world::TileMark> marks;
  auto shared = w.place_map_shared();
  world::map::Map week = vehicles::vehicle_leave::week_map(w);
  both_maps(w, *shared, week, [&](std::int32_t x, std::int32_t y, const world::map::Tile& s, const world::map::Tile& k) {
    // A mark holds the bits to clear and the bits to set. Shared 0110 and week 0011 give clear
    // 0100 and set 0001, which turn 0110 into 0011 in apply_tile_marks.
    if (s.flags2c != k.flags2c)
      marks.push_back(world::TileMark{s.flags2c & ~k.flags2c, k.flags2c & ~s.flags2c,
                                           static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
  });
  return marks;
}

}  // namespace

// Carries flags changed in the tick's map over to the city's blocks. The comparison with the
// shared map comes first, so that blocks without a change are not stamped by at_tile.
void sync_tick_map(world::World& w, const people::TickState& tick) {
  auto shared = w.place_map_shared();
  std::uint32_t width = w.game.city.width;
  both_maps(w, *shared, tick.map, [&](std::int32_t x, std::int32_t y, const world::map::Tile& s, const world::map::Tile& t) {
    if (((s.flags2c ^ t.flags2c) & LOW24) == 0) return;
    at_tile(w.game.city.blocks, width, x, y, [&](auto& bytes) { put24(bytes, t.flags2c & LOW24); });
  });
}

// Writes the week map's flags into the city. All differences are gathered before the first block
// is written, and the lent map is given back at the end of the inner scope, before the vehicle
// lists it was built for are cleared.
void apply_week_marks(world::World& w) {
  if (w.vehicle_places.empty() && w.retired_vehicles.empty()) return;
  struct Triple {
    std::int32_t x, y;
    std::uint32_t flags;
  };
  std::vector<Triple> triples;
  {
    // The lent week map differs from the shared map only at the tiles it
    // gave out for writing: those are compared, in tile order.
    const auto lent = vehicles::vehicle_leave::lend_week_map(w, true);
    const world::map::Map& week = *lent;
    auto shared = w.place_map_shared();
    std::vector<std::uint32_t> written;
    written.reserve(week.writes.tiles.size());
    for (const auto& [i, flags] : week.writes.tiles) written.push_back(i);
    // A tile may be listed more than once. Sorting by index also yields rows outermost, the order
    // both_maps uses, which the comparison below depends on.
    std::sort(written.begin(), written.end());
    written.erase(std::unique(written.begin(), written.end()), written.end());
    const std::int64_t row = world::tiles_across(std::int64_t{week.width});
    const std::int64_t cols = world::tiles_across(std::int64_t{w.city_width()});
    const std::int64_t rows = world::tiles_across(std::int64_t{w.city_height()});
    for (const std::uint32_t i : written) {
      // Guards the division: a map without width has no columns to compute.
      if (row <= 0) break;
      // With 10 tiles in a row, index 23 is column 3 of row 2. The map can reach beyond the city,
      // and such tiles are dropped next.
      const auto x = static_cast<std::int32_t>(i % row), y = static_cast<std::int32_t>(i / row);
      if (x >= cols || y >= rows) continue;
      const world::map::Tile* k = week.tile(x, y);
      const world::map::Tile* s = shared->tile(x, y);
      if (k && s && ((k->flags2c ^ s->flags2c) & LOW24) != 0) triples.push_back({x, y, k->flags2c});
    }
    // When switched on, compares the short way through the written tiles with a pass over the
    // whole map, and ends the program if place, order or flags differ.
    if (world::map::MAPCACHE_VERIFY.on()) {
      std::vector<Triple> full;
      both_maps(w, week, *shared, [&](std::int32_t x, std::int32_t y, const world::map::Tile& a, const world::map::Tile& b) {
        if (((a.flags2c ^ b.flags2c) & LOW24) != 0) full.push_back({x, y, a.flags2c});
      });
      const auto same = [](const Triple& a, const Triple& b) { return a.x == b.x && a.y == b.y && a.flags == b.flags; };
      if (!std::equal(full.begin(), full.end(), triples.begin(), triples.end(), same))
        base::fatal("QZ_MAPCACHE_VERIFY: the week marks from the lent map's written tiles differ from the whole map's");
    }
  }
  if (core::traces::WEEKMARKS.on())
    for (const Triple& t : triples)
      std::fprintf(stderr, "%s\n", base::cat("WEEKMARK (", t.x, ",", t.y, ") -> 0x", base::hex(t.flags)).c_str());
  std::uint32_t width = w.game.city.width;
  for (const Triple& t : triples)
    at_tile(w.game.city.blocks, width, t.x, t.y, [&](auto& bytes) {
      if (flags_of(bytes) != (t.flags & LOW24)) put24(bytes, t.flags & LOW24);
    });
  // With both lists empty a second call returns at once, and marks_into_output, which tests the
  // same lists, does not apply these marks again.
  w.vehicle_places.clear();
  w.retired_vehicles.clear();
}

// The opposite direction of sync_tick_map: the tick's map takes the world's flags. Tiles that
// already agree in the low 24 bits are left alone, including their upper bits; a changed tile
// loses those.
void world_flags_into_map(const world::World& w, people::TickState& tick) {
  auto shared = w.place_map_shared();
  auto& m = tick.map;
  // The kind table shares the tiles' index, so it is refreshed only when it has exactly one entry
  // for each tile.
  bool kinds = m.kinds.entries.size() == m.tiles.size();
  const std::int64_t cols = world::tiles_across(std::int64_t{w.city_width()});
  for (std::int32_t y = 0; y < world::tiles_across(w.city_height()); ++y) {
    const MapRow rs = map_row(*shared, y, cols), rm = map_row(m, y, cols);
    for (std::int64_t x = 0; x < std::min(rs.n, rm.n); ++x) {
      const world::map::Tile& s = shared->tiles[rs.first + static_cast<std::size_t>(x)];
      const std::size_t i = rm.first + static_cast<std::size_t>(x);
      world::map::Tile& t = m.tiles[i];
      if (((s.flags2c ^ t.flags2c) & LOW24) != 0) t.flags2c = s.flags2c & LOW24;
      if (kinds) m.kinds.entries[i] = world::map::KindEntry{t.kind, t.street_kind};
    }
  }
}

void apply_tile_marks(city::Blocks& blocks, std::uint32_t width, std::span<const world::TileMark> marks) {
  // Bits are cleared before others are set, so a bit named in both ends up set. Negative positions
  // are skipped because at_tile cannot take them.
  for (const auto& m : marks) {
    if (m.x < 0 || m.y < 0) continue;
    at_tile(blocks, width, m.x, m.y,
            [&](auto& bytes) { put24(bytes, ((flags_of(bytes) & ~m.clear) | m.set) & LOW24); });
  }
}

// Cuts down the seen list of each actor still in the world. An actor whose life state is not 0
// loses the whole list, officers and hoods keep what their own prune returns, and for other
// classes only links to dead objects are dropped. It changes the world, so references have to be
// collected after it.
void save_prune_seen_with(world::World& w, people::TickState& tick) {
  for (ObjId id = 0; id < w.objects.size(); ++id) {
    if (w.is_dead(id)) continue;
    const auto& d = w.obj(id).data;
    Class c = d.cls();
    auto n = static_cast<std::uint8_t>(c);
    if (n < static_cast<std::uint8_t>(Class::Actor) || n > static_cast<std::uint8_t>(Class::Informer)) continue;
    const auto* actor = d.actor();
    if (!actor) continue;
    std::uint8_t life = actor->bits_24b;
    auto seen = law::patrol::officer::seen(w, id);
    if (seen.count == 0) continue;
    if (life != 0) {
      law::patrol::officer::set_seen(w, id, {});
      continue;
    }
    bool officer = c == Class::Policeman || c == Class::PoliceSquad || c == Class::FbiAgent || c == Class::FbiLeader;
    bool hood = c == Class::Accountant || c == Class::Lawyer || c == Class::Gangster || c == Class::Hood || c == Class::Gang ||
                c == Class::Lieutenant;
    if (!officer && !hood) {
      people::actor_message::drop_dead_links_world(w, id);
      continue;
    }
    auto person = world::Person::load(w, id);
    if (!person) continue;
    // Adds the flags the tick holds for this person to the loaded ones, so that prune judges by
    // both.
    person->flags64 |= tick.person_flags.bits(id);
    auto kept = officer ? law::patrol::officer::prune(w, *person, seen.list(), tick)
                        : people::hood_goals::prune(w, *person, seen.list(), tick);
    law::patrol::officer::set_seen(w, id, kept);
  }
}

// For a save without a running tick: builds a tick state from the world and gives it the current
// order serial before pruning.
void save_prune_seen(world::World& w) {
  auto tick = people::TickState::make(w);
  tick.last_order_id = w.order_serial;
  save_prune_seen_with(w, tick);
}

// An anchor's kind takes the place of the tile's own. Kind 0 stores the flag; an anchored tile of
// kind 3 or 9 stores the anchor's place within its block, so column 17 and row 9 give 2 and 4; the
// rest store -1 on both sides.
TileHeader saved_tile_header(std::uint8_t kind, std::uint8_t flag, std::optional<Anchor> anchor) {
  std::uint8_t k = anchor ? anchor->kind : kind;
  if (k == 0) return {-1, 0, flag};
  if (anchor && (k == 3 || k == 9)) return {anchor->column % 5, k, anchor->row % 5};
  return {-1, k, -1};
}

// Works in two passes: all headers are computed from the old ones before any is written, since a
// tile reads its anchor's kind from the same block. Returns how many tiles kept their header
// because the new one did not fit the body; those with an anchor place outside the block also keep
// theirs but are not counted.
std::size_t write_tile_headers(city::Block& block) {
  auto& tiles = block.tiles;
  std::vector<std::optional<TileHeader>> heads(tiles.size());
  std::size_t kept = 0;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const city::Tile& t = tiles[i];
    std::optional<Anchor> anchor;
    if ((t.kind == 3 || t.kind == 9) && t.a != -1) {
      // Row times five plus column, so b 1 and a 3 give tile 8. The range test below must come
      // before the index is used.
      std::size_t at = static_cast<std::size_t>(t.b) * 5 + static_cast<std::size_t>(t.a);
      if (t.a < 0 || t.a > 4 || t.b < 0 || t.b > 4 || at >= tiles.size()) continue;  // keeps its header
      const city::Tile& a = tiles[at];
      anchor = Anchor{a.kind, a.base.own_x, a.base.own_y};
    }
    std::uint8_t flag = 0;
    if (std::holds_alternative<city::body::Kind0B>(t.body)) flag = 1;
    // Takes bit 4 of the first flag byte: 0x10 gives 1, 0x2F gives 0. A body of Kind0B has 1
    // regardless of its bits.
    if (auto* k0 = std::get_if<city::body::Kind0>(&t.body)) flag = (k0->bits_2c[0] >> 4) & 1;
    const TileHeader head = saved_tile_header(t.kind, flag, anchor);
    // A header that would name another body than the tile's would make a
    // file that does not read back: the tile keeps the one it has.
    if (!city::header_fits(head.kind, head.a, head.b, t.body)) {
      ++kept;
      continue;
    }
    heads[i] = head;
  }
  for (std::size_t i = 0; i < tiles.size(); ++i)
    if (heads[i]) {
      tiles[i].a = heads[i]->a;
      tiles[i].kind = heads[i]->kind;
      tiles[i].b = heads[i]->b;
    }
  return kept;
}

// Marks the output's blocks and leaves the world's alone. It does something only if vehicle places
// or retired vehicles are still listed at this point.
void marks_into_output(formats::save::Save& s, const world::World& w) {
  if (!w.vehicle_places.empty() || !w.retired_vehicles.empty())
    apply_tile_marks(s.game.city.blocks, s.game.city.width, week_differences(w));
}

// Changes the world and, when given, the tick, not just the result. Without a tick, the steps that
// exchange flags and markers with it are left out and pruning uses a temporary one.
formats::save::Save game_save_with(world::World& w, std::vector<formats::chunks::Chunk> raw, people::TickState* tick) {
  w.objects.flush_all();
  // Has to precede to_save: the layout flag decides whether data clears the hood bits and whether
  // to_objects writes row 6.
  if (!w.saved_layout) world::saved_layout::to_saved_layout(w);
  // The tick's flags go into the blocks first, the week's marks on top of them, and the outcome
  // back into the tick's map. In another order the tick's older flags could overwrite the marks.
  if (tick) sync_tick_map(w, *tick);
  apply_week_marks(w);
  if (tick) world_flags_into_map(w, *tick);
  vehicles::vehicle_leave::clear_orphan_lanes(w);
  vehicles::vehicle_leave::trim_lane_counts(w);
  fix_refs::week_fix_references(w);
  formats::save::Save s = to_save(w, std::move(raw));
  if (tick) {
    auto chunk20 = tick->markers.to_saved();
    if (!w.faults.gz3)
      chunk20.markers = tick->markers.saved_people([&](ObjId id) -> std::optional<std::uint32_t> {
        // Ids beyond the object table give no saved id instead of reading past its end.
        if (id >= w.objects.size()) return std::nullopt;
        return w.obj(id).game_id;
      });
    s.game.chunk20 = std::move(chunk20);
    save_prune_seen_with(w, *tick);
    tick->markers.saved_refs(w);
  } else {
    save_prune_seen(w);
  }
  // Collected a second time because the lists made inside to_save date from before the pruning.
  s.refs = refs_out::to_refs(w);
  // The standard layout holds no avenue list, nor the reference lists kept
  // for its pairs.
  if (!formats::save::write_chunks::fan_layout(s)) {
    s.game.city.pairs.clear();
    // The test keeps resize from growing a shorter list with empty entries.
    if (s.refs.players.size() > formats::save::refs::BASE_PLAYERS)
      s.refs.players.resize(formats::save::refs::BASE_PLAYERS);
  }
  for (auto& c : s.raw) c.word = 0;
  for (auto& b : s.game.city.blocks.iter_mut()) {
    // All three bytes are read before any is written, as they change places in a ring: 1, 2, 3 in
    // b_69, b_6e, b_6f become 3, 1, 2. Only the output's blocks are turned.
    std::uint8_t b69 = b.b_69, b6e = b.b_6e, b6f = b.b_6f;
    b.b_69 = b6f;
    b.b_6e = b69;
    b.b_6f = b6e;
  }
  // Must come before the headers are written, because these take a bit from the tile flags that
  // the marks may change.
  marks_into_output(s, w);
  std::size_t kept = 0;
  for (auto& b : s.game.city.blocks.iter_mut()) kept += write_tile_headers(b);
  // Notes one hit for each tile that kept its header; without a tick the number is dropped.
  if (tick)
    for (std::size_t i = 0; i < kept; ++i) tick->notes.hit(KEPT_TILE_HEADER);
  return s;
}

}  // namespace sim::lifecycle::save_out
