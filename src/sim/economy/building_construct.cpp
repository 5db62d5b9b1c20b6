/*
 * Lays charity buildings, houses, three-tile shops and the large buildings on a block's inner
 * three-by-three square, moves controller objects and adds dock groups. The tile builders run
 * through with_kit, which lends them the world's person kit and the asset views and stores the kit
 * back afterwards. A multi-tile builder picks an anchor, sets it up, then ties the other tiles to
 * it with put_part or put_tile. Random values come from the world's generator, so the order of the
 * draws is part of the result. The lot_ functions mostly wrap builders that construct.cpp also
 * calls directly.
 */
#include "sim/economy/building_construct.hpp"

#include "formats/save/city.hpp"
#include "sim/core/divergence.hpp"
#include "sim/economy/building_construct/construct.hpp"
#include "sim/economy/building_construct/parts.hpp"
#include "sim/economy/legal_week.hpp"
#include "sim/economy/tile_refs.hpp"
#include "sim/people/spawn.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/people/regroup.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"
#include "sim/economy/new_business/looks.hpp"
#include "sim/world/life_state.hpp"

namespace sim::economy::building_construct {

namespace city = formats::save::city;
namespace gf = world::game_fields;
namespace rec = world::object::rec;
using world::World;
using world::object::Class;
using world::object::ObjId;
using Marks = std::array<std::uint8_t, 25>;

namespace {

constexpr std::string_view SHORT_BLOCK = "Lot builder: block without its 25 tiles (not built)";

// Tiles are numbered row by row, while freed-tile marks run column by column. Cell{2, 1} is tile 2
// + 5 * 1 = 7 but mark 5 * 2 + 1 = 11, so the two indices must not be mixed; they agree on the
// diagonal, as at the centre, 12.
std::uint32_t cell_of(Cell c) { return c.first + 5u * c.second; }

// Runs the builder over the world's person kit and hands the kit back;
// none without game assets, person kit or a whole block.
template <class F>
auto with_kit(World& w, std::uint32_t block, F build) -> std::optional<decltype(build(
    std::declval<world::assets::PersonKit&>(), std::declval<const world::assets::AssetViews&>()))> {
  // A missing block gives none silently, whereas a block with too few tiles is also reported as a
  // divergence. Both tests come before the kit is asked for, so builders may index the 25 tiles
  // without checking.
  const auto* b = w.game.city.blocks.get(block);
  if (!b) return std::nullopt;
  if (b->tiles.size() < city::TILES_PER_BLOCK) {
    core::divergence::hit(SHORT_BLOCK);
    return std::nullopt;
  }
  if (!w.assets) return std::nullopt;
  auto kit = sim::people::spawn::person_kit_unplaced(w);
  if (!kit) return std::nullopt;
  const auto views = w.assets->views();
  auto r = build(*kit, views);
  // The builder works on a local kit, so its changes reach the world only through this store. The
  // result is held in r until the kit is back.
  sim::people::spawn::store_person_kit(w, *kit);
  return r;
}

void clear_links(World& w, std::uint32_t block, std::uint32_t cell) {
  const std::uint32_t tiles[] = {cell};
  tile_refs::clear(w, block, tiles);
}

// Makes the owner, then sets it as the tile's controller. When add_owner gives no id, the
// controller is left as it was.
void own(World& w, std::uint32_t block, std::uint32_t cell, const new_business::ActorInit& owner) {
  if (const auto id = add_owner(w, block, cell, owner))
    map::tile_controller::set_controller_on(w, nullptr, block, cell, true, *id);
}

// Bits run row by row with the highest bit of a byte first: in a grid 40 wide, (3, 1) is bit 43,
// thus byte 5 and mask 0x10. Positions outside the grid, or past the end of short data, read as
// not set.
bool grid_bit(const formats::save::objects::BitGrid& g, std::int32_t x, std::int32_t y) {
  if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= g.w || static_cast<std::uint32_t>(y) >= g.h) return false;
  const std::size_t i = static_cast<std::size_t>(y) * g.w + static_cast<std::size_t>(x);
  return i / 8 < g.data.size() && (g.data[i / 8] >> (7 - i % 8) & 1);
}

// List 3 may hold stale or foreign ids, so an id counts only if it is in range, alive and really a
// dock group.
std::vector<ObjId> groups_of(const World& w) {
  std::vector<ObjId> out;
  for (ObjId id : w.lists.rows[3])
    if (id < w.objects.size() && !w.is_dead(id) && w.obj(id).data.get<Class::DockGroup>()) out.push_back(id);
  return out;
}

}  // namespace

