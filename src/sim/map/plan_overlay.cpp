/*
 * Works out what one gang sees of the city: who controls, owns, knows and guards the plots of a
 * block, the block's averages and heat, and the outline of gang territory. A Pass bundles the
 * inputs for this. blocks() fills the whole city, LazyBlocks fills a block when it is asked for,
 * and claim_edges works out claims and edges alone for territory_edges, which writes them into the
 * world. The three share rules on claims and edges and have to agree, which verify_edges can
 * check.
 */
#include "sim/map/plan_overlay.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <variant>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/save/city.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/world/player_pointer.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/block_stamps.hpp"
#include "sim/world/map.hpp"
#include "sim/world/tile_summary.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::map::plan_overlay {

namespace city = formats::save::city;
namespace rec = formats::save::objects::person;
using world::object::Class;
using world::object::ObjId;

namespace {

// A block is 5 by 5 tiles, numbered column + 5 * row.
constexpr std::uint32_t TILES = 25;
// Differs from NO_GANG on purpose: a listed person without a gang still counts as a guard where no
// gang guards.
constexpr std::uint8_t NOT_LISTED = 0xFF;

bool roster_class(Class c) { return c >= Class::Gangster && c <= Class::Lieutenant; }

// Null for a block or tile out of range.
const city::Tile* saved_tile(const world::World& w, std::uint32_t block, std::uint32_t tile) {
  const auto* b = w.game.city.blocks.get(block);
  return b && tile < TILES ? &b->tiles.v[tile] : nullptr;
}

// The gang record's slot; 15 for an object that is not a gang.
std::uint8_t slot_of_gang(const world::World& w, ObjId id) {
  const auto* g = w.obj(id).cls == Class::Gang ? w.obj(id).data.get<Class::Gang>() : nullptr;
  return g ? g->gang_index : NO_GANG;
}

// A reference past the end of the object list counts as no link, so callers can look the id up
// directly.
std::optional<ObjId> resolved(const world::object::Ref& r, const world::World& w) {
  auto id = r.to();
  if (id && *id >= w.objects.size()) return std::nullopt;
  return id;
}

// The gang behind a roster person: itself for a gang, else his "+0x74".
std::optional<ObjId> gang_behind(const world::World& w, ObjId o) {
  // The link counts only if it leads to a gang object.
  if (w.obj(o).cls == Class::Gang) return o;
  if (auto l = world::person_links::gang_link(w.obj(o)))
    if (auto t = resolved(*l, w); t && w.obj(*t).cls == Class::Gang) return t;
  return std::nullopt;
}

// The business number within a plot's kind, which plot() adds to the kind's base. Bodies without
// one give 0.
std::int32_t sub_value(const city::TileBody& body) {
  if (const auto* k = std::get_if<city::body::Kind2>(&body)) return k->k2.business;
  if (const auto* k = std::get_if<city::body::Kind3>(&body)) return k->k3.business;
  if (const auto* k = std::get_if<city::body::Kind7>(&body)) return static_cast<std::int32_t>(k->v_44.v[0]);
  if (const auto* k = std::get_if<city::body::Kind8>(&body)) return k->business;
  return 0;
}

// Maps a tile kind to its entry in plot_type_bases: kind 6 uses entry 3. Kinds marked -1 and kinds
// past the table give 0.
std::int32_t type_base(const world::World& w, std::uint8_t kind) {
  constexpr std::array<std::int8_t, 11> INDEX = {-1, 0, 1, 2, -1, -1, 3, 4, 5, 6, 7};
  return kind < INDEX.size() && INDEX[kind] >= 0 ? w.plot_type_bases[static_cast<std::size_t>(INDEX[kind])] : 0;
}

// The tile of a kind 3 or 9 part that names its main tile in the block.
std::optional<std::uint32_t> main_tile(const city::Tile& t) {
  // In a part, a is the column and b the row of the main tile: a = 2, b = 1 names tile 7. A value
  // of -1 in a means the tile is no part, and values outside 0 to 4 give none, so callers stay on
  // the tile they have.
  if ((t.kind != city::tile_kind::LEGAL && t.kind != city::tile_kind::HOUSES) || t.a == -1) return std::nullopt;
  if (t.a < 0 || t.b < 0 || t.a > 4 || t.b > 4) return std::nullopt;
  return static_cast<std::uint32_t>(t.a + 5 * t.b);
}

// With a city 10 blocks wide, block 23 is at column 3, row 2, and its tile 7 at column 2, row 1,
// which gives (17, 11). The width must not be 0.
std::pair<std::int32_t, std::int32_t> tile_pos(std::int32_t width, std::uint32_t block, std::uint32_t tile) {
  const auto b = static_cast<std::int32_t>(block), t = static_cast<std::int32_t>(tile);
  return {5 * (b % width) + t % 5, 5 * (b / width) + t / 5};
}

// Builds a block's edge byte. Bits 0 to 3 mean an open side toward smaller y, larger y, smaller x
// and larger x. The byte starts at 15, and a neighbour that is both inside and mine clears its
// side, so a block with such a neighbour only at larger x gets 7. A block that is not both itself
// gets 0.
template <class Inside, class Mine>
std::uint8_t edge_of(const Inside& inside, const Mine& mine) {
  auto both = [&](std::int32_t dx, std::int32_t dy) { return inside(dx, dy) && mine(dx, dy); };
  if (!both(0, 0)) return 0;
  std::uint8_t e = 15;
  if (both(-1, 0)) e &= static_cast<std::uint8_t>(~4u);
  if (both(1, 0)) e &= static_cast<std::uint8_t>(~8u);
  if (both(0, -1)) e &= static_cast<std::uint8_t>(~1u);
  if (both(0, 1)) e &= static_cast<std::uint8_t>(~2u);
  struct Corner {
    std::uint8_t bit;
    std::int32_t dx, dy;
  };
  // A corner shows only between two closed sides, when the diagonal block is neither inside nor
  // mine. With neighbours at smaller x and smaller y the sides leave 10, and bit 4 makes it 26. A
  // diagonal that is just one of the two sets no bit.
  for (const Corner c : {Corner{4, -1, -1}, Corner{5, -1, 1}, Corner{6, 1, -1}, Corner{7, 1, 1}})
    if (both(0, c.dy) && both(c.dx, 0) && !inside(c.dx, c.dy) && !mine(c.dx, c.dy))
      e |= static_cast<std::uint8_t>(1u << c.bit);
  return e;
}

std::size_t gang_columns(const world::World& w) { return w.gang_bytes(); }

// Holds references, not copies, so the world, map and links must outlive it.
struct Pass {
  const world::World& w;
  const world::map::Map& map;
  const world::fast_hash::LinkMap& links;
  // Empty in claim_edges, which counts no guards.
  std::vector<std::uint8_t> person_slot;  // per object: its slot, NOT_LISTED when left out
  // The gang looked through: it decides attitudes and holdings, while p decides what is known.
  std::optional<ObjId> viewer;
  std::uint32_t g = 0;  // the viewer's column for attitudes
  std::uint32_t p = 0;  // the player's slot

