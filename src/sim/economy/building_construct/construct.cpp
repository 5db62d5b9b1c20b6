/*
 * Puts a chosen kind of building on an empty lot. construct turns map coordinates into a block and
 * tile, refuses anything but an empty lot, and passes on by kind; legal then splits businesses by
 * record and size. Single-tile builders carry the vacant building over into a new body, while
 * larger ones clear their cells, have building_construct.cpp lay the tiles and pass the anchor to
 * finish with the record's set-up weeks. Economy counts and the random generator are shared by
 * these paths, so the order of draws matters.
 */
#include "sim/economy/building_construct/construct.hpp"

#include <array>

#include "formats/save/city.hpp"
#include "sim/economy/building_construct.hpp"
#include "sim/economy/building_construct/parts.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/economy/legal_week.hpp"
#include "sim/people/spawn.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"
#include "sim/economy/new_business/looks.hpp"

namespace sim::economy::building_construct {

namespace city = formats::save::city;
namespace gf = world::game_fields;
namespace tc = map::tile_controller;
using world::World;
using world::object::Class;

namespace {

// Refused means the lot or request does not qualify; Diverged means that data the builder needs is
// absent or does not fit.
constexpr ConstructResult REFUSED{Answer::Refused, 0, 0};
constexpr ConstructResult DIVERGED{Answer::Diverged, 0, 0};
ConstructResult built(std::uint32_t block, std::uint32_t cell) { return {Answer::Built, block, cell}; }

// The inner square column by column, and row by row.
constexpr std::array<std::uint32_t, 9> INNER_BY_COLUMN = {6, 11, 16, 7, 12, 17, 8, 13, 18};
constexpr std::array<Cell, 9> INNER_BY_ROW = {Cell{1, 1}, Cell{2, 1}, Cell{3, 1}, Cell{1, 2}, Cell{2, 2},
                                              Cell{3, 2}, Cell{1, 3}, Cell{2, 3}, Cell{3, 3}};

bool whole(const World& w, std::uint32_t block) {
  const auto* b = w.game.city.blocks.get(block);
  return b && b->tiles.size() >= city::TILES_PER_BLOCK;
}

// The tile's vacant building; none for any other body.
std::optional<city::Building> vacant(const World& w, std::uint32_t block, std::uint32_t cell) {
  // Gives a copy, which stays valid after the caller replaces the tile's body.
  const auto& t = tc::tile_at(w, block, cell);
  if (const auto* k1 = std::get_if<city::body::Kind1>(&t.body)) return k1->building;
  return std::nullopt;
}

// The building a new business takes from the tile's old one, with the
// set-up bits: a first set-up sets the draw mask (all sprite words when the
// old state was 3), bits 6 and 7 and the setting-up state.
city::Building new_building(const city::Building& old, std::uint8_t weeks, city::TileBase& base,
                            std::optional<std::uint8_t> land) {
  // base must already hold its final sprite words, since their count decides the draw mask. The
  // set-up bit is read from the old building, so a tile set up earlier keeps its state and mask.
  city::Building b = old;
  b.bits_38_c = 0;
  b.works_weeks = weeks;
  const bool set_up = old.bits_40_lo & 0x80;
  // 0xC3 keeps bits 0, 1, 6 and 7, and the upper half of the land byte fills bits 2 to 5. Without
  // a land byte the old bits stay.
  if (land) b.bits_40_lo = static_cast<std::uint8_t>((b.bits_40_lo & 0xC3) | ((*land >> 2) & 0x3C));
  if (!set_up) {
    // The mask has eight bits, so at most eight words count. Three words give binary 111, or 7;
    // when the old state was not 3, only the first word is switched on.
    const std::size_t n = std::min<std::size_t>(base.path_words.size(), 8);
    base.path_12 = old.bits_38_a == 3 ? static_cast<std::uint8_t>((1u << n) - 1) : 1;
    b.bits_40_lo |= 0xC0;
    b.bits_38_a = 4;
  }
  return b;
}

// The class's first look plus the offset as the tile's look number, with
// its base word; nothing when the table has no such look.
void look_number(const world::assets::AssetViews& views, city::TileBase& base, std::size_t look_class,
                 std::uint32_t offset) {
  // The sum is formed in 64 bits so that a large offset cannot wrap round to a valid look. Only
  // the first sprite word changes; the others stay as the tile had them.
  const auto& a = views.assets;
  if (a.look_starts.size() <= look_class) return;
  const std::uint64_t u = std::uint64_t{a.look_starts[look_class]} + offset;
  if (u >= a.look_records.size()) return;
  base.path_c = static_cast<std::uint16_t>(u);
  if (!base.path_words.empty()) base.path_words[0] = a.look_records[u].first;
}

// Generates a look and throws it away, so that just its random draws take effect. Without the
// call, later values in the sequence would shift.
void drop_look(const world::assets::AssetViews& views, std::uint32_t look_class, std::int32_t offset,
               core::rng::GameRng& rng) {
  new_business::Look look;
  new_business::look_generate(views, look, look_class, offset, 2, 2, rng);
}

void set_block_type(World& w, std::uint32_t block, std::uint32_t type) {
  if (auto* b = w.game.city.blocks.get_mut(block)) b->block_type = type;
}

// Sets up an illegal business on a vacant building. The vacancy is tested first, so a refusal
// changes nothing. A sub beyond the records still builds, with 0 set-up weeks and no market
// change.
ConstructResult illegal(World& w, std::uint32_t block, std::uint32_t cell, std::uint8_t sub) {
  const auto old = vacant(w, block, cell);
  if (!old) return REFUSED;
  auto& records = w.game.economy.illegal.v;
  const bool known = sub < records.size();
  const std::uint8_t weeks = known ? gf::illegal_setup_weeks(records[sub]) : 0;
  tc::set_controller_on(w, nullptr, block, cell, false, 0);
  // Drawn before the discarded look but used further down, where it gives an income factor of 80
  // to 120.
  const std::uint32_t d = w.rng.next();
  if (known) gf::illegal_market_position_mut(records[sub]) += 64;
  if (w.assets) drop_look(w.assets->views(), 13, 0, w.rng);
  auto& t = tc::tile_mut(w, block, cell);
  t.kind = 2;
  t.base.own_kind = 2;
  city::body::Kind2 body;
  body.building = new_building(*old, weeks, t.base, std::nullopt);
  body.k2.v_48 = 1;
  body.k2.w_46 = 100;
  body.k2.business = sub;
  body.k2.income_factor = static_cast<std::uint8_t>(80 + d % 41);
  body.k2.trend = 8;
  t.body = std::move(body);
  return built(block, cell);
}

// Turns the whole inner square into one kind 6 building, whichever empty lot was picked. The nine
// tiles share a record, and its held count rises by 64 once.
ConstructResult block_filling(World& w, std::uint32_t block) {
  auto& list = w.game.economy.businesses;
  const std::uint32_t kind = gf::record_class_first(w.game.economy, 3);
  if (kind >= list.size() || !w.assets) return DIVERGED;
  const std::uint8_t weeks = gf::business_setup_weeks(list[kind]);
  // Checks the nine tiles before the first change, so a tile without a building leaves the block
  // as it was.
  for (std::uint32_t c : INNER_BY_COLUMN) {
    const auto* b = w.game.city.blocks.get(block);
    if (c >= b->tiles.size() || !buildings::building_of(b->tiles[c].body)) return DIVERGED;
  }
  const auto views = w.assets->views();
  set_block_type(w, block, 10);
  // Column by column, tiles 6, 11, 16 and then 7. Each tile draws its own look, so another order
  // would give the tiles different looks.
  for (std::uint32_t c : INNER_BY_COLUMN) {
    tc::set_controller_on(w, nullptr, block, c, false, 0);
    delete_old(w, tc::list_pos(w, block, c));
    // Copied after delete_old, so the new body starts from what that call left. The building must
    // still be there, as it is read without a test.
    const city::Building old = *buildings::building_of(tc::tile_at(w, block, c).body);
    new_business::Look look;
    new_business::look_generate(views, look, 6, 0, 2, 2, w.rng);
    const std::uint8_t land = legal_week::bytes_land(w, block, c);
    auto& t = tc::tile_mut(w, block, c);
    // When no look was generated the tile keeps its old sprite words, and new_building then counts
    // those.
    if (!look.words.empty()) {
      t.base.path_words = look.words;
      t.base.path_bytes = look.steps;
      t.base.path_c = look.number;
      t.base.path_e = look.colour_1;
      t.base.path_10 = look.colour_2;
    }
    t.kind = 6;
    t.base.own_kind = 6;
    t.a = t.b = -1;
    city::body::Kind6 body;
    body.building = new_building(old, weeks, t.base, land);
    t.body = std::move(body);
  }
  gf::business_held_mut(list[kind]) += 64;

  const std::uint32_t width = w.game.city.width;
  const std::int32_t x0 = static_cast<std::int32_t>(5 * (block % width)), y0 = static_cast<std::int32_t>(5 * (block / width));
  // The map is made only now, when the tiles already carry kind 6, because the anchor search looks
  // for that kind.
  const auto city_map = world::map::Map::from_world(w);
  const auto [x, y] = map::path::kind67_anchor(city_map, x0 + 1, y0 + 1, 6, 0);
  // An anchor outside the block is replaced by the first inner tile. With a width of 40, block 83
  // starts at (15, 10): an anchor at (17, 11) reports cell 2 + 5 = 7, and the fallback reports 6.
  const bool inside = x >= x0 && x < x0 + 5 && y >= y0 && y < y0 + 5;
  const std::int32_t rx = inside ? x : x0 + 1, ry = inside ? y : y0 + 1;
  return built(block, static_cast<std::uint32_t>((rx - x0) + 5 * (ry - y0)));
}

// Sets up a kind 7 building whose record is the first of class 5 plus sub. Record, assets, vacant
// building and person kit are tested before the first change.
ConstructResult kind7(World& w, std::uint32_t block, std::uint32_t cell, std::uint8_t sub) {
  auto& list = w.game.economy.businesses;
  const std::uint64_t kind = std::uint64_t{gf::record_class_first(w.game.economy, 5)} + sub;
  if (kind >= list.size() || !w.assets) return DIVERGED;
  const std::uint8_t weeks = gf::business_setup_weeks(list[kind]);
  const auto old = vacant(w, block, cell);
  if (!old) return REFUSED;
  auto kit = sim::people::spawn::person_kit_unplaced(w);
  if (!kit) return DIVERGED;
  const auto views = w.assets->views();
  {
    auto* b = w.game.city.blocks.get_mut(block);
    // A block already of type 15 to 18 keeps its type and takes no draw; any other gets one of
    // those four at random.
    if (b->block_type < 15 || b->block_type > 18) b->block_type = 15 + (w.rng.next() & 3);
  }
  tc::set_controller_on(w, nullptr, block, cell, false, 0);
  drop_look(views, 7, sub, w.rng);
  // Only sub 0 draws an owner and stores the kit back. For other subs the kit merely has to exist.
  if (sub == 0) {
    const auto owner = owner_draw(*kit, views, w.rng);
    sim::people::spawn::store_person_kit(w, *kit);
    add_owner(w, block, cell, owner);
  }
  const std::uint8_t land = legal_week::bytes_land(w, block, cell);
  auto& t = tc::tile_mut(w, block, cell);
  look_number(views, t.base, 7, sub);
  t.kind = 7;
  t.base.own_kind = 7;
  city::body::Kind7 body;
  body.building = new_building(*old, weeks, t.base, land);
  body.v_44[0] = sub;
  body.v_44[1] = 999;
  body.v_44[2] = 0;
  t.body = std::move(body);
  return built(block, cell);
}

// Sets up a business on a single tile. legal has already checked that sub is within the list, so
// the record is used without a test here. The failure tests come before any count, draw or tile
// changes.
ConstructResult one_tile(World& w, std::uint32_t block, std::uint32_t cell, std::uint8_t sub) {
  if (!w.assets) return DIVERGED;
  auto& record = w.game.economy.businesses[sub];
  const std::uint8_t weeks = gf::business_setup_weeks(record);
  const std::uint16_t value = gf::business_word(record);
  const auto base_value = static_cast<std::int32_t>(gf::business_value_5(record));
  const auto old = vacant(w, block, cell);
  if (!old) return REFUSED;
  auto kit = sim::people::spawn::person_kit_unplaced(w);
  if (!kit) return DIVERGED;
  const auto views = w.assets->views();
  tc::set_controller_on(w, nullptr, block, cell, false, 0);
  gf::business_held_mut(record) += 64;
  drop_look(views, 3, sub, w.rng);
  const auto owner = owner_draw(*kit, views, w.rng);
  // Two separate draws, in this order: the first gives a share of 10 to 90, the second an income
  // factor of 80 to 120.
  const std::uint32_t d1 = w.rng.next(), d2 = w.rng.next();
  const auto share = static_cast<std::uint8_t>(10 + d1 % 81);
  sim::people::spawn::store_person_kit(w, *kit);
  add_owner(w, block, cell, owner);
  auto& t = tc::tile_mut(w, block, cell);
  look_number(views, t.base, 3, sub);
  city::body::Kind3 body;
  body.building = new_building(*old, weeks, t.base, std::nullopt);
  t.kind = 3;
  t.a = -1;
  t.base.own_kind = 3;
  body.k3 = part_record();
  // Cash is the share as a percentage of the base value: 2000 with a share of 40 gives 800. The
  // product is formed in 64 bits so that it cannot overflow.
  body.k3.cash = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::int64_t{base_value} * share / 100));
  body.k3.protection_fee = value;
  body.k3.business = sub;
  body.k3.share = share;
  body.k3.income_factor = static_cast<std::uint8_t>(80 + d2 % 41);
  t.body = std::move(body);
  block_type_tail(w, block, sub);
  return built(block, cell);
}

