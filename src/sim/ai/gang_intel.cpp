/*
 * Answers what one gang knows of the city's tiles (kind, controller, owner) and gathers this into
 * a record on each of the first four gang slots. WorldIntel reads a tile straight from the world;
 * its kept() holds a per-thread cache of the nine inner tiles of each block, without regard to who
 * asks. TileFacts turns that cache into a table for one knowing gang, and intel_update_world runs
 * that one table against each other gang. The cache, the table and the record walk share one tile
 * order, so a change to one order must be made in all of them. The last part describes single
 * businesses, their owners and their fronts.
 */
#include "sim/ai/gang_intel.hpp"

#include <algorithm>
#include <bit>
#include <limits>
#include <tuple>
#include <utility>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/save/city.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/ai/places.hpp"
#include "sim/ai/places_near.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/saved_tile.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/block_stamps.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::gang_intel {

namespace {

using world::object::Class;
namespace city = formats::save::city;
namespace rec = formats::save::objects::person;

// Of the tile kinds only these two carry an anchor offset in a and b; in other kinds the pair is
// not read as one.
bool building(const city::Tile& t) { return t.kind == city::tile_kind::LEGAL || t.kind == city::tile_kind::HOUSES; }
// True only for a part that points at an anchor cell in its own block. A tile with a = -1 stands
// for itself and fails here, so callers go on using its own position.
bool usable(const city::Tile& t) { return building(t) && t.a >= 0 && t.a <= 4 && t.b >= 0 && t.b <= 4; }
bool facts_kind(std::uint8_t k) { return k >= 1 && k <= 10; }

// Block index and cell within the block, the key of the link map. Callers check that the position
// is on the map first.
std::pair<std::uint32_t, std::uint8_t> key_of(const world::World& w, std::int32_t x, std::int32_t y) {
  return {static_cast<std::uint32_t>(world::block_index(x, y, w.city_width())), static_cast<std::uint8_t>(world::tile_in_block(x, y))};
}

// The gang controlling through a link's object; 15 for none.
std::uint8_t link_controller(const world::World& w, ObjId o) {
  return o < w.objects.size() ? places_near::controller_gang(w, world::object::Ref(world::object::To{o})) : std::uint8_t{15};
}

// The index of a gang object; 255 for anything else.
std::uint8_t link_gang_index(const world::World& w, ObjId o) {
  if (o < w.objects.size())
    if (const auto* g = w.obj(o).data.get<Class::Gang>()) return g->gang_index;
  return 255;
}

// The largest id also fails every `o < w.objects.size()` test, so a missing object needs no test
// of its own: link_controller answers 15 and link_gang_index 255.
constexpr ObjId NO_OBJ = std::numeric_limits<ObjId>::max();
ObjId id_of(const world::object::Ref& r) {
  const auto o = r.to();
  return o ? *o : NO_OBJ;
}

// Bits of KeptTile::flags. ANCHORED means the tile is a part of another tile's building, and
// PRESENT that the resolved kind is 1 to 10, without which controller and owner are not looked up.
constexpr std::uint8_t HAS_BUILDING = 1, ANCHORED = 2, PRESENT = 4;

}  // namespace

// What one inner tile's facts are for every gang: a gang's mark is its bit
// of `own` (slots 4 to 7: of the wide bits) where the tile has a building;
// the controller and owner are asked of the objects of the link at `at`.
struct KeptTile {
  ObjId ctrl = NO_OBJ;  // NO_OBJ: none, or no link
  ObjId owner = NO_OBJ;
  std::uint8_t own = 0;  // the building's bits_28
  std::uint8_t kind = 0;  // its anchor's for a part
  std::uint8_t at = 0;    // the block's cell whose link counts
  std::uint8_t flags = 0;
  // Compared by verify_kept, so a new field takes part in that check by itself.
  bool operator==(const KeptTile&) const = default;
};