  // A link entry holds the controller first and the owner second. A tile without an entry gives
  // null.
  const world::object::Ref* link(std::uint32_t block, std::uint32_t tile, bool owner) const {
    auto it = links.find({block, static_cast<std::uint8_t>(tile)});
    if (it == links.end()) return nullptr;
    return owner ? &it->second.second : &it->second.first;
  }
  std::optional<ObjId> target(std::uint32_t block, std::uint32_t tile, bool owner) const {
    const auto* r = link(block, tile, owner);
    return r ? resolved(*r, w) : std::nullopt;
  }

  // What plot() and claim() both start from: the tile's controller, the
  // tile whose building and owner stand for it (a part's main tile), and
  // the lot's kind and knowledge.
  struct Head {
    LotOverlay lot;
    std::optional<ObjId> controller, owner;
    std::uint32_t second;
    const city::Tile* st;
  };
  Head head(std::uint32_t b, std::uint32_t m, const city::Tile& t) const {
    Head h{};
    const auto ctl = controller_tile(w, map, b, m);
    // Controller and owner are looked up on different tiles: the controller where controller_tile
    // ends, the owner on a part's main tile.
    h.controller = target(ctl.block, ctl.tile, false);
    h.second = m;
    if ((t.kind == city::tile_kind::LEGAL || t.kind == city::tile_kind::HOUSES) && t.a != -1) {
      // Set even if the main tile cannot be read from the part. second then stays the tile itself.
      h.lot.part_of_other = true;
      if (auto main = main_tile(t)) h.second = *main;
    }
    h.owner = target(b, h.second, true);
    h.st = saved_tile(w, b, h.second);
    h.lot.kind = t.kind;
    // Dereferences the saved tile, so b has to be an existing block. second is in range, since
    // main_tile gives at most 24.
    h.lot.known_by = known_by(b, h.second, *h.st);
    h.lot.controller_gang = NO_GANG;
    return h;
  }