// Fills the inner square with one building: an anchor on the ring, seven more ring tiles and the
// centre. Record 142 has its own fixed layout, while the others draw a shape that decides the
// size, the anchor and the parts. Gives the anchor cell, or none when with_kit cannot run.
std::optional<Cell> group1(World& w, std::uint32_t block, std::uint8_t k) {
  return with_kit(w, block, [&](world::assets::PersonKit& kit, const world::assets::AssetViews& views) {
    auto& rng = w.rng;
    std::int32_t a = 0;
    Cell anchor;
    new_business::Look look;
    const auto part = [&](Cell at, const PartLook& d) { put_part(w, views, block, at, anchor, look, d); };
    if (k == 142) {
      const std::uint32_t g = rng.next(), h = rng.next(), x = rng.next();
      // Masking with 6 leaves 0, 2, 4 or 6, the even ring positions that stand for corners. The
      // building then runs round the ring from there in direction s.
      a = static_cast<std::int32_t>(g & 6);
      const std::int32_t s = h & 1 ? 1 : -1;
      const auto m = static_cast<std::uint8_t>(x & 1);
      anchor = ring_at(a);
      look = setup_anchor(w, kit, views, block, anchor, 142, 2, m);
      const PartLook e25{11, 25, 2, m, LookHow::FromAnchor};
      part(ring_at(a + s), e25);
      // Two steps from a corner is again a corner, and the mask wraps it into 0 to 6: 6 + 2 = 8
      // becomes 0, and 0 - 2 becomes 6.
      part(ring_at((a + 2 * s) & 6), e25);
      part(ring_at(a + 3 * s), PartLook{11, 22, 3, m, LookHow::FromAnchor});
      part(ring_at((a + 4 * s) & 6), e25);
      part(ring_at(a + 5 * s), e25);
      part(ring_at(a + 6 * s), e25);
      part(ring_at(a + 7 * s), PartLook{11, 24, 2, 2, LookHow::Fresh});
      part(Cell{2, 2}, PartLook{13, 0, 2, 2, LookHow::Fresh});
      return anchor;
    }
    // These two draws are thrown away, but they advance the generator. Dropping them would change
    // each value drawn after them.
    rng.next();
    rng.next();
    const std::uint32_t g = rng.next(), h = rng.next();
    const auto m = static_cast<std::uint8_t>(h & 1);
    // Shape 1 is not used: a draw that gives it is repeated, so the number of draws taken here
    // varies. The shapes left are 0, 2, 3, 4 and 5.
    std::uint32_t v = rng.next();
    while (v % 6 == 1) v = rng.next();
    const auto shape = static_cast<std::uint8_t>(v % 6);
    const std::uint8_t size = shape == 2 || shape == 4 || shape == 5 ? 3 : 2;
    // The anchor starts at ring position 0 or 4. Shapes 2 and 3 and record 139 shift it by two, to
    // 2 or 6.
    a = static_cast<std::int32_t>(g & 4);
    if (shape == 2 || shape == 3 || k == 139) a += 2;
    anchor = ring_at(a);
    look = setup_anchor(w, kit, views, block, anchor, k, size, m);
    // big_part_look may have no entry for a ring position; that tile then gets a part with
    // LookHow::None, so the ring is still covered in full.
    for (std::int32_t i = 1; i <= 7; ++i)
      part(ring_at(a + i), big_part_look(k, shape, static_cast<std::uint32_t>(i), size, m)
                               .value_or(PartLook{6, 0, 2, 2, LookHow::None}));
    if (shape == 3 || k == 139) part(Cell{2, 2}, PartLook{11, 25, size, m, LookHow::FromAnchor});
    else part(Cell{2, 2}, PartLook{13, 0, 2, 2, LookHow::Fresh});
    return anchor;
  });
}