// The cache with what it was read from. The tiles hold object ids and not gangs, so a change of an
// object's gang needs no refresh: the gang is asked anew when facts are made.
struct KeptIntel {
  // Compared by pointer to notice a new table. Holding it here keeps the old table alive, so a new
  // one cannot turn up at the same address and pass for it.
  std::shared_ptr<const link_table::LinkTable> links;  // the links the tiles were read with
  std::uint64_t blocks_id = 0;
  std::int32_t w = 0, h = 0;
  world::BlockStamps stamps;
  std::vector<KeptTile> tiles;  // 9 a block, in table order
};

namespace {

// A tile of a block without its links: its building and the gang marks on
// it, whether it is anchored, its kind (its anchor's for a part) and the
// cell whose link names its controller and owner.
KeptTile kept_tile(const city::Block& b, std::size_t cell) {
  // The building and its marks come from the tile itself, while kind and link cell come from the
  // anchor when there is one.
  const city::Tile& t = b.tiles[cell];
  KeptTile k;
  if (const auto* bd = economy::buildings::building_of(t.body)) {
    k.flags |= HAS_BUILDING;
    k.own = bd->bits_28;
  }
  if (building(t) && t.a != -1) k.flags |= ANCHORED;
  k.at = static_cast<std::uint8_t>(cell);
  k.kind = t.kind;
  if (usable(t))
    if (const auto anchor = static_cast<std::size_t>(world::tile_in_block(t.a, t.b)); anchor < b.tiles.size()) {
      // A part takes the anchor's kind and link. With a = 2, b = 3 it reads the cell at (2, 3) of
      // its own block, so every part of a building gives the same controller and owner.
      k.kind = b.tiles[anchor].kind;
      k.at = static_cast<std::uint8_t>(anchor);
    }
  // Tested on the resolved kind, so it has to follow the anchor step: a part counts by what its
  // anchor is.
  if (facts_kind(k.kind)) k.flags |= PRESENT;
  return k;
}

// The tile's controller and owner from its link (`l` the link at its cell).
void link_tile(KeptTile& k, const world::fast_hash::LinkMap::mapped_type* l) {
  // Cleared first because kept tiles are linked again when the link table changes; a link that has
  // gone must not leave its old objects behind.
  k.ctrl = k.owner = NO_OBJ;
  if (!(k.flags & PRESENT) || !l) return;
  k.ctrl = id_of(l->first);
  k.owner = id_of(l->second);
}

// The facts of a kept tile for a gang that knows it or not, the controller
// and owner asked through `ctrl` and `owner`.
template <class Ctrl, class Owner>
Facts facts_of(const KeptTile& k, bool knows, Ctrl&& ctrl, Owner&& owner) {
  // Without PRESENT the controller and owner fields stay as NO_FACTS has them and f[5] is not set
  // to 1, so readers test f[5] before they compare f[3] or f[4].
  Facts f = NO_FACTS;
  f[0] = knows ? 1 : 0;
  f[1] = k.flags & ANCHORED ? 1 : 0;
  f[2] = k.kind;
  if (!(k.flags & PRESENT)) return f;
  f[5] = 1;
  f[3] = ctrl(k.ctrl);
  f[4] = owner(k.owner);
  return f;
}

}  // namespace

// The position whose link speaks for a tile. In a block with its corner at (10, 20), a part with a
// = 2, b = 1 gives (12, 21); an anchor, another kind or an unsaved tile gives back its own
// position.
std::pair<std::int32_t, std::int32_t> slot_anchor(const world::World& w, std::int32_t x, std::int32_t y) {
  const auto* tile = map::saved_tile::at(w, x, y);
  if (!tile || !usable(*tile)) return {x, y};
  return {world::block_corner(x) + tile->a, world::block_corner(y) + tile->b};
}

// The own_x and own_y stored in a part's anchor tile, which is not the same as the anchor's
// position. Nothing comes back for a tile that is no part, the anchor itself included.
std::optional<std::pair<std::uint16_t, std::uint16_t>> linked_anchor_bytes(const world::World& w, std::int32_t x,
                                                                           std::int32_t y) {
  const auto* tile = map::saved_tile::at(w, x, y);
  if (!tile || !usable(*tile)) return std::nullopt;
  const auto* anchor = map::saved_tile::at(w, world::block_corner(x) + tile->a, world::block_corner(y) + tile->b);
  if (!anchor) return std::nullopt;
  return std::pair{anchor->base.own_x.v, anchor->base.own_y.v};
}

