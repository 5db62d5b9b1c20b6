/*
 * Sells tiles for gangs, values legal businesses, and tidies the people and look of a tile. Single
 * sales and the weekly pass both meet in sell_at, which checks the seller, lets sell_generic or
 * sell_legal release the tile, then pays the gang and shortens its lists. sell_legal also puts a
 * new owner in place and takes its price from earning_value, which rewrites the business's stored
 * net. The separate cleanup calls decide by cleanup_rule who leaves a tile. Everything acts on the
 * one world passed in, including its generator and person counter, so the order of calls shows in
 * later results.
 */
#include "sim/economy/tile_sale.hpp"

#include <algorithm>
#include <variant>

#include "formats/save/city.hpp"
#include "sim/core/money_trace.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/people/birds.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/tile_summary.hpp"
#include "sim/world/world.hpp"
#include "sim/people/spawn.hpp"
#include "sim/economy/building_remove.hpp"
#include "sim/economy/new_business/looks.hpp"
#include "sim/map/ctrl_info.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/life_state.hpp"

namespace sim::economy::tile_sale {

namespace city = formats::save::city;
namespace gf = world::game_fields;
namespace p = formats::save::objects::person;
using map::tile_controller::controller_of;
using map::tile_controller::tile_at;
using world::World;
using world::object::Class;

namespace {

constexpr std::uint8_t GRAVEYARD = 11;

// Drops the low four bits of the land value: 0x73 is class 7. The block number must be valid, as
// it is not checked here.
std::uint32_t land_class(const World& w, std::uint32_t block) { return w.game.city.blocks[block].land_value >> 4; }

// The first value of row r of a table times 6 / 5, or 0.
std::int32_t land_price(const formats::save::economy::Table16& t, std::size_t row) {
  if (row >= t.rows.size() || t.rows[row].empty()) return 0;
  // Whole-number arithmetic rounds down: 101 gives 606 / 5 = 121.
  return std::int32_t{t.rows[row][0]} * 6 / 5;
}

std::int32_t table_at(const formats::save::economy::Table16& t, std::size_t row, std::size_t col) {
  if (row >= t.rows.size() || col >= t.rows[row].size()) return 0;
  return t.rows[row][col];
}

// Keeps the low 16 bits as a signed number, so 40000 becomes -25536.
std::int16_t s16(std::int64_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v)); }

// The field is unsigned; a negative amount wraps round and so subtracts.
void add_money(std::uint32_t& field, std::int32_t amount) { field += static_cast<std::uint32_t>(amount); }

std::optional<ObjId> squad_gang(const World& w, ObjId squad) {
  auto l = world::person_links::gang_link(w.obj(squad));
  return l ? l->to() : std::nullopt;
}

// The protection place of gang slot g; none above the tables.
std::optional<std::size_t> protection_place(const World& w, std::uint32_t g) {
  // With more than four slots, a gang among them has its own number as its place, up to 7.
  // Otherwise 0 to 3 keep their number and 4 to 7 move to 8 to 11, so 5 becomes 9.
  if (w.gang_slots.size() > 4 && g < w.gang_slots.size()) return g <= 7 ? std::optional<std::size_t>(g) : std::nullopt;
  if (g < 4) return g;
  if (g < 8) return 8 + (g - 4);
  return std::nullopt;
}

bool on_graveyard(const World& w, ObjId id) {
  const auto& row = w.lists.rows[GRAVEYARD];
  return std::find(row.begin(), row.end(), id) != row.end();
}

}  // namespace

// A legal or houses tile can point to another tile of its block by column and row; a = 2 and b = 3
// lead to tile 2 + 5 * 3 = 17. Coordinates outside 0 to 4 mean the tile stands for itself.
std::pair<std::uint32_t, std::uint32_t> virtual_tile(const World& w, std::uint32_t block, std::uint32_t tile) {
  const city::Tile& t = tile_at(w, block, tile);
  if ((t.kind == city::tile_kind::LEGAL || t.kind == city::tile_kind::HOUSES) && t.a >= 0 && t.a <= 4 && t.b >= 0 && t.b < 5)
    return {block, static_cast<std::uint32_t>(t.a + 5 * t.b)};
  return {block, tile};
}