// Lays a large building of record 31, 67 or 68 over the marked inner tiles. Any other record has
// no side look and gives none before a random value is drawn.
std::optional<Cell> big8(World& w, std::uint32_t block, std::uint8_t k, const Marks& marks, bool clear_anchor) {
  const std::int32_t side = k == 31 ? 2 : k == 67 ? 0 : k == 68 ? 5 : -1;
  if (side < 0) return std::nullopt;
  return with_kit(w, block, [&](world::assets::PersonKit& kit, const world::assets::AssetViews& views) {
    // The anchor is the middle tile of one of the four sides, never a corner or the centre. It is
    // set up whatever its mark says.
    static constexpr std::array<Cell, 4> ANCHORS = {Cell{2, 1}, Cell{1, 2}, Cell{2, 3}, Cell{3, 2}};
    const Cell anchor = ANCHORS[w.rng.next() & 3];
    const auto m = static_cast<std::uint8_t>(w.rng.next() & 1);
    // For callers that have not cleared the anchor beforehand. large_lot passes false because it
    // has already run clear_cells over the ring.
    if (clear_anchor) clear_links(w, block, cell_of(anchor));
    const auto look = setup_anchor(w, kit, views, block, anchor, k, 2, m);
    for (std::uint8_t x = 1; x <= 3; ++x)
      for (std::uint8_t y = 1; y <= 3; ++y) {
        // Only a mark of exactly 1 gets a part; other non-zero marks are passed over here. The
        // anchor is skipped because setup_anchor has already written it.
        if (marks[5u * x + y] != 1 || Cell{x, y} == anchor) continue;
        // Tiles in the middle column or row, the centre included, continue the record's own look,
        // and the four corners take the side look.
        const PartLook d = x == 2 || y == 2 ? PartLook{3, k, 2, m, LookHow::FromAnchor}
                                            : PartLook{11, side, 2, m, LookHow::FromAnchor};
        put_part(w, views, block, Cell{x, y}, anchor, look, d);
      }
    return anchor;
  });
}

// Lays a shop over three ring positions in a row, from c in direction e: c = 6 and e = 1 takes 6,
// 7 and 8, so ring_at is also given positions beyond 7. A record without a part table gives none
// before any draw. The cell returned is the anchor, which finish needs.
std::optional<Cell> shop_row(World& w, std::uint32_t block, std::int32_t c, std::int32_t e, std::uint8_t k) {
  const auto parts = shop3_parts(k);
  if (!parts) return std::nullopt;
  return with_kit(w, block, [&](world::assets::PersonKit& kit, const world::assets::AssetViews& views) {
    const Cell p0 = ring_at(c), p1 = ring_at(c + e), p2 = ring_at(c + 2 * e);
    const auto m = static_cast<std::uint8_t>(w.rng.next() & 1);
    // For these two records the first tile is the anchor and the others get two different fresh
    // looks. For the rest the middle tile is the anchor, and both ends share one look taken from
    // it.
    if (k == 15 || k == 95) {
      const auto look = setup_anchor(w, kit, views, block, p0, k, 2, m);
      put_part(w, views, block, p1, p0, look, PartLook{11, parts->second, 2, m, LookHow::Fresh});
      put_part(w, views, block, p2, p0, look, PartLook{11, parts->first, 2, m, LookHow::Fresh});
      return p0;
    }
    const auto look = setup_anchor(w, kit, views, block, p1, k, 2, m);
    const PartLook d{11, parts->first, 2, m, LookHow::FromAnchor};
    put_part(w, views, block, p0, p1, look, d);
    put_part(w, views, block, p2, p1, look, d);
    return p1;
  });
}

// Gives 2 when nothing could be built, 1 when the building has an owner, and 0 when the tile was
// built but no owner was made. In the first case the tile is untouched.
std::uint8_t charity(World& w, std::uint32_t block, std::uint32_t cell) {
  struct Drawn {
    new_business::Look look;
    new_business::ActorInit owner;
  };
  const auto drawn = with_kit(w, block, [&](world::assets::PersonKit& kit, const world::assets::AssetViews& views) {
    Drawn d;
    // The look is drawn before the owner, and both before the tile is written. Swapping them would
    // hand each a different part of the random sequence.
    new_business::look_generate(views, d.look, 7, 0, 2, 2, w.rng);
    d.owner = owner_draw(kit, views, w.rng);
    return d;
  });
  if (!drawn) return 2;
  const std::uint8_t land = legal_week::bytes_land(w, block, cell);
  auto& t = map::tile_controller::tile_mut(w, block, cell);
  t.kind = 7;
  t.a = t.b = -1;
  t.base.own_kind = 7;
  t.base.overlay = 255;
  t.base.sub_count = 0;
  t.base.subs.clear();
  t.base.path_words = drawn->look.words;
  t.base.path_bytes = drawn->look.steps;
  t.base.path_c = drawn->look.number;
  t.base.path_e = drawn->look.colour_1;
  t.base.path_10 = drawn->look.colour_2;
  t.base.path_12 = 0;
  city::body::Kind7 body;
  body.building.bits_38_b = 0x0100;
  // Moves the upper four bits of the land byte to bits 2 to 5: 0x5F shifted by two is 0x17, and
  // the mask leaves 0x14.
  body.building.bits_40_lo = static_cast<std::uint8_t>((land >> 2) & 0x3C);
  body.v_44[0] = 0;
  body.v_44[1] = 999;
  body.v_44[2] = 0;
  t.body = std::move(body);
  const auto id = add_owner(w, block, cell, drawn->owner);
  if (id) map::tile_controller::set_controller_on(w, nullptr, block, cell, true, *id);
  return id ? 1 : 0;
}

