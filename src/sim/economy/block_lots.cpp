/*
 * Puts businesses and houses on the lots of a city block and turns buildings back into empty lots.
 * A build is chosen by the record's size: one lot, three lots in a shape, or the inner three by
 * three tiles. The old controller and owner are cleared before a builder runs, and controllers are
 * moved to their places after it. Random choices draw from the world's one generator, so the order
 * of steps decides the result. Tiles are numbered by rows (5 * y + x) and lots by columns (5 * x +
 * y), and the two must not be mixed.
 */
#include "sim/economy/block_lots.hpp"

#include <algorithm>
#include <variant>

#include "formats/save/city.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/economy/tile_refs.hpp"
#include "sim/economy/tile_sale.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/people/spawn.hpp"
#include "sim/economy/building_construct.hpp"
#include "sim/economy/new_business/looks.hpp"
#include "sim/world/life_state.hpp"

namespace sim::economy::block_lots {

namespace city = formats::save::city;
namespace gf = world::game_fields;
using world::World;
using world::object::Class;
using world::object::ObjId;

namespace {

// Tile numbers, not lot numbers: the eight tiles around centre tile 12 of the five by five block.
// INNER is the same set with the centre.
constexpr std::array<std::uint32_t, 8> RING = {6, 7, 8, 11, 13, 16, 17, 18};
constexpr std::array<std::uint32_t, 9> INNER = {6, 7, 8, 11, 12, 13, 16, 17, 18};

// Swaps column and row: lot 7 is x 1, y 2, which is tile 11. The swap is its own inverse, so both
// functions have the same formula, and 12 maps to itself.
std::uint32_t tile_of_lot(std::uint32_t lot) { return (lot % 5) * 5 + lot / 5; }
std::uint32_t lot_of_tile(std::uint32_t tile) { return (tile % 5) * 5 + tile / 5; }

city::Block& block_mut(World& w, std::uint32_t block) {
  map::tile_controller::tile_at(w, block, 0);
  return *w.game.city.blocks.get_mut(block);
}

std::uint32_t& block_type(World& w, std::uint32_t block) { return block_mut(w, block).block_type; }

void reroll_type(World& w, std::uint32_t block) {
  const std::uint32_t now = w.game.city.blocks[block].block_type;
  // The draw comes from the world's generator, and the type is written back only if it differs.
  const std::uint32_t next = lot_build::reroll_small(now, w.rng);
  if (next != now) block_type(w, block) = next;
}

// Takes a signed 64-bit number so that callers can pass sums of a class start and an offset; a
// negative number or one past the list gives null, which the callers below treat as nothing to do
// or as an error.
formats::save::economy::Business* record_of(World& w, std::int64_t c) {
  auto& list = w.game.economy.businesses;
  return c >= 0 && c < static_cast<std::int64_t>(list.size()) ? &list[static_cast<std::size_t>(c)] : nullptr;
}

void held_add(World& w, std::int64_t c, std::int32_t delta) {
  // A negative delta is added in its unsigned form, so -512 is added as 2^32 - 512 and subtracts
  // in 32-bit arithmetic.
  if (auto* r = record_of(w, c)) gf::business_held_mut(*r) += static_cast<std::uint32_t>(delta);
}

// A record that holds at least one lot gives one up.
void held_release(World& w, std::int64_t c) {
  // A lot counts 64 and the lower six bits are left alone: 130 becomes 66, while 63 holds no lot
  // and stays.
  if (auto* r = record_of(w, c); r && gf::business_held(*r) > 63) gf::business_held_mut(*r) -= 64;
}

// In a larger building `a` and `b` give the column and row of its main tile; -1 in `a` means the
// tile refers to no other.
bool part_of_larger(const city::Tile& t) { return (t.kind == city::tile_kind::LEGAL || t.kind == city::tile_kind::HOUSES) && t.a != -1; }

// Without assets this returns before the generator is used, so no draw is made.
std::optional<new_business::Look> look_for(World& w, std::uint32_t look_class) {
  if (!w.assets) return std::nullopt;
  new_business::Look look;
  const auto views = w.assets->views();
  new_business::look_generate(views, look, look_class, 0, 2, 2, w.rng);
  return look;
}

void clear_inner_links(World& w, std::uint32_t block) { tile_refs::clear(w, block, INNER); }

// Builds over the inner tiles for a size 8 or 9 record. The refusals at the top come before any
// change to the block. After them `c` picks the builder: first[7] gives houses, a number below
// first[1] the big building, one from first[1] up to first[2] the group building, and first[3] the
// nine kind-6 tiles. Success is an empty optional, because lot_build looks here only for an error
// and reports the size itself.
LotResult big_building(World& w, std::uint32_t block, std::uint8_t c, const lot_build::RecordClasses& classes) {
  const std::uint32_t type = w.game.city.blocks[block].block_type;
  const auto& first = classes.first;
  // These are the earlier block types that set_type_houses can handle: 0 to 3, and 39.
  if (c == first[7] && type > 3 && type != 39)
    return std::unexpected("Block_set_type 0x545A40 (record first[7]) for a non-residential type");
  if (c != first[7] && c < first[1] && c != 31 && c != 67 && c != 68)
    return std::unexpected("size-8 record without a builder");
  if (c >= first[2] && c != first[3] && c != first[7])
    return std::unexpected("size-8/9 record outside the builders' ranges");
  if (!w.assets) return std::unexpected("no data-file tables");

  // Indexed by lot, while the loop below runs over tile numbers.
  building_construct::FreedTiles freed{};
  std::optional<std::uint32_t> obstacle;
  for (std::uint32_t t : RING) {
    const city::Tile& tile = map::tile_controller::tile_at(w, block, t);
    const std::uint32_t lot = lot_of_tile(t);
    if (tile.kind == city::tile_kind::EMPTY_LOT || part_of_larger(tile)) {
      delete_(w, block, lot);
      freed[lot] = 1;
    } else if (tile.kind == city::tile_kind::LEGAL || tile.kind == city::tile_kind::HOUSES) {
      // A building standing on a single tile is noted rather than cleared here; a later one in
      // RING order replaces an earlier one. The branches below decide whether it has to go.
      obstacle = lot;
    }
  }
  // The old type was read into `type` above, because it is overwritten here and the houses branch
  // still needs it.
  block_type(w, block) = 58;
  if (c == first[7]) {
    const std::uint8_t land = w.game.city.blocks[block].land_value;
    // The land value is 60 just while the houses are built. It is put back before the result is
    // tested, so a failure restores it too.
    block_mut(w, block).land_value = 60;
    const bool built = set_type_houses(w, block, type, freed);
    block_mut(w, block).land_value = land;
    if (!built) return std::unexpected("Block_set_type 0x545A40: empty centre (not reached)");
  } else if (c < first[1]) {
    if (obstacle) {
      delete_(w, block, *obstacle);
      freed[*obstacle] = 1;
    }
    building_construct::lot_big8(w, block, c, freed);
  } else {
    // Both builders of this branch take the centre, so lot 12 is cleared first. The noted building
    // is cleared just for the group builder; kind6_block overwrites all nine tiles itself.
    delete_(w, block, 12);
    if (c < first[2] && obstacle) delete_(w, block, *obstacle);
    clear_inner_links(w, block);
    if (c >= first[2]) kind6_block(w, block);
    else building_construct::lot_group1(w, block, c);
  }
  const std::uint32_t after = lot_build::block_type_after_big(c, classes, w.rng);
  // An answer of 58 writes nothing, so a type set meanwhile by the houses branch or by kind6_block
  // stays.
  if (after != 58) block_type(w, block) = after;
  for (std::uint32_t t : INNER) {
    const city::Tile& tile = map::tile_controller::tile_at(w, block, t);
    // Single-tile buildings get their controller placed and docked; parts of a larger building are
    // passed over by the test on `a`.
    if ((tile.kind == city::tile_kind::LEGAL || tile.kind == city::tile_kind::HOUSES) && tile.a == -1) move_controller(w, block, lot_of_tile(t), true);
  }
  return std::optional<std::uint8_t>{};
}

}  // namespace

void apply_look(city::TileBase& base, const new_business::Look& look) {
  // An empty look leaves the tile's present look untouched instead of blanking it.
  if (look.words.empty()) return;
  base.path_words = look.words;
  base.path_bytes = look.steps;
  base.path_c = look.number;
  base.path_e = look.colour_1;
  base.path_10 = look.colour_2;
}

lot_build::LotTiles lot_tiles(const World& w, std::uint32_t block) {
  map::tile_controller::tile_at(w, block, 0);
  const auto& tiles = w.game.city.blocks[block].tiles;
  lot_build::LotTiles out{};
  for (std::uint32_t t = 0; t < city::TILES_PER_BLOCK; ++t) {
    const city::Tile& tile = tiles[t];
    auto& lt = out[lot_of_tile(t)];
    lt.kind = tile.kind;
    // Tile bodies differ by kind, so the fields are copied where the body has them. For a body
    // without a building or a business, the defaults stay.
    std::visit(
        [&lt](const auto& body) {
          if constexpr (requires { body.building; }) lt.group = body.building.pause;
          if constexpr (requires { body.k3; }) lt.business = body.k3.business;
        },
        tile.body);
  }
  return out;
}

lot_build::RecordClasses econ_groups(const World& w) {
  lot_build::RecordClasses c;
  for (std::size_t i = 0; i < 8; ++i) c.first[i] = gf::class_first(w.game.economy, i);
  // Starts are read for all eight classes, counts for the first two alone.
  c.count = {gf::class_count(w.game.economy, 0), gf::class_count(w.game.economy, 1)};
  return c;
}

// Builds record `c` at column `x`, row `y` of the block. The answer is the size built, an empty
// optional when nothing fits there, or an error text. Apart from the houses case of a big
// building, the checks made here come before the lots are cleared.
LotResult lot_build(World& w, std::uint32_t block, std::uint32_t x, std::uint32_t y, std::uint8_t c) {
  const std::uint32_t tile = 5 * y + x;
  const std::uint32_t lot = lot_build::lot_index(x, y);
  const std::uint8_t kind = map::tile_controller::tile_at(w, block, tile).kind;
  if (kind < 1 || kind > 10) return std::optional<std::uint8_t>{};
  const auto* rec = record_of(w, c);
  if (!rec) return std::unexpected("record out of range");
  const std::uint8_t size = gf::business_size(*rec);
  const auto classes = econ_groups(w);
  if (size == 1) {
    // The centre lot takes no single-lot business.
    if (lot == 12) return std::optional<std::uint8_t>{};
    if (c == classes.first[5]) {
      if (!w.assets) return std::unexpected("no data-file tables");
      delete_(w, block, lot);
      building_construct::lot_charity(w, block, tile);
      reroll_type(w, block);
      move_controller(w, block, lot, false);
    } else {
      // build_lot rerolls the block type and clears the old controller itself, so those steps are
      // not repeated here as they are in the charity branch.
      auto r = sim::economy::block_lots::build_lot(w, block, tile, lot, c);
      if (!r) return std::unexpected(r.error());
      if (!*r) return std::optional<std::uint8_t>{};
    }
  } else if (size == 3) {
    // The shape is found on a snapshot of the lots, before any of the three is cleared.
    const auto shape = lot_build::size3_shape(lot_tiles(w, block), x, y);
    if (!shape) return std::optional<std::uint8_t>{};
    if (!w.assets) return std::unexpected("no data-file tables");
    delete_(w, block, shape->start);
    delete_(w, block, shape->others[0]);
    delete_(w, block, shape->others[1]);
    if (!building_construct::lot_shop3(w, block, shape->corner, shape->direction, c))
      return std::unexpected("size-3 record without a 0x552910 part table");
    reroll_type(w, block);
    std::array<std::uint8_t, 3> lots = {shape->start, shape->others[0], shape->others[1]};
    // Sorting makes the controllers move in ascending lot order, whichever lot the shape starts
    // from.
    std::sort(lots.begin(), lots.end());
    for (std::uint8_t l : lots) move_controller(w, block, l, false);
  } else if (size == 8 || size == 9) {
    if (auto r = big_building(w, block, c, classes); !r) return r;
  }
  // A width of 0 counts as 1, which keeps the division and remainder below defined.
  const std::uint32_t width = w.game.city.width == 0 ? 1 : w.game.city.width;
  const std::uint32_t col = block % width, row = block / width;
  for (std::uint32_t l = 0; l < city::TILES_PER_BLOCK; ++l) {
    auto& base = map::tile_controller::tile_mut(w, block, tile_of_lot(l)).base;
    // Rewrites the city-wide position of the block's tiles. In a city 3 blocks wide, block 7 is
    // column 1, row 2, so its lot 7 lies at x 6, y 12.
    base.own_x = static_cast<std::uint16_t>(5 * col + l / 5);
    base.own_y = static_cast<std::uint16_t>(5 * row + l % 5);
  }
  if (size == 1 || size == 3 || size == 8 || size == 9) return std::optional<std::uint8_t>{size};
  return std::optional<std::uint8_t>{};
}

// Takes down the building at a tile and returns how many tiles became empty lots. Stores, family
// and group tiles keep their kind and give 0, though their record still loses a lot.
std::uint32_t tile_clear_building(World& w, std::uint32_t block, std::uint32_t x, std::uint32_t y) {
  std::uint32_t f = 5 * y + x;
  const city::Tile& start = map::tile_controller::tile_at(w, block, f);
  const std::uint8_t kind = start.kind;
  const auto* sb = buildings::building_of(start.body);
  // Read now because to_lot replaces the body; the value is handed on to the new lots.
  const std::uint8_t group = sb ? sb->pause : 0;
  const auto classes = econ_groups(w);
  if (kind == city::tile_kind::LEGAL || kind == city::tile_kind::LEGAL_LISTED || kind == city::tile_kind::HOUSES) {
    // A part leads to its main tile: `a` 2 and `b` 3 give tile 17. Values outside 0 to 4 are not
    // followed, and the given tile is used.
    if ((kind == city::tile_kind::LEGAL || kind == city::tile_kind::HOUSES) && start.a >= 0 && start.b >= 0 && start.a <= 4 && start.b <= 4)
      f = static_cast<std::uint32_t>(start.a + 5 * start.b);
    std::optional<std::int64_t> record;
    // Houses are all counted under one record, whereas a business names its own in the body of the
    // main tile. The building gives up one lot however many tiles it covers.
    if (kind == city::tile_kind::HOUSES) record = classes.first[7];
    else if (const auto* k = buildings::business_of(map::tile_controller::tile_at(w, block, f).body)) record = k->business;
    if (record) held_release(w, *record);
    // A listed business looks for its parts among the plain LEGAL tiles.
    const std::uint8_t part_kind = kind == city::tile_kind::HOUSES ? city::tile_kind::HOUSES : city::tile_kind::LEGAL;
    std::uint32_t turned = 0;
    for (std::uint32_t t = 0; t < city::TILES_PER_BLOCK; ++t) {
      if (t == f) continue;
      const city::Tile& tile = map::tile_controller::tile_at(w, block, t);
      if (tile.kind == part_kind && tile.a == static_cast<std::int32_t>(f % 5) &&
          tile.b == static_cast<std::int32_t>(f / 5)) {
        to_lot(w, block, t, group);
        ++turned;
      }
    }
    // The main tile goes last, after its parts have been matched against its position; the 1 added
    // below counts it.
    to_lot(w, block, f, group);
    return turned + 1;
  }
  if (kind == city::tile_kind::STORE || kind == city::tile_kind::FAMILY || kind == city::tile_kind::GROUP) {
    const auto& body = start.body;
    std::int64_t record = 0;
    bool only_f = false;
    if (kind == city::tile_kind::STORE) {
      record = classes.first[3];
    } else if (kind == city::tile_kind::FAMILY) {
      const auto* k7 = std::get_if<city::body::Kind7>(&body);
      const std::uint32_t v = k7 ? k7->v_44[0] : 0;
      record = std::int64_t{classes.first[5]} + v;
      // With 0 the change stays on the given tile; otherwise it reaches the tiles of the same kind
      // in the whole block.
      only_f = v == 0;
    } else {
      const auto* k8 = std::get_if<city::body::Kind8>(&body);
      record = std::int64_t{classes.first[6]} + (k8 ? k8->business : 0);
    }
    for (std::uint32_t t = 0; t < city::TILES_PER_BLOCK; ++t) {
      if (t != f && (only_f || map::tile_controller::tile_at(w, block, t).kind != kind)) continue;
      auto& tile = map::tile_controller::tile_mut(w, block, t);
      const auto* b = buildings::building_of(tile.body);
      // When the low three bits of bits_38_a are 3, one bit is set per path word, up to eight: 3
      // words give 7, and 8 or more give 255. Other tiles get 1.
      tile.base.path_12 =
          b && (b->bits_38_a & 7) == 3
              ? static_cast<std::uint8_t>((1u << std::min<std::size_t>(tile.base.path_words.size(), 8)) - 1)
              : 1;
    }
    held_release(w, record);
    return 0;
  }
  return 0;
}

// Makes a tile an empty lot with a fresh Kind1 body. Controller and owner are cleared while the
// old body is still in place. `group` goes into `pause`, where lot_tiles reads it back as the
// lot's group.
void to_lot(World& w, std::uint32_t block, std::uint32_t t, std::uint8_t group) {
  map::tile_controller::set_controller_on(w, nullptr, block, t, false, 0);
  map::tile_controller::set_owner(w, block, t, false, 0);
  auto& tile = map::tile_controller::tile_mut(w, block, t);
  tile.kind = 1;
  tile.base.own_kind = 1;
  tile.base.path_12 = 1;
  tile.a = tile.b = -1;
  city::Building b;
  b.bits_38_b = 256;
  b.bits_28 = 16;
  b.pause = group;
  tile.body = city::body::Kind1{b};
}

// Clears just the controller and the owner; kind and body stay for the builder that follows to
// replace. Takes a lot number, unlike to_lot, which takes a tile number.
void delete_(World& w, std::uint32_t block, std::uint32_t lot) {
  const std::uint32_t t = tile_of_lot(lot);
  map::tile_controller::set_controller_on(w, nullptr, block, t, false, 0);
  map::tile_controller::set_owner(w, block, t, false, 0);
}

void move_controller(World& w, std::uint32_t block, std::uint32_t lot, bool dock) {
  std::uint32_t t = tile_of_lot(lot);
  const city::Tile& tile = map::tile_controller::tile_at(w, block, t);
  // The link of a larger building is looked up at its main tile, so any of its lots leads to the
  // same controller.
  if (part_of_larger(tile) && tile.a >= 0 && tile.a <= 4 && tile.b >= 0 && tile.b <= 4)
    t = static_cast<std::uint32_t>(tile.a + 5 * tile.b);
  const auto* link = w.tile_links.find(block, t);
  const auto id = link ? link->controller.to() : std::nullopt;
  // No link, an empty reference, an id past the object list or a dead object means there is
  // nothing to move.
  if (!id || *id >= w.objects.size() || w.is_dead(*id)) return;
  const std::uint32_t width = w.game.city.width == 0 ? 1 : w.game.city.width;
  // The position comes from the lot passed in, even when the link was found at another tile.
  // Called for several lots of one building, the last call therefore decides where the controller
  // stands.
  const auto x = static_cast<std::int32_t>(5 * (block % width) + lot / 5);
  const auto y = static_cast<std::int32_t>(5 * (block / width) + lot % 5);
  building_construct::controller_move(w, *id, x, y);
  if (dock) building_construct::dock_group_opt(w, block, x, y, w.faults.qz4);
}

void kind6_block(World& w, std::uint32_t block) {
  const std::int64_t record = econ_groups(w).first[3];
  for (std::uint32_t y = 1; y <= 3; ++y)
    for (std::uint32_t x = 1; x <= 3; ++x) {
      // Looks are drawn tile by tile along the rows, so changing the loop order would give the
      // tiles other looks.
      const auto look = look_for(w, 6);
      held_add(w, record, 64);
      auto& tile = map::tile_controller::tile_mut(w, block, 5 * y + x);
      tile.kind = 6;
      tile.base.own_kind = 6;
      tile.a = tile.b = -1;
      // The list and its count are reset together so that they agree.
      tile.base.subs.clear();
      tile.base.sub_count = 0;
      if (look) apply_look(tile.base, *look);
      tile.base.path_12 = 0;
      city::body::Kind6 body;
      body.building.bits_38_b = 256;
      tile.body = std::move(body);
    }
  // Nine tiles added 9 * 64 = 576; taking off 512 leaves 64, so the whole group counts as one lot,
  // which is also what one release takes back.
  held_add(w, record, -512);
  block_type(w, block) = 10;
}

// Builds houses for a block whose earlier type was `previous`. False means that type is neither 0
// to 3 nor 39, in which case nothing was changed, or that the houses builder gave no result.
bool set_type_houses(World& w, std::uint32_t block, std::uint32_t previous,
                     const building_construct::FreedTiles& freed) {
  if (previous <= 3) {
    // The earlier type is put back before the builder runs, and the builder's answer then replaces
    // it.
    block_type(w, block) = previous;
    const auto r = building_construct::lot_houses(w, block, freed);
    if (!r) return false;
    block_type(w, block) = *r;
    return true;
  }
  if (previous != 39) return false;
  const auto r = building_construct::lot_houses(w, block, freed);
  if (!r) return false;
  block_type(w, block) = *r;
  const auto at = [&](std::uint32_t x, std::uint32_t y) -> city::Tile& {
    return map::tile_controller::tile_mut(w, block, 5 * y + x);
  };
  // Works down the middle column: rows 0, 2 and 4 get overlay 1, rows 1 and 3 get overlay 0 and a
  // new look. The upper look is drawn before the lower one.
  at(2, 0).base.overlay = 1;
  if (const auto look = look_for(w, 12)) apply_look(at(2, 1).base, *look);
  at(2, 2).base.overlay = 1;
  at(2, 1).base.overlay = 0;
  if (const auto look = look_for(w, 12)) apply_look(at(2, 3).base, *look);
  // Replaces the type the houses builder answered with, so the block ends with its earlier type
  // again.
  block_type(w, block) = 39;
  at(2, 3).base.overlay = 0;
  at(2, 4).base.overlay = 1;
  return true;
}

}  // namespace sim::economy::block_lots