  LotOverlay plot(std::uint32_t b, std::uint32_t m, const city::Tile& t) const {
    // The names bind by position, so they must follow the order of Head's members.
    auto [lot, controller, owner, second, st_ptr] = head(b, m, t);
    const city::Tile& st = *st_ptr;
    if (controller) {
      lot.controlled = true;
      if (const auto* a = w.obj(*controller).data.actor()) {
        // Half the difference around a middle of 128: hostility 40 and fear 10 give 143. The shift
        // rounds down, so a difference of -3 gives 126.
        const std::int32_t d = a->hostility[g] - a->fear[g];
        lot.attitude = static_cast<std::uint8_t>(128 + (d >> 1));
      }
      // A controller of another class still marks the lot as controlled but brings no gang.
      if (roster_class(w.obj(*controller).cls))
        if (auto gang = gang_behind(w, *controller)) {
          lot.controller_gang = slot_of_gang(w, *gang);
          lot.viewer_controls = viewer && *gang == *viewer;
        }
    }
    lot.owner_gang = NO_GANG;
    if (owner) {
      lot.viewer_owns = viewer && *owner == *viewer;
      lot.owner_gang = slot_of_gang(w, *owner);
    }
    lot.viewer_holds = lot.viewer_controls || lot.viewer_owns;

    const auto [mx, my] = tile_pos(w.city_width(), b, m);
    // Guards stand at one tile of a building. A part uses its main tile, and other lots go through
    // guard_tile.
    const auto guard = lot.part_of_other ? tile_pos(w.city_width(), b, second) : guard_tile(map, mx, my);
    // Stays at the lot's own block and main tile if the guard tile is off the map.
    std::uint32_t gb = b, gt = second;
    if (w.on_map(guard.first, guard.second)) {
      gb = static_cast<std::uint32_t>(world::block_index(guard.first, guard.second, w.city_width()));
      gt = static_cast<std::uint32_t>(world::tile_in_block(guard.first, guard.second));
    }
    std::uint8_t guarding = NO_GANG;
    // The guards that count belong to the owning gang, or else to the gang of a roster controller.
    // With neither, guarding stays NO_GANG and matches listed people without a gang, officers
    // among them.
    if (auto o = target(gb, gt, true); o && w.obj(*o).cls == Class::Gang) {
      guarding = slot_of_gang(w, *o);
    } else {
      const auto c = controller_tile(w, map, gb, gt);
      if (auto k = target(c.block, c.tile, false); k && roster_class(w.obj(*k).cls)) guarding = gang_bits(w, *k);
    }
    std::uint32_t guards = 0;
    // An id past the slots is skipped, as is a person marked NOT_LISTED.
    for (ObjId id : w.tile_people.at(static_cast<std::int16_t>(guard.first), static_cast<std::int16_t>(guard.second)))
      if (id < person_slot.size() && person_slot[id] != NOT_LISTED && person_slot[id] == guarding) ++guards;
    // Capped at 15, however many stand there.
    lot.guards = static_cast<std::uint8_t>(std::min<std::uint32_t>(guards, 15));

    // -1 stands for no type, and controlled_hit passes over such lots.
    if (t.kind == city::tile_kind::ILLEGAL_WIDE || t.kind == city::tile_kind::LEGAL_LISTED) {
      lot.true_type = lot.shown_type = -1;
    } else {
      const bool with_sub = t.kind == city::tile_kind::ILLEGAL || t.kind == city::tile_kind::LEGAL || t.kind == city::tile_kind::FAMILY || t.kind == city::tile_kind::GROUP;
      lot.true_type = type_base(w, t.kind) + (with_sub ? sub_value(st.body) : 0);
      lot.shown_type = lot.true_type;
      // An illegal plot is shown as a plain kind 1 building unless the player, in slot 0 to 3,
      // knows it. true_type keeps the real value.
      if (t.kind == city::tile_kind::ILLEGAL && !(p <= 3 && (lot.known_by >> p & 1))) lot.shown_type = type_base(w, 1);
    }
    return lot;
  }

  // The gangs that know the building on a tile: slots 0 to 3 from the
  // building, 4 to 7 from the wide bits.
  std::uint8_t known_by(std::uint32_t b, std::uint32_t tile, const city::Tile& st) const {
    // A tile without a building gives 0: known to nobody, and so claimed by nobody as far as the
    // player can tell.
    const auto* bld = economy::buildings::building_of(st.body);
    if (!bld) return 0;
    auto k = static_cast<std::uint8_t>(bld->bits_28 & 0x0F);
    // The key keeps the tile in its low five bits: block 3, tile 7 gives 103. Bit 0 of the value
    // found belongs to slot 4, hence the shift by four.
    auto wide = w.wide_bits.tile_known_bits.find(b << 5 | tile);
    if (wide != w.wide_bits.tile_known_bits.end()) k |= static_cast<std::uint8_t>(wide->second << 4);
    return k;
  }

  // Bit c: the player knows gang c claims the plot of tile m, whose summary
  // entry is e (the claims() of its claim()). A plot the player does not know
  // claims nothing, so its controller and owner are looked up only when known.
  std::uint8_t plot_claims(std::uint32_t b, std::uint32_t m, const world::tile_summary::Entry& e,
                           const city::Tile& t) const {
    // Has to choose the same tile as head(), or claims and full plots would disagree about parts.
    std::uint32_t second = m;
    if (e.part_tile())
      if (auto main = main_tile(t)) second = *main;
    // The slot is tested first, as the knowledge byte has bits for slots 0 to 7 only.
    if (p > 7 || !(known_by(b, second, *saved_tile(w, b, second)) >> p & 1)) return 0;
    std::uint8_t bits = 0;
    const auto add = [&](std::uint8_t gang) {
      // Leaves out NO_GANG, which has no bit in the byte.
      if (gang < 8) bits |= static_cast<std::uint8_t>(1u << gang);
    };
    const auto ctl = controller_tile(w, map, b, m);
    if (auto controller = target(ctl.block, ctl.tile, false); controller && roster_class(w.obj(*controller).cls))
      if (auto gang = gang_behind(w, *controller)) add(slot_of_gang(w, *gang));
    if (auto owner = target(b, second, true)) add(slot_of_gang(w, *owner));
    return bits;
  }

  // Fills the block's averages from its lots, so the lots must be done first. The two averages
  // choose their lots by different rules.
  void averages(BlockOverlay& o) const {
    std::uint32_t att_sum = 0, att_n = 0, guard_sum = 0, guard_n = 0;
    for (const auto& l : o.lots) {
      if (l.kind < 1 || l.kind > 10) continue;
      // Parts are left out so that the guards of one building are not counted again for each of
      // its tiles.
      const bool guarded = l.kind != city::tile_kind::BUILDING_ONLY && !((l.kind == city::tile_kind::LEGAL || l.kind == city::tile_kind::HOUSES) && l.part_of_other);
      // Attitude counts controlled lots the player knows. Parts of kind LEGAL are left out here,
      // while parts of kind HOUSES count.
      if (p <= 7 && l.kind <= 9 && !(l.kind == city::tile_kind::LEGAL && l.part_of_other) && l.controlled && (l.known_by >> p & 1)) {
        att_sum += l.attitude;
        ++att_n;
      }
      if (l.viewer_holds && guarded) {
        guard_sum += l.guards;
        ++guard_n;
      }
    }
    // Rounds up: attitudes 128 and 131 add to 259 and give 130. With no lot to count, attitude is
    // 0 but security is 255, as 0 already means no guards.
    o.attitude = att_n ? static_cast<std::uint8_t>((att_sum + att_n - 1) / att_n) : 0;
    o.security = guard_n ? static_cast<std::uint8_t>((guard_sum + guard_n - 1) / guard_n) : 255;
    o.known = any_known(o.lots, p);
  }
};

}  // namespace