// Resolves by kind: 3 and 9 through the bytes stored at the anchor, 6 to 8 through the path map's
// doors, and the rest stay where they are. Kinds 3 and 9 also stay when they have no linked
// anchor.
std::pair<std::int32_t, std::int32_t> tile_anchor_world(const world::World& w, std::int32_t x, std::int32_t y) {
  const auto* tile = map::saved_tile::at(w, x, y);
  if (!tile) return {x, y};
  switch (tile->kind) {
    case 3: case 9:
      if (const auto a = linked_anchor_bytes(w, x, y)) return {a->first, a->second};
      return {x, y};
    case 6: case 7: case 8: return map::path::tile_anchor(*w.place_map_shared(), x, y);
    default: return {x, y};
  }
}

// Goes first to the position stored in the tile and resolves the anchor from there, so the result
// can differ from tile_anchor_world for the same x and y.
std::pair<std::int32_t, std::int32_t> tile_anchor_own(const world::World& w, std::int32_t x, std::int32_t y) {
  if (const auto* tile = map::saved_tile::at(w, x, y)) {
    x = tile->base.own_x.v;
    y = tile->base.own_y.v;
  }
  return tile_anchor_world(w, x, y);
}

// Marks sit in bits 8 to 15 of the flags, one a gang: g = 3 tests bit 11. A larger g is turned
// away, as it would read bits beyond these eight.
bool marked_for_gang(const world::World& w, ObjId p, std::uint32_t g) {
  if (g > 7 || p >= w.objects.size()) return false;
  const auto* hb = w.obj(p).data.part<rec::HoodBase>();
  return hb && (hb->flags >> (8 + g) & 1) != 0;
}

// The people of the gang in `slot` that gang `g` has marked; the two numbers are not
// interchangeable. An empty slot, or one whose object is no gang, gives an empty list.
std::vector<ObjId> people_of(const world::World& w, std::uint32_t g, std::uint32_t slot) {
  if (slot >= w.gang_slots.size()) return {};
  const ObjId gang = w.gang_slots[slot].gang;
  if (gang >= w.objects.size() || w.obj(gang).cls != Class::Gang) return {};
  auto people = gangs::actions::gang_people(w, gang);
  std::erase_if(people, [&](ObjId p) { return !marked_for_gang(w, p, g); });
  return people;
}

// ---- WorldIntel ----

WorldIntel::WorldIntel(const world::World& w) : w_(w), links_(w.tile_links.link_map()) {}

std::pair<std::int32_t, std::int32_t> WorldIntel::blocks() const { return {w_.city_width(), w_.city_height()}; }

namespace {

// Negative sizes count as 0, and both factors are widened before multiplying so that the product
// is not formed in 32 bits.
std::size_t block_count(std::int32_t w, std::int32_t h) {
  return static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0));
}

// The inner tiles of a block in table order, with their links.
void keep_block(KeptTile* out, const world::World& w, const link_table::LinkTable& links, std::size_t block) {
  const city::Block* b = w.game.city.blocks.get(block);
  for (std::size_t dx = 1; dx <= 3; ++dx)
    for (std::size_t dy = 1; dy <= 3; ++dy) {
      // dx is the outer loop, so inner tile (dx, dy) lands at 9 * block + 3 * (dx - 1) + (dy - 1).
      // TileFacts computes the same index by hand.
      const std::size_t cell = world::tile_in_block(dx, dy);
      KeptTile& k = *out++;
      // A block that is not there still fills its nine places with empty tiles, which keeps the
      // index of later blocks right. Such a tile lacks PRESENT, so link_tile leaves it without
      // objects.
      k = b && cell < b->tiles.size() ? kept_tile(*b, cell) : KeptTile{};
      link_tile(k, links.find(static_cast<std::uint32_t>(block), k.at));
    }
}