void lot_charity(World& w, std::uint32_t block, std::uint32_t cell) { charity(w, block, cell); }

// False also covers a missing block, missing assets or a missing person kit, so it does not by
// itself prove that the record lacks a part table.
bool lot_shop3(World& w, std::uint32_t block, std::uint8_t corner, std::int8_t direction, std::uint8_t record) {
  return shop_row(w, block, corner, direction, record).has_value();
}

void lot_big8(World& w, std::uint32_t block, std::uint8_t record, const FreedTiles& freed) {
  big8(w, block, record, freed);
}

void lot_group1(World& w, std::uint32_t block, std::uint8_t record) { group1(w, block, record); }

// Builds houses round an anchor in the middle row, and gives none at once when the centre is
// marked. The number returned is drawn first and does not depend on how many houses fit.
std::optional<std::uint32_t> lot_houses(World& w, std::uint32_t block, const FreedTiles& marks) {
  if (marks[12]) return std::nullopt;
  return with_kit(w, block, [&](world::assets::PersonKit& kit, const world::assets::AssetViews& views) {
    auto& rng = w.rng;
    static constexpr std::array<std::uint32_t, 3> NUMBERS = {2, 1, 3};
    const std::uint32_t number = NUMBERS[rng.next() % 3];
    const std::uint8_t c = rng.next() & 1 ? 3 : 1;
    const Cell anchor{c, 2};
    const std::uint32_t anchor_cell = cell_of(anchor);
    // An unmarked anchor tile may still carry links, so they are cleared before it is overwritten.
    // For c = 3 the mark is 17 while the tile is 13.
    if (!marks[5u * c + 2]) clear_links(w, block, anchor_cell);
    auto& list = w.game.economy.businesses;
    const std::uint32_t house = gf::house_business(w.game.economy);
    std::int64_t price_base = 0;
    std::uint16_t value = 0;
    // Without a house record the price and value stay 0 and the houses are still built, so the
    // list must be tested again before its count is raised at the end.
    if (house < list.size()) {
      price_base = static_cast<std::int32_t>(gf::business_value_5(list[house]));
      value = gf::business_word(list[house]);
    }
    // Draws an offset from 0 to 3 before look_generate takes its own values. Each house calls this
    // anew and so gets its own look.
    const auto house_look = [&] {
      new_business::Look look;
      const auto offset = static_cast<std::int32_t>(rng.next() & 3);
      new_business::look_generate(views, look, 9, offset, 2, 2, rng);
      return look;
    };
    const auto look = house_look();
    const auto owner = owner_draw(kit, views, rng);
    const std::uint32_t e1 = rng.next(), e2 = rng.next(), e3 = rng.next();
    city::Kind3 record = part_record();
    record.business = static_cast<std::uint8_t>(house);
    record.protection_fee = value;
    // Share falls in 10 to 90, and the income factor below in 80 to 120. Cash is 0 to 50 percent
    // of the base price: a base of 2000 with a drawn 25 gives 500.
    record.share = static_cast<std::uint8_t>(e1 % 81 + 10);
    record.cash = static_cast<std::uint32_t>(price_base * (e2 % 51) / 100);
    record.income_factor = static_cast<std::uint8_t>(e3 % 41 + 80);
    put_tile(w, block, anchor_cell, look, std::nullopt, record);
    {
      auto& t = map::tile_controller::tile_mut(w, block, anchor_cell);
      t.kind = 9;
      t.base.own_kind = 9;
      // Turns the body just written into a house body, keeping its building and business data. k9
      // must be filled before the assignment, which destroys the body that k3 points into.
      if (auto* k3 = std::get_if<city::body::Kind3>(&t.body)) {
        city::body::Kind9 k9;
        k9.building = k3->building;
        k9.k3 = k3->k3;
        t.body = std::move(k9);
      }
    }
    own(w, block, anchor_cell, owner);
    for (std::uint8_t x = 1; x <= 3; ++x)
      for (std::uint8_t y = 1; y <= 3; ++y) {
        const std::uint8_t mark = marks[5u * x + y];
        // The rule differs by row: row 1 takes any mark, row 2 any mark except at the anchor, and
        // row 3 only a mark of 1. A mark of 2 thus gives a house at (1, 1) but none at (1, 3).
        const bool house_here = y == 1 ? mark != 0 : y == 2 ? mark != 0 && x != c : mark == 1;
        if (!house_here) continue;
        const std::uint32_t cell = x + 5u * y;
        put_tile(w, block, cell, house_look(), anchor, part_record());
        map::tile_controller::tile_mut(w, block, cell).kind = 9;
      }
    // The held count rises by 64 once for the whole group, not per house.
    if (house < list.size()) gf::business_held_mut(list[house]) += 64;
    return number;
  });
}

