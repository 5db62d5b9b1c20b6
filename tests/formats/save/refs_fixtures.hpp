/*
 * Builds object, city and report records in memory and, from the same records, the chunk-12 bytes
 * that belong to them. Chunk 12 stores most of its lists without a count, so the records decide
 * how many ids Gen writes and in what order. The builders therefore vary list sizes and optional
 * parts, so that a skipped or swapped list shifts the bytes after it. A caller sets Gen's scenario
 * and wide to match the records, then calls lists, adds the markers' people ids itself and calls
 * tail. All of Gen's methods append to one buffer and share the counters next and flip, so the
 * order of calls decides each value.
 */
#pragma once
// Object records shaped to drive every count-less list of chunk 12, and a
// maker of chunk-12 bytes that follows the stored layout from the records,
// independent of our reader and writer.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "formats/save/city.hpp"
#include "formats/save/misc_markers.hpp"
#include "formats/save/objects/object_chunks.hpp"
#include "formats/save/report.hpp"
#include "support/bytes.hpp"

namespace fx::refs {

namespace o = formats::save::objects;
namespace p = o::person;
namespace ch = o::chunks;
namespace v = o::vehicle;

// ---- object records -----------------------------------------------------

inline p::Route route(std::initializer_list<std::uint8_t> kinds) {
  p::Route r;
  for (auto k : kinds) r.steps.push_back(p::Step{k, p::args_for_kind(k), 0});
  return r;
}

// A civilian, with a route of two target steps when `routed`.
inline p::Civilian civilian(bool routed) {
  p::Civilian c;
  if (routed) c.base.route = route({1, 3, 9, 15, 16, 200, 6});
  return c;
}

// An odd number of routes also gives the hood's own civilian a route, so both cases turn up as the
// count changes. Of the kinds 5, 0 and 10, the first and last take an id in Gen::route.
inline p::HoodBase hood_base(std::size_t routes) {
  p::HoodBase h;
  h.base = civilian(routes % 2 == 1);
  for (std::size_t i = 0; i < routes; ++i) h.routes.push_back(route({5, 0, 10}));
  return h;
}

inline p::Hood hood(std::size_t routes = 1) {
  p::Hood h;
  h.base = hood_base(routes);
  return h;
}

inline v::RoadVehicle car() { return v::RoadVehicle(v::Car{}); }

inline p::Type1A accountant() {
  p::Type1A a;
  a.base = hood_base(1);
  // The empty route still matters, since Gen::route writes a closing optional id for a route
  // without steps.
  a.routes = {route({11}), route({})};
  return a;
}

inline p::Type1B lawyer() {
  p::Type1B b;
  b.base = hood_base(0);
  b.items.resize(3);
  b.pairs.resize(2);
  b.routes = {route({12, 13})};
  return b;
}

inline p::Type1C gangster(std::size_t hoods = 2) {
  p::Type1C g;
  g.base = hood(1);
  // Hood i gets i routes, so neighbours in the list differ in length.
  for (std::size_t i = 0; i < hoods; ++i) g.hoods.push_back(hood(i));
  g.routes = {route({3})};
  return g;
}

inline p::Type1F lieutenant() {
  p::Type1F l;
  l.base = gangster(1);
  // The three sizes differ because Gen::t1f multiplies them by 3, 2 and 2: 6 + 2 + 6 = 14 optional
  // ids.
  l.plans_a.resize(2);
  l.plans_b.resize(1);
  l.slots.resize(3);
  l.hoods_a = {hood(0)};
  l.hoods_b = {hood(2), hood(1)};
  l.type1c = {gangster(0)};
  l.vehicles = {car(), car()};
  return l;
}

inline p::TreeNode node(std::uint32_t kind, std::vector<p::TreeNode> children = {}) {
  p::TreeNode n;
  n.head.kind_word = kind;
  n.children = std::move(children);
  return n;
}

inline p::Type19 free_hood(bool routed) {
  p::Type19 f;
  f.base = civilian(routed);
  return f;
}

inline p::Type23 dock_group() {
  p::Type23 g;
  g.base = free_hood(true);
  g.members = {free_hood(false), free_hood(true)};
  return g;
}

inline p::Gang gang(bool full) {
  p::Gang g;
  g.base = hood_base(1);
  // A gang that is not full keeps its base record and leaves the other lists empty.
  if (!full) return g;
  g.t1a = accountant();
  g.t1b = lawyer();
  g.t1f_a = {lieutenant(), lieutenant()};
  g.t1c = {gangster(1)};
  g.hoods_a = {hood(0)};
  g.hoods_b = {hood(1), hood(2)};
  // One entry for each kind that Gen::any tells apart.
  g.any.v = {p::AnyHood(lieutenant()), p::AnyHood(hood(1)), p::AnyHood(accountant()), p::AnyHood(lawyer()),
             p::AnyHood(gangster(0))};
  g.vehicles = {car()};
  g.paths.resize(2);
  // Kinds 36 and 40 can end with an extra optional id, 12 and 7 cannot. This tree gets three of
  // them in a save, but one in a scenario, where 40 has none.
  g.tree.root = node(36, {node(40, {node(12)}), node(40), node(7)});
  return g;
}

inline ch::ChunkGang chunk_gang(bool full, std::size_t deliveries) {
  ch::ChunkGang c;
  c.gang = gang(full);
  c.stats.deliveries.resize(deliveries);
  return c;
}

inline p::Type11 policeman(std::size_t routes) {
  p::Type11 t;
  // The civilian has a route just when the policeman has some. agent does the reverse, so the two
  // record types do not share one pattern.
  t.base = civilian(routes > 0);
  for (std::size_t i = 0; i < routes; ++i) t.routes.push_back(route({10, 4}));
  return t;
}

inline p::Type13 agent(std::size_t routes) {
  p::Type13 t;
  t.base = civilian(routes == 0);
  for (std::size_t i = 0; i < routes; ++i) t.routes.push_back(route({13}));
  return t;
}

inline p::Type12 squad(std::size_t members, bool vehicle) {
  p::Type12 s;
  s.base = policeman(1);
  // Member i has i routes, so the first member has none.
  for (std::size_t i = 0; i < members; ++i) s.members.push_back(policeman(i));
  if (vehicle) s.vehicle = car();
  return s;
}

inline p::Type14 leader(std::size_t members, bool vehicle) {
  p::Type14 s;
  s.base = agent(1);
  for (std::size_t i = 0; i < members; ++i) s.members.push_back(agent(i));
  if (vehicle) s.vehicle = car();
  return s;
}

// A police head whose lists are all filled; squad lists as the layout holds.
inline p::Type21 police(std::size_t squad_lists) {
  p::Type21 t;
  t.base = civilian(true);
  t.events.resize(2);
  // squad_lists must be at least 1, since the last list is reached by squad_lists - 1. With two or
  // more lists, the first and the last are filled and those between stay empty, which shows
  // whether empty lists are stepped over.
  t.type12.v.assign(squad_lists, {});
  t.type12.v[0] = {squad(2, true), squad(0, false)};
  t.type12.v[squad_lists - 1] = {squad(1, false)};
  t.type11 = {policeman(0), policeman(2)};
  t.vehicles = {car()};
  // Fills the first list, the last one and one between them, with different sizes.
  t.items[0].resize(2);
  t.items[23].resize(1);
  t.items[7].resize(3);
  return t;
}

inline p::Type22 fbi() {
  p::Type22 t;
  t.base = civilian(false);
  t.events.resize(3);
  t.type14 = {leader(2, true), leader(0, false)};
  t.type13 = {agent(1)};
  t.vehicles = {car(), car()};
  return t;
}

template <class T>
ch::Object obj(T rec) {
  return ch::Object(std::move(rec));
}

// Objects of every kind of the chunk-15 list, those without references
// among them.
inline std::vector<ch::Object> object_list(std::size_t squad_lists) {
  // The first seven objects, Entity to Car, add no bytes in Gen::object. They still take positions
  // 0 to 6, so the first object with references has index 7.
  std::vector<ch::Object> l;
  l.push_back(obj(o::Entity{}));
  l.push_back(obj(ch::Type07{}));
  l.push_back(obj(v::Tram{}));
  l.push_back(obj(v::Train{}));
  l.push_back(obj(v::Vehicle0B{}));
  l.push_back(obj(v::Truck{}));
  l.push_back(obj(v::Car{}));
  l.push_back(obj(p::Actor{}));
  l.push_back(obj(civilian(true)));
  l.push_back(obj(policeman(1)));
  l.push_back(obj(squad(1, true)));
  l.push_back(obj(agent(2)));
  l.push_back(obj(leader(1, false)));
  p::Type15 t15;
  t15.base = civilian(true);
  l.push_back(obj(t15));
  l.push_back(obj(p::Type16{}));
  p::Type18 t18;
  t18.base = civilian(true);
  l.push_back(obj(t18));
  l.push_back(obj(free_hood(true)));
  l.push_back(obj(accountant()));
  l.push_back(obj(lawyer()));
  l.push_back(obj(gangster(2)));
  l.push_back(obj(hood(2)));
  l.push_back(obj(gang(true)));
  l.push_back(obj(lieutenant()));
  p::Type20 t20;
  t20.base = civilian(true);
  l.push_back(obj(t20));
  l.push_back(obj(police(squad_lists)));
  l.push_back(obj(fbi()));
  l.push_back(obj(dock_group()));
  p::Type24 t24;
  t24.base = civilian(false);
  l.push_back(obj(t24));
  return l;
}

// Objects with at least one record in every list that chunk 12 follows.
inline ch::Objects full_objects(bool scenario, std::size_t fan_gangs = 0) {
  // A scenario has four squad lists and a save has five. The same number goes to the police head
  // of chunk 10 and to the one in the object list.
  std::size_t squad_lists = scenario ? 4 : 5;
  ch::Objects o;
  auto& c5 = o.chunk5;
  c5.residents = {ch::Resident(civilian(true)), ch::Resident(p::Type18{}), ch::Resident(civilian(false))};
  p::Type24 inf;
  inf.base = civilian(true);
  c5.t24 = {inf, p::Type24{}};
  c5.t23 = {dock_group()};
  c5.hoods = {hood(0), hood(3)};
  c5.mixed_a = {ch::MixedHood{p::AnyHood(accountant())}, ch::MixedHood{p::AnyHood(hood(1))}};
  // mixed_b stays unset for a scenario, and Gen::lists then writes nothing for it.
  if (!scenario) c5.mixed_b = std::vector<ch::MixedHood>{ch::MixedHood{p::AnyHood(lawyer())}};
  c5.t7219.resize(3);
  c5.actors.resize(4);
  p::Type20 mayor;
  mayor.base = civilian(true);
  c5.t20 = mayor;
  o.chunk6.gang = chunk_gang(true, 3);
  o.gang7 = chunk_gang(false, 0);
  o.gang8 = chunk_gang(true, 1);
  o.chunk9.gang = chunk_gang(false, 2);
  // Even positions are full gangs, and gang i has i deliveries. With three: full with none, bare
  // with one, full with two.
  for (std::size_t i = 0; i < fan_gangs; ++i) o.fan_gangs.push_back(chunk_gang(i % 2 == 0, i));
  p::Type21 head = police(squad_lists);
  o.chunk10.t21 = head;
  o.chunk10.t22 = fbi();
  o.chunk14.trams.resize(3);
  o.chunk14.trucks.resize(1);
  o.chunk14.cars.resize(2);
  o.chunk15.objects = object_list(squad_lists);
  o.chunk22.t15.resize(2);
  o.chunk22.t15[1].base = civilian(true);
  o.chunk22.t16.resize(1);
  return o;
}

// ---- world-level records ------------------------------------------------

namespace city = formats::save::city;
namespace report = formats::save::report;

// Blocks whose tiles have the given bodies by index (others Plain).
inline city::Block block(std::initializer_list<std::pair<std::size_t, city::TileBody>> bodies) {
  city::Block b;
  // Every tile is set to Plain first, so a tile that is not named takes no ids. The indexes given
  // must lie within the block's tiles.
  for (auto& t : b.tiles) t.body = city::body::Plain{};
  for (const auto& [i, body] : bodies) b.tiles[i].body = body;
  return b;
}

inline report::Entry entry(std::uint32_t kind) {
  report::Entry e;
  e.kind = kind;
  // A kind for which data_for_kind gives nothing keeps the default data.
  if (auto d = report::data_for_kind(kind)) e.data = *d;
  return e;
}

inline report::Entry kind2(bool with_object) {
  report::Entry e = entry(2);
  report::MaybeObject m;
  // Gen::lists writes an optional id for such an entry just when the object is there.
  if (with_object) m.object = report::ReportObject{};
  e.data = m;
  return e;
}

// ---- chunk-12 bytes -------------------------------------------------------

// Writes chunk-12 bytes for given records, walking them as the stored layout
// does. Optional ids alternate between absent and present, id lists between
// empty and two ids, actor count bytes run through 0 to 7.
struct Gen {
  bool scenario = false;
  bool wide = false;
  LeBytes b;
  // Ids count up from 100, so each one written is different and a present id is not mistaken for
  // 0.
  std::uint32_t next = 100;
  // Shared by opt, ids and actor: each use moves it on by one, so an added or dropped call changes
  // the pattern of everything after it.
  unsigned flip = 0;

