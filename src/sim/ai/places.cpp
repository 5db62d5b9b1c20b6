/*
 * Finds blocks where a gang could place a property and grades each from the eight tiles around its
 * centre. Pass 1 walks the city by rows, pass 2 works outwards from the gang's own blocks. Scans
 * and grading read through ScanMap, which WorldScan answers from the world, leading tile queries
 * to the building's anchor. filter_places() keeps tile facts per thread and block and checks
 * stamps before it reuses them. Asking for the street may draw random numbers, so that is done
 * afresh in a fixed order, and the scan's generator is copied back to the world at the end.
 */
#include "sim/ai/places.hpp"

#include <cstdlib>
#include <variant>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/save/city.hpp"
#include "sim/ai/gang_ai_recruit.hpp"
#include "sim/ai/link_table.hpp"
#include "sim/map/saved_tile.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::places {

namespace {

namespace city = formats::save::city;
namespace body = formats::save::city::body;
using world::object::Class;

// Doubles as an answer: a building that no gang holds reports 15, whereas a tile without a
// building kind leaves ScanFacts::ctrl empty.
constexpr std::uint8_t NO_GANG = 15;
constexpr std::uint8_t GANG_TYPE = 30;
constexpr std::uint8_t BASE_TYPE = 10;

// The eight tiles around a block's centre, as offsets from its first tile.
constexpr std::int32_t RING[8][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}, {3, 3}};

// Each thread has its own cache, so no lock is needed. An empty optional means that nothing has
// been kept yet.
std::optional<FactCache>& cell() {
  // A cache: the same answer as computing anew, only faster.
  thread_local std::optional<FactCache> c;
  return c;
}

// The flag is bit 0x10, held in b_28 for Kind0 and Kind0B and in building.bits_28 elsewhere. Kind9
// and Kind10 are ruled out before the test for a building member, so they count as not closed
// whatever they hold; so does a body without that member.
bool closed_body(const city::TileBody& b) {
  return std::visit(
      [](const auto& v) -> bool {
        using B = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<B, body::Kind0> || std::is_same_v<B, body::Kind0B>)
          return (v.b_28 & 0x10) != 0;
        else if constexpr (std::is_same_v<B, body::Kind9> || std::is_same_v<B, body::Kind10>)
          return false;
        else if constexpr (requires { v.building; })
          return (v.building.bits_28 & 0x10) != 0;
        else
          return false;
      },
      b);
}

// A body of another kind gives 0, so a stored 0 and a missing byte read alike.
std::uint8_t business_body(const city::TileBody& b) {
  if (const auto* k = std::get_if<body::Kind3>(&b)) return k->k3.business;
  if (const auto* k = std::get_if<body::Kind5>(&b)) return k->k3.business;
  if (const auto* k = std::get_if<body::Kind9>(&b)) return k->k3.business;
  return 0;
}

// A block past the stamp list gets all ones, the value a default BlockFacts starts with.
std::uint64_t block_stamp_of(const world::World& w, std::size_t b) {
  const auto& stamps = w.game.city.blocks.stamps();
  return b < stamps.size() ? stamps[b] : ~std::uint64_t{0};
}

// Row by row: block (3, 2) in a city 10 blocks wide is 2 * 10 + 3 = 23. The result serves both as
// the cache key and as the index into the block stamps.
std::size_t block_index(const world::World& w, std::uint32_t pos) {
  const auto [x, y] = unpack(pos);
  return static_cast<std::size_t>(world::block_of(y)) * w.game.city.width + static_cast<std::size_t>(world::block_of(x));
}

// Closeness on one axis is enough: for a position in block (10, 10), block (12, 40) passes because
// the columns differ by 2. An empty list accepts nothing.
bool near_any(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& near, std::int32_t bx, std::int32_t by) {
  for (const auto& [px, py] : near) {
    const std::int32_t nx = world::block_of(static_cast<std::int16_t>(px)), ny = world::block_of(static_cast<std::int16_t>(py));
    if (std::abs(nx - bx) <= 7 || std::abs(ny - by) <= 7) return true;
  }
  return false;
}