// One cache a thread, shared by every WorldIntel on it. A reference from kept() lasts only until a
// later call rebuilds the cache, perhaps for another world, so TileFacts copies what it needs.
std::optional<KeptIntel>& kept_cell() {
  // A cache: the same facts as reading the tiles anew, only faster.
  thread_local std::optional<KeptIntel> k;
  return k;
}

// Stops when a kept block's tiles differ from those read anew.
void verify_kept(const KeptIntel& k, const world::World& w) {
  // A fresh table is built from the same link map, so the check covers the indexed links as well
  // as the kept tiles.
  const link_table::LinkTable fresh(k.links->map(), block_count(k.w, k.h));
  std::array<KeptTile, 9> now;
  for (std::size_t b = 0; b < block_count(k.w, k.h); ++b) {
    keep_block(now.data(), w, fresh, b);
    if (!std::equal(now.begin(), now.end(), k.tiles.begin() + static_cast<std::ptrdiff_t>(9 * b)))
      base::fatal(base::cat("QZ_FACTS_VERIFY: kept intelligence facts of block ", b, " differ"));
  }
}

}  // namespace

// Brings the cache up to date at the least cost: a full read when the blocks object, the city size
// or the stamps no longer fit, otherwise new links for all tiles if the table changed, and then a
// new read of the changed blocks only. It also sets table_, which link_at uses from then on.
const KeptIntel& WorldIntel::kept() const {
  auto& k = kept_cell();
  const auto& blocks = w_.game.city.blocks;
  const std::int32_t cw = std::max(w_.city_width(), 0), ch = std::max(w_.city_height(), 0);
  const std::size_t n = block_count(cw, ch);
  auto links = link_table::table_of(w_, links_);
  if (!k || k->blocks_id != blocks.id() || k->w != cw || k->h != ch || !k->stamps.follows(blocks)) {
    k.emplace();
    k->links = links;
    k->blocks_id = blocks.id();
    k->w = cw;
    k->h = ch;
    k->tiles.resize(9 * n);
    for (std::size_t b = 0; b < n; ++b) keep_block(k->tiles.data() + 9 * b, w_, *links, b);
    // Taken after the read, so that the next catch_up starts from the state the tiles now show.
    k->stamps.take(blocks);
  } else {
    if (k->links != links) {
      k->links = links;
      // Only the links are renewed here, at the cell each tile already has in `at`; index 40, for
      // one, belongs to block 4. Where a block changed too, that cell may be out of date, and the
      // catch_up below reads the block again with the new links.
      for (std::size_t i = 0; i < k->tiles.size(); ++i)
        link_tile(k->tiles[i], links->find(static_cast<std::uint32_t>(i / 9), k->tiles[i].at));
    }
    k->stamps.catch_up(blocks, [&](std::size_t b) {
      // A stamped block beyond the city's size has no place in the tiles and is passed over.
      if (b < n) keep_block(k->tiles.data() + 9 * b, w_, *links, b);
    });
  }
  if (places::facts_verify()) verify_kept(*k, w_);
  table_ = std::move(links);
  return *k;
}

// Worth calling before many single link questions: link_at then uses the table instead of
// searching the map.
void WorldIntel::index_links() const {
  if (!table_) (void)kept();
}

const WorldIntel::LinkValue* WorldIntel::link(std::int32_t x, std::int32_t y) const {
  if (!w_.on_map(x, y)) return nullptr;
  const auto [block, tile] = key_of(w_, x, y);
  return link_at(block, tile);
}

// Both ways give the value for the same key, or null for no link; the table is used once kept()
// has set it.
const WorldIntel::LinkValue* WorldIntel::link_at(std::uint32_t block, std::uint8_t tile) const {
  if (table_) return table_->find(block, tile);
  const auto it = links_->find({block, tile});
  return it == links_->end() ? nullptr : &it->second;
}

std::uint8_t WorldIntel::ctrl_gang(const world::object::Ref& r) const { return places_near::controller_gang(w_, r); }

