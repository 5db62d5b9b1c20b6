/*
 * Writes the references of chunk 12 as one flat run of values. Many lists and optional parts go
 * out with no count or flag, because the reader takes their shape from the records; the order of
 * the calls is therefore the format itself, and moving one shifts all that follows. R::all goes
 * through the groups, and each larger record writes its base first, down to civ and actor. Nothing
 * here reports an error: save_container tests the result by reading it back.
 */
#include "formats/save/write_chunks/refs_w.hpp"

#include <algorithm>

namespace formats::save::write_chunks::refs_w {

// A flag comes first and the id only when there is one: none takes 4 bytes, while id 7 is written
// as 1, 7 in 8 bytes. An id of 0 that is set stays distinct from none.
void R::opt(W& w, const OptId& v) {
  w.u32(v ? 1 : 0);
  if (v) w.u32(*v);
}

// The outer optional says whether the field is stored at all. If it is empty nothing is written;
// if only the inner one is empty, opt writes its 0 flag.
void R::maybe_opt(W& w, const MaybeOptId& v) {
  if (v) opt(w, *v);
}

void R::ids(W& w, const IdList& v) {
  w.u32(static_cast<std::uint32_t>(v.size()));
  for (auto id : v) w.u32(id);
}

// A crime event's lists hold at most 255 entries (the save writer refuses
// longer ones); the count byte always matches what follows.
void R::links(W& w, const std::vector<EventLink>& v) {
  std::size_t n = std::min<std::size_t>(v.size(), 255);
  w.u8(static_cast<std::uint8_t>(n));
  for (std::size_t i = 0; i < n; ++i) {
    w.u8(v[i].b);
    // unused goes out too, since an entry is 1 + 4 + 4 = 9 bytes and the reader steps by that
    // size.
    w.u32(v[i].unused);
    w.u32(v[i].id);
  }
}

// The count stays four bytes in both layouts and only the positions change width: three tiles take
// 4 + 12 = 16 bytes when wide, otherwise 4 + 6 = 10.
void R::tiles(W& w, const std::vector<TilePos>& v) {
  w.u32(static_cast<std::uint32_t>(v.size()));
  for (const auto& t : v) {
    w.pos(t.x);
    w.pos(t.y);
  }
}

void R::actor(W& w, const ActorRefs& a) {
  opt(w, a.f_48);
  // count is a value of its own here; the ids in f_2c are all written, whatever it says.
  w.u8(a.count);
  for (auto id : a.f_2c) w.u32(id);
}

void R::civ(W& w, const CivRefs& c) {
  actor(w, c.person.actor);
  // Nothing marks a missing route, so whether one follows must be known from the person's record.
  if (c.person.route) route(w, *c.person.route);
  opt(w, c.f_68);
}

void R::route(W& w, const RouteRefs& r) {
  // No step count is written, so the targets must match the steps of the route's record one for
  // one.
  for (const auto& s : r.steps) opt(w, s.target);
  opt(w, r.f_1c);
}

void R::vehicle(W& w, const VehicleRefs& v) {
  ids(w, v.ids_28);
  opt(w, v.queue_next);
  opt(w, v.queue_prev);
  opt(w, v.waits_behind);
}

void R::event(W& w, const CrimeEventRefs& e) {
  opt(w, e.f_2c);
  opt(w, e.f_30);
  opt(w, e.f_34);
  links(w, e.links_3c);
  opt(w, e.victim);
  // This list has a count of one byte, so ids, which writes four, cannot be used for it.
  std::size_t n = std::min<std::size_t>(e.ids_10.size(), 255);
  w.u8(static_cast<std::uint8_t>(n));
  for (std::size_t i = 0; i < n; ++i) w.u32(e.ids_10[i]);
  links(w, e.links_1c);
}

void R::hood_base(W& w, const HoodBaseRefs& h) {
  civ(w, h.civ);
  for (const auto& r : h.routes) route(w, r);
  opt(w, h.gang);
  opt(w, h.f_78);
  opt(w, h.f_a4);
}

void R::hood(W& w, const HoodRefs& h) {
  hood_base(w, h.base);
  opt(w, h.f_bc);
  opt(w, h.f_c0);
}

// A node's fields are split around its children. For a root with children A and B the order is the
// root's f_10, all of A, all of B, then the root's ids_20, f_8 and court_case.
void R::tree_node(W& w, const TreeNodeRefs& n) {
  opt(w, n.f_10);
  for (const auto& child : n.children) tree_node(w, child);
  ids(w, n.ids_20);
  maybe_opt(w, n.f_8);
  maybe_opt(w, n.court_case);
}

void R::t1a(W& w, const Type1ARefs& a) {
  hood_base(w, a.base);
  for (const auto& r : a.routes) route(w, r);
  opt(w, a.f_f4);
}

void R::t1b(W& w, const Type1BRefs& b) {
  hood_base(w, b.base);
  ids(w, b.ids_ac);
  for (const auto& i : b.items) opt(w, i);
  // The pairs are bare values without the flag that the items above carry.
  for (auto p : b.pairs) w.u32(p);
  for (const auto& r : b.routes) route(w, r);
}

void R::t1c(W& w, const Type1CRefs& g) {
  hood(w, g.base);
  for (const auto& h : g.hoods) hood(w, h);
  opt(w, g.f_154);
  for (const auto& r : g.routes) route(w, r);
}

void R::t1f(W& w, const Type1FRefs& l) {
  t1c(w, l.base);
  // All of plans_a goes out before plans_b; the two are not interleaved.
  for (const auto* plans : {&l.plans_a, &l.plans_b})
    for (const auto& p : *plans) {
      maybe_opt(w, p.head);
      opt(w, p.f_58);
      opt(w, p.f_6c);
    }
  for (const auto& s : l.slots) {
    opt(w, s.first);
    opt(w, s.second);
  }
  for (const auto& h : l.hoods_a) hood(w, h);
  for (const auto& h : l.hoods_b) hood(w, h);
  for (const auto& g : l.type1c) t1c(w, g);
  for (const auto& v : l.vehicles) vehicle(w, v);
}

void R::t19(W& w, const Type19Refs& f) {
  civ(w, f.civ);
  // The scenario layout stores a bare value with 0 for none, always 4 bytes. The save layout
  // stores a flag and takes 4 or 8.
  if (w.layout.scenario()) {
    w.u32(f.f_70.value_or(0));
  } else {
    opt(w, f.f_70);
  }
}

void R::t23(W& w, const Type23Refs& g) {
  civ(w, g.civ);
  for (const auto& m : g.members) t19(w, m);
  // The events carry their own count, whereas the members above are written without one.
  w.u32(static_cast<std::uint32_t>(g.events.size()));
  for (const auto& e : g.events) {
    w.u32(e.first);
    w.u32(e.second);
  }
}

void R::any_hood(W& w, const AnyHoodRefs& h) {
  // No tag is written for the kind held, as the reader knows it from the record. The last branch
  // stands for Type1F, so a new alternative needs a branch of its own above it.
  std::visit(
      [&](const auto& box) {
        using T = std::decay_t<decltype(*box)>;
        if constexpr (std::is_same_v<T, Type1ARefs>) {
          t1a(w, *box);
        } else if constexpr (std::is_same_v<T, Type1BRefs>) {
          t1b(w, *box);
        } else if constexpr (std::is_same_v<T, Type1CRefs>) {
          t1c(w, *box);
        } else if constexpr (std::is_same_v<T, HoodRefs>) {
          hood(w, *box);
        } else {
          t1f(w, *box);
        }
      },
      h.v);
}

void R::gang(W& w, const GangRefs& g) {
  hood_base(w, g.base);
  tiles(w, g.tiles_1dc);
  tiles(w, g.tiles_1fc);
  tiles(w, g.tiles_21c);
  if (g.t1a) t1a(w, *g.t1a);
  if (g.t1b) t1b(w, *g.t1b);
  for (const auto& l : g.t1f_a) t1f(w, l);
  for (const auto& l : g.t1f_b) t1f(w, l);
  for (const auto& s : g.t1c) t1c(w, s);
  for (const auto& h : g.hoods_a) hood(w, h);
  for (const auto& h : g.hoods_b) hood(w, h);
  for (const auto& h : g.any) any_hood(w, h);
  for (const auto& v : g.vehicles) vehicle(w, v);
  for (const auto& p : g.paths) {
    opt(w, p.f_4);
    ids(w, p.ids_c);
  }
  // f_4 is written even when the tree has no root.
  opt(w, g.tree.f_4);
  if (g.tree.root) tree_node(w, *g.tree.root);
  // These two tile lists belong after the tree, apart from the three near the start.
  tiles(w, g.tiles_23c);
  tiles(w, g.tiles_25c);
}

void R::stats(W& w, const StatsRefs& s) {
  for (const auto& v : s.deliveries) vehicle(w, v);
  opt(w, s.f_88);
}

void R::t11(W& w, const Type11Refs& p) {
  civ(w, p.civ);
  for (const auto& r : p.routes) route(w, r);
  opt(w, p.f_88);
  opt(w, p.chief);
}

void R::t12(W& w, const Type12Refs& s) {
  t11(w, s.base);
  for (const auto& m : s.members) t11(w, m);
  opt(w, s.f_a);
  // A missing vehicle leaves no trace in the bytes, unlike the optional ids on either side, which
  // write a 0 flag.
  if (s.vehicle) vehicle(w, *s.vehicle);
  opt(w, s.f_b);
}

void R::t21(W& w, const Type21Refs& p) {
  civ(w, p.civ);
  for (const auto& e : p.events) event(w, e);
  for (const auto& list : p.type12)
    for (const auto& s : list) t12(w, s);
  for (const auto& o : p.type11) t11(w, o);
  ids(w, p.ids_70);
  for (const auto& v : p.vehicles) vehicle(w, v);
  // Every cell writes its own count, so an empty one still takes 4 bytes and the cells after it
  // keep their place.
  for (const auto& cell : p.grid) ids(w, cell);
  for (const auto& list : p.items)
    for (const auto& item : list) ids(w, item);
}

void R::t22(W& w, const Type22Refs& f) {
  civ(w, f.civ);
  for (const auto& e : f.events) event(w, e);
  for (const auto& s : f.type14) t12(w, s);
  for (const auto& a : f.type13) t11(w, a);
  ids(w, f.ids_b0);
  for (const auto& v : f.vehicles) vehicle(w, v);
}

void R::object(W& w, const ObjectRefs& o) {
  // T13 and T14 wrap the same references as types 11 and 12 and are written the same way; the
  // wrappers only keep the alternatives apart. The last branch takes Type23.
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, ActorRefs>) {
          actor(w, x);
        } else if constexpr (std::is_same_v<T, Box<CivRefs>>) {
          civ(w, *x);
        } else if constexpr (std::is_same_v<T, Box<Type11Refs>>) {
          t11(w, *x);
        } else if constexpr (std::is_same_v<T, Box<Type12Refs>>) {
          t12(w, *x);
        } else if constexpr (std::is_same_v<T, Box<object_refs::T13>>) {
          t11(w, x->v);
        } else if constexpr (std::is_same_v<T, Box<object_refs::T14>>) {
          t12(w, x->v);
        } else if constexpr (std::is_same_v<T, Box<Type19Refs>>) {
          t19(w, *x);
        } else if constexpr (std::is_same_v<T, Box<AnyHoodRefs>>) {
          any_hood(w, *x);
        } else if constexpr (std::is_same_v<T, Box<GangRefs>>) {
          gang(w, *x);
        } else if constexpr (std::is_same_v<T, Box<Type21Refs>>) {
          t21(w, *x);
        } else if constexpr (std::is_same_v<T, Box<Type22Refs>>) {
          t22(w, *x);
        } else {
          t23(w, *x);
        }
      },
      o.v);
}