// The 5 x 5 blocks around each own block, column order, each block once.
template <class Take>
void neighbourhood(ScanMap& m, bool ga17, Take&& take) {
  const auto [w, h] = m.blocks();
  if (w <= 0 || h <= 0) return;
  // This limit holds for the neighbours only; an own block in column 0 or row 0 still spreads to
  // the blocks around it.
  const std::int32_t lo = ga17 ? 0 : 1;
  // Keeps a block from being offered twice. It does not stop an own block from serving as a centre
  // after a neighbour has marked it.
  std::vector<bool> visited(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::int32_t bx = 0; bx < w; ++bx)
    for (std::int32_t by = 0; by < h; ++by) {
      if (!m.ours(bx, by)) continue;
      // The two -1 turn the call into a question about the own block: whether the blocks around it
      // are to be offered at all.
      const bool taking = take(bx, by, -1, -1);
      for (std::int32_t nx = bx - 2; nx <= bx + 2; ++nx) {
        if (nx < lo || nx >= w) continue;
        for (std::int32_t ny = by - 2; ny <= by + 2; ++ny) {
          if (ny < lo || ny >= h) continue;
          const auto i = static_cast<std::size_t>(ny) * static_cast<std::size_t>(w) + static_cast<std::size_t>(nx);
          if (visited[i]) continue;
          // Marked even when the own block was turned down, so a block first reached from a
          // refused centre is not offered later from an accepted one. Moving the test of taking
          // above this line would change the candidates and their order.
          visited[i] = true;
          if (taking) (void)take(nx, ny, bx, by);
        }
      }
    }
}

std::vector<Place> pass2(ScanMap& m, bool ga17, const std::vector<std::pair<std::uint16_t, std::uint16_t>>* near) {
  std::vector<Place> out;
  neighbourhood(m, ga17, [&](std::int32_t nx, std::int32_t ny, std::int32_t from_x, std::int32_t) {
    // Answers the question about an own block: without a near list each one spreads, with a list
    // only those that near_any() accepts.
    if (from_x < 0) return !near || near_any(*near, nx, ny);
    // The centre tile of a block of 5 by 5 tiles: block (4, 0) gives tile (22, 2).
    const std::int32_t x = 5 * nx + 2, y = 5 * ny + 2;
    if (m.kind(x, y) == 1 && m.closed(x, y)) out.push_back({pack(x, y), 0, 0});
    return true;
  });
  return out;
}

// Leaves out street(), the one query that may draw, so facts can be kept or read again without
// shifting the random numbers.
ScanFacts facts_at(ScanMap& m, std::int32_t x, std::int32_t y) {
  ScanFacts f;
  f.kind = m.kind(x, y);
  f.business = m.business(x, y);
  f.closed = m.closed(x, y);
  const auto [has, g] = m.ctrl_gang_at(x, y);
  if (has) f.ctrl = g;
  return f;
}

std::string facts_text(const std::array<ScanFacts, 8>& a) {
  std::string s = "[";
  for (std::size_t i = 0; i < a.size(); ++i) s += (i ? ", " : "") + to_text(a[i]);
  return s + "]";
}

}  // namespace

std::string to_text(const ScanFacts& f) {
  return base::cat("ScanFacts { closed: ", f.closed ? "true" : "false", ", ctrl: ",
                   f.ctrl ? base::cat("Some(", *f.ctrl, ")") : std::string("None"), ", kind: ", f.kind,
                   ", business: ", f.business, " }");
}

std::optional<FactCache>& facts() { return cell(); }
// A moved-from optional still counts as holding a value, so the reset is needed to make the cache
// truly empty.
FactsReset::FactsReset() : saved_(std::move(cell())) { cell().reset(); }
// Drops whatever was cached in the meantime. The object must end on the thread that made it, since
// cell() differs from thread to thread.
FactsReset::~FactsReset() { cell() = std::move(saved_); }

// A link can name the gang object itself or a person working for it. The gang object is answered
// with the index of its slot, a person with the low five bits of the flags. A null or out-of-range
// reference gives 15, as does an object of another sort.
std::uint8_t ctrl_gang(const world::World& w, const Ref& r) {
  const auto id = r.to();
  if (!id || *id >= w.objects.size()) return NO_GANG;
  const auto& o = w.obj(*id);
  const auto* ent = o.data.entity();
  if (!ent) return NO_GANG;
  if (ent->kind == GANG_TYPE) {
    for (std::size_t g = 0; g < w.gang_slots.size(); ++g)
      if (w.gang_slots[g].gang == *id) return static_cast<std::uint8_t>(g);
    return NO_GANG;
  }
  const auto c = static_cast<std::uint8_t>(o.cls);
  // Both the entity kind and the class must fit before the flags are read. Kind 30 lies within
  // this range but has already been answered above.
  if (ent->kind >= 28 && ent->kind <= 31 && c >= 20 && c <= 25)
    if (const auto* hb = o.data.part<formats::save::objects::person::HoodBase>())
      return static_cast<std::uint8_t>(hb->flags & 0x1F);
  return NO_GANG;
}