// Reads one tile directly, past the cache, and so also serves cells outside the inner nine. The
// saved-tile check has to come first, since the block is dereferenced after it.
Facts WorldIntel::facts(std::int32_t x, std::int32_t y, std::uint32_t gang) const {
  if (!map::saved_tile::at(w_, x, y)) return NO_FACTS;
  const auto [block, cell] = key_of(w_, x, y);
  KeptTile k = kept_tile(*w_.game.city.blocks.get(block), cell);
  if (k.flags & PRESENT) link_tile(k, link_at(block, k.at));
  const bool knows = k.flags & HAS_BUILDING && map::gang_bits::knows(w_, block, cell, k.own, gang);
  return facts_of(k, knows, [&](ObjId o) { return link_controller(w_, o); },
                  [&](ObjId o) { return link_gang_index(w_, o); });
}

TileView WorldIntel::tile(std::int32_t x, std::int32_t y, std::uint32_t own, std::uint32_t other) const {
  const Facts f = facts(x, y, own);
  // f[5] guards both comparisons, so a tile with no controller or owner looked up cannot match
  // `other` by its filler value.
  return {f[0], static_cast<std::uint8_t>(f[5] && f[3] == other), static_cast<std::uint8_t>(f[5] && f[4] == other),
          f[1], f[2]};
}

// No value means there is no saved tile; 15 means the tile is there but nobody controls it. A part
// is looked up at its anchor, and any other tile needs a kind from 1 to 10.
std::optional<std::uint8_t> WorldIntel::gang_ctrl(std::int32_t x, std::int32_t y) const {
  const auto* t = map::saved_tile::at(w_, x, y);
  if (!t) return std::nullopt;
  std::int32_t lx = x, ly = y;
  if (usable(*t)) {
    std::tie(lx, ly) = slot_anchor(w_, x, y);
  } else if (!facts_kind(t->kind)) {
    return 15;
  }
  const auto* l = link(lx, ly);
  return l ? ctrl_gang(l->first) : 15;
}

// Differs from gang_ctrl in testing the tile's own kind even for a part, and in taking the anchor
// from the map passed in.
std::optional<std::uint8_t> WorldIntel::gang_ctrl_anchored(std::int32_t x, std::int32_t y,
                                                           const world::map::Map& anchors) const {
  const auto* t = map::saved_tile::at(w_, x, y);
  if (!t) return std::nullopt;
  if (!facts_kind(t->kind)) return 15;
  const auto [ax, ay] = places_near::world_anchor(w_, anchors, x, y);
  const auto* l = link(ax, ay);
  return l ? ctrl_gang(l->first) : 15;
}