// Places an actor at a map tile and records the tile as its spot. Objects outside classes 10 to 30
// are left alone. The street kind stays empty off the map or without a saved tile, and is 41 on a
// tile that is not a street.
void controller_move(World& w, ObjId id, std::int32_t x, std::int32_t y) {
  auto& data = w.obj_mut(id).data;
  const auto cls = static_cast<std::uint8_t>(data.cls());
  if (cls < 10 || cls > 30) return;
  std::optional<std::uint8_t> street;
  if (w.on_map(x, y)) {
    const std::uint32_t width = w.game.city.width;
    const std::uint32_t block = width * world::block_of(static_cast<std::uint32_t>(y)) + world::block_of(static_cast<std::uint32_t>(x));
    const std::uint32_t cell = world::tile_in_block(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    const auto* b = w.game.city.blocks.get(block);
    if (b && cell < b->tiles.size()) {
      const auto& t = b->tiles[cell];
      street = t.kind == city::tile_kind::STREET ? world::map::Tile::from_saved(t).street_kind : std::uint8_t{41};
    }
  }
  const formats::save::objects::Pos at{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 48, 48};
  rec::Actor* actor = data.actor();
  if (!actor) return;
  // A plain actor takes the position even off the map. A civilian takes it only when a tile was
  // found, otherwise street kind 54, and one in life state 3 keeps both as they were.
  if (data.cls() == Class::Actor) {
    actor->base.pos = at;
  } else if (world::life_state(*actor) != 3) {
    if (auto* civ = data.civilian()) {
      civ->street_kind = street.value_or(54);
      if (street) actor->base.pos = at;
    }
  }
  // Negative coordinates keep just their low byte, so -1 is stored as 255 and not 65535.
  const auto coord = [](std::int32_t v) { return static_cast<std::uint16_t>(v < 0 ? v & 0xFF : v); };
  actor->spot_x = coord(x);
  actor->spot_y = coord(y);
}

// Picks one of four quadrants of 20 by 16 blocks, numbered round the map from the origin. The
// block's own quadrant wins if free; otherwise the choice goes among the neighbours by cover and
// distance. Cover of a neighbour is read at its first block only.
std::uint8_t dock_quadrant_opt(const CoverTest& covered, std::int32_t bx, std::int32_t by, bool fixed) {
  static constexpr std::array<std::pair<std::int32_t, std::int32_t>, 4> ORIGIN = {
      std::pair{0, 0}, std::pair{20, 0}, std::pair{20, 16}, std::pair{0, 16}};
  const std::uint8_t f = bx < 20 ? (by < 16 ? 0 : 3) : (by < 16 ? 1 : 2);
  if (!covered(bx, fixed ? by : bx)) return f;
  struct Next {
    std::uint8_t u, t, o;
  };
  // For each quadrant: the neighbour across the x border, the one across the y border, and the one
  // diagonally opposite.
  static constexpr std::array<Next, 4> NEXT = {Next{1, 3, 2}, Next{0, 2, 3}, Next{3, 1, 0}, Next{2, 0, 1}};
  const std::int32_t dx = f == 0 || f == 3 ? 20 - bx : bx - 20;
  const std::int32_t dy = f == 0 || f == 1 ? 16 - by : by - 16;
  const auto at = [&](std::uint8_t q) { return covered(ORIGIN[q].first, ORIGIN[q].second); };
  const auto [u, t, o] = NEXT[f];
  const bool u_covered = at(u), t_covered = at(t), o_covered = at(o);
  // B is the x neighbour if free, else the home quadrant. The y neighbour wins when free and
  // either nearer or without a free x rival. From block (5, 14) dx is 15 and dy is 2, giving
  // quadrant 3; from (18, 4) they are 2 and 12, giving quadrant 1. With the three neighbours
  // covered, the home quadrant comes back.
  const std::uint8_t B = u_covered ? f : u;
  const std::int32_t C = u_covered ? 0 : dx;
  if (!t_covered && (B == f || dy < C)) return t;
  if (o_covered) return B;
  return dy >= C && B != f ? B : o;
}

bool dock_group(World& w, std::uint32_t block, std::int32_t x, std::int32_t y) {
  return dock_group_opt(w, block, x, y, w.faults.qz4);
}

// Adds a dock group that covers one quadrant. It needs a block of type 7 and fewer than four live
// groups, one for each quadrant; otherwise it changes nothing and gives false.
bool dock_group_opt(World& w, std::uint32_t block, std::int32_t x, std::int32_t y, bool fixed) {
  const auto* b = w.game.city.blocks.get(block);
  if (!b || b->block_type != 7) return false;
  const auto groups = groups_of(w);
  if (groups.size() >= 4) return false;
  const std::uint32_t gw = w.game.city.width, gh = w.game.city.height;
  // The byte count rounds down, so a grid whose size is not a multiple of 8 has no room for its
  // last cells. The size tests before each bit is set keep those cells from writing past the end.
  const std::size_t bytes = std::size_t{gw} * gh / 8;
  formats::save::objects::BitGrid cover{gw, gh, formats::save::objects::GridBytes(std::vector<std::uint8_t>(bytes, 0))};
  {
    auto& c = cover.data.make_mut();
    // Joins the areas of the existing groups. This is done before the new group is added, so its
    // own grid cannot affect the choice of quadrant.
    for (ObjId g : groups) {
      const auto& grid = w.obj(g).data.get<Class::DockGroup>()->grid;
      for (std::uint32_t yy = 0; yy < gh; ++yy)
        for (std::uint32_t xx = 0; xx < gw; ++xx) {
          const std::size_t i = std::size_t{yy} * gw + xx;
          if (i / 8 < c.size() && grid_bit(grid, static_cast<std::int32_t>(xx), static_cast<std::int32_t>(yy)))
            c[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
        }
    }
  }

  formats::save::objects::person::Type23 group;
  auto& civ = group.base.base;
  auto& actor = civ.base.base;
  actor.bits_24.v.assign(12 | (w.saved_layout ? 1 : 0), 0);
  actor.base = {};
  actor.base.pos = formats::save::objects::Pos{-1, -1, 48, 48};
  actor.base.kind = 35;
  civ.bits_64 = {0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  group.grid = formats::save::objects::BitGrid{gw, gh, formats::save::objects::GridBytes(std::vector<std::uint8_t>(bytes, 0))};
  group.pos = formats::save::objects::Pos{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 48, 48};
  const ObjId id = w.add_object(Class::DockGroup, world::object::ObjData(std::move(group)));
  people::regroup::regroup_home(w, id);

  const std::uint8_t q = dock_quadrant_opt(
      [&](std::int32_t cx, std::int32_t cy) { return grid_bit(cover, cx, cy); }, world::block_of(x), world::block_of(y), fixed);
  static constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 4> ORIGIN = {
      std::pair{0u, 0u}, std::pair{20u, 0u}, std::pair{20u, 16u}, std::pair{0u, 16u}};
  // The group was moved into the world above, so it has to be fetched again by id before its grid
  // is filled. The loops stop at the city's edge on maps smaller than the four quadrants.
  if (auto* g = w.obj_mut(id).data.get<Class::DockGroup>()) {
    auto& bits = g->grid.data.make_mut();
    for (std::uint32_t yy = ORIGIN[q].second; yy < ORIGIN[q].second + 16 && yy < gh; ++yy)
      for (std::uint32_t xx = ORIGIN[q].first; xx < ORIGIN[q].first + 20 && xx < gw; ++xx) {
        const std::size_t i = std::size_t{yy} * gw + xx;
        if (i / 8 < bits.size()) bits[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
      }
  }
  w.index.dirty = true;
  // groups_of reads list 3, so this entry is what makes the new group count towards the limit of
  // four next time.
  w.list_add_unique(3, id);
  w.reindex();
  return true;
}

}  // namespace sim::economy::building_construct