// A part of a LEGAL or HOUSES building stores its anchor as an offset from the block's corner:
// with the corner at (20, 35), a = 1 and b = 2 lead to (21, 37). If either offset lies outside 0
// to 4, the tile stands for itself, as do tiles of other kinds and positions without a tile.
std::pair<std::int32_t, std::int32_t> anchor_of(const world::World& w, std::int32_t x, std::int32_t y) {
  const auto* t = map::saved_tile::at(w, x, y);
  if (t && (t->kind == city::tile_kind::LEGAL || t->kind == city::tile_kind::HOUSES) && t->a >= 0 && t->a <= 4 && t->b >= 0 && t->b <= 4)
    return {world::block_corner(x) + t->a, world::block_corner(y) + t->b};
  return {x, y};
}

std::uint8_t holder_gang(const world::World& w, std::int32_t x, std::int32_t y) {
  const auto [ax, ay] = anchor_of(w, x, y);
  const auto* t = map::saved_tile::at(w, ax, ay);
  if (!t || t->kind < 1 || t->kind > 10) return NO_GANG;
  const auto block = static_cast<std::uint32_t>(world::block_of(ay)) * w.game.city.width + static_cast<std::uint32_t>(world::block_of(ax));
  // The link is looked up under the anchor's block and tile, not under the tile that was asked
  // about.
  const auto* l = w.tile_links.find(block, static_cast<std::uint8_t>(world::tile_in_block(ax, ay)));
  return l ? ctrl_gang(w, l->controller) : NO_GANG;
}

std::uint8_t business_at(const world::World& w, std::int32_t x, std::int32_t y) {
  const auto [ax, ay] = anchor_of(w, x, y);
  const auto* t = map::saved_tile::at(w, ax, ay);
  return t ? business_body(t->body) : 0;
}

// Lets a part tile answer for the whole building: the asked position gets its anchor's view but
// keeps its own building_type. Other positions, and an asked tile that is its own anchor, go
// straight to MapStreets. If either of the two tiles is missing, there is no view.
std::optional<map::behaviour::TileView> AnchorStreets::tile(std::int32_t x, std::int32_t y) {
  if (std::pair{x, y} != asked_ || anchor_ == asked_) return MapStreets::tile(x, y);
  const auto own = MapStreets::tile(x, y);
  auto at = MapStreets::tile(anchor_.first, anchor_.second);
  if (!own || !at) return std::nullopt;
  at->building_type = own->building_type;
  return at;
}

// ---- the world's view ----

WorldScan::WorldScan(const world::World& w, std::uint32_t slot)
    : rng(w.rng), w_(w), links_(w.tile_links.link_map()), map_(w.place_map_shared()), slot_(slot) {
  // street() dereferences the map without a test, so a world without one has to stop here. The
  // generator set up above is a copy; its draws reach the world only when the caller writes rng
  // back.
  if (!map_) base::fatal("WorldScan::new");
}

std::pair<std::int32_t, std::int32_t> WorldScan::blocks() { return {w_.city_width(), w_.city_height()}; }

// Tests the block's bit in the gang's grid, highest bit first: in a grid 10 wide, block (3, 2) is
// bit 23, which is byte 2 with mask 0x80 >> 7 = 0x01. A block outside the grid or a slot past the
// list gives false, but a listed slot without a gang object is fatal.
bool WorldScan::ours(std::int32_t bx, std::int32_t by) {
  if (slot_ >= w_.gang_slots.size()) return false;
  const ObjId id = w_.gang_slots[slot_].gang;
  const auto* g = id < w_.objects.size() ? w_.obj(id).data.get<Class::Gang>() : nullptr;
  if (!g) base::fatal("internal error: entered unreachable code: gang slot holds a gang");
  const auto& grid = g->grid_b;
  if (bx < 0 || by < 0 || static_cast<std::uint32_t>(bx) >= grid.w || static_cast<std::uint32_t>(by) >= grid.h)
    return false;
  const std::uint64_t i = std::uint64_t{static_cast<std::uint32_t>(by)} * grid.w + static_cast<std::uint32_t>(bx);
  return i / 8 < grid.data.size() && (grid.data[i / 8] & (0x80u >> (i % 8))) != 0;
}

