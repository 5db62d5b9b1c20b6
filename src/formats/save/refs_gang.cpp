/*
 * Walks a parsed gang record and the cursor in step: the record tells which optional persons exist
 * and how long the person, vehicle and path lists are, and the matching reader takes the
 * references from the chunk. The order of reads is the format, as nothing in the stream names what
 * comes next.
 */
#include "formats/save/refs_gang.hpp"

namespace formats::save::refs {

namespace person = objects::person;

Result<GangRefs> gang(Cur& c, const person::Gang& rec) {
  GangRefs r;
  TRY(r.base, hood_base(c, rec.base));
  TRY(r.tiles_1dc, tiles(c));
  TRY(r.tiles_1fc, tiles(c));
  TRY(r.tiles_21c, tiles(c));
  if (rec.t1a) {
    TRY(r.t1a, t1a(c, *rec.t1a));
  }
  if (rec.t1b) {
    TRY(r.t1b, t1b(c, *rec.t1b));
  }
  auto lieutenant = [](Cur& cc, const person::Type1F& l) { return t1f(cc, l); };
  TRY(r.t1f_a, each(c, rec.t1f_a, lieutenant));
  TRY(r.t1f_b, each(c, rec.t1f_b, lieutenant));
  TRY(r.t1c, each(c, rec.t1c, [](Cur& cc, const person::Type1C& g) { return t1c(cc, g); }));
  auto hood_of = [](Cur& cc, const person::Hood& h) { return hood(cc, h); };
  TRY(r.hoods_a, each(c, rec.hoods_a, hood_of));
  TRY(r.hoods_b, each(c, rec.hoods_b, hood_of));
  TRY(r.any, each(c, rec.any.v, [](Cur& cc, const person::AnyHood& h) { return any_hood(cc, h); }));
  TRY(r.vehicles, vehicles(c, rec.vehicles.size()));
  // The record gives only the number of paths; the id list of each path has its own count.
  for (std::size_t i = 0; i < rec.paths.size(); ++i) {
    GangPathRefs p;
    TRY(p.f_4, opt(c));
    TRY(p.ids_c, ids(c));
    r.paths.push_back(std::move(p));
  }
  TRY(r.tree.f_4, opt(c));
  // Without a root nothing is stored here, not even an absent marker.
  if (rec.tree.root) {
    TRY(r.tree.root, tree_node(c, *rec.tree.root));
  }
  TRY(r.tiles_23c, tiles(c));
  TRY(r.tiles_25c, tiles(c));
  return r;
}

Result<StatsRefs> stats(Cur& c, const std::vector<objects::chunks::Delivery>& deliveries) {
  StatsRefs s;
  TRY(s.deliveries, vehicles(c, deliveries.size()));
  TRY(s.f_88, opt(c));
  return s;
}

}  // namespace formats::save::refs