bool controlled_by_gang(const World& w, std::uint32_t block, std::uint32_t tile, std::int8_t slot) {
  const auto [vb, vt] = virtual_tile(w, block, tile);
  const std::uint8_t kind = tile_at(w, vb, vt).base.own_kind;
  if (kind < 1 || kind > 10) return false;
  const auto c = controller_of(w, vb, vt);
  if (!c) return false;
  const auto n = static_cast<std::uint8_t>(w.obj(*c).cls);
  // Controllers of other classes are turned away before their slot is looked up.
  if (n < 22 || n > 25) return false;
  // The slot goes through a byte first, so -1 is compared as 255 and not as a huge number.
  return map::tile_controller::person_slot_index(w, *c) == static_cast<std::uint32_t>(static_cast<std::uint8_t>(slot));
}

// The empty Sale means refused. Up to the sell_generic or sell_legal call nothing is changed, so a
// refusal leaves the tile, the money and the lists as they were.
Sale sell_at(World& w, ObjId seller, std::uint32_t block, std::uint32_t tile, ListPos pos) {
  const std::uint8_t kind = tile_at(w, block, tile).base.own_kind;
  if (w.obj(seller).cls != Class::Gang) return {};
  const auto g = map::tile_controller::gang_slot_index(w, seller);
  if (!controlled_by_gang(w, block, tile, static_cast<std::int8_t>(g))) return {};
  const auto c = controller_of(w, block, tile);
  if (!c) return {};
  std::optional<std::int32_t> price;
  const auto s = w.obj(*c).cls == Class::Gangster ? squad_gang(w, *c) : std::nullopt;
  // A squad's tile is sold on behalf of its gang: kinds 2, 6 and 7 at the generic price, 3 and 9
  // as a legal business. A tile the gang holds itself sells here when its kind is 1.
  if (s) {
    if (kind == 1 && seller == *c) price = sell_generic(w, block, tile);
    else if ((kind == 2 || kind == 6 || kind == 7) && seller == *s) price = sell_generic(w, block, tile);
    else if ((kind == 3 || kind == 9) && seller == *s) price = sell_legal(w, block, tile);
  } else if (kind == 1 && *c == seller) {
    price = sell_generic(w, block, tile);
  }
  if (!price) return {};
  // The gang is fetched after the sale because sell_legal adds an object to the world, and a
  // pointer taken before that might not survive it.
  auto* gang = w.obj_mut(seller).data.get<Class::Gang>();
  add_money(gang->cash, *price);
  core::money_trace::book(gang->gang_index, "properties sold", *price);
  // The same price goes to cash, the trace and the other income; a change to one must be made in
  // all three to keep the books equal.
  add_money(gang->other_income, *price);
  if (auto* t = map::tile_controller::gang_tiles(w, seller)) {
    // Kinds 3 and 9 stand in two lists, the one here and the one for their kind, and have to leave
    // both.
    if (kind == 3 || kind == 9) map::tile_controller::list_remove(t->tiles_21c, pos);
    if (auto* list = map::tile_controller::controlled_list(*t, kind)) map::tile_controller::list_remove(*list, pos);
  }
  return {true, *price};
}

std::pair<bool, std::int32_t> gang_sell_property(World& w, ObjId seller, std::size_t block_index,
                                                 std::size_t tile_index) {
  const auto block = static_cast<std::uint32_t>(block_index), tile = static_cast<std::uint32_t>(tile_index);
  const Sale s = sell_at(w, seller, block, tile, map::tile_controller::list_pos(w, block, tile));
  return {s.sold, s.amount};
}