// Nothing without game assets or a whole block.
bool can_lay(const World& w, std::uint32_t block) {
  return w.assets && whole(w, block);
}

// Picks the side of the inner square that the lot lies on and lays a three-tile shop there.
// Columns are tested first, so corner tile 6 goes to column 1 and starts at ring position 6, while
// tile 7 goes to row 1 and starts at 0. The centre belongs to no side: it only gets the block type
// step and still counts as built.
ConstructResult shop_row_at(World& w, std::uint32_t block, std::uint32_t cell, std::uint8_t sub) {
  if (!shop3_parts(sub)) return DIVERGED;
  const std::uint32_t column = cell % 5, row = cell / 5;
  std::int32_t start = 0;
  if (column == 1) start = 6;
  else if (column == 3) start = 2;
  else if (row == 1) start = 0;
  else if (row == 3) start = 4;
  else {
    block_type_tail(w, block, sub);
    return built(block, cell);
  }
  if (!can_lay(w, block)) return DIVERGED;
  const std::uint8_t weeks = gf::business_setup_weeks(w.game.economy.businesses[sub]);
  const std::array<Cell, 3> cells = {ring_at(start), ring_at(start + 1), ring_at(start + 2)};
  // The three cells are cleared first because shop_row lays its tiles without clearing them.
  clear_cells(w, block, cells);
  const auto anchor = shop_row(w, block, start, 1, sub);
  finish(w, block, *anchor, weeks);
  block_type_tail(w, block, sub);
  return built(block, cell);
}