std::vector<TilePos> WorldIntel::uncontrolled_anchors(std::int32_t bx, std::int32_t by) const {
  std::vector<TilePos> out;
  for (std::int32_t dx = 1; dx <= 3; ++dx)
    for (std::int32_t dy = 1; dy <= 3; ++dy) {
      const std::int32_t x = world::block_start(bx) + dx, y = world::block_start(by) + dy;
      const auto* t = map::saved_tile::at(w_, x, y);
      // Parts are skipped and only tiles standing for themselves pass, so a building of several
      // tiles is listed once.
      if (!t || !building(*t) || t->a != -1) continue;
      const auto* l = link(x, y);
      // A building without a link counts as uncontrolled, just like one whose controller is 15.
      if (l && ctrl_gang(l->first) != 15) continue;
      out.emplace_back(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
    }
  return out;
}

// ---- TileFacts ----

namespace {

// The last answer of a question about one object: neighbouring tiles
// mostly name the same controller and owner.
template <class F>
struct LastAnswer {
  explicit LastAnswer(F f) : ask(std::move(f)) {}
  F ask;
  ObjId asked = NO_OBJ;
  std::uint8_t value = 0;
  // Needed because NO_OBJ is a real question here, asked for tiles without a link. Without this
  // flag a first question of NO_OBJ would match `asked` and return 0, which is a gang's number,
  // instead of 15 or 255.
  bool any = false;
  std::uint8_t operator()(ObjId of) {
    if (!any || asked != of) {
      any = true;
      asked = of;
      value = ask(of);
    }
    return value;
  }
};
}  // namespace

// As WorldIntel::facts for every inner tile, from the kept tiles.
TileFacts::TileFacts(const WorldIntel& intel, std::uint32_t gang) : intel_(intel), gang_(gang) {
  const KeptIntel& k = intel.kept();
  w_ = k.w;
  h_ = k.h;
  const world::World& w = intel.world();
  // The wide gangs' marks of the inner tiles, in table order.
  std::vector<std::uint8_t> wide;
  // Gangs 4 to 7 have their marks in a keyed map and not in the building's byte. They are laid out
  // once in tile order, which saves a search for every tile.
  if (gang >= 4 && gang <= 7) {
    wide.assign(k.tiles.size(), 0);
    const std::size_t blocks = block_count(w_, h_);
    for (const auto& [key, bits] : w.wide_bits.tile_known_bits) {
      // The low five bits of the key are the cell and the rest is the block: key 71 is block 2,
      // cell 7. Border cells have no kept tile and are dropped; block 2 with dx 2 and dy 1 goes to
      // index 21.
      const std::uint32_t block = key >> 5, dx = world::in_block(key & 31), dy = (key & 31) / world::BLOCK_SIDE;
      if (block < blocks && dx >= 1 && dx <= 3 && dy >= 1 && dy <= 3) wide[9 * std::size_t{block} + 3 * (dx - 1) + (dy - 1)] = bits;
    }
  }
  LastAnswer controller([&](ObjId o) { return link_controller(w, o); });
  LastAnswer owner([&](ObjId o) { return link_gang_index(w, o); });
  table_.resize(k.tiles.size());
  for (std::size_t i = 0; i < k.tiles.size(); ++i) {
    const KeptTile& t = k.tiles[i];
    bool knows = false;
    // Gang 2 reads bit 2 of the building's byte, gang 6 reads bit 2 of the wide marks. From 8 up
    // `wide` is empty, so the gang knows nothing.
    if (t.flags & HAS_BUILDING) knows = gang < 4 ? (t.own >> gang & 1) != 0 : !wide.empty() && (wide[i] >> (gang - 4) & 1) != 0;
    table_[i] = facts_of(t, knows, controller, owner);
  }
}

TileView TileFacts::tile(std::int32_t x, std::int32_t y, std::uint32_t own, std::uint32_t other) const {
  const std::int32_t ix = world::in_block(x), iy = world::in_block(y);
  // The table holds one gang's view of the inner tiles only. Another gang, a border cell or a
  // position outside the city is passed to the WorldIntel, which must therefore outlive this
  // object.
  if (own != gang_ || x < 0 || y < 0 || ix < 1 || ix > 3 || iy < 1 || iy > 3 || world::block_of(x) >= w_ || world::block_of(y) >= h_)
    return intel_.tile(x, y, own, other);
  // In a city 10 blocks wide, inner tile (2, 3) of block (3, 2) is in block 23, at index 23 * 9 +
  // 3 + 2 = 212.
  const auto block = static_cast<std::size_t>(world::block_of(y)) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(world::block_of(x));
  return view(block * 9 + static_cast<std::size_t>(3 * (ix - 1) + (iy - 1)), other);
}

// ---- records ----

std::uint32_t IntelRecord::blocks() const {
  // The grid has one bit a block, so the set bits are the blocks seen, neighbours added by spread
  // included.
  std::uint32_t n = 0;
  for (const std::uint8_t b : presence.data) n += static_cast<std::uint32_t>(std::popcount(b));
  return n;
}

BitGrid block_grid(std::uint32_t w, std::uint32_t h) {
  BitGrid g;
  g.w = w;
  g.h = h;
  // Rounded up to whole bytes: 40 by 32 takes 160 bytes, 5 by 3 takes 2. The product is made in 64
  // bits.
  g.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>((std::uint64_t{w} * h + 7) / 8, 0));
  return g;
}