  // An absent id is one zero word, a present one is the word 1 and the id. Three calls on a new
  // Gen write 0, then 1 and 100, then 0.
  Gen& opt() {
    if (flip++ % 2 == 0) {
      b.u32(0);
    } else {
      b.u32(1).u32(next++);
    }
    return *this;
  }
  Gen& opts(std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) opt();
    return *this;
  }
  // Unlike the count-less lists, this one stores its length, here 0 or 2, before the ids.
  Gen& ids() {
    std::uint32_t n = flip++ % 2 == 0 ? 0 : 2;
    b.u32(n);
    for (std::uint32_t i = 0; i < n; ++i) b.u32(next++);
    return *this;
  }
  Gen& actor() {
    opt();
    // The low two bits of the count byte give the number of ids. A byte of 6 is followed by two
    // ids, 7 by three and 4 by none, so the upper bit must be kept but not counted.
    std::uint8_t count = static_cast<std::uint8_t>(flip++ % 8);
    b.u8(count);
    for (unsigned i = 0; i < (count & 3u); ++i) b.u32(next++);
    return *this;
  }
  Gen& route(const p::Route& r) {
    // The mask has bits 3, 5, 6, 10, 11, 12, 13 and 15 set, and steps of those kinds take an
    // optional id. For the kinds 1, 3, 9, 15, 16, 200 and 6 of a routed civilian, that is 3, 15
    // and 6. Testing kind <= 15 first keeps the shift in range for a kind such as 200.
    for (const auto& s : r.steps)
      if (s.kind <= 15 && ((0xBC68 >> s.kind) & 1)) opt();
    return opt();
  }
  template <class L>
  Gen& routes(const L& l) {
    for (const auto& r : l) route(r);
    return *this;
  }
  Gen& civ(const p::Civilian& c) {
    actor();
    // Nothing in the bytes tells whether a route follows; a reader has to know it from the
    // civilian record.
    if (c.base.route) route(*c.base.route);
    return opt();
  }
  Gen& vehicle() { return ids().opts(3); }
  Gen& vehicles(std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) vehicle();
    return *this;
  }
  // Each link is nine bytes: a byte, a word that is not an id, and the id. The 0xEEEE pattern
  // makes the middle word easy to spot if it is taken for an id.
  Gen& links(std::uint8_t n) {
    b.u8(n);
    for (unsigned i = 0; i < n; ++i) b.u8(0x40 + i).u32(0xEEEE0000 + i).u32(next++);
    return *this;
  }
  Gen& event() {
    opts(3).links(2).opt();
    b.u8(1).u32(next++);
    // The second link list is empty and is just its zero count byte.
    return links(0);
  }
  Gen& hood_base(const p::HoodBase& h) { return civ(h.base).routes(h.routes).opts(3); }
  Gen& hood(const p::Hood& h) { return hood_base(h.base).opts(2); }
  Gen& tree(const p::TreeNode& n) {
    opt();
    // Children come between the node's first id and its id list, so a parent's list follows those
    // of all its descendants.
    for (const auto& c : n.children) tree(c);
    ids();
    if (n.head.kind_word == 36 || (n.head.kind_word == 40 && !scenario)) opt();
    return *this;
  }
  Gen& t1a(const p::Type1A& a) { return hood_base(a.base).routes(a.routes).opt(); }
  Gen& t1b(const p::Type1B& l) {
    hood_base(l.base).ids().opts(l.items.size());
    // Plain ids without a presence word, one for each pair.
    for (std::size_t i = 0; i < l.pairs.size(); ++i) b.u32(next++);
    return routes(l.routes);
  }
  Gen& t1c(const p::Type1C& g) {
    hood(g.base);
    for (const auto& h : g.hoods) hood(h);
    return opt().routes(g.routes);
  }
  Gen& t1f(const p::Type1F& l) {
    t1c(l.base);
    opts(3 * l.plans_a.size() + 2 * l.plans_b.size() + 2 * l.slots.size());
    for (const auto& h : l.hoods_a) hood(h);
    for (const auto& h : l.hoods_b) hood(h);
    for (const auto& g : l.type1c) t1c(g);
    return vehicles(l.vehicles.size());
  }
  Gen& t19(const p::Type19& f) {
    civ(f.base);
    // A scenario stores a plain id here where a save stores an optional one. With an absent id
    // both take four bytes, with a present id the save takes eight.
    if (scenario) {
      b.u32(next++);
      return *this;
    }
    return opt();
  }
  Gen& t23(const p::Type23& g) {
    // Goes straight to the civilian inside the base, so the id that t19 adds is written for the
    // members but not for the group itself.
    civ(g.base.base);
    for (const auto& m : g.members) t19(m);
    b.u32(2);
    for (int i = 0; i < 4; ++i) b.u32(next++);
    return *this;
  }
  Gen& any(const p::AnyHood& h) {
    std::visit(
        [&](const auto& box) {
          using T = std::decay_t<decltype(*box)>;
          if constexpr (std::is_same_v<T, p::Type1A>) t1a(*box);
          else if constexpr (std::is_same_v<T, p::Type1B>) t1b(*box);
          else if constexpr (std::is_same_v<T, p::Type1C>) t1c(*box);
          else if constexpr (std::is_same_v<T, p::Hood>) hood(*box);
          else t1f(*box);
        },
        h.v);
    return *this;
  }
  Gen& tiles(std::uint32_t n) {
    b.u32(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      if (wide) {
        // Both bytes of a wide coordinate are nonzero, so reading one byte instead of two gives a
        // wrong value. Two narrow tiles are 10, 20, 11, 21 after the count.
        b.u16(0x0100 + i).u16(0x0200 + i);
      } else {
        b.u8(10 + i).u8(20 + i);
      }
    }
    return *this;
  }
  Gen& gang(const p::Gang& g) {
    // The tile lists have different lengths, 0, 2 and 1 here and 3 and 0 at the end, so a swapped
    // pair would show.
    hood_base(g.base).tiles(0).tiles(2).tiles(1);
    if (g.t1a) t1a(*g.t1a);
    if (g.t1b) t1b(*g.t1b);
    for (const auto& l : g.t1f_a) t1f(l);
    for (const auto& l : g.t1f_b) t1f(l);
    for (const auto& s : g.t1c) t1c(s);
    for (const auto& h : g.hoods_a) hood(h);
    for (const auto& h : g.hoods_b) hood(h);
    for (const auto& h : g.any.v) any(h);
    vehicles(g.vehicles.size());
    for (std::size_t i = 0; i < g.paths.size(); ++i) opt().ids();
    // Written even when the tree has no root.
    opt();
    if (g.tree.root) tree(*g.tree.root);
    return tiles(3).tiles(0);
  }
  Gen& t11(const p::Type11& t) { return civ(t.base).routes(t.routes).opts(2); }
  // The overload for Type13 lets t12 write both squads and leaders, since it calls t11 for the
  // base and the members of either.
  Gen& t11(const p::Type13& t) { return civ(t.base).routes(t.routes).opts(2); }
  template <class S>
  Gen& t12(const S& s) {
    t11(s.base);
    for (const auto& m : s.members) t11(m);
    // The optional id before the vehicle is separate from it: the squad record, not this id,
    // decides whether vehicle data follows.
    opt();
    if (s.vehicle) vehicle();
    return opt();
  }
  Gen& t21(const p::Type21& t) {
    civ(t.base);
    for (std::size_t i = 0; i < t.events.size(); ++i) event();
    for (const auto& l : t.type12.v)
      for (const auto& s : l) t12(s);
    for (const auto& x : t.type11) t11(x);
    ids().vehicles(t.vehicles.size());
    // These 80 id lists are always written, while the lists after them follow the number of
    // entries in each items list.
    for (int i = 0; i < 80; ++i) ids();
    for (const auto& l : t.items)
      for (std::size_t i = 0; i < l.size(); ++i) ids();
    return *this;
  }
  Gen& t22(const p::Type22& t) {
    civ(t.base);
    for (std::size_t i = 0; i < t.events.size(); ++i) event();
    for (const auto& s : t.type14) t12(s);
    for (const auto& x : t.type13) t11(x);
    return ids().vehicles(t.vehicles.size());
  }
  // A type that matches no branch writes nothing and gives no compile error. A new object type
  // with references needs its own branch here.
  Gen& object(const ch::Object& obj) {
    std::visit(
        [&](const auto& box) {
          using T = std::decay_t<decltype(*box)>;
          const T& r = *box;
          if constexpr (std::is_same_v<T, p::Actor>) actor();
          else if constexpr (std::is_same_v<T, p::Civilian>) civ(r);
          else if constexpr (std::is_same_v<T, p::Type11> || std::is_same_v<T, p::Type13>) t11(r);
          else if constexpr (std::is_same_v<T, p::Type12> || std::is_same_v<T, p::Type14>) t12(r);
          else if constexpr (std::is_same_v<T, p::Type15> || std::is_same_v<T, p::Type16> ||
                             std::is_same_v<T, p::Type18> || std::is_same_v<T, p::Type20> ||
                             std::is_same_v<T, p::Type24>) civ(r.base);
          else if constexpr (std::is_same_v<T, p::Type19>) t19(r);
          else if constexpr (std::is_same_v<T, p::Type1A>) t1a(r);
          else if constexpr (std::is_same_v<T, p::Type1B>) t1b(r);
          else if constexpr (std::is_same_v<T, p::Type1C>) t1c(r);
          else if constexpr (std::is_same_v<T, p::Hood>) hood(r);
          else if constexpr (std::is_same_v<T, p::Type1F>) t1f(r);
          else if constexpr (std::is_same_v<T, p::Gang>) gang(r);
          else if constexpr (std::is_same_v<T, p::Type21>) t21(r);
          else if constexpr (std::is_same_v<T, p::Type22>) t22(r);
          else if constexpr (std::is_same_v<T, p::Type23>) t23(r);
        },
        obj.v);
    return *this;
  }
  // Everything from the tiles to g_1e4.
  Gen& lists(const std::vector<city::Block>& blocks, const ch::Objects& o,
             const std::vector<report::Entry>& entries) {
    for (const auto& blk : blocks)
      for (std::size_t i = 0; i < 25; ++i) {
        // Walks the 5 by 5 block with the two directions exchanged: i = 0, 1, 2 gives tiles 0, 5,
        // 10, and i = 5 gives tile 1. Tile 5 is therefore written before tile 1.
        const auto& body = blk.tiles[5 * (i % 5) + i / 5].body;
        if (!std::holds_alternative<city::body::Plain>(body) && !std::holds_alternative<city::body::Kind0>(body) &&
            !std::holds_alternative<city::body::Kind0B>(body))
          opts(2);
      }
    const auto& c5 = o.chunk5;
    for (const auto& r : c5.residents) {
      // A resident is a Civilian or a Type18; std::get throws for anything else.
      if (auto* c = std::get_if<o::Box<p::Civilian>>(&r.v)) civ(**c);
      else civ(std::get<o::Box<p::Type18>>(r.v)->base);
    }
    for (const auto& x : c5.t24) civ(x.base);
    for (std::size_t i = 0; i < c5.actors.size(); ++i) actor();
    // The chunk-22 people stand between two chunk-5 lists, so the walk cannot be grouped by chunk.
    for (const auto& x : o.chunk22.t15) civ(x.base);
    for (const auto& x : o.chunk22.t16) civ(x.base);
    for (const auto& x : c5.t23) t23(x);
    for (const auto& x : c5.hoods) hood(x);
    for (const auto& x : c5.mixed_a) any(x.v);
    if (c5.mixed_b.has_value())
      for (const auto& x : *c5.mixed_b) any(x.v);
    for (const auto& x : o.chunk15.objects) object(x);
    // Points into o instead of copying the gangs. The order is fixed: chunk 6, gang7, then gang8
    // and chunk 9 if present, then the fan gangs.
    std::vector<const ch::ChunkGang*> gangs{&o.chunk6.gang, &o.gang7};
    if (o.gang8) gangs.push_back(&*o.gang8);
    if (o.chunk9.gang) gangs.push_back(&*o.chunk9.gang);
    for (const auto& g : o.fan_gangs) gangs.push_back(&g);
    for (const auto* g : gangs) {
      gang(g->gang);
      vehicles(g->stats.deliveries.size()).opt();
    }
    // t22 comes before t21.
    if (o.chunk10.t22) t22(*o.chunk10.t22);
    if (o.chunk10.t21) t21(*o.chunk10.t21);
    if (c5.t20) civ(c5.t20->base);
    // The first vehicle is written without a condition, the rest once for each tram, truck and
    // car.
    vehicle().vehicles(o.chunk14.trams.size() + o.chunk14.trucks.size() + o.chunk14.cars.size());
    for (const auto& e : entries) {
      b.u32(e.kind);
      switch (e.kind) {
        case 0: case 4: case 7: opt(); break;
        case 1: case 9: case 10: case 11: case 20: b.u32(next++); break;
        // Two plain ids in a row, so next moves on by two.
        case 19: b.u32(next).u32(next + 1); next += 2; break;
        case 2:
          // std::get throws unless the entry holds a MaybeObject, as entries made by kind2 do.
          if (std::get<report::MaybeObject>(e.data).object) opt();
          break;
        default: break;
      }
    }
    return ids();
  }
  // The lists after the markers' people ids.
  Gen& tail(std::size_t t7219, const std::vector<std::optional<city::Slot>>& slots, std::size_t players) {
    // Six more optional ids follow those of t7219: three t7219 records give nine in all.
    opts(t7219 + 6);
    for (const auto& s : slots)
      if (s) opts(2);
    // Four id lists for each player, 16 for four players.
    for (std::size_t i = 0; i < 4 * players; ++i) ids();
    return *this;
  }
};

}  // namespace fx::refs
