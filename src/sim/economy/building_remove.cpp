/*
 * Turns destroyed buildings into vacant lots of kind 1 and runs the weekly pass over the city's
 * tiles. The pass walks each block column by column, skips tiles that are not anchors, hands
 * streets to the people cleanup and buildings to the caller's steps, then removes a building whose
 * destroyed bit is set. remove_destroyed works on the whole building: it gathers the cells, takes
 * them out of gang tile lists, lowers the kind's counter and only then rewrites the cells. The
 * place map held during a pass has to be fetched anew after each removal.
 */
#include "sim/economy/building_remove.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "formats/save/city.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/economy/new_business/looks.hpp"
#include "sim/economy/tile_sale.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/news/text_records.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/tile_summary.hpp"
#include "sim/world/world.hpp"

namespace sim::economy::building_remove {

namespace {

namespace city = formats::save::city;
using world::object::Class;
using world::object::ObjId;
using ListPos = map::tile_controller::ListPos;
using Cells = std::vector<std::uint32_t>;

bool part_kind(std::uint8_t k) { return k == 3 || k == 9; }

// The anchor cell of a part tile; none for a link that leaves the block.
std::optional<std::uint32_t> anchor_cell(const city::Block& b, std::uint32_t tile) {
  // Kinds other than 3 and 9 are their own anchor whatever a and b hold, and so is a tile with a =
  // -1. A link of a = 2, b = 3 gives cell 2 + 15 = 17.
  const auto& t = b.tiles[tile];
  if (!part_kind(t.kind) || t.a == -1) return tile;
  if (t.a < 0 || t.a > 4 || t.b < 0 || t.b > 4) return std::nullopt;
  const auto c = static_cast<std::uint32_t>(t.a + 5 * t.b);
  if (c >= b.tiles.size()) return std::nullopt;
  return c;
}

std::uint32_t business_number(const city::TileBody& body) {
  if (const auto* k = std::get_if<city::body::Kind2>(&body)) return k->k2.business;
  if (const auto* k = std::get_if<city::body::Kind3>(&body)) return k->k3.business;
  if (const auto* k = std::get_if<city::body::Kind9>(&body)) return k->k3.business;
  if (const auto* k = std::get_if<city::body::Kind7>(&body)) return k->v_44[0];
  return 0;
}

// Tile lists 0 to 4 in field order.
std::vector<ListPos>& tile_list(world::GangSlot& s, int n) {
  switch (n) {
    case 0: return s.tiles.tiles_1dc;
    case 1: return s.tiles.tiles_1fc;
    case 2: return s.tiles.tiles_21c;
    case 3: return s.tiles.tiles_23c;
    default: return s.tiles.tiles_25c;
  }
}

// Takes out one occurrence; a duplicate further on stays in the list.
void remove_first(std::vector<ListPos>& list, const ListPos& p) {
  if (auto it = std::find(list.begin(), list.end(), p); it != list.end()) list.erase(it);
}

world::GangSlot* slot_of(world::World& w, ObjId gang) {
  for (auto& s : w.gang_slots)
    if (s.gang == gang) return &s;
  return nullptr;
}

// Column by column, each column from row 0.
void column_major(Cells& cells) {
  // The key is 5 x column + row: cell 11 (column 1, row 2) has key 7 and so comes before cell 7
  // (column 2, row 1) with key 11.
  std::stable_sort(cells.begin(), cells.end(),
                   [](std::uint32_t a, std::uint32_t b) { return 5 * (a % 5) + a / 5 < 5 * (b % 5) + b / 5; });
}

// A building counter goes down by one building, to no less than 32: the
// legal counter is signed, the illegal one unsigned.
std::int64_t lowered(std::int64_t v) { return v < 97 ? 32 : v - 64; }
// 97 becomes 33 and 96 becomes 32, while a counter already under 32 is raised to it. Read as
// signed, 0xFFFFFFFF is -1 and also ends at 32.
void lower(std::uint32_t& v) { v = static_cast<std::uint32_t>(lowered(static_cast<std::int32_t>(v))); }
void lower(std::uint16_t& v) { v = static_cast<std::uint16_t>(lowered(v)); }

// Kinds 3 and 7 pick a counter by business number, kinds 6 and 9 use the first of their class. An
// index past the end of the list changes nothing, and its 64 bits keep first + number from
// wrapping back into range.
void lower_counter(world::World& w, std::uint8_t kind, std::uint32_t number) {
  auto& e = w.game.economy;
  namespace gf = world::game_fields;
  if (kind == city::tile_kind::ILLEGAL) {
    if (number < e.illegal.size()) lower(gf::illegal_market_position_mut(e.illegal[number]));
    return;
  }
  std::uint64_t index = 0;
  switch (kind) {
    case 3: index = number; break;
    case 6: index = gf::record_class_first(e, 3); break;
    case 7: index = std::uint64_t{gf::record_class_first(e, 5)} + number; break;
    case 9: index = gf::record_class_first(e, 7); break;
    default: return;
  }
  if (index < e.businesses.size()) lower(gf::business_held_mut(e.businesses[index]));
}

}  // namespace

// A tile is an anchor when the map's anchor for its own place is that same place. A missing block
// or tile gives false.
bool is_anchor(const world::World& world, const world::map::Map& map, std::uint32_t block, std::uint32_t tile) {
  const auto* b = world.game.city.blocks.get(block);
  if (!b || tile >= b->tiles.size()) return false;
  const auto& base = b->tiles[tile].base;
  const std::int32_t x = base.own_x.v;
  const std::int32_t y = base.own_y.v;
  return map::path::tile_anchor(map, x, y) == map::path::Xy{x, y};
}

// A part tile answers for its anchor, where the 0x80 bit is read. If its link leaves the block,
// the tile answers for itself.
bool destroyed(const world::World& world, std::uint32_t block, std::uint32_t tile) {
  const auto* b = world.game.city.blocks.get(block);
  if (!b || tile >= b->tiles.size()) return false;
  const auto at = anchor_cell(*b, tile).value_or(tile);
  const auto& t = b->tiles[at];
  // The kind first: a street's body stays unread.
  if (t.kind < 1 || t.kind > 10) return false;
  const auto* building = buildings::building_of(t.body);
  return building && (building->bits_38_b & 0x80) != 0;
}

// Does not test the destroyed bit; the callers do that first. A part tile may be named, as the
// work starts from its anchor. With false nothing was changed; with true the number tells how many
// cells became lots.
std::pair<bool, std::uint32_t> remove_destroyed(world::World& w, std::uint32_t k, std::uint32_t cell) {
  const auto* bp = w.game.city.blocks.get(k);
  if (!bp || cell >= bp->tiles.size()) return {false, 0};
  const city::Block& b = *bp;
  const auto anchor = anchor_cell(b, cell);
  if (!anchor) return {false, 0};
  const std::uint32_t c = *anchor;
  const city::Tile& at = b.tiles[c];
  const std::uint8_t kind = at.kind;
  const auto* held = buildings::building_of(at.body);
  if (!(kind == city::tile_kind::ILLEGAL || kind == city::tile_kind::LEGAL || kind == city::tile_kind::STORE || kind == city::tile_kind::FAMILY || kind == city::tile_kind::HOUSES) || !held) return {false, 0};
  // A copy, because the last loop replaces the tile bodies and still needs these values for later
  // cells.
  const city::Building kept = *held;
  const std::uint32_t number = business_number(at.body);
  const std::uint32_t tiles = static_cast<std::uint32_t>(std::min<std::size_t>(b.tiles.size(), 25));

  // The controller and the gang that keeps the lots.
  const auto* link = w.tile_links.find(k, c);
  const std::optional<ObjId> ctrl = link ? link->controller.to() : std::nullopt;
  const std::optional<ObjId> owner_ref = link ? link->owner.to() : std::nullopt;
  const auto ctrl_is = [&](Class k) { return ctrl && w.obj(*ctrl).cls == k; };
  // The gang that will hold the lots: the controller itself if it is a gang, or the gang of a
  // controlling gangster. With another controller, or none, the lots are left without one.
  std::optional<ObjId> gang;
  if (ctrl_is(Class::Gangster)) gang = map::tile_controller::gang_of(w, *ctrl);
  if (ctrl_is(Class::Gang)) gang = ctrl;

  // The building's cells: the others, then the one cleared last.
  const std::int32_t col = static_cast<std::int32_t>(c % 5), row = static_cast<std::int32_t>(c / 5);
  Cells others, parts;
  std::uint32_t last = c;
  if (part_kind(kind)) {
    // The cell cleared last comes from the anchor's own place: own_x 13 and own_y 22 give 2 x 5 +
    // 3 = 13. If that lies beyond the block's tiles, the anchor cell is used.
    last = (at.base.own_y.v % 5) * 5 + at.base.own_x.v % 5;
    for (std::uint32_t i = 0; i < tiles; ++i) {
      const auto& t = b.tiles[i];
      if (!part_kind(t.kind) || t.a != col || t.b != row) continue;
      parts.push_back(i);
      if (i != c && i != last) others.push_back(i);
    }
    if (last >= tiles) last = c;
  } else if (kind == city::tile_kind::STORE) {
    // Store tiles are found by kind alone, so all of them in the block go as one building.
    for (std::uint32_t i = 0; i < tiles; ++i)
      if (i != c && b.tiles[i].kind == city::tile_kind::STORE) others.push_back(i);
  }
  column_major(others);

  // A squad's gang forgets the building's positions.
  if (ctrl_is(Class::Gangster) && gang)
    if (auto* s = slot_of(w, *gang)) {
      Cells forget;
      // An anchor with a = -1 fails the link test above and is missing from parts, so it is added
      // by hand.
      if (part_kind(kind)) {
        forget.push_back(c);
        forget.insert(forget.end(), parts.begin(), parts.end());
      } else {
        forget = others;
        forget.push_back(c);
      }
      const std::vector<int> lists = kind == city::tile_kind::ILLEGAL ? std::vector<int>{1}
                                     : kind == city::tile_kind::STORE ? std::vector<int>{3}
                                     : kind == city::tile_kind::FAMILY ? std::vector<int>{4}
                                                 : std::vector<int>{0, 2};
      for (int n : lists)
        for (std::uint32_t i : forget) remove_first(tile_list(*s, n), map::tile_controller::list_pos(w, k, i));
    }

  // Once for the whole building, however many tiles it covers.
  lower_counter(w, kind, number);

  const ListPos anchor_pos = map::tile_controller::list_pos(w, k, c);
  // A controlling gang drops the anchor from its list for the kind, or from lists 0 and 2 for
  // kinds 3 and 9. For those two kinds, a controller that is neither gang nor gangster leaves it
  // to the owner's gang, which drops it from list 2.
  if (ctrl) {
    if (!part_kind(kind)) {
      if (ctrl_is(Class::Gang))
        if (auto* s = slot_of(w, *ctrl)) remove_first(tile_list(*s, kind == city::tile_kind::ILLEGAL ? 1 : kind == city::tile_kind::STORE ? 3 : 4), anchor_pos);
    } else if (!ctrl_is(Class::Gangster)) {
      if (ctrl_is(Class::Gang)) {
        if (auto* s = slot_of(w, *ctrl)) {
          remove_first(tile_list(*s, 0), anchor_pos);
          remove_first(tile_list(*s, 2), anchor_pos);
        }
      } else if (owner_ref) {
        if (auto* s = slot_of(w, *owner_ref)) remove_first(tile_list(*s, 2), anchor_pos);
      }
    }
    const bool person = ctrl_is(Class::Gangster) || ctrl_is(Class::Lieutenant);
    map::tile_controller::set_controller_on(w, person ? w.place_map_shared() : nullptr, k, c, false, 0);
  } else if (part_kind(kind)) {
    map::tile_controller::set_controller_on(w, nullptr, k, c, false, 0);
  }

  // Two orders are needed: text records run column by column over all the cells, while clearing
  // takes last at the end. With others 11 and 7 and last 6, the records run 6, 11, 7 and the
  // clearing 11, 7, 6.
  Cells order = others;
  order.push_back(last);
  Cells records = order;
  column_major(records);
  for (std::uint32_t i : records) {
    const auto& base = w.game.city.blocks[k].tiles[i].base;
    news::add_text_record(w, base.own_x.v, base.own_y.v);
  }

  std::vector<ListPos> gone;
  for (std::uint32_t i : order) gone.push_back(map::tile_controller::list_pos(w, k, i));
  // Every gang is searched, not just the one keeping the lots. With qz12 set the entries are
  // erased; without it they turn into the pair 0xFFFF, 0xFFFF, so the list keeps its length and
  // its readers can meet that pair.
  for (auto& s : w.gang_slots) {
    auto& list = s.tiles.tiles_21c;
    auto hit = [&](const ListPos& p) { return std::find(gone.begin(), gone.end(), p) != gone.end(); };
    if (w.faults.qz12)
      std::erase_if(list, hit);
    else
      for (auto& p : list)
        if (hit(p)) p = ListPos{0xFFFF, 0xFFFF};
  }

  std::optional<world::assets::AssetViews> views;
  if (w.assets) views.emplace(w.assets->views());
  for (std::uint32_t i : order) {
    w.game.city.blocks.get_mut(k);
    if (views) {
      new_business::Look look;
      // The look itself goes unused, but the call is handed w.rng, so dropping it can shift the
      // draws that follow.
      new_business::look_generate(*views, look, 13, 0, 2, 2, w.rng);
    }
    city::Tile& t = w.game.city.blocks.get_mut(k)->tiles[i];
    const auto* own = buildings::building_of(t.body);
    const city::Building from = own ? *own : kept;
    city::Building lot = from;
    // This leaves the 0x80 bit clear, so the lot no longer counts as destroyed when the pass
    // reaches its cell.
    lot.bits_38_b = 0x0100;
    lot.bits_28 = static_cast<std::uint8_t>(from.bits_28 | 0x10);
    // The last cell keeps its own weeks; the others take the anchor's.
    lot.works_weeks = i == last ? from.works_weeks : kept.works_weeks;
    t.kind = 1;
    t.base.own_kind = 1;
    t.a = t.b = -1;
    t.body = city::body::Kind1{lot};
    map::tile_controller::set_controller_on(w, nullptr, k, i, gang.has_value(), gang.value_or(0));
    city::Tile& again = w.game.city.blocks.get_mut(k)->tiles[i];
    if (auto* k1 = std::get_if<city::body::Kind1>(&again.body)) k1->building.pause = 4;
  }
  return {true, static_cast<std::uint32_t>(order.size())};
}

std::uint32_t week(world::World& w) {
  std::uint32_t removed = 0;
  auto map = w.place_map_shared();
  for (std::uint32_t k = 0; k < w.game.city.blocks.size(); ++k)
    for (std::uint32_t col = 0; col < 5; ++col)
      for (std::uint32_t row = 0; row < 5; ++row) {
        const std::uint32_t cell = col + 5 * row;
        if (!is_anchor(w, *map, k, cell) || !destroyed(w, k, cell)) continue;
        if (remove_destroyed(w, k, cell).first) {
          ++removed;
          map.reset();  // a held snapshot would make the refresh copy the map
          map = w.place_map_shared();
        }
      }
  return removed;
}

namespace {

// Warms the tile records of block k that the weekly steps will read (the
// buildings the summary names, but for part tiles, which are passed over)
// and their first links. It changes nothing.
void prefetch_block(const world::World& w, const world::tile_summary::Summary& summary, std::uint32_t k) {
  const auto& blocks = w.game.city.blocks;
  const auto* b = blocks.get(k);
  if (!b) return;
  const std::size_t n = std::min<std::size_t>(b->tiles.size(), city::TILES_PER_BLOCK);
  for (std::size_t cell = 0; cell < n; ++cell) {
    const auto e = summary.peek(blocks, k, cell);
    if (e.kind < 1 || e.kind > 10 || e.part_tile()) continue;
    // Steps of 64 bytes reach one cache line after another. The last byte is touched as well,
    // since a tile that starts in the middle of a line can spill into one more.
    const auto* t = reinterpret_cast<const char*>(&b->tiles[cell]);
    for (std::size_t at = 0; at < sizeof(city::Tile); at += 64) __builtin_prefetch(t + at);
    __builtin_prefetch(t + sizeof(city::Tile) - 1);
  }
}

}  // namespace

void week_tiles_block(world::World& w, std::uint32_t k, std::uint8_t option, const TileSteps& steps, WeekTiles& out) {
  const auto* b = w.game.city.blocks.get(k);
  if (!b) return;
  auto map = w.place_map_shared();
  const auto& summary = world::tile_summary::kept();
  const std::uint32_t width = w.game.city.width == 0 ? 1 : w.game.city.width;
  // The next block is warmed while this one is worked on. After the last block there is none, and
  // the call returns at once.
  prefetch_block(w, summary, k + 1);
  for (std::uint32_t col = 0; col < 5; ++col)
    for (std::uint32_t row = 0; row < 5; ++row) {
      const std::uint32_t cell = col + 5 * row;
      const auto* blk = w.game.city.blocks.get(k);
      if (cell >= blk->tiles.size()) continue;
      // The kind and own place come from the summary: a street's tile, and
      // the part tile of a building, stay unread.
      const std::uint8_t kind = summary.peek_kind(w.game.city.blocks, k, cell);
      const auto own = summary.peek_own(w.game.city.blocks, k, cell);
      if (map::path::tile_anchor(*map, own.x, own.y) != map::path::Xy{own.x, own.y}) continue;
      if (kind == city::tile_kind::STREET || kind == 12 || kind == 13) {
        // With a city width of 10, block 23 and cell 13 give x = 3 x 5 + 3 = 18 and y = 2 x 5 + 2
        // = 12.
        const auto x = static_cast<std::int16_t>((k % width) * 5 + cell % 5);
        const auto y = static_cast<std::int16_t>((k / width) * 5 + cell / 5);
        const auto c = tile_sale::people_cleanup_at(w, x, y, static_cast<std::int16_t>(own.x),
                                                    static_cast<std::int16_t>(own.y));
        out.people_cleared += std::int64_t{c.bodies} + c.sent_off;
        // Only a building can be destroyed: a tile still a street is left.
        if (const std::uint8_t now = summary.peek_kind(w.game.city.blocks, k, cell); now < 1 || now > 10) continue;
        if (destroyed(w, k, cell) && remove_destroyed(w, k, cell).first) {
          ++out.removed;
          map.reset();
          map = w.place_map_shared();
        }
        continue;
      }
      // Kind 11 and above 13 have no weekly step and are never destroyed.
      if (kind > 10) continue;
      if (kind == city::tile_kind::ILLEGAL || kind == city::tile_kind::ILLEGAL_WIDE) {
        out.kind2_grown += steps.kind2(w, k, cell, out.tally);
      } else {
        steps.legal(w, k, cell, option, out.tally);
      }
      // Tested after the step, so a building whose own step sets the destroyed bit is removed on
      // the same visit.
      if (destroyed(w, k, cell) && remove_destroyed(w, k, cell).first) {
        ++out.removed;
        map.reset();
        map = w.place_map_shared();
      }
    }
}

WeekTiles week_tiles(world::World& w, std::uint8_t option, const TileSteps& steps) {
  WeekTiles out;
  // Each block written is summarised again while its tiles are in cache.
  auto& summary = world::tile_summary::kept();
  // week_tiles_block reads kinds and places from this same kept summary, so it is brought up to
  // date before the next block starts.
  for (std::uint32_t k = 0; k < w.game.city.blocks.size(); ++k) {
    week_tiles_block(w, k, option, steps, out);
    summary.catch_up(w.game.city.blocks);
  }
  return out;
}

}  // namespace sim::economy::building_remove