// Finds the tile whose link names a plot's controller. A part jumps to its main tile and is done,
// while kinds 6 to 8 follow their anchors from tile to tile. When a step leads nowhere, the last
// tile reached is the answer. The limit of eight steps ends a chain of anchors that runs in a
// circle.
BlockTile controller_tile(const world::World& w, const world::map::Map& map, std::uint32_t block, std::uint32_t tile) {
  const std::int32_t width = w.city_width();
  for (int step = 0; step < 8; ++step) {
    const city::Tile* t = saved_tile(w, block, tile);
    if (!t) break;
    if (t->kind == city::tile_kind::LEGAL || t->kind == city::tile_kind::HOUSES) {
      if (auto main = main_tile(*t)) tile = *main;
      break;
    }
    if (t->kind < 6 || t->kind > 8) break;
    const std::int32_t ax = t->base.own_x, ay = t->base.own_y;
    const auto n = map::path::tile_anchor(map, ax, ay);
    // The width is tested first because tile_pos divides by it. A tile that is its own anchor ends
    // the chain.
    if (width <= 0 || n == tile_pos(width, block, tile) || !w.on_map(n.first, n.second)) break;
    const auto nb = static_cast<std::uint32_t>(world::block_index(n.first, n.second, width));
    const auto nt = static_cast<std::uint32_t>(world::tile_in_block(n.first, n.second));
    if (!saved_tile(w, nb, nt)) break;
    block = nb;
    tile = nt;
  }
  return {block, tile};
}

// Follows a GROUP tile to the tile where its guards stand, in at most eight steps. A tile of
// another kind, or one off the map, is returned as it is.
std::pair<std::int32_t, std::int32_t> guard_tile(const world::map::Map& map, std::int32_t x, std::int32_t y) {
  for (int step = 0; step < 8; ++step) {
    const auto* t = map.tile(x, y);
    if (!t || t->kind != city::tile_kind::GROUP) break;
    std::pair<std::int32_t, std::int32_t> at{x, y};
    // A position kept in own_xy takes the place of the tile's own as the starting point for the
    // anchor.
    if (auto r = map.own_xy.find(*map.index(x, y)); r != map.own_xy.end()) at = {r->second.first, r->second.second};
    const auto n = map::path::tile_anchor(map, at.first, at.second);
    if (n == at) break;
    x = n.first;
    y = n.second;
  }
  return {x, y};
}

std::uint8_t gang_bits(const world::World& w, ObjId id) {
  const auto c = w.obj(id).cls;
  // These classes carry their gang in the low five bits of their flags. Others are resolved
  // through their gang link.
  if (c >= Class::Accountant && c <= Class::Lieutenant) {
    const auto* h = w.obj(id).data.part<rec::HoodBase>();
    return h ? static_cast<std::uint8_t>(h->flags & 31) : NO_GANG;
  }
  if (auto l = world::person_links::gang_link(w.obj(id)))
    if (auto t = resolved(*l, w); t && w.obj(*t).cls == Class::Gang) return slot_of_gang(w, *t);
  return NO_GANG;
}