std::uint8_t WorldScan::kind(std::int32_t x, std::int32_t y) {
  const auto [ax, ay] = anchor_of(w_, x, y);
  const auto* t = map::saved_tile::at(w_, ax, ay);
  return t ? t->kind : 0;
}

bool WorldScan::closed(std::int32_t x, std::int32_t y) {
  const auto [ax, ay] = anchor_of(w_, x, y);
  const auto* t = map::saved_tile::at(w_, ax, ay);
  return t && closed_body(t->body);
}

std::uint8_t WorldScan::business(std::int32_t x, std::int32_t y) { return business_at(w_, x, y); }

// Takes the position as it stands, so callers resolve the anchor first.
Ref WorldScan::link(std::int32_t x, std::int32_t y) const {
  if (!w_.on_map(x, y)) return {};
  const auto block = static_cast<std::uint32_t>(world::block_of(y)) * w_.game.city.width + static_cast<std::uint32_t>(world::block_of(x));
  const auto tile = static_cast<std::uint8_t>(world::tile_in_block(x, y));
  // With a non-empty link map the table made from it is kept for the rest of the scan; otherwise
  // the world's own links are read each time.
  if (links_ && !links_->empty()) {
    if (!table_) table_ = link_table::table_of(w_, links_);
    const auto* l = table_->find(block, tile);
    return l ? l->first : Ref{};
  }
  const auto* l = w_.tile_links.find(block, tile);
  return l ? l->controller : Ref{};
}

std::pair<bool, std::uint8_t> WorldScan::ctrl_gang_at(std::int32_t x, std::int32_t y) {
  const auto [ax, ay] = anchor_of(w_, x, y);
  const auto* t = map::saved_tile::at(w_, ax, ay);
  if (!t || t->kind < 1 || t->kind > 10) return {false, NO_GANG};
  return {true, ctrl_gang(w_, link(ax, ay))};
}

// The flag is tested as well, because {false, 15} would otherwise match a question about gang 15.
bool WorldScan::ctrl(std::int32_t x, std::int32_t y, std::uint8_t gang) {
  const auto [has, g] = ctrl_gang_at(x, y);
  return has && g == gang;
}

// Hands on the scan's generator, so a call can move it. The number and order of calls are
// therefore part of the result.
bool WorldScan::street(std::int32_t x, std::int32_t y) {
  AnchorStreets s(*map_, {x, y}, anchor_of(w_, x, y));
  return gang_ai_recruit::street_tile_near(w_, *links_, *map_, s, rng, x, y, static_cast<std::uint8_t>(slot_));
}

// Gathers the eight facts together with what shows later whether they still hold. Besides the
// block's stamp, passed in by the caller, that is the stamp of each linked object, since a write
// to such an object can change the answer of ctrl_gang() even if the block's stamp stays the same.
BlockFacts WorldScan::block_facts(std::uint32_t pos, std::uint64_t block_stamp) {
  const auto [x, y] = unpack(pos);
  const std::int32_t x0 = world::block_corner(x), y0 = world::block_corner(y);
  BlockFacts out;
  out.block_stamp = block_stamp;
  for (std::size_t i = 0; i < 8; ++i) {
    const std::int32_t tx = x0 + RING[i][0], ty = y0 + RING[i][1];
    out.facts[i] = facts_at(*this, tx, ty);
    if (const auto k = out.facts[i].kind; k >= 1 && k <= 10) {
      const auto [ax, ay] = anchor_of(w_, tx, ty);
      if (const auto id = link(ax, ay).to(); id && *id < w_.objects.size())
        out.links[i] = LinkStamp{*id, w_.objects.stamp(*id)};
    }
  }
  return out;
}

// ---- candidate lists ----

std::vector<Place> places_pass1(ScanMap& m, std::uint8_t gang) {
  std::vector<Place> out;
  const auto [w, h] = m.blocks();
  // Rows come first here, where pass 2 goes by columns. The order matters beyond the list itself:
  // filter_places() grades in it, and grading may draw random numbers.
  for (std::int32_t by = 0; by < h; ++by)
    for (std::int32_t bx = 0; bx < w; ++bx) {
      const std::int32_t x = world::block_start(bx) + 2, y = world::block_start(by) + 2;
      if (m.kind(x, y) == 1 && m.ctrl(x, y, gang)) out.push_back({pack(x, y), 0, 0});
    }
  return out;
}

std::vector<Place> places_pass2(ScanMap& m, bool ga17) { return pass2(m, ga17, nullptr); }