// The first pair names the tile sold, the second the tile whose list position is removed. With
// equal pairs this acts like gang_sell_property.
Sale gang_sell_property_part(World& w, ObjId seller, std::uint32_t block, std::uint32_t tile, std::uint32_t block2,
                             std::uint32_t tile2) {
  return sell_at(w, seller, block, tile, map::tile_controller::list_pos(w, block2, tile2));
}

// Releases the tile, then prices it by land class, with bit 0x10 of the building lowering the
// price. At class 6 a store has base 21 * 2000 / 15 = 2800, giving 4800, or 3600 with the bit; a
// family building has base 700, giving 1200 or 900. Other kinds fetch the land price alone.
std::int32_t sell_generic(World& w, std::uint32_t block, std::uint32_t tile) {
  map::tile_controller::set_controller_on(w, nullptr, block, tile, false, 0);
  const std::int32_t h = static_cast<std::int32_t>(land_class(w, block));
  const city::Tile& t = tile_at(w, block, tile);
  bool f = false;
  if (std::holds_alternative<city::body::Kind6>(t.body) || std::holds_alternative<city::body::Kind7>(t.body))
    f = buildings::building_of(t.body)->bits_28 & 0x10;
  if (t.kind == city::tile_kind::STORE) {
    const std::int32_t base = (h + 15) * 2000 / 15;
    return f ? ((base * 3) >> 2) + 1500 : base + 2000;
  }
  if (t.kind == city::tile_kind::FAMILY) {
    const std::int32_t base = (h + 15) * 500 / 15;
    return f ? (base * 3 + 1500) >> 2 : base + 500;
  }
  return land_price(gf::land_table(w.game.economy), static_cast<std::size_t>(h));
}

void write_owner(p::Actor& a, const new_business::ActorInit& init, std::size_t shift) {
  // The arrays are emptied first because the loop fills slots 0 to 3 alone.
  a.hostility = {};
  a.fear = {};
  a.attitude = {};
  for (std::size_t g = 0; g < 4; ++g) {
    a.hostility[g] = init.hostility[g];
    a.fear[g] = init.fear[g];
    a.attitude[g] = init.attitude[g];
  }
  a.game_id = init.game_id;
  a.tick_counter = init.tick_counter;
  a.face = init.face;
  a.face_part = init.face_part;
  auto& bits = a.bits_24.v;
  // A record with too few bit fields keeps its old ones, though the values above are already
  // written.
  if (bits.size() <= shift + 11) return;
  const std::uint32_t f = init.body;
  // Undoes the packing of body_draw: 14917 splits into 5, 1, 2, 1 and 3.
  bits[0] = static_cast<std::uint8_t>(f & 63);
  bits[1] = static_cast<std::uint8_t>(f >> 6 & 3);
  bits[2] = static_cast<std::uint8_t>(f >> 8 & 7);
  bits[3] = static_cast<std::uint8_t>(f >> 11 & 1);
  bits[4] = static_cast<std::uint8_t>(f >> 12 & 7);
  // The flags hold 2 * group + sex, so 19 is sex 1 of group 9.
  bits[shift + 10] = static_cast<std::uint8_t>(init.flags & 1);
  bits[shift + 11] = static_cast<std::uint8_t>(init.flags >> 1 & 15);
}