namespace {

// Bit c: the player knows gang c claims the block.
std::uint8_t claimed_bits(const Plots& lots, std::uint32_t player) {
  std::uint8_t bits = 0;
  for (std::uint32_t c = 0; c < 8; ++c)
    if (claims(lots, player, c)) bits |= static_cast<std::uint8_t>(1u << c);
  return bits;
}

// Whether the edges can be worked out: a city with blocks for every cell.
bool has_edges(const world::World& w, std::size_t count) {
  const std::int32_t width = w.city_width(), height = w.city_height();
  // Neighbours are indexed as y * width + x, so fewer blocks than cells would read past the end.
  return width > 0 && height > 0 && count >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// The territory edges of block (x, y) for each gang column from the gangs'
// patrol marks and `claimed(n)`, the claims bits of block n.
template <class Claimed>
void block_edges(const world::World& w, std::int32_t x, std::int32_t y, const Claimed& claimed,
                 std::array<std::uint8_t, 8>& edges) {
  const std::int32_t width = w.city_width(), height = w.city_height();
  const std::size_t columns = gang_columns(w);
  for (std::size_t c = 0; c < columns; ++c) {
    auto at = [&](std::int32_t dx, std::int32_t dy) -> std::optional<std::size_t> {
      const std::int32_t nx = x + dx, ny = y + dy;
      // A neighbour outside the city is neither inside nor mine, so the city's border shows as an
      // open side. It cannot cause a corner bit: with both side neighbours in the city, the
      // diagonal is in it too.
      if (nx < 0 || ny < 0 || nx >= width || ny >= height) return std::nullopt;
      return static_cast<std::size_t>(ny * width + nx);
    };
    auto inside = [&](std::int32_t dx, std::int32_t dy) {
      auto n = at(dx, dy);
      return n && w.game.city.blocks[*n].presence[c] != 0;
    };
    auto mine = [&](std::int32_t dx, std::int32_t dy) {
      auto n = at(dx, dy);
      return n && (claimed(*n) >> c & 1);
    };
    edges[c] = edge_of(inside, mine);
  }
}

// The territory edges of every block and gang column from the blocks'
// plots: the gang's patrol marks and the claims the player knows of.
void set_edges(const world::World& w, std::uint32_t player, std::vector<BlockOverlay>& out) {
  const std::size_t count = out.size();
  if (!has_edges(w, count)) return;
  std::vector<std::uint8_t> claimed(count);
  // Done for the whole city first, since a block's edges also read the claims of its eight
  // neighbours.
  for (std::uint32_t b = 0; b < count; ++b) claimed[b] = claimed_bits(out[b].lots, player);
  const std::int32_t width = w.city_width(), height = w.city_height();
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      block_edges(w, x, y, [&](std::size_t n) { return claimed[n]; },
                  out[static_cast<std::size_t>(y * width + x)].edges);
}

// The person slots a pass counts guards by.
std::vector<std::uint8_t> person_slots(const world::World& w) {
  std::vector<std::uint8_t> slots(w.objects.size(), NOT_LISTED);
  for (ObjId id = 0; id < w.objects.size(); ++id) {
    const auto c = w.obj(id).cls;
    const bool officer = c >= Class::Policeman && c <= Class::FbiLeader;
    // Only living officers and roster people are listed. Others keep NOT_LISTED and are never
    // counted as guards.
    if ((!officer && !roster_class(c)) || w.is_dead(id)) continue;
    const auto life = w.obj(id).data.life_state();
    // Life states 2 and 3 do not guard either.
    if (life && (*life == 2 || *life == 3)) continue;
    slots[id] = officer ? NO_GANG : gang_bits(w, id);
  }
  return slots;
}

// Sets up a pass that looks through the gang in slot but goes by the player's knowledge, so the
// two can differ. Without a gang in that slot there is no viewer and attitudes use column 0.
Pass view_pass(const world::World& w, const world::map::Map& map, const world::fast_hash::LinkMap& links,
               std::uint32_t slot) {
  Pass pass{w, map, links, person_slots(w), std::nullopt, 0, w.player_gang};
  if (slot < w.gang_slots.size() && slot_of_gang(w, w.gang_slots[slot].gang) != NO_GANG) {
    pass.viewer = w.gang_slots[slot].gang;
    // Gang index 5 reads column 3 in a four-gang world. In a wider one it reads column 5, or
    // column 0 if there are only five columns.
    const std::uint32_t index = slot_of_gang(w, *pass.viewer);
    // Four-gang worlds see through column 3 at most; wider ones use the slot.
    pass.g = w.gang_slots.size() > 4 ? (index < gang_columns(w) ? index : 0) : std::min<std::uint32_t>(index, 3);
  }
  return pass;
}

// Block b's heat, plots and averages.
void plot_block(const Pass& pass, std::uint32_t b, BlockOverlay& o) {
  const world::World& w = pass.w;
  // The heat list can be shorter than the block list. A block past its end keeps the default heat.
  if (b < w.block_heat.size()) {
    o.heat = static_cast<std::uint16_t>(w.block_heat[b].count);
    o.heat_level = w.block_heat[b].level;
  }
  // Plots are the inner 3 by 3 tiles: tile 6 fills lot 0 and tile 18 lot 8. Lots on tiles of other
  // kinds keep their defaults.
  for (std::uint32_t row = 1; row <= 3; ++row)
    for (std::uint32_t col = 1; col <= 3; ++col) {
      const std::uint32_t m = col + 5 * row;
      const city::Tile& t = w.game.city.blocks[b].tiles.v[m];
      if (t.kind >= 1 && t.kind <= 10) o.lots[3 * (row - 1) + (col - 1)] = pass.plot(b, m, t);
    }
  pass.averages(o);
}

}  // namespace

// map and links must live as long as pass, which refers to what they point at.
std::vector<BlockOverlay> blocks(const world::World& w, std::uint32_t slot) {
  const auto map = w.place_map_shared();
  const auto links = w.tile_links.link_map();
  const Pass pass = view_pass(w, *map, *links, slot);
  const std::size_t count = w.game.city.blocks.size();
  std::vector<BlockOverlay> out(count);
  // Without a positive width the blocks stay at their defaults, because plotting divides by the
  // width.
  for (std::uint32_t b = 0; b < count && w.city_width() > 0; ++b) plot_block(pass, b, out[b]);
  // Needs the lots of the whole city, so it comes after the plotting.
  set_edges(w, pass.p, out);
  return out;
}

// Owns the map and links that pass refers to, and so keeps them alive between calls of at(). The
// world is only referred to and must outlive this object.
struct LazyBlocks::State {
  std::shared_ptr<const world::map::Map> map;
  std::shared_ptr<const world::fast_hash::LinkMap> links;
  Pass pass;
  std::vector<BlockOverlay> out;
  // Claims bits per block, valid once bit 0 of done is set.
  std::vector<std::uint8_t> claimed;
  std::vector<std::uint8_t> done;  // bit 0: plotted, bit 1: edges
};

LazyBlocks::LazyBlocks(const world::World& w, std::uint32_t slot) {
  auto map = w.place_map_shared();
  auto links = w.tile_links.link_map();
  Pass pass = view_pass(w, *map, *links, slot);
  const std::size_t count = w.game.city.blocks.size();
  // Moving the shared pointers leaves the map and links where they are, so the references inside
  // pass stay valid.
  s_.reset(new State{std::move(map), std::move(links), std::move(pass), std::vector<BlockOverlay>(count),
                     std::vector<std::uint8_t>(count), std::vector<std::uint8_t>(count)});
}

// Defined here because State is complete only from this point on.
LazyBlocks::~LazyBlocks() = default;
LazyBlocks::LazyBlocks(LazyBlocks&&) noexcept = default;
LazyBlocks& LazyBlocks::operator=(LazyBlocks&&) noexcept = default;

std::size_t LazyBlocks::size() const { return s_->out.size(); }

// Plots block b and works out its edges the first time it is asked for, and gives the kept result
// afterwards. b must be below size(). The people's slots date from construction and a plotted
// block is not worked out again, so later changes of the world need a new object. The reference
// stays valid while this object keeps its state, as out is never resized.
const BlockOverlay& LazyBlocks::at(std::uint32_t b) {
  State& s = *s_;
  const world::World& w = s.pass.w;
  // Also called for neighbours. It plots them and keeps their claims but leaves their edges for
  // their own call of at().
  auto plotted = [&](std::size_t n) {
    if (!(s.done[n] & 1)) {
      if (w.city_width() > 0) plot_block(s.pass, static_cast<std::uint32_t>(n), s.out[n]);
      s.claimed[n] = claimed_bits(s.out[n].lots, s.pass.p);
      s.done[n] |= 1;
    }
    return s.claimed[n];
  };
  plotted(b);
  if (!(s.done[b] & 2)) {
    s.done[b] |= 2;
    if (has_edges(w, s.out.size())) {
      const auto width = static_cast<std::uint32_t>(w.city_width());
      // This plots just the neighbours the edge tests ask for, at most eight.
      block_edges(w, static_cast<std::int32_t>(b % width), static_cast<std::int32_t>(b / width), plotted,
                  s.out[b].edges);
    }
  }
  return s.out[b];
}

std::uint8_t edge_byte(const NeighbourTest& inside, const NeighbourTest& mine) { return edge_of(inside, mine); }

bool controlled_hit(const Plots& plots, std::uint32_t mode, std::int32_t type) {
  return std::any_of(plots.begin(), plots.end(), [&](const LotOverlay& l) {
    // Type -1 asks for any type, but a lot whose own type is -1 never matches.
    if (l.kind < 1 || l.kind > 10 || l.true_type == -1 || (type != -1 && type != l.true_type)) return false;
    switch (mode) {
      case 0: return l.viewer_controls || l.viewer_owns;
      case 1: return l.viewer_controls;
      case 2: return l.viewer_owns && !l.viewer_controls;
      default: return false;
    }
  });
}

// Compares the shown type, so an illegal plot the player does not know is found under the type it
// passes for, not under its real one.
bool building_types_hit(const Plots& plots, std::int32_t type) {
  return std::any_of(plots.begin(), plots.end(),
                     [&](const LotOverlay& l) { return l.kind >= 1 && l.kind <= 10 && l.shown_type == type; });
}

bool any_known(const Plots& plots, std::uint32_t slot) {
  // Knowledge has eight bits, so a higher slot knows nothing.
  if (slot > 7) return false;
  return std::any_of(plots.begin(), plots.end(),
                     [&](const LotOverlay& l) { return l.kind >= 1 && l.kind <= 10 && (l.known_by >> slot & 1); });
}

// Whether viewer knows of a plot that gang slot controls or owns. Plots unknown to the viewer do
// not count, even if the claim is real.
bool claims(const Plots& plots, std::uint32_t viewer, std::uint32_t slot) {
  if (viewer > 7) return false;
  return std::any_of(plots.begin(), plots.end(), [&](const LotOverlay& l) {
    return l.kind != city::tile_kind::STREET && (l.controller_gang == slot || l.owner_gang == slot) && (l.known_by >> viewer & 1);
  });
}

// Marks blocks where another gang of slots 0 to 3 has both patrol marks and a claim the player
// knows of. One of the two alone is not enough.
std::vector<bool> rival_claims(const world::World& w, std::span<const BlockOverlay> overlays, std::uint32_t player) {
  std::vector<bool> out(overlays.size());
  for (std::size_t b = 0; b < overlays.size() && b < w.game.city.blocks.size(); ++b)
    for (std::uint32_t c = 0; c < 4; ++c)
      if (c != player && w.game.city.blocks[b].presence[c] != 0 && claims(overlays[b].lots, player, c)) out[b] = true;
  return out;
}

namespace {

// The overlays of the player's slot (limited to the slots there are) and
// the rival claims the player knows of.
struct PlayerView {
  std::vector<BlockOverlay> overlays;
  std::vector<bool> rivals;
};

PlayerView player_view(const world::World& w) {
  const std::uint32_t last = w.gang_slots.empty() ? 0 : static_cast<std::uint32_t>(w.gang_slots.size() - 1);
  // Only the view is limited to the last slot. The rival claims below use the player's number as
  // it is.
  PlayerView v{blocks(w, std::min<std::uint32_t>(w.player_gang, last)), {}};
  v.rivals = rival_claims(w, v.overlays, w.player_gang);
  return v;
}

// The knowledge bits (slots 0 to 3) of block b's plot buildings, a part's
// read from its main tile.
std::uint8_t plots_known(const city::Block& block, std::span<const world::tile_summary::Entry> summary, std::size_t b) {
  // Joins the bits known_by() takes from the buildings, read from the same tiles. A clear bit
  // therefore means that plot_claims() gives 0 for all plots of the block, which lets claim_edges
  // skip it.
  std::uint8_t bits = 0;
  for (std::uint32_t row = 1; row <= 3; ++row)
    for (std::uint32_t col = 1; col <= 3; ++col) {
      const std::uint32_t m = col + 5 * row;
      const auto& e = summary[b * city::TILES_PER_BLOCK + m];
      if (e.kind < 1 || e.kind > 10) continue;
      std::uint32_t second = m;
      if (e.part_tile())
        if (auto main = main_tile(block.tiles.v[m])) second = *main;
      if (const auto* bld = economy::buildings::building_of(block.tiles.v[second].body))
        bits |= static_cast<std::uint8_t>(bld->bits_28 & 0x0F);
    }
  return bits;
}

// plots_known() of every block, kept on this thread for the last grid asked
// for and worked out again only for the blocks stamped since.
std::span<const std::uint8_t> kept_plots_known(const city::Blocks& blocks,
                                               std::span<const world::tile_summary::Entry> summary) {
  struct Kept {
    world::BlockStamps stamps;
    std::vector<std::uint8_t> bits;
  };
  // The span returned points into this store, so it holds until the next call on the same thread.
  thread_local Kept k;
  // If the stamps belong to this grid, only changed blocks are read again. For another grid
  // everything is rebuilt and its stamps are taken, so that the next call can catch up.
  if (k.stamps.follows(blocks)) {
    k.stamps.catch_up(blocks, [&](std::size_t b) { k.bits[b] = plots_known(blocks[b], summary, b); });
  } else {
    k.bits.assign(blocks.size(), 0);
    for (std::size_t b = 0; b < blocks.size(); ++b) k.bits[b] = plots_known(blocks[b], summary, b);
    k.stamps.take(blocks);
  }
  return k.bits;
}

// What the edges pass gives: per block the claims bits the player knows
// of, its edge byte of each gang column and whether a rival claims it.
struct EdgesView {
  std::vector<std::array<std::uint8_t, 8>> edges;
  std::vector<bool> rivals;
};

// The plots' claims alone, with the edges they give: all that the edges
// pass reads of blocks(). The blocks' patrol marks are read once into a
// byte a block, bit c for gang column c.
EdgesView claim_edges(const world::World& w) {
  const std::size_t count = w.game.city.blocks.size();
  const std::uint32_t player = w.player_gang;
  std::vector<std::uint8_t> claimed(count), inside(count);
  // Otherwise no block counts as claimed, and edges and rivals come out empty.
  if (player <= 7 && w.city_width() > 0) {
    const auto map = w.place_map_shared();
    const auto links = w.tile_links.link_map();
    // No people's slots and no viewer: plot_claims reads neither.
    const Pass pass{w, *map, *links, {}, std::nullopt, 0, player};
    const auto summary = world::tile_summary::of(w.game.city.blocks);
    // A block whose plots the player knows none of claims nothing; for slots
    // 0 to 3 the kept knowledge bits tell them without their tiles.
    const auto known = player <= 3 ? kept_plots_known(w.game.city.blocks, summary) : std::span<const std::uint8_t>();
    for (std::uint32_t b = 0; b < count; ++b) {
      // For player slots 4 to 7 known is empty, so no block is skipped and plot_claims tests the
      // wide bits itself.
      if (b < known.size() && !(known[b] >> player & 1)) continue;
      const city::Block& block = w.game.city.blocks[b];
      std::uint8_t bits = 0;
      for (std::uint32_t row = 1; row <= 3; ++row)
        for (std::uint32_t col = 1; col <= 3; ++col) {
          const std::uint32_t m = col + 5 * row;
          const auto& e = summary[std::size_t{b} * city::TILES_PER_BLOCK + m];
          if (e.kind >= 1 && e.kind <= 10) bits |= pass.plot_claims(b, m, e, block.tiles.v[m]);
        }
      claimed[b] = bits;
    }
  }
  // An edge row has room for eight columns.
  const std::size_t columns = std::min<std::size_t>(gang_columns(w), 8);
  for (std::size_t b = 0; b < count; ++b) {
    const auto& presence = w.game.city.blocks[b].presence;
    std::uint8_t bits = 0;
    for (std::size_t c = 0; c < 8; ++c)
      if (presence[c] != 0) bits |= static_cast<std::uint8_t>(1u << c);
    inside[b] = bits;
  }
  EdgesView v{std::vector<std::array<std::uint8_t, 8>>(count), std::vector<bool>(count)};
  for (std::size_t b = 0; b < count; ++b)
    for (std::uint32_t c = 0; c < 4; ++c)
      if (c != player && (inside[b] >> c & 1) && (claimed[b] >> c & 1)) v.rivals[b] = true;
  if (!has_edges(w, count)) return v;
  const std::int32_t width = w.city_width(), height = w.city_height();
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      auto& edges = v.edges[static_cast<std::size_t>(y * width + x)];
      for (std::size_t c = 0; c < columns; ++c) {
        auto bit = [&](const std::vector<std::uint8_t>& of, std::int32_t dx, std::int32_t dy) {
          // As in block_edges, a neighbour outside the city counts as neither.
          const std::int32_t nx = x + dx, ny = y + dy;
          return nx >= 0 && ny >= 0 && nx < width && ny < height &&
                 (of[static_cast<std::size_t>(ny * width + nx)] >> c & 1);
        };
        edges[c] = edge_of([&](std::int32_t dx, std::int32_t dy) { return bit(inside, dx, dy); },
                           [&](std::int32_t dx, std::int32_t dy) { return bit(claimed, dx, dy); });
      }
    }
  return v;
}

// Stops on the first block whose edges, or whose rival claim, the claims
// pass gives otherwise than the full overlays.
void verify_edges(const world::World& w, const EdgesView& v) {
  const auto [full, full_rivals] = player_view(w);
  // Runs to the longer of the two lists, so a difference in length is reported as well. The sizes
  // are tested before the blocks are read.
  for (std::size_t b = 0; b < std::max(full.size(), v.edges.size()); ++b) {
    if (b >= full.size() || b >= v.edges.size() || full[b].edges != v.edges[b])
      base::fatal(base::cat("QZ_EDGES_VERIFY: the territory edges of block ", b, " differ from the full overlays"));
    if (full_rivals[b] != v.rivals[b])
      base::fatal(base::cat("QZ_EDGES_VERIFY: the rival claim of block ", b, " differs from the full overlays"));
  }
}

}  // namespace

