/*
 * Turns cells of a block into the tiles of a business: one anchor, which carries the money record
 * and gets an owner, and part tiles whose a and b point back to it. setup_anchor writes the anchor
 * and hands back its look, which put_part needs so that look_from can continue the same words.
 * finish has to run after both, because it finds the parts by their links. The random draws share
 * one generator, so their order and number are part of the result.
 */
#include "sim/economy/building_construct/parts.hpp"

#include "formats/save/city.hpp"
#include "sim/economy/tile_sale.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/economy/new_business/looks.hpp"
#include "sim/world/life_state.hpp"

namespace sim::economy::building_construct {

namespace city = formats::save::city;
namespace gf = world::game_fields;
using world::World;
using world::object::Class;
using world::object::ObjId;

namespace {

// Picks from entry 1 upward, so entry 0 is never drawn: with five entries a draw of 7 gives 7 % 4
// + 1 = 4. A list of fewer than two entries gives the value 0, which also keeps the modulus from
// being zero.
std::uint16_t colour(const std::vector<std::uint16_t>& list, std::uint32_t draw) {
  return list.size() < 2 ? 0 : list[draw % (list.size() - 1) + 1];
}

}  // namespace

// setup_anchor starts from this record too and overwrites some fields, so a default changed here
// can reach anchors as well as parts.
city::Kind3 part_record() {
  city::Kind3 r;
  r.w_58.v = {0, 1, 0, 0};
  r.business = 128;
  r.trend = 8;
  r.b_51 = 1;
  r.income_factor = 100;
  return r;
}

// The body is replaced as a whole, so nothing of the former building's record survives. Gang tile
// lists are left alone here; clear_cells deals with those.
void put_tile(World& w, std::uint32_t block, std::uint32_t cell, const new_business::Look& look,
              std::optional<Cell> anchor, const city::Kind3& record) {
  const std::uint32_t width = w.game.city.width == 0 ? 1 : w.game.city.width;
  const std::uint32_t bx = block % width, by = block / width;
  auto& t = map::tile_controller::tile_mut(w, block, cell);
  t.kind = 3;
  t.a = anchor ? anchor->first : -1;
  t.b = anchor ? anchor->second : -1;
  t.base.own_kind = 3;
  // Cell 13 is column 3, row 2, so its place is the block's start plus 3 across and 2 down.
  // add_owner reads the owner's position from here.
  t.base.own_x = static_cast<std::uint16_t>(world::block_start(bx) + cell % 5);
  t.base.own_y = static_cast<std::uint16_t>(world::block_start(by) + cell / 5);
  t.base.sub_count = 0;
  t.base.subs.clear();
  t.base.path_words = look.words;
  t.base.path_bytes = look.steps;
  t.base.path_c = look.number;
  t.base.path_e = look.colour_1;
  t.base.path_10 = look.colour_2;
  t.base.path_12 = 0;
  city::body::Kind3 body;
  body.building.bits_38_b = 0x0100;
  body.k3 = record;
  t.body = std::move(body);
}

// An anchor look with n middle words holds a first word, the n middle ones, perhaps one extra,
// then a last: at least n + 2. The new look takes the first word from its own record and shares
// the anchor's middle and last words. With n = 2 the steps are 0, 2, 4, 6, or 0, 2, 4, 6, 7 when
// an extra word goes in before the last.
bool look_from(const world::assets::AssetViews& views, new_business::Look& out, std::uint32_t look_class,
               std::int32_t kind_offset, std::uint8_t n, std::uint8_t mode, const new_business::Look& anchor,
               core::rng::GameRng& rng) {
  const auto& w = anchor.words;
  if (w.size() < std::size_t{n} + 2)
    return new_business::look_generate(views, out, look_class, kind_offset, n, mode, rng);
  const auto& a = views.assets;
  // Mode 2 is a coin toss between 0 and 1. It is drawn before the range check on the number, so a
  // refused look has still spent a draw.
  if (mode == 2) mode = static_cast<std::uint8_t>(rng.next() & 1);
  std::int64_t number = kind_offset;
  if (look_class < a.look_starts.size()) number += a.look_starts[look_class];
  if (number < 0 || number >= static_cast<std::int64_t>(a.look_records.size())) return false;
  out.number = static_cast<std::uint16_t>(number);
  out.colour_1 = colour(a.values_a, rng.next());
  out.colour_2 = colour(a.values_b, rng.next());
  const auto& record = a.look_records[static_cast<std::size_t>(number)];
  if (record.choices.empty()) {
    out.words.assign(1, record.first);
    out.steps.assign(1, 0);
    return true;
  }
  const std::uint8_t item = record.choices[rng.next() % record.choices.size()];
  const std::vector<std::uint16_t> none;
  const auto& extra = item < a.look_sequences.size() ? a.look_sequences[item].lists[1] : none;
  const std::uint16_t last = w.back();
  out.words.assign(1, record.first);
  out.words.insert(out.words.end(), w.begin() + 1, w.begin() + 1 + n);
  out.steps.clear();
  for (std::uint32_t i = 0; i <= n; ++i) out.steps.push_back(static_cast<std::uint8_t>(2 * i));
  if (mode == 1 && !extra.empty()) {
    // An anchor of exactly n + 3 words already has an extra word, which is reused without a draw
    // so that both tiles match.
    const std::uint16_t word =
        w.size() == std::size_t{n} + 3 ? w[n + 1]
                                       : extra[static_cast<std::size_t>(rng.below(static_cast<std::int32_t>(extra.size())))];
    out.words.push_back(word);
    out.steps.push_back(static_cast<std::uint8_t>(2 * n + 2));
    out.words.push_back(last);
    out.steps.push_back(static_cast<std::uint8_t>(2 * n + 3));
  } else {
    out.words.push_back(last);
    out.steps.push_back(static_cast<std::uint8_t>(2 * n + 2));
  }
  return true;
}

new_business::ActorInit owner_draw(world::assets::PersonKit& kit, const world::assets::AssetViews& views,
                                   core::rng::GameRng& rng) {
  new_business::ActorInit owner;
  const new_business::OwnerSettings settings = {kit.consts_d[0], kit.consts_d[1], kit.consts_d[2], kit.consts_d[3],
                                                kit.const_e};
  new_business::actor_init(owner, settings, kit.face_slots, views, kit.grid_flags(), kit.next_id, rng);
  return owner;
}

// The tile must already be written, since the person's place comes from its own_x and own_y. The
// prototype and the tile are read in full before add_object and not touched after it.
std::optional<ObjId> add_owner(World& w, std::uint32_t block, std::uint32_t cell, const new_business::ActorInit& init) {
  const world::object::rec::Actor* proto = nullptr;
  for (ObjId id : w.lists.rows[8])
    if ((proto = w.obj(id).data.get<Class::Actor>())) break;
  if (!proto) return std::nullopt;
  const auto& t = map::tile_controller::tile_at(w, block, cell);
  world::object::rec::Actor a;
  a.bits_24 = proto->bits_24;
  a.base = proto->base;
  world::set_life_state(a, world::life_state(*proto));
  a.base.pos.x = static_cast<std::int16_t>(t.base.own_x.v);
  a.base.pos.y = static_cast<std::int16_t>(t.base.own_y.v);
  a.base.kind = 15;
  a.spot_x = t.base.own_x;
  a.spot_y = t.base.own_y;
  a.message_kind = 0;
  tile_sale::write_owner(a, init, w.saved_layout ? 1 : 0);
  const ObjId id = w.add_object(Class::Actor, world::object::ObjData(std::move(a)));
  w.index.dirty = true;
  w.list_add_unique(8, id);
  return id;
}

// Raises the kind's held counter by 64, the amount building_remove takes off again for one
// building. A kind beyond the business list raises no counter and gets a price of 0, hence no
// cash. The order of draws is look, owner, share, income factor.
new_business::Look setup_anchor(World& w, world::assets::PersonKit& kit, const world::assets::AssetViews& views,
                                std::uint32_t block, Cell at, std::uint8_t kind, std::uint8_t middle,
                                std::uint8_t mode) {
  auto& list = w.game.economy.businesses;
  std::int64_t price_base = 0;
  std::uint16_t value = 0;
  if (kind < list.size()) {
    price_base = static_cast<std::int32_t>(gf::business_value_5(list[kind]));
    value = gf::business_word(list[kind]);
    gf::business_held_mut(list[kind]) += 64;
  }
  new_business::Look look;
  new_business::look_generate(views, look, 3, kind, middle, mode, w.rng);
  const auto owner = owner_draw(kit, views, w.rng);
  const std::uint32_t e1 = w.rng.next(), e2 = w.rng.next();
  city::Kind3 record = part_record();
  record.business = kind;
  // share lies in 10 to 90 and income_factor in 80 to 120. An e1 of 111 gives 111 % 81 + 10 = 40,
  // so a price of 5000 leaves 2000 in cash.
  record.share = static_cast<std::uint8_t>(e1 % 81 + 10);
  record.income_factor = static_cast<std::uint8_t>(e2 % 41 + 80);
  record.cash = static_cast<std::uint32_t>(price_base * record.share / 100);
  record.protection_fee = value;
  const std::uint32_t cell = at.first + 5u * at.second;
  put_tile(w, block, cell, look, std::nullopt, record);
  if (const auto id = add_owner(w, block, cell, owner))
    map::tile_controller::set_controller_on(w, nullptr, block, cell, true, *id);
  return look;
}

// LookHow::None spends no draw and puts the tile with a default look.
void put_part(World& w, const world::assets::AssetViews& views, std::uint32_t block, Cell at, Cell anchor,
              const new_business::Look& anchor_look, const PartLook& part) {
  new_business::Look look;
  const auto cls = static_cast<std::uint32_t>(part.look_class);
  if (part.how == LookHow::Fresh)
    new_business::look_generate(views, look, cls, part.offset, part.middle, part.mode, w.rng);
  else if (part.how == LookHow::FromAnchor)
    look_from(views, look, cls, part.offset, part.middle, part.mode, anchor_look, w.rng);
  put_tile(w, block, at.first + 5u * at.second, look, anchor, part_record());
}

// The anchor is handled even if it lies outside the inner square; other cells count only if their
// a and b name it. The set-up bits are written just where 0x80 is still clear, so a second call
// rewrites the kind byte and costs but leaves bits_38_a as it was.
void finish(World& w, std::uint32_t block, Cell anchor, std::uint8_t kind_byte) {
  const std::uint32_t anchor_cell = anchor.first + 5u * anchor.second;
  std::vector<std::uint32_t> cells = {anchor_cell};
  for (std::uint32_t row = 1; row <= 3; ++row)
    for (std::uint32_t col = 1; col <= 3; ++col)
      if (col + 5 * row != anchor_cell) cells.push_back(col + 5 * row);
  bool changed = false;
  for (std::uint32_t c : cells) {
    auto& t = map::tile_controller::tile_mut(w, block, c);
    auto* body = std::get_if<city::body::Kind3>(&t.body);
    if (!body) continue;
    if (c == anchor_cell) body->building.works_weeks = kind_byte;
    else if (t.kind != city::tile_kind::LEGAL || t.a != anchor.first || t.b != anchor.second) continue;
    body->k3.works_cost = 0;
    if (!(body->building.bits_40_lo & 0x80)) {
      t.base.path_12 = 1;
      body->building.bits_40_lo |= 0xC0;
      changed = true;
    }
  }
  if (!changed) return;
  auto& t = map::tile_controller::tile_mut(w, block, anchor_cell);
  if (auto* body = std::get_if<city::body::Kind3>(&t.body)) body->building.bits_38_a = 4;
}

void delete_old(World& w, map::tile_controller::ListPos key) {
  for (auto& slot : w.gang_slots) std::erase(slot.tiles.tiles_1dc, key);
}

void clear_cells(World& w, std::uint32_t block, std::span<const Cell> cells) {
  for (const Cell& c : cells) {
    const std::uint32_t cell = c.first + 5u * c.second;
    map::tile_controller::set_controller_on(w, nullptr, block, cell, false, 0);
    delete_old(w, map::tile_controller::list_pos(w, block, cell));
  }
}

// Kind 139 ignores the shape and gives the default look for steps it does not list. For the other
// kinds, steps outside 1 to 7 have no look. Kind 120, shape 4, step 2 takes the second entry of
// its row: class 11, offset 23, made fresh.
std::optional<PartLook> big_part_look(std::uint8_t k, std::uint8_t shape, std::uint32_t step, std::uint8_t z,
                                      std::uint8_t m) {
  const PartLook D{};
  if (k == 139) {
    if (step == 1 || step == 2 || step == 3 || step == 7) return PartLook{11, 25, z, m, LookHow::FromAnchor};
    return D;
  }
  if (!(k == 140 || k == 141 || (k >= 117 && k <= 138) || (k >= 143 && k <= 149))) return std::nullopt;
  // Has to come before the entries below, which copy z as they are built.
  if (shape == 0 || shape == 3) z = 2;
  const PartLook E25{11, 25, z, m, LookHow::FromAnchor};
  const PartLook N23{11, 23, z, m, LookHow::Fresh};
  const PartLook N24{11, 24, 2, 2, LookHow::Fresh};
  const PartLook E3{3, k, z, m, LookHow::FromAnchor};
  using Row = std::array<PartLook, 7>;
  Row row;
  switch (shape) {
    case 0: row = {N24, E3, E25, N23, N24, N23, E25}; break;
    case 2: row = {E25, N23, E25, N23, N24, D, N24}; break;
    case 3: row = {E25, N23, N23, D, D, D, E25}; break;
    case 4: row = {E25, N23, N24, N23, E25, E3, N24}; break;
    case 5: row = {E25, E25, E25, E25, E25, E3, N24}; break;
    default: return std::nullopt;
  }
  if (step < 1 || step > 7) return std::nullopt;
  return row[step - 1];
}

// An offset of 0 is a real answer: kind 102 gives 0 and 0, while a kind not in the table gives
// none.
std::optional<std::pair<std::uint8_t, std::uint8_t>> shop3_parts(std::uint8_t kind) {
  struct Entry {
    std::uint8_t kind, first, second;
  };
  static constexpr Entry TABLE[] = {{4, 17, 0},  {5, 18, 0},  {15, 26, 27}, {19, 19, 0}, {26, 20, 0},
                                    {48, 4, 0},  {71, 30, 0}, {73, 21, 0},  {79, 6, 0},  {95, 28, 29},
                                    {96, 7, 0},  {102, 0, 0}, {103, 5, 0},  {110, 9, 0}};
  for (const auto& e : TABLE)
    if (e.kind == kind) return std::pair{e.first, e.second};
  return std::nullopt;
}

void block_type_tail(World& w, std::uint32_t block, std::uint32_t code) {
  auto* b = w.game.city.blocks.get_mut(block);
  if (!b) return;
  // Other codes keep a type that is already 15 to 18 and spend no draw. Otherwise a draw of 6
  // gives 15 + (6 & 3) = 17.
  if (code == 31) b->block_type = 49;
  else if (code == 67) b->block_type = 50;
  else if (code == 68) b->block_type = 55;
  else if (b->block_type < 15 || b->block_type > 18) b->block_type = 15 + (w.rng.next() & 3);
}

}  // namespace sim::economy::building_construct