std::int32_t sell_legal(World& w, std::uint32_t block, std::uint32_t tile) {
  // The first actor of list 8 serves as the pattern for the new owner; fields not set below keep
  // that person's values.
  std::optional<p::Actor> templ;
  for (ObjId id : w.lists.rows[8])
    if (w.obj(id).cls == Class::Actor) {
      templ = *w.obj(id).data.get<Class::Actor>();
      break;
    }
  std::optional<new_business::ActorInit> drawn;
  // The draws are made before the pattern is checked, so the generator and the person counter move
  // on even when no owner can be made.
  if (auto kit = sim::people::spawn::person_kit_unplaced(w)) {
    const auto views = w.assets->views();
    new_business::ActorInit init;
    const new_business::OwnerSettings settings = {kit->consts_d[0], kit->consts_d[1], kit->consts_d[2],
                                                  kit->consts_d[3], kit->const_e};
    new_business::actor_init(init, settings, kit->face_slots, views, kit->grid_flags(), w.person_counter, w.rng);
    sim::people::spawn::set_name_pool(w, kit->face_slots);
    drawn = init;
  }
  // Without a pattern the tile is released with no new owner, and still has a price.
  if (!templ) {
    map::tile_controller::set_controller_on(w, nullptr, block, tile, false, 0);
    return earning_value(w, block, tile);
  }
  const city::Tile& t = tile_at(w, block, tile);
  p::Actor rec = *templ;
  rec.base.pos.x = static_cast<std::int16_t>(t.base.own_x.v);
  rec.base.pos.y = static_cast<std::int16_t>(t.base.own_y.v);
  rec.spot_x = t.base.own_x;
  rec.spot_y = t.base.own_y;
  rec.base.kind = 15;
  world::set_life_state(rec, 0);
  if (drawn) {
    write_owner(rec, *drawn, w.record_shift);
  } else {
    // actor_init took a number from the same counter, so a new owner uses up one id on either
    // path.
    rec.game_id = w.person_counter++;
  }
  // The object must exist before its id can be listed or tied to the tile. The tile changes hands
  // before earning_value runs, so the price reflects the new state and not the seller's.
  const ObjId id = w.add_object(Class::Actor, world::object::ObjData(std::move(rec)));
  w.list_add_unique(8, id);
  map::tile_controller::set_controller_on(w, nullptr, block, tile, true, id);
  return earning_value(w, block, tile);
}

std::int32_t earning_value(World& w, std::uint32_t block, std::uint32_t tile) {
  const auto* link = w.tile_links.find(block, tile);
  const world::object::Ref controller = link ? link->controller : world::object::Ref();
  const bool has_owner = link && link->owner.to().has_value();
  const map::CtrlInfo info = map::ctrl_info(w, controller);
  const auto& eco = w.game.economy;
  const std::int32_t land = land_price(gf::land_table(eco), land_class(w, block));

  const city::Tile& t = tile_at(w, block, tile);
  const city::Kind3* biz = buildings::business_of(t.body);
  // Tiles without a business, or with a type past the table, are worth 0 and keep their stored
  // net.
  if (!biz) return 0;
  const std::size_t type = biz->business;
  if (type >= eco.businesses.size()) return 0;
  const auto& B = eco.businesses[type];
  // The middle of the value range picks the row: 40 and 100 give 70 / 16 = 4.
  const std::size_t row = ((gf::business_min_value(B) + gf::business_max_value(B)) / 2) / 16;

  std::int16_t income = 0;
  if (const std::int32_t divisor = gf::business_income_divisor(B); divisor != 0) {
    const std::int64_t a = table_at(gf::income_table(eco), row, gf::business_income_column(B));
    // A controller of kind 1 scales income from 80 % upwards by its two bytes: 63 and 63 add 126 *
    // 10 / 63 = 20, reaching 100 %.
    const std::int64_t pct = info.kind == 1 ? 80 + (std::int32_t{info.byte_a} + info.byte_b) * 10 / 63 : 100;
    // The 10000 takes out two percentages, the income factor and pct. Base 50, table value 120,
    // factor 100, pct 90 and divisor 10 give 540. The product is kept in 64 bits and cut to 16
    // afterwards.
    const std::int64_t y = std::int64_t{gf::business_income_base(B)} * a * biz->income_factor * pct /
                           (std::int64_t{divisor} * 10000);
    const std::int16_t z = s16(std::int64_t{s16(y)} + gf::business_income_bonus(B));
    income = s16(std::int64_t{z} * gf::multiplier(eco) / 100);
  }

  std::int32_t level = 0;
  if (info.gang_held)
    if (const auto place = protection_place(w, info.gang)) level = gf::business_protection(B, *place);

  const std::int32_t base = table_at(gf::cost_table(eco), row, gf::business_cost_column(B));
  const auto* building = buildings::building_of(t.body);
  const std::int32_t extra = building && (building->bits_38_a & 7) == 0 ? gf::business_extra_cost(B) : 0;
  std::int32_t cost = base + extra;
  if (info.kind == 1 || info.kind == 2) {
    // An empty percent table counts as 100 %.
    const auto& percent = gf::percent_table(eco);
    if (!percent.empty()) {
      const std::size_t n = percent.size();
      // Levels 0 and 1 both read the first percentage, and a level past the table reads its last.
      const std::size_t i = level == 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(level - 1), n - 1);
      cost = cost * percent[i] / 100;
    }
  } else if (info.kind == 0 && !has_owner) {
    // With neither a controller nor an owner the business bears no cost.
    cost = 0;
  }

  const std::int32_t v1 = type == 9 ? land * 8 : land * gf::business_size(B);
  // The stored net is read as signed 16 bits: net 300, income 540 and cost 240 give (300 + 600) *
  // 3 = 2700. The larger of this and the land figure is returned.
  const std::int32_t v2 = (static_cast<std::int16_t>(biz->net) + s16(std::int32_t{income} - cost) * 2) * 3;
  auto* k3 = buildings::business_of(map::tile_controller::tile_mut(w, block, tile).body);
  // This must follow v2, which uses the previous net; the new one counts from the next valuation,
  // so two calls in a row can differ.
  k3->net = static_cast<std::uint16_t>(k3->w_58[2] - k3->w_58[3]);
  return std::max(v1, v2);
}