// Stores the edges in the world, one list per gang column with a byte per block, and marks the
// rival blocks in the bit grid of the player's gang. The edge lists are written even when there is
// no local gang, while the grid is then left as it was.
void territory_edges(world::World& w) {
  const EdgesView view = claim_edges(w);
  // Builds the full overlays for comparison, so it runs only with the switch on.
  if (EDGES_VERIFY.on()) verify_edges(w, view);
  const auto& [edges, rivals] = view;
  const std::size_t count = w.game.city.blocks.size();
  for (std::size_t c = 0; c < gang_columns(w) && c < w.territory_edges.size(); ++c) {
    auto& list = w.territory_edges[c];
    list.clear();
    for (const auto& e : edges) list.push_back(e[c]);
    list.resize(count, 0);
  }
  if (!world::player_pointer::local_gang(w) || w.player_gang >= w.gang_slots.size()) return;
  const ObjId gang = w.gang_slots[w.player_gang].gang;
  if (!w.obj(gang).data.get<Class::Gang>()) return;
  auto& grid = w.obj_mut(gang).data.get<Class::Gang>()->grid_a;
  auto& bytes = grid.data.make_mut();
  // Cleared as a whole first, so that marks of blocks no longer claimed disappear.
  std::fill(bytes.begin(), bytes.end(), 0);
  const std::int32_t width = std::max(w.city_width(), 1);
  for (std::size_t j = 0; j < rivals.size(); ++j) {
    if (!rivals[j]) continue;
    const auto x = static_cast<std::uint64_t>(static_cast<std::int64_t>(j) % width);
    const auto y = static_cast<std::uint64_t>(static_cast<std::int64_t>(j) / width);
    // The grid has its own size. Blocks beyond it are skipped, as they would land in a wrong row.
    if (x >= grid.w || y >= grid.h) continue;
    const std::uint64_t i = y * grid.w + x;
    // Bits run from the highest down: in a grid 20 wide, x = 3 and y = 1 give i = 23, which is the
    // lowest bit of byte 2.
    if (i / 8 < bytes.size()) bytes[i / 8] |= static_cast<std::uint8_t>(0x80u >> (i % 8));
  }
}