std::vector<Place> hq_places_pass1(ScanMap& m, std::uint8_t gang,
                                   const std::vector<std::pair<std::uint16_t, std::uint16_t>>& near) {
  std::vector<Place> out;
  const auto [w, h] = m.blocks();
  for (std::int32_t by = 0; by < h; ++by)
    for (std::int32_t bx = 0; bx < w; ++bx) {
      if (!near_any(near, bx, by)) continue;
      const std::int32_t x = world::block_start(bx) + 2, y = world::block_start(by) + 2;
      // Looks for kind 2, while the second headquarters pass looks for closed tiles of kind 1,
      // just as the set-up goal does.
      if (m.kind(x, y) == 2 && m.ctrl(x, y, gang)) out.push_back({pack(x, y), 0, 0});
    }
  return out;
}

std::vector<Place> hq_places_pass2(ScanMap& m, bool ga17,
                                   const std::vector<std::pair<std::uint16_t, std::uint16_t>>& near) {
  return pass2(m, ga17, &near);
}

// The gang's own position comes first, without a test of the tile there. A tile of tiles_1fc is
// added only if its body is Kind2 or Kind4 and its business byte is 10. A slot past the list gives
// an empty result, with which near_any() refuses each block.
std::vector<std::pair<std::uint16_t, std::uint16_t>> hq_near_world(const world::World& w, std::uint32_t slot) {
  std::vector<std::pair<std::uint16_t, std::uint16_t>> out;
  if (slot >= w.gang_slots.size()) return out;
  const ObjId id = w.gang_slots[slot].gang;
  const auto* g = id < w.objects.size() ? w.obj(id).data.get<Class::Gang>() : nullptr;
  if (!g) base::fatal("internal error: entered unreachable code: gang slot holds a gang");
  out.emplace_back(static_cast<std::uint16_t>(g->pos_2d0.x), static_cast<std::uint16_t>(g->pos_2d0.y));
  for (const auto& p : w.gang_slots[slot].tiles.tiles_1fc) {
    const auto* t = map::saved_tile::at(w, p.x, p.y);
    if (!t) continue;
    const city::Kind2* k2 = nullptr;
    if (const auto* b = std::get_if<body::Kind2>(&t->body)) k2 = &b->k2;
    if (const auto* b = std::get_if<body::Kind4>(&t->body)) k2 = &b->k2;
    if (k2 && k2->business == BASE_TYPE) out.emplace_back(static_cast<std::uint16_t>(p.x), static_cast<std::uint16_t>(p.y));
  }
  return out;
}

// Only the number 1 selects the first pass; any other value runs the second.
std::vector<Place> places_world(world::World& w, std::uint32_t slot, std::uint32_t pass, bool ga17) {
  WorldScan scan(w, slot);
  auto out = pass == 1 ? places_pass1(scan, static_cast<std::uint8_t>(slot)) : places_pass2(scan, ga17);
  // The scan holds its own copy of the generator, so draws made through it would be lost to the
  // world without this line.
  w.rng = scan.rng;
  return out;
}

std::vector<Place> hq_places_world(world::World& w, std::uint32_t slot, std::uint32_t pass, bool ga17) {
  const auto near = hq_near_world(w, slot);
  WorldScan scan(w, slot);
  auto out = pass == 1 ? hq_places_pass1(scan, static_cast<std::uint8_t>(slot), near) : hq_places_pass2(scan, ga17, near);
  w.rng = scan.rng;
  return out;
}

// ---- grading ----