PropertyWeek property_flags_week(World& w) {
  PropertyWeek r;
  const auto map = w.place_map_shared();
  const std::int64_t cols = world::tiles_across(std::int64_t{w.city_width()}), rows = world::tiles_across(std::int64_t{w.city_height()});
  // The kinds come from the summary; the blocks stamped on the way answer
  // from their tiles until the summary catches up at the end of their row.
  auto& summary = world::tile_summary::kept();
  (void)summary.of(w.game.city.blocks);
  for (std::int64_t y = 0; y < rows; ++y) {
    if (y % 5 == 0) summary.catch_up(w.game.city.blocks);
    for (std::int64_t x = 0; x < cols; ++x) {
      const auto block = static_cast<std::uint32_t>(world::block_index(x, y, w.game.city.width));
      const auto tile = static_cast<std::uint32_t>(world::tile_in_block(x, y));
      if (!w.game.city.blocks.get(block)) continue;
      // A building whose closed flag stands and that is not for sale has
      // nothing to do: its tile stays unread.
      const auto e = summary.peek(w.game.city.blocks, block, tile);
      if (e.kind < 1 || e.kind > 10 || !e.building() || e.settled() ||
          !building_remove::is_anchor(w, *map, block, tile))
        continue;
      const auto* seen = buildings::building_of(tile_at(w, block, tile).body);
      if (!seen) continue;
      const std::uint16_t v = seen->bits_38_b;
      // Bit 0x40 is made the opposite of bit 0x100: 0 becomes 0x40, and 0x140 becomes 0x100.
      const auto turned = static_cast<std::uint16_t>((v & ~0x40u) | ((v & 0x100) ? 0 : 0x40));
      // Only a change takes the tile for writing: a week that turns no flag
      // stamps no block, and the map caches keep their blocks.
      if (turned != v) {
        // The flag is the block's only change: the summary keeps the rest.
        const std::uint64_t stamp = w.game.city.blocks.stamps()[block];
        buildings::building_of(map::tile_controller::tile_mut(w, block, tile).body)->bits_38_b = turned;
        summary.note_write(w.game.city.blocks, block, tile, stamp);
        ++r.turned;
      }
      // A flagged tile without a controller or a selling gang counts as flagged but neither as
      // sold nor as refused.
      if (!(v & 0x200)) continue;
      ++r.flagged;
      const auto c = controller_of(w, block, tile);
      if (!c) continue;
      const std::optional<ObjId> seller = w.obj(*c).cls == Class::Gang ? c : squad_gang(w, *c);
      if (!seller) continue;
      const Sale s = sell_at(w, *seller, block, tile, map::tile_controller::list_pos(w, block, tile));
      if (s.sold) {
        r.total += s.amount;
        ++r.sold;
      } else {
        ++r.refused;
      }
    }
  }
  summary.catch_up(w.game.city.blocks);
  return r;
}