// Reads the origin and size of a grid through the displaced player pointer and reports whether
// rival blocks concern it. Flag 2 means the pointer is not displaced or the player has no gang.
// Flag 1 means the size is over 7 cells or a rival block lies within it. Otherwise the flag keeps
// its default.
StrayGrid qz9_stray_grid(const world::World& w) {
  StrayGrid out;
  const bool mark = world::player_pointer::displaced(w);
  const auto* gang = w.player_gang < w.gang_slots.size()
                         ? w.obj(w.gang_slots[w.player_gang].gang).data.get<Class::Gang>()
                         : nullptr;
  if (!mark || !gang) {
    out.flag = 2;
    return out;
  }
  // Each field is read this far past its usual place in the gang record.
  const std::uint32_t n = w.player_pointer.offset;
  out.origin = world::player_pointer::read_u32(*gang, 0, 1292 + n);
  out.width = world::player_pointer::read_u32(*gang, 0, 1296 + n);
  out.height = world::player_pointer::read_u32(*gang, 0, 1300 + n);
  const auto pw = static_cast<std::int32_t>(out.width), ph = static_cast<std::int32_t>(out.height);
  // Decided by size alone, before the costly overlays are built.
  if (out.width * out.height > 7) {
    out.flag = 1;
    return out;
  }
  const auto rivals = player_view(w).rivals;
  const std::int64_t width = std::max(w.city_width(), 1);
  for (std::size_t j = 0; j < rivals.size(); ++j)
    if (rivals[j] && static_cast<std::int64_t>(j) % width < pw && static_cast<std::int64_t>(j) / width < ph) {
      out.flag = 1;
      break;
    }
  return out;
}

}  // namespace sim::map::plan_overlay