void grade_place(Place& p, const std::array<ScanFacts, 8>& ring,
                 const std::function<bool(std::int32_t, std::int32_t)>& street, const econ::Econ& econ,
                 std::uint8_t gang, std::uint8_t type) {
  const auto [x, y] = unpack(p.pos);
  const std::int32_t x0 = world::block_corner(x), y0 = world::block_corner(y);
  // Grades only rise, and a tie keeps the earlier spot, so ring order decides between equal tiles.
  // Say gang 2 grades a fresh place whose tiles can all be reached: a closed legal tile with an
  // unsuited business gives 2, an own empty lot then gives 3, and an own legal tile with a suited
  // business gives 4. Another own lot after that changes nothing.
  for (std::size_t i = 0; i < 8; ++i) {
    const ScanFacts& f = ring[i];
    const std::int32_t tx = x0 + RING[i][0], ty = y0 + RING[i][1];
    const bool own = f.ctrl && *f.ctrl == gang;
    const auto raise = [&](std::uint8_t g) {
      p.grade = g;
      p.spot = pack(tx, ty);
    };
    if (f.kind == city::tile_kind::EMPTY_LOT) {
      // The street must be asked before ownership and grade: it may draw, and skipping the call
      // would shift the random numbers that follow.
      if (street(tx, ty) && own && p.grade <= 2) raise(3);
    } else if (f.kind == city::tile_kind::LEGAL) {
      // Asked even when the grade already stands at 4, for the same reason.
      if (!street(tx, ty)) continue;
      if (econ.suit(f.business, type) != 0) {
        // A suited tile held by one of the gangs 0 to 3 is worth nothing to another gang. Held by
        // a higher number or by nobody, it gives 1, and only while the place has no grade yet.
        if (own && p.grade < 4)
          raise(4);
        else if (f.ctrl && *f.ctrl < 4)
          continue;
        else if (p.grade == 0)
          raise(1);
      } else if (f.closed && p.grade < 2) {
        // Who holds the tile does not matter for this grade, but it is open only to a business
        // that does not suit the type.
        raise(2);
      }
    }
  }
}

std::array<ScanFacts, 8> ring_facts(ScanMap& m, std::uint32_t pos) {
  const auto [x, y] = unpack(pos);
  const std::int32_t x0 = world::block_corner(x), y0 = world::block_corner(y);
  std::array<ScanFacts, 8> out;
  for (std::size_t i = 0; i < 8; ++i) out[i] = facts_at(m, x0 + RING[i][0], y0 + RING[i][1]);
  return out;
}

// Reads each ring anew and leaves the thread's cache alone, so it also works over a ScanMap with
// no world behind it.
void filter_places_scan(ScanMap& m, const econ::Econ& econ, std::uint8_t gang, std::vector<Place>& places,
                        std::uint8_t type) {
  const auto street = [&m](std::int32_t x, std::int32_t y) { return m.street(x, y); };
  for (Place& p : places) grade_place(p, ring_facts(m, p.pos), street, econ, gang, type);
}

void filter_places(world::World& w, std::uint32_t slot, std::vector<Place>& places, std::uint8_t type) {
  const econ::Econ econ = econ::econ_of(w, slot);
  WorldScan scan(w, slot);
  std::vector<ObjId> gangs;
  for (const auto& s : w.gang_slots) gangs.push_back(s.gang);
  auto& c = cell();
  // Kept facts name a controller by slot index, so a change in the slots' gangs voids them all, as
  // does another link map or block store. The facts do not depend on which gang is being served,
  // which lets all slots share one cache.
  if (!c || c->gangs != gangs || c->link_index != scan.links() || c->blocks_id != w.game.city.blocks.id()) {
    c.emplace();
    c->gangs = std::move(gangs);
    c->link_index = scan.links();
    c->blocks_id = w.game.city.blocks.id();
  }
  const auto street = [&scan](std::int32_t x, std::int32_t y) { return scan.street(x, y); };
  for (Place& p : places) {
    const auto b = static_cast<std::uint32_t>(block_index(w, p.pos));
    const std::uint64_t s = block_stamp_of(w, b);
    auto it = c->entries.find(b);
    // The block's stamp is compared first, then that of each linked object; a single mismatch
    // rebuilds the whole entry.
    bool fresh = it != c->entries.end() && it->second.block_stamp == s;
    if (fresh)
      for (const auto& l : it->second.links)
        if (l && l->stamp != w.objects.stamp(l->object)) fresh = false;
    if (!fresh) it = c->entries.insert_or_assign(b, scan.block_facts(p.pos, s)).first;
    const auto kept = it->second.facts;
    // Reading the facts again draws nothing, so a run that passes this check grades the same with
    // the switch on or off.
    if (facts_verify()) {
      const auto now = scan.block_facts(p.pos, s).facts;
      if (now != kept)
        base::fatal(base::cat("assertion `left == right` failed: QZ_FACTS_VERIFY: kept facts of block ", b,
                              " differ\n  left: ", facts_text(kept), "\n right: ", facts_text(now)));
    }
    // Only the facts come from the cache. The street is still asked live, because a kept answer
    // would leave out its draws.
    grade_place(p, kept, street, econ, static_cast<std::uint8_t>(slot), type);
  }
  // Returns the draws made by street() during grading; otherwise the world's next draws would
  // repeat the same numbers.
  w.rng = scan.rng;
}

}  // namespace sim::ai::places