// A city that fits in 40 by 32 gets a grid of just that size. If either side is larger, both take
// the city's own measure: 41 by 20 stays 41 by 20 and is not raised to 32 high.
std::pair<std::uint32_t, std::uint32_t> presence_size(const world::World& w) {
  if (w.city_width() < 41 && w.city_height() < 33) return {40, 32};
  return {static_cast<std::uint32_t>(w.city_width()), static_cast<std::uint32_t>(w.city_height())};
}

namespace {

// One inner tile's part of the record: its block seen and its place listed.
void note_tile(IntelRecord& r, const TileView& t, std::int32_t bx, std::int32_t by, std::int32_t x, std::int32_t y) {
  // What the gang does not know never enters the record, whoever holds it.
  if (!t[0] || !facts_kind(t[4])) return;
  // A part bears its anchor's kind, so t[3] must be 0 as well, or each part of a building would be
  // listed as a place.
  const bool anchor = (t[4] == 3 || t[4] == 9) && t[3] == 0;
  const TilePos at{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)};
  // Control goes before ownership: a place the other gang both controls and owns is listed under
  // lots or buildings and not under owned. Parts and other kinds still mark their block as seen.
  if (t[1]) {
    world::gset(r.presence, bx, by);
    if (t[4] == 2)
      r.lots.push_back(at);
    else if (anchor)
      r.buildings.push_back(at);
  } else if (t[2]) {
    world::gset(r.presence, bx, by);
    if (anchor) r.owned.push_back(at);
  }
}

// Every block next to a seen one is seen too.
void spread(IntelRecord& r, std::uint32_t width, std::uint32_t height);

// The record from the inner tiles in table order.
IntelRecord from_facts(const TileFacts& facts, std::uint32_t other, std::uint32_t width, std::uint32_t height) {
  IntelRecord r;
  r.presence = block_grid(width, height);
  const auto [bw, bh] = facts.blocks();
  // `i` counts along with the loops, which must keep the order of keep_block: blocks row by row,
  // then x, then y. Any other nesting would pair views with the wrong positions.
  std::size_t i = 0;
  for (std::int32_t by = 0; by < bh; ++by)
    for (std::int32_t bx = 0; bx < bw; ++bx)
      for (std::int32_t x = world::block_start(bx) + 1; x <= world::block_start(bx) + 3; ++x)
        for (std::int32_t y = world::block_start(by) + 1; y <= world::block_start(by) + 3; ++y) note_tile(r, facts.view(i++, other), bx, by, x, y);
  spread(r, width, height);
  return r;
}

}  // namespace

// The same record for any IntelMap, asking tile by tile; since the walk is the same as in
// from_facts, the lists come out in the same order.
IntelRecord intel_update(const IntelMap& map, std::uint32_t own, std::uint32_t other, std::uint32_t width,
                         std::uint32_t height) {
  IntelRecord r;
  r.presence = block_grid(width, height);
  const auto [bw, bh] = map.blocks();
  for (std::int32_t by = 0; by < bh; ++by)
    for (std::int32_t bx = 0; bx < bw; ++bx)
      for (std::int32_t x = world::block_start(bx) + 1; x <= world::block_start(bx) + 3; ++x)
        for (std::int32_t y = world::block_start(by) + 1; y <= world::block_start(by) + 3; ++y) note_tile(r, map.tile(x, y, own, other), bx, by, x, y);
  spread(r, width, height);
  return r;
}

namespace {

void spread(IntelRecord& r, std::uint32_t width, std::uint32_t height) {
  // Reads from a snapshot while writing to the record. If it read the grid it writes, a block just
  // marked would spread in turn and one seen block could flood the city; this way a single inner
  // block becomes 3 by 3.
  const BitGrid seen = [&] {
    BitGrid c = r.presence;
    // Gives the snapshot bytes of its own, so that writes to the record cannot show through it.
    c.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>(r.presence.data.bytes()));
    return c;
  }();
  for (std::int64_t by = 0; by < height; ++by)
    for (std::int64_t bx = 0; bx < width; ++bx)
      if (world::gbit(seen, bx, by))
        for (std::int64_t dy = -1; dy <= 1; ++dy)
          for (std::int64_t dx = -1; dx <= 1; ++dx) world::gset(r.presence, bx + dx, by + dy);
}

}  // namespace