ConstructResult large_lot(World& w, std::uint32_t block, std::uint32_t cell, std::uint8_t sub, std::uint8_t size) {
  // The same three records for which big8 has a side look; others are turned away before anything
  // is cleared.
  if (sub != 31 && sub != 67 && sub != 68) return DIVERGED;
  if (!can_lay(w, block)) return DIVERGED;
  const std::uint8_t weeks = gf::business_setup_weeks(w.game.economy.businesses[sub]);
  static constexpr std::array<Cell, 8> RING_BY_ROW = {Cell{1, 1}, Cell{2, 1}, Cell{3, 1}, Cell{1, 2},
                                                      Cell{3, 2}, Cell{1, 3}, Cell{2, 3}, Cell{3, 3}};
  clear_cells(w, block, RING_BY_ROW);
  set_block_type(w, block, 58);
  // Marks the eight ring tiles and leaves the centre at 0, so big8 puts no part there. Index 12 is
  // the centre by column as well as by row.
  FreedTiles ring{};
  ring.fill(1);
  ring[12] = 0;
  const auto anchor = big8(w, block, sub, ring, false);
  finish(w, block, *anchor, weeks);
  block_type_tail(w, block, sub);
  // A building of size 8 leaves the centre open, so a request for tile 12 reports tile 17, just
  // below it. Size 9 reports the tile that was asked for.
  return built(block, size == 8 && cell == 12 ? 17 : cell);
}