// ---- cleanup and looks ----

std::uint8_t cleanup_rule(std::uint8_t kind, std::uint16_t sprite, std::int16_t x, std::int16_t y, std::int16_t kx,
                          std::int16_t ky, bool dead) {
  // Answers 0 to stay, 1 to be sent off and 2 to be sent off by way of the graveyard list. With
  // (3, 4) as the kept place, a kind 5 person there stays and one at (3, 5) goes, while one whose
  // x is -1 stays too. Kinds above 15 and the dead of kinds 12 to 14 go in either case.
  const bool dead_kind = kind >= 12 && kind <= 14 && dead;
  if ((kind < 4 && sprite == 31) || kind == 7) return 2;
  if (x == kx && y == ky) return kind > 15 || dead_kind ? 1 : 0;
  return x != -1 || kind >= 16 || dead_kind ? 1 : 0;
}

namespace {

// The cleanup of a tile that is not quiet.
Cleanup cleanup_busy(World& w, std::int16_t x, std::int16_t y, std::int16_t kx, std::int16_t ky) {
  Cleanup r;
  // Bodies reach the graveyard list before the people are judged, so the check below already finds
  // them there. Gangs are not listed but still count in r.bodies.
  const auto bodies = w.tile_people.take_bodies(x, y);
  for (ObjId id : bodies)
    if (w.obj(id).cls != Class::Gang) w.list_add_unique(GRAVEYARD, id);
  r.bodies = static_cast<std::uint32_t>(bodies.size());

  const auto here = w.tile_people.at(x, y);
  // A copy is walked because sending someone off can change the tile's own list.
  const std::vector<ObjId> listed(here.begin(), here.end());
  for (ObjId id : listed) {
    const auto* e = w.obj(id).data.entity();
    if (!e) continue;
    const bool dead = e->kind >= 12 && e->kind <= 14 && (w.is_dead(id) || on_graveyard(w, id));
    const std::uint8_t rule = cleanup_rule(e->kind, e->sprite, e->pos.x, e->pos.y, kx, ky, dead);
    if (rule == 2) w.list_add_unique(GRAVEYARD, id);
    if (rule != 0) {
      w.unlist_until_moved(id);
      ++r.sent_off;
    }
  }

  for (const auto& [owner, index] : w.tile_people.birds_at(x, y)) {
    if (owner >= w.objects.size()) continue;
    const auto* flock = w.obj(owner).data.get<Class::Junction>();
    if (!flock || w.obj(owner).cls != Class::Junction) continue;
    const auto birds = people::birds::markers(*flock);
    if (index >= birds.size()) continue;
    const auto& e = birds[index]->base;
    // Birds are judged as living, and rule 2 sends them off like rule 1 without a graveyard entry.
    if (cleanup_rule(e.kind, e.sprite, e.pos.x, e.pos.y, kx, ky, false) != 0) {
      w.tile_people.bird_leave(owner, index);
      ++r.sent_off;
    }
  }
  return r;
}

}  // namespace