std::vector<IntelRecord> intel_update_world(const world::World& w, std::uint32_t own) {
  const WorldIntel intel(w);
  // Made once for all records, because what `own` knows does not depend on the gang it is compared
  // with.
  const TileFacts facts(intel, own);
  const auto [pw, ph] = presence_size(w);
  std::vector<IntelRecord> out;
  out.reserve(4);
  for (std::uint32_t s = 0; s < 4; ++s) {
    // The gang's record on itself stays blank but keeps its place, so the result can be indexed by
    // slot.
    if (s == own) {
      IntelRecord r;
      r.presence = block_grid(pw, ph);
      out.push_back(std::move(r));
      continue;
    }
    IntelRecord r = from_facts(facts, s, pw, ph);
    r.people = people_of(w, own, s);
    out.push_back(std::move(r));
  }
  return out;
}

// ---- businesses ----

BizTile biz_tile(const world::World& w, std::int32_t x, std::int32_t y) {
  // Three positions are in play: `linked` is the one stored in the tile, `anchor` is resolved from
  // `linked`, and the owner is looked up at the slot anchor of x and y themselves. Any failed step
  // returns what is filled in so far.
  BizTile b;
  if (const auto* t = map::saved_tile::at(w, x, y))
    b.linked = {t->base.own_x.v, t->base.own_y.v};
  else
    b.linked = {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)};
  const auto [ax, ay] = tile_anchor_world(w, b.linked.first, b.linked.second);
  b.anchor = {static_cast<std::uint16_t>(ax), static_cast<std::uint16_t>(ay)};
  const auto [ox, oy] = slot_anchor(w, x, y);
  if (!w.on_map(ox, oy)) return b;
  const auto links = w.tile_links.link_map();
  const auto it = links->find(key_of(w, ox, oy));
  if (it == links->end()) return b;
  const auto o = it->second.second.to();
  if (!o || *o >= w.objects.size()) return b;
  // Set even when the object is no actor; has_owner is what tells that there is an owner with a
  // position.
  b.owner = *o;
  if (const auto* a = w.obj(*o).data.actor()) {
    b.has_owner = true;
    // x in the low 16 bits and y in the high ones: spot (3, 2) gives 131075.
    b.owner_pos = std::uint32_t{a->spot_x.v} | std::uint32_t{a->spot_y.v} << 16;
  }
  return b;
}

std::vector<BizIntel> biz_intel_world(const world::World& w, std::span<const TilePos> illegal,
                                      std::span<const TilePos> legal, bool flag) {
  std::vector<BizIntel> out;
  // `flag` picks the one list that is used, the other is ignored; it also turns on the search for
  // a front.
  for (const auto& [x, y] : flag ? illegal : legal) {
    BizIntel e;
    e.at = {x, y};
    e.tile = biz_tile(w, x, y);
    if (flag)
      if (const auto* t = map::saved_tile::at(w, x, y))
        if (const auto* k2 = std::get_if<city::body::Kind2>(&t->body)) {
          const std::int32_t lx = k2->k2.rec_56.a, ly = k2->k2.rec_56.b;
          const auto* linked = map::saved_tile::at(w, lx, ly);
          // The place named by the illegal business must be a part with an anchor in its block; a
          // tile with a = -1 gives no front here.
          if (linked && usable(*linked)) {
            const auto [fx, fy] = slot_anchor(w, lx, ly);
            if (const auto* ft = map::saved_tile::at(w, fx, fy); ft && ft->kind == city::tile_kind::LEGAL) {
              e.front = biz_tile(w, fx, fy);
              // 1 only when the front's owner is an actor; a front without one is still recorded.
              e.mark = e.front->has_owner ? 1 : 0;
            }
          }
        }
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace sim::ai::gang_intel