// Covers the inner square with a record of class 1 or later. The block type is settled here, so
// block_type_tail is not called on this path.
ConstructResult whole_block(World& w, std::uint32_t block, std::uint32_t cell, std::uint8_t sub) {
  if (!can_lay(w, block)) return DIVERGED;
  const std::uint8_t weeks = gf::business_setup_weeks(w.game.economy.businesses[sub]);
  set_block_type(w, block, 58);
  clear_cells(w, block, INNER_BY_ROW);
  const auto anchor = group1(w, block, sub);
  {
    auto* b = w.game.city.blocks.get_mut(block);
    if (sub == 124) b->block_type = 9;
    else if (sub == 139) b->block_type = 7;
    else if (sub == 142) b->block_type = 4;
    else if (b->block_type < 11 || b->block_type > 14) b->block_type = 11 + (w.rng.next() & 3);
  }
  const std::uint32_t width = w.game.city.width;
  const std::uint32_t bx = block % width, by = block / width;
  for (const Cell& c : INNER_BY_ROW) {
    auto& base = tc::tile_mut(w, block, c.first + 5u * c.second).base;
    if (w.faults.qz5) {
      base.own_x = static_cast<std::uint16_t>(world::block_start(bx) + c.first);
      base.own_y = static_cast<std::uint16_t>(world::block_start(by) + c.second);
    } else {
      base.own_x = static_cast<std::uint16_t>(world::block_start(bx) + cell % 5);
      base.own_y = static_cast<std::uint16_t>(world::block_start(bx) + cell / 5);
    }
  }
  const std::uint32_t anchor_cell = anchor->first + 5u * anchor->second;
  const auto* link = w.tile_links.find(block, anchor_cell);
  const auto id = link ? link->controller.to() : std::nullopt;
  // The link may be empty or name a dead object, so the id is checked before use. A gang as
  // controller is not moved.
  if (id && *id < w.objects.size() && !w.is_dead(*id) && w.obj(*id).data.cls() != Class::Gang) {
    const auto& base = tc::tile_at(w, block, anchor_cell).base;
    const std::int32_t x = base.own_x.v, y = base.own_y.v;
    controller_move(w, *id, x, y);
    // Does nothing unless the block has type 7, which record 139 was given above. The type and the
    // anchor's own position must therefore be set before this point.
    dock_group_opt(w, block, x, y, w.faults.qz4);
  }
  finish(w, block, *anchor, weeks);
  return built(block, cell);
}

}  // namespace

