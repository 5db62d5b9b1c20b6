#pragma once
// The writer of chunk 12: the reference records back into bytes, in the
// layout the reader takes them from.
#include <cstdint>
#include <span>
#include <vector>

#include "formats/save/game.hpp"
#include "formats/save/refs.hpp"
#include "formats/save/report.hpp"
#include "formats/save/write_chunks/buffer.hpp"

namespace formats::save::write_chunks::refs_w {

using namespace formats::save::refs;

// R: the writer of chunk 12's reference records. Every writer appends to `w` and cannot fail. Lists without a stored count
// are written as held: the records must match the object records written
// with them.
struct R {
  // The whole chunk: the reference lists, the report entries' kinds (as many
  // as the shorter of the entries and the report records) and the markers'
  // people ids.
  static void all(W& w, const Refs& refs, std::span<const report::Entry> report, std::span<const std::uint32_t> markers);

  static void opt(W& w, const OptId& v);
  static void maybe_opt(W& w, const MaybeOptId& v);
  static void ids(W& w, const IdList& v);
  static void links(W& w, const std::vector<EventLink>& v);
  static void tiles(W& w, const std::vector<TilePos>& v);

  static void actor(W& w, const ActorRefs& a);
  static void civ(W& w, const CivRefs& c);
  static void route(W& w, const RouteRefs& r);
  static void vehicle(W& w, const VehicleRefs& v);
  static void event(W& w, const CrimeEventRefs& e);
  static void hood_base(W& w, const HoodBaseRefs& h);
  static void hood(W& w, const HoodRefs& h);
  static void tree_node(W& w, const TreeNodeRefs& n);
  static void t1a(W& w, const Type1ARefs& a);
  static void t1b(W& w, const Type1BRefs& b);
  static void t1c(W& w, const Type1CRefs& g);
  static void t1f(W& w, const Type1FRefs& l);
  static void t19(W& w, const Type19Refs& f);
  static void t23(W& w, const Type23Refs& g);
  static void any_hood(W& w, const AnyHoodRefs& h);
  static void gang(W& w, const GangRefs& g);
  static void stats(W& w, const StatsRefs& s);
  static void t11(W& w, const Type11Refs& p);
  static void t12(W& w, const Type12Refs& s);
  static void t21(W& w, const Type21Refs& p);
  static void t22(W& w, const Type22Refs& f);
  static void object(W& w, const ObjectRefs& o);
  static void report_entry(W& w, std::uint32_t kind, const ReportRefs& r);
};

}  // namespace formats::save::write_chunks::refs_w

namespace formats::save::write_chunks {

// Chunk 12 of a game state, with its report entries and markers' people ids,
// in the layout's gangs and position width and the game's record format.
std::vector<std::uint8_t> refs(const refs::Refs& r, const formats::save::game::GameState& g, const Layout& layout);

}  // namespace formats::save::write_chunks