Cleanup people_cleanup_at(World& w, std::int16_t x, std::int16_t y, std::int16_t kx, std::int16_t ky) {
  // Most tiles hold nobody: nothing to take, list or send off.
  if (w.tile_people.quiet_at(x, y)) return {};
  return cleanup_busy(w, x, y, kx, ky);
}

// The tile is its own kept place, so people standing exactly on it can stay.
Cleanup people_cleanup(World& w, std::int16_t x, std::int16_t y) { return people_cleanup_at(w, x, y, x, y); }

Cleanup people_cleanup_tile(World& w, std::uint32_t block, std::uint32_t tile) {
  const std::uint32_t W = w.game.city.width == 0 ? 1 : w.game.city.width;
  // Blocks are 5 by 5 tiles: at width 40, block 83 and tile 17 give x = 3 * 5 + 2 = 17 and y = 2 *
  // 5 + 3 = 13.
  const auto x = static_cast<std::int16_t>((block % W) * 5 + tile % 5);
  const auto y = static_cast<std::int16_t>((block / W) * 5 + tile / 5);
  const city::Tile& t = tile_at(w, block, tile);
  // A quiet tile's own place goes unread.
  if (w.tile_people.quiet_at(x, y)) return {};
  return cleanup_busy(w, x, y, static_cast<std::int16_t>(t.base.own_x.v), static_cast<std::int16_t>(t.base.own_y.v));
}

void look_reroll(city::TileBase& base, std::uint8_t kind, const world::assets::AssetViews& views, core::rng::GameRng& rng) {
  // Reset for every kind, before the tests that may end the call early.
  base.path_12 = 0;
  if (kind != 3) return;
  const auto& assets = views.assets;
  const std::size_t n = base.path_words.size();
  // A table too short for its draw leaves the look as it was; the draws
  // up to that point are made.
  const std::uint32_t d1 = rng.next();
  if (assets.values_a.size() < 2) return;
  const std::uint32_t d2 = rng.next();
  if (assets.values_b.size() < 2) return;
  // The new look is built on a copy, so a table that runs out midway leaves no half-changed tile.
  // The returns that call commit keep what was drawn so far.
  city::TileBase look = base;
  look.path_e = assets.values_a[1 + d1 % (assets.values_a.size() - 1)];
  look.path_10 = assets.values_b[1 + d2 % (assets.values_b.size() - 1)];
  const auto commit = [&] { base = std::move(look); };
  if (look.path_c >= assets.look_records.size()) return commit();
  const auto& style = assets.look_records[look.path_c];
  // A tile with no words still gets one, the style's first.
  const std::size_t len = std::max<std::size_t>(n, 1);
  look.path_words.resize(len, 0);
  look.path_bytes.resize(len, 0);
  look.path_words[0] = style.first;
  look.path_bytes[0] = 0;
  if (n < 3 || n > 5) return commit();
  const std::uint32_t d = rng.next();
  if (style.choices.empty()) return;
  const std::size_t item_index = style.choices[d % style.choices.size()];
  if (item_index >= assets.look_sequences.size()) return;
  const auto& item = assets.look_sequences[item_index];
  const auto& middle = item.lists[0];
  const auto& top = item.lists[2];
  // Words 1 to n - 2 come from the middle list and the last from the top list. Four words get the
  // bytes 0, 2, 4, 6, the steps look_generate gives for middle = 2 outside mode 1.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const std::uint32_t m = rng.next();
    if (middle.empty()) return;
    look.path_words[i] = middle[m % middle.size()];
    look.path_bytes[i] = static_cast<std::uint8_t>(2 * i);
  }
  const std::uint32_t last = rng.next();
  if (top.empty()) return;
  look.path_words[n - 1] = top[last % top.size()];
  look.path_bytes[n - 1] = static_cast<std::uint8_t>(2 * n - 2);
  commit();
}

}  // namespace sim::economy::tile_sale