void R::report_entry(W& w, std::uint32_t kind, const ReportRefs& r) {
  w.u32(kind);
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        // An alternative that matches none of the branches writes nothing more, so its entry is
        // just the 4-byte kind.
        if constexpr (std::is_same_v<T, report_refs::Object>) {
          opt(w, x.id);
        } else if constexpr (std::is_same_v<T, report_refs::Id> || std::is_same_v<T, report_refs::Kind9>) {
          w.u32(x.id);
        } else if constexpr (std::is_same_v<T, report_refs::Pair>) {
          w.u32(x.first);
          w.u32(x.second);
        }
      },
      r);
}

void R::all(W& w, const Refs& refs, std::span<const report::Entry> report, std::span<const std::uint32_t> markers) {
  for (const auto& t : refs.tiles) {
    opt(w, t.controller);
    opt(w, t.owner);
  }
  for (const auto& c : refs.residents) civ(w, c);
  for (const auto& c : refs.t24) civ(w, c);
  for (const auto& a : refs.actors) actor(w, a);
  for (const auto& c : refs.t15) civ(w, c);
  for (const auto& c : refs.t16) civ(w, c);
  for (const auto& g : refs.t23) t23(w, g);
  for (const auto& h : refs.hoods) hood(w, h);
  for (const auto& h : refs.mixed_a) any_hood(w, h);
  for (const auto& h : refs.mixed_b) any_hood(w, h);
  for (const auto& o : refs.objects) object(w, o.refs);
  for (const auto& g : refs.gangs) {
    gang(w, g.gang);
    stats(w, g.stats);
  }
  if (refs.t22) t22(w, *refs.t22);
  if (refs.t21) t21(w, *refs.t21);
  if (refs.t20) civ(w, *refs.t20);
  // The train has no optional around it and is always written, unlike the three records before it.
  vehicle(w, refs.train);
  for (const auto& v : refs.trams) vehicle(w, v);
  for (const auto& v : refs.trucks) vehicle(w, v);
  for (const auto& v : refs.cars) vehicle(w, v);
  // Entries and references are paired by index, with the kind taken from the entry. The smaller
  // size keeps both reads in bounds; whatever one list has beyond the other is not written.
  std::size_t n = std::min(report.size(), refs.report.size());
  for (std::size_t i = 0; i < n; ++i) report_entry(w, report[i].kind, refs.report[i]);
  ids(w, refs.g_1e4);
  // The markers go out without a count, unlike the id list just before them.
  for (auto id : markers) w.u32(id);
  for (const auto& v : refs.t7219) opt(w, v);
  for (const auto& v : refs.g_2554) opt(w, v);
  for (const auto& s : refs.slots) {
    opt(w, s.first);
    opt(w, s.second);
  }
  for (const auto& p : refs.players)
    for (const auto& l : p.lists) ids(w, l);
}

}  // namespace formats::save::write_chunks::refs_w

namespace formats::save::write_chunks {

std::vector<std::uint8_t> refs(const refs::Refs& r, const formats::save::game::GameState& g, const Layout& layout) {
  W w(layout.with(format_for(g.save_layout)));
  refs_w::R::all(w, r, g.report.entries, g.chunk20.markers);
  // bytes is a member of a local, which a plain return would copy; the move avoids that.
  return std::move(w.bytes);
}

}  // namespace formats::save::write_chunks