ConstructResult legal(World& w, std::uint32_t block, std::uint32_t cell, std::uint8_t sub) {
  const auto& list = w.game.economy.businesses;
  if (sub >= list.size()) return DIVERGED;
  // From the first class 1 record on, the whole block is used whatever size the record states. The
  // sizes below apply to earlier records only.
  if (sub >= gf::record_class_first(w.game.economy, 1)) return whole_block(w, block, cell, sub);
  switch (const std::uint8_t size = gf::business_size(list[sub])) {
    case 1: return one_tile(w, block, cell, sub);
    case 3: return shop_row_at(w, block, cell, sub);
    case 8:
    case 9: return large_lot(w, block, cell, sub, size);
    // Other sizes lay no tile: the block type step runs and the answer is still Built.
    default: block_type_tail(w, block, sub); return built(block, cell);
  }
}

ConstructResult construct(World& w, std::int32_t x, std::int32_t y, std::uint8_t kind, std::uint8_t sub) {
  const std::uint32_t width = w.game.city.width;
  // Negative coordinates must be turned away before the casts to unsigned, which would make them
  // huge positions.
  if (x < 0 || y < 0 || width == 0) return REFUSED;
  // With a width of 40, tile (17, 11) lies in block 40 * 2 + 3 = 83, at cell 2 + 5 * 1 = 7. The
  // product is 64 bits wide, so a far position cannot wrap round to a valid block.
  const std::uint64_t index = std::uint64_t{width} * world::block_of(static_cast<std::uint32_t>(y)) + world::block_of(static_cast<std::uint32_t>(x));
  const auto* b = w.game.city.blocks.get(index);
  if (!b) return REFUSED;
  const auto block = static_cast<std::uint32_t>(index);
  const std::uint32_t cell = world::tile_in_block(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  // Tests the tile's kind only. The single-tile builders check separately that the body holds a
  // vacant building, and refuse if it does not.
  if (cell >= b->tiles.size() || b->tiles[cell].kind != city::tile_kind::EMPTY_LOT) return REFUSED;
  switch (kind) {
    case 2: return illegal(w, block, cell, sub);
    case 3: return legal(w, block, cell, sub);
    case 6: return block_filling(w, block);
    case 7: return kind7(w, block, cell, sub);
    default: return REFUSED;
  }
}

}  // namespace sim::economy::building_construct