namespace sim::economy::block_lots {

using namespace world;

// Turns an empty lot into a size-1 business and, if the setup asks for one, makes its owner.
// `tile` and `lot` must name the same place in the two numberings, and the tile must hold a Kind1
// body. An empty optional means the centre lot; a BuiltLot without an owner is still a success.
BuildLotResult build_lot(World& w, std::uint32_t block, std::uint32_t tile, std::uint32_t lot, std::uint8_t c) {
  namespace city = formats::save::city;
  namespace gf = game_fields;
  if (!w.assets) return std::unexpected("no data-file tables");
  auto& list = w.game.economy.businesses;
  if (c >= list.size()) return std::unexpected("record out of range");
  const std::uint8_t size = gf::business_size(list[c]);
  if (size == 3) return std::unexpected("size-3 builder 0x552910");
  if (size != 1) return std::unexpected("size-8/9 builders (0x552170, 0x5534A0, 0x5532D0, 0x553670, 0x545A40)");
  if (lot == 12) return std::optional<BuiltLot>{};
  if (c == gf::class_first(w.game.economy, 5)) return std::unexpected("kind-7 tile (record first[5], 0x55E740)");
  auto kit = sim::people::spawn::person_kit_unplaced(w);
  if (!kit) return std::unexpected("no data-file tables");

  const auto views = w.assets->views();
  economy::new_business::Look look;
  economy::new_business::BusinessSetup setup;
  const auto price = static_cast<std::int32_t>(gf::business_value_5(list[c]));
  // The setup draws from the world's generator before the block type is rerolled; swapping the two
  // would change both results.
  new_business::business_setup(setup, c, 2, 2, false, price, views, kit->grid_flags(), look, *kit, w.rng);
  // The setup worked on the kit, so its name pool and next id are written back; otherwise the next
  // person would start from the old ones.
  sim::people::spawn::set_name_pool(w, kit->face_slots);
  w.person_counter = kit->next_id;
  const std::uint32_t now = w.game.city.blocks[block].block_type;
  if (const std::uint32_t next = economy::lot_build::reroll_small(now, w.rng); next != now)
    w.game.city.blocks.get_mut(block)->block_type = next;

  auto& t = sim::map::tile_controller::tile_mut(w, block, tile);
  if (!std::holds_alternative<city::body::Kind1>(t.body)) return std::unexpected("not a kind-1 lot");
  t.kind = 3;
  t.a = -1;
  t.base.own_kind = 3;
  economy::block_lots::apply_look(t.base, look);
  city::body::Kind3 body;
  body.building.bits_38_b = 256;
  body.k3.business = c;
  body.k3.protection_fee = gf::business_word(list[c]);
  body.k3.trend = 8;
  body.k3.b_51 = 1;
  body.k3.w_58.v = {0, 1, 0, 0};
  body.k3.cash = static_cast<std::uint32_t>(setup.price);
  body.k3.share = setup.share;
  body.k3.income_factor = setup.second;
  t.body = std::move(body);
  // One lot more for the record, in the same unit of 64 that held_release takes off.
  gf::business_held_mut(list[c]) += 64;
  const std::uint16_t tx = t.base.own_x, ty = t.base.own_y;

  std::optional<ObjId> owner;
  if (setup.owner) {
    const object::rec::Actor* proto = nullptr;
    // The first entry of list 8 with Actor data serves as the pattern for the new owner; if there
    // is none, the business stays without one.
    for (ObjId id : w.lists.rows[8])
      if ((proto = w.obj(id).data.get<object::Class::Actor>())) break;
    if (proto) {
      // A copy, so the resets below leave the pattern itself as it was.
      object::rec::Actor a = *proto;
      std::fill(a.bits_24.v.begin(), a.bits_24.v.end(), 0);
      a.base.sprite = 0;
      a.base.pos = {static_cast<std::int16_t>(tx), static_cast<std::int16_t>(ty), 48, 48};
      a.base.heading = a.base.back_heading = a.base.frame = a.base.action = 0;
      a.base.kind = 15;
      a.spot_x = tx;
      a.spot_y = ty;
      a.message_kind = 0;
      world::set_life_state(a, 0);
      economy::tile_sale::write_owner(a, setup.actor, w.saved_layout ? 1 : 0);
      owner = w.add_object(object::Class::Actor, object::ObjData(std::move(a)));
      w.index.dirty = true;
      w.list_add_unique(8, *owner);
    }
  }
  // The old controller and owner go before the new link is written, so that this clearing cannot
  // undo it.
  sim::map::tile_controller::set_controller_on(w, nullptr, block, tile, false, 0);
  sim::map::tile_controller::set_owner(w, block, tile, false, 0);
  const object::Ref first = owner ? object::Ref(object::To{*owner}) : object::Ref();
  // An existing link of the tile is reused, and one is added just when none is found, so no second
  // link arises here. move_controller later finds the owner through it.
  if (auto* l = w.tile_links.find_mut(block, tile)) l->controller = first;
  else w.tile_links.push_link(TileLink{block, static_cast<std::uint8_t>(tile), first, object::Null{}});
  return std::optional<BuiltLot>{BuiltLot{owner}};
}

}  // namespace sim::economy::block_lots
