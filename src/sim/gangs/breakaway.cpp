/*
 * Founds a new gang out of part of an old one. new_gang picks a leader and a free headquarters,
 * copies the old gang's record, resets it and fills it with a drawn personality, a drawn boss,
 * attitudes, money and a fresh goal tree. It then retires the leader's old object, adds the gang,
 * puts it in its slot, hands over tiles and attaches the remaining people. Random draws come from
 * the world's generator, so their order is part of the result.
 */
#include "sim/gangs/breakaway.hpp"

#include <algorithm>
#include <utility>

#include "base/fatal.hpp"
#include "formats/save/city.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/ai/goal_tree.hpp"
#include "sim/core/divergence.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/names.hpp"
#include "sim/gangs/succession.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/gangs/remove_object.hpp"
#include "sim/people/spawn.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/map/map_size.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/people/person/body_bits.hpp"
#include "sim/people/person/init.hpp"
#include "sim/people/person/kit_world.hpp"
#include "sim/world/world.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/person_links.hpp"

namespace sim::gangs::breakaway {

namespace {

namespace city = formats::save::city;
namespace rec = formats::save::objects::person;
namespace tc = map::tile_controller;
using world::object::Class;
using Tile = world::GangTiles::Tile;
using Place = std::pair<std::uint32_t, std::uint32_t>;

constexpr std::uint8_t HQ_BUSINESS = 10;
constexpr std::uint8_t BOSS_KIND = 30;
// Passed to the kit as a bound for the boss's draws, and also written as the new gang's hostility
// toward its own slot.
constexpr std::uint8_t BOSS_LEAST = 106;
constexpr std::uint8_t ROOT_GOAL = 49;
// Replaces the drawn attitude base when slot 0 is not a computer gang.
constexpr std::uint8_t OWN_VALUE = 126;
constexpr std::uint8_t SEEN_TILE = 3;
constexpr char NO_BOSS_DRAWS[] = "breakaway: the person kit cannot draw a boss";

// Gives null for an id past the store or an object that is no gang, so slot ids can be passed in
// unchecked.
const rec::Gang* gang_rec(const world::World& w, ObjId id) {
  return id < w.objects.size() && w.obj(id).cls == Class::Gang ? w.obj(id).data.get<Class::Gang>() : nullptr;
}

bool gangster(Class c) {
  const auto v = static_cast<std::uint8_t>(c);
  return v >= 20 && v <= 25;
}

const city::Building* building_of(const city::Tile& t) {
  if (const auto* k = std::get_if<city::body::Kind2>(&t.body)) return &k->building;
  if (const auto* k = std::get_if<city::body::Kind4>(&t.body)) return &k->building;
  return nullptr;
}
// Accepts the same two body kinds as building_of, so a tile with a building has this part too;
// find_hq relies on that when it reads the business without a null test.
city::Kind2* k2_of(city::Tile& t) {
  if (auto* k = std::get_if<city::body::Kind2>(&t.body)) return &k->k2;
  if (auto* k = std::get_if<city::body::Kind4>(&t.body)) return &k->k2;
  return nullptr;
}
// The cast is harmless because the result is handed out as const and the tile is not written.
const city::Kind2* k2_of(const city::Tile& t) { return k2_of(const_cast<city::Tile&>(t)); }

// Block and tile as the headquarters search numbers them: the block must
// exist and hold the tile.
std::optional<Place> hq_place(const world::World& w, Tile p) {
  // Blocks are 5 by 5 tiles. With a city 40 blocks wide, tile (12, 7) is in block 1 * 40 + 2 = 42,
  // at tile 2 + 5 * 2 = 12.
  const std::uint64_t block = std::uint64_t{p.y / 5u} * static_cast<std::uint32_t>(w.city_width()) + p.x / 5u;
  const std::uint32_t tile = p.x % 5u + 5u * (p.y % 5u);
  const auto* b = w.game.city.blocks.get(block);
  if (!b || tile >= b->tiles.size()) return std::nullopt;
  return Place{static_cast<std::uint32_t>(block), tile};
}

// The first free building of list 2, a headquarters business first.
std::optional<std::pair<Tile, Place>> find_hq(const world::World& w, const std::vector<Tile>& list) {
  // The first pass takes only tiles whose business is already HQ_BUSINESS, the second any free
  // building, so list order decides only within a pass.
  for (const bool business : {true, false})
    for (const Tile& p : list) {
      const auto at = hq_place(w, p);
      if (!at) continue;
      const auto& t = tc::tile_at(w, at->first, at->second);
      const auto* b = building_of(t);
      // Any of the low three bits set means the building is not free.
      if (!b || (b->bits_38_a & 7) != 0) continue;
      if (business && k2_of(t)->business != HQ_BUSINESS) continue;
      return std::pair{p, *at};
    }
  return std::nullopt;
}

// The boss's hood base from the person kit; none without assets or a kit
// whose ranges can be drawn from.
std::optional<people::person::HoodBaseInit> boss_base(world::World& w) {
  if (!w.assets) return std::nullopt;
  auto kit = sim::people::spawn::person_kit(w);
  if (!kit) return std::nullopt;
  const std::array<std::int32_t, 6> six = {kit->consts_b[0], kit->consts_b[1], kit->consts_b[2],
                                           kit->consts_b[3], kit->consts_c[0], kit->consts_c[1]};
  const std::uint32_t count = kit->asset_value;
  const auto views = w.assets->views();
  world::assets::KitWorld kw{*kit, views};
  auto persons = people::person::KitPersons::make(kw);
  // These entries and the count must not be 0 for the draw to work. The refusal is counted, and it
  // comes before any draw made here, so the generator is not moved by hoodbase_init.
  if (!persons || six[1] == 0 || six[3] == 0 || six[5] == 0 || count == 0) {
    core::divergence::hit(NO_BOSS_DRAWS);
    return std::nullopt;
  }
  auto b = people::person::hoodbase_init((*persons)->world(), BOSS_KIND, six, count, true, BOSS_LEAST, w.rng);
  // The kit is a working copy that the draw may change, so it is stored back afterwards.
  sim::people::spawn::store_person_kit(w, *kit);
  return b;
}

// A missing tile becomes tile (0, 0), with the same 48, 48 inside the tile.
formats::save::objects::Pos centre_of(const std::optional<people::person::Tile>& p) {
  if (!p) return {0, 0, 48, 48};
  return {static_cast<std::int16_t>(p->first), static_cast<std::int16_t>(p->second), 48, 48};
}

// Overwrites the person part of the copied gang record with the drawn boss. Whatever is not set
// here still holds the old gang's value, so a new person field needs a line here or it is
// inherited.
void set_boss(rec::Gang& r, const people::person::HoodBaseInit& b) {
  auto& hb = r.base;
  auto& c = hb.base;
  auto& p = c.base;
  auto& a = p.base;
  auto& e = a.base;
  hb.bits_a0 = 0;
  hb.suspicion = 0;
  hb.wage_paid = 0;
  hb.wage_demanded = 0;
  hb.time_served = 0;
  hb.attack_marks = 0;
  hb.nickname = b.pick;
  hb.intelligence = b.last;
  hb.loyalty = b.extra;
  hb.turf_slot = 15;
  hb.routes.clear();
  c.seen_by_gang = {};
  c.bits_64 = {0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  // The first position is where the boss stands, the second his home.
  const auto& first = b.civilian.work;
  const auto& second = b.civilian.home;
  c.street_kind = first ? 41 : 54;
  c.variant = b.civilian.variant;
  p.route.reset();
  p.look = 0;
  p.anim = 0;
  e.sprite = 0;
  e.pos = centre_of(first);
  e.heading = e.back_heading = e.frame = e.action = 0;
  a.spot_x = static_cast<std::uint16_t>(second ? second->first : 0);
  a.spot_y = static_cast<std::uint16_t>(second ? second->second : 0);
  a.tick_counter = b.civilian.actor.tick_counter;
  a.face = b.face;
  a.face_part = b.face_part;
  a.fear = {};
  // The kit supplies four fear values; columns 4 to 7 stay 0 from the line above.
  for (std::size_t k = 0; k < 4; ++k) a.fear[k] = b.values[k];
  a.attitude = {};
  a.message_kind = 0;
  // Must run before the caller's set_body_bits, or bits written there would be wiped.
  std::ranges::fill(a.bits_24.v, std::uint8_t{0});
}

// Resets the week values, records and memories that the copy brought from the old gang; size
// starts at 1.
void clear_counts(rec::Gang& r) {
  r.lawyer_weeks = 0;
  r.size = 1;
  for (std::uint32_t* f : {&r.legal_income, &r.illegal_income, &r.other_income, &r.wages, &r.f_500, &r.f_508,
                           &r.tax, &r.tax_paid, &r.f_504, &r.stock_weapon10, &r.stock_weapon9, &r.stock_weapon2,
                           &r.stock_weapon1, &r.stock_weapon3, &r.sightings, &r.turf_sightings, &r.ai_wants_car, &r.f_590,
                           &r.f_4d0, &r.record_blocks, &r.record_size, &r.record_net_worth, &r.record_income,
                           &r.milestones, &r.turf_people, &r.ai_hire_mask})
    *f = 0;
  // A present mode or hidden tax has its tag byte 1: its value goes.
  if (r.wage_mode.has_value()) *r.wage_mode = 0;
  r.ai_power = {};
  r.hostility_memory = {};
  r.running_for_mayor = r.won_election = r.out_of_game = 0;
  r.node_counts = {};
  r.shown_name = {};
  if (r.hidden_tax.has_value()) *r.hidden_tax = 0;
  // Clears the bits but keeps each grid's byte length, so the data still fits the dimensions
  // copied with it.
  for (auto* g : {&r.grid_a, &r.grid_b, &r.grid_c})
    g->data = formats::save::objects::GridBytes(std::vector<std::uint8_t>(g->data.size(), 0));
  r.pairs.clear();
}

// Attitude levels and weights of the bytes 0 to G - 1.
void set_attitudes(rec::Gang& r, const std::array<std::uint8_t, 8>& att, std::size_t G) {
  // The limits and weights match stance_of and weight_of in the attitudes code and must change
  // together: 122 gives level 1 and weight 2, 155 level 1 and weight 7, 188 level 2 and weight 12.
  // Slots from G up stay 0.
  r.f_490 = {};
  r.diplomacy_offer = {};
  r.last_stance = {};
  r.stance_weight = {};
  for (std::size_t s = 0; s < G; ++s) {
    const std::uint8_t b = att[s];
    const std::uint8_t level = b <= 155 ? 1 : b <= 188 ? 2 : b <= 221 ? 3 : 4;
    const auto weight = static_cast<std::uint8_t>(b <= 122 ? 2 : 2 + 5 * level);
    r.f_490[s] = 127;
    r.diplomacy_offer[s] = r.last_stance[s] = level;
    r.stance_weight[s] = weight;
  }
}

void look_up_names(const world::World& w, rec::Gang& r) {
  const std::size_t g = w.record_shift;
  const auto& bits = r.base.base.base.base.bits_24.v;
  // The name group sits at an offset that depends on record_shift, so a shorter bit array skips
  // the lookup; the gang name is still set below. The caller must make sure assets are loaded.
  if (bits.size() >= g + 12) {
    const std::uint8_t group = bits[g + 11] & 15;
    const bool second_list = (bits[g + 10] & 1) != 0;
    const auto& a = r.base.base.base.base;
    const auto first = w.assets->name_get(a.face, group, 1, second_list);
    const auto second = w.assets->name_get(a.face_part, group, 2, false);
    const auto nick = w.assets->name_get(r.base.nickname, group, 3, false);
    names::gang_init_names_from(r, first, second, nick, true);
  }
  names::gang_set_name(r);
}

}  // namespace

// Three runs of eight rows, the last byte being 0, 1 or 2 for the run. gang_profile depends on
// this order, since it finds a look's rows at 8 * look. The byte at index 4 is the attitude base.
const std::array<std::array<std::uint8_t, 7>, 24> PERSONALITIES = {{
    {10, 2, 0, 191, 63, 63, 0},   {10, 4, 2, 191, 126, 127, 0}, {10, 0, 1, 127, 80, 63, 0},
    {10, 12, 3, 191, 50, 127, 0}, {5, 2, 1, 63, 80, 191, 0},    {5, 4, 3, 63, 126, 127, 0},
    {5, 0, 0, 63, 126, 63, 0},    {0, 12, 1, 63, 100, 255, 0},  {10, 0, 2, 191, 63, 127, 1},
    {10, 12, 1, 191, 192, 63, 1}, {5, 4, 0, 191, 126, 191, 1},  {5, 8, 2, 63, 191, 63, 1},
    {5, 0, 3, 127, 126, 63, 1},   {5, 4, 2, 63, 63, 191, 1},    {0, 0, 0, 127, 192, 127, 1},
    {0, 8, 3, 63, 191, 127, 1},   {5, 2, 1, 127, 126, 127, 2},  {5, 0, 1, 63, 192, 127, 2},
    {0, 4, 1, 63, 192, 191, 2},   {0, 8, 1, 0, 255, 0, 2},      {0, 12, 1, 127, 192, 127, 2},
    {0, 8, 1, 63, 192, 63, 2},    {0, 4, 1, 0, 255, 191, 2},    {0, 0, 1, 63, 192, 127, 2},
}};

// Leadership counts four times: 60 and 25 score 160 and beat 100 and 10 with 140. On a tie the
// earlier one stays, and an empty group gives none. The result indexes the group, not the object
// store.
std::optional<std::size_t> pick_leader(std::span<const SplitHood> group) {
  std::optional<std::size_t> best;
  std::int32_t top = 0;
  for (std::size_t i = 0; i < group.size(); ++i) {
    const std::int32_t score = group[i].intelligence + 4 * group[i].leadership;
    if (!best || score > top) {
      best = i;
      top = score;
    }
  }
  return best;
}

// Draws once whatever the look, so the generator moves on equally in both cases. Look 1 with a
// draw of 13 gives row 8 + 5 = 13; a look above 2 can give any of the 24 rows.
std::uint8_t gang_profile(std::uint8_t look, core::rng::GameRng& rng) {
  const std::uint32_t r = rng.next();
  if (look <= 2) return static_cast<std::uint8_t>(8 * look + r % 8);
  return static_cast<std::uint8_t>(r % 24);
}

// Moves the vehicles out of the caller's list, so none is in both lists. Without `all` it is the
// front one, or nothing if the list is empty.
std::vector<ObjId> breakaway_vehicles(std::vector<ObjId>& vehicles, bool all) {
  std::vector<ObjId> out;
  if (all) {
    out.swap(vehicles);
  } else if (!vehicles.empty()) {
    out.push_back(vehicles.front());
    vehicles.erase(vehicles.begin());
  }
  return out;
}

// Returns an empty result when there is no free headquarters, no leader or no old gang record.
// `ids` and `group` must run in the same order, because the leader's index in `group` is used on
// `ids`. The caller's `ids` loses the leader and `old_tiles` loses the tiles handed over.
Created new_gang(world::World& w, ObjId old_gang, std::uint8_t look, std::uint32_t explosives,
                 std::vector<ObjId>& ids, std::span<const SplitHood> group, world::GangTiles& old_tiles,
                 std::uint32_t slot, std::uint8_t mode, ObjId first, const Clock& clock) {
  const auto leader = pick_leader(group);
  const auto hq = find_hq(w, old_tiles.tiles_1fc);
  if (!hq) return {};
  const Tile home = hq->first;
  if (auto* k = k2_of(tc::tile_mut(w, hq->second.first, hq->second.second))) k->business = HQ_BUSINESS;
  if (!leader || *leader >= ids.size()) return {};
  const ObjId leader_id = ids[*leader];
  // The leader becomes the gang object itself, so he must not be attached as a member in the loop
  // at the end.
  ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(*leader));

  // A look stored for the slot wins over the argument. A stored 3 also counts, and then makes
  // gang_profile choose among all rows.
  if (slot < w.week_state.slot_looks.size() && w.week_state.slot_looks[slot] < 4) look = w.week_state.slot_looks[slot];
  const auto& row = PERSONALITIES[gang_profile(look, w.rng)];
  const auto boss = boss_base(w);
  // The home goes into the new gang's own list further down; leaving it here would list it for
  // both gangs.
  tc::list_remove(old_tiles.tiles_1fc, home);

  const std::size_t n = w.gang_slots.size();
  // Capped at 8, the length of the per-slot arrays below.
  const std::size_t G = std::min<std::size_t>(w.gang_bytes(), 8);
  std::array<std::uint8_t, 8> others{};
  for (std::size_t s = 0; s < std::min<std::size_t>(n, 8); ++s)
    if (const auto* g = gang_rec(w, w.gang_slots[s].gang)) others[s] = g->personality[4];
  std::array<bool, 8> computer{};
  for (std::size_t s = 0; s < G; ++s) computer[s] = w.computer_gangs[s] != 0;
  if (computer[0]) w.week_state.turn_bytes[0] = 1;

  const auto* old = gang_rec(w, old_gang);
  if (!old) return {};
  // The new record starts as a full copy, so every field not reset below is inherited. If no boss
  // could be drawn, the old boss's person fields remain as well.
  rec::Gang r = *old;
  std::ranges::copy(row, r.personality.begin());
  clear_counts(r);
  r.start_clock = clock ? clock() : 1000;
  auto& actor = r.base.base.base.base;
  if (boss) {
    set_boss(r, *boss);
    sim::people::person::body_bits::set_body_bits(r, w.record_shift, boss->body, boss->look);
  }
  // The low bits hold the slot, as in the members' flags below: slot 2 gives 0xF02.
  r.base.flags = slot + 0xF00;
  actor.game_id = w.person_counter++;
  actor.base.kind = BOSS_KIND;
  world::set_life_state(actor, 0);

  // Slot 0 alone decides whether the drawn base or OWN_VALUE is used.
  const std::uint8_t own = computer[0] ? row[4] : OWN_VALUE;
  if (!computer[0]) r.personality[4] = OWN_VALUE;
  std::array<std::uint8_t, 8> att{};
  // The base sum is divided before scaling, giving steps of 33: 126 and 126 give 188, 126 and 80
  // give 155. Two computer gangs get 122 whatever their bases.
  for (std::size_t s = 0; s < G; ++s)
    att[s] = computer[0] && computer[s] ? 122 : static_cast<std::uint8_t>(122 + 33 * ((others[s] + own) / 126));
  set_attitudes(r, att, G);

  r.cash = static_cast<std::uint32_t>(w.week_state.new_gang_cash);
  r.allowance = static_cast<std::uint32_t>(w.week_state.new_gang_cash / 2);
  actor.hostility = {};
  for (std::size_t s = 0; s < G; ++s) actor.hostility[s] = att[s];
  // Comes after the loop, which has just written this column like the others.
  if (slot < G) actor.hostility[slot] = BOSS_LEAST;
  r.gang_index = static_cast<std::uint8_t>(slot);
  r.stock_explosives = explosives;

  ai::goal_tree::GoalTree tree;
  tree.set_root(ROOT_GOAL);
  r.tree = ai::goal_tree::saved(tree);
  // The counts must come from the same tree as the saved nodes; clear_counts has zeroed the copied
  // ones.
  r.node_counts = ai::goal_tree::saved_counts(tree);

  const auto W = static_cast<std::uint32_t>(w.city_width()), H = static_cast<std::uint32_t>(w.city_height());
  // The copied grids are widened for cities above 40 by 32 blocks when the switch is on. The third
  // grid is kept per tile, hence the factor 5: a 50 by 40 city needs 250 by 200.
  if ((W > 40 || H > 32) && map::map_size::fan_fix_fl1()) {
    map::map_size::widen_grid(r.grid_a, W, H);
    map::map_size::widen_grid(r.grid_b, W, H);
    map::map_size::widen_grid(r.grid_c, 5 * W, 5 * H);
  }
  // Runs after set_boss and set_body_bits, because the names are looked up from the face, nickname
  // and body bits they write.
  if (boss && w.assets) look_up_names(w, r);
  for (auto* p : {&r.pos_2d0, &r.pos_2d6}) {
    p->x = static_cast<std::int16_t>(home.x);
    p->y = static_cast<std::int16_t>(home.y);
  }

  // The leader's own object is given up here, since the gang record now carries a person's data
  // for the boss.
  actions::detach(w, leader_id);
  actions::retire(w, leader_id);
  // The record is moved into the store, so `r` must not be used after this line.
  const ObjId id = w.add_object(Class::Gang, world::object::ObjData(std::move(r)));
  law::patrol::officer::set_link(w, id, world::link_names::TREE_AT_4, id);

  if (slot < n) {
    if (slot >= 8) base::fatal(base::cat("breakaway: gang slot ", slot, " past 7"));
    auto& gs = w.gang_slots[slot];
    const ObjId prev = gs.gang;
    // The slot's previous gang is removed unless it is the gang being split or, in mode 1,
    // `first`, which is still passed to set_controller_on below.
    const bool kept = prev == old_gang || (mode != MODE_FIRST && mode == 1 && prev == first);
    if (!kept && prev < w.objects.size() && prev != id) sim::gangs::remove_object(w, prev);
    gs.gang = id;
    // Starts with empty tile lists so that none of the previous gang's tiles carry over; the
    // headquarters is the first entry.
    gs.tiles = {};
    w.week_state.alive[slot] = 1;
    gs.tiles.tiles_1fc.push_back(home);
  } else if (slot == 4) {
    w.player_pointer.mode = 1;
    w.player_pointer.offset = 1;
  }
  map::gang_bits::hood_know_all(w, id);

  if (const auto at = succession::tile_place(w, home)) {
    std::optional<Tile> partner;
    auto& t = tc::tile_mut(w, at->first, at->second);
    if (auto* k = std::get_if<city::body::Kind2>(&t.body)) {
      k->k2.business = HQ_BUSINESS;
      // A Kind2 body names a second tile in rec_56, which is handed over below; for other bodies
      // `partner` stays empty.
      partner = Tile{k->k2.rec_56.a, k->k2.rec_56.b};
    }
    const auto map = w.place_map_shared();
    if (mode == MODE_FIRST)
      tc::set_controller_on(w, map, at->first, at->second, true, id);
    else
      tc::set_controller_on(w, map, at->first, at->second, mode == 1, first);
    const auto pat = partner ? succession::tile_place(w, *partner) : std::nullopt;
    if (pat && tc::tile_at(w, pat->first, pat->second).base.own_kind == SEEN_TILE) {
      const Tile lp = tc::list_pos(w, pat->first, pat->second);
      const auto same = [&](const Tile& q) { return q.x == lp.x && q.y == lp.y; };
      // The tile leaves both lists of the old gang before it joins the new one, so the two gangs
      // do not both list it.
      std::erase_if(old_tiles.tiles_1dc, same);
      std::erase_if(old_tiles.tiles_21c, same);
      if (slot < n) {
        auto& l1 = w.gang_slots[slot].tiles.tiles_1dc;
        // The test keeps the tile from being listed twice.
        if (std::ranges::none_of(l1, same)) l1.push_back(lp);
      }
      tc::set_controller_on(w, map, pat->first, pat->second, true, id);
    }
  }

  // The leader is already gone from `ids`, so these are the followers. Each is attached to the new
  // gang; for classes 20 to 25 the low five flag bits are replaced by the slot and the rest kept:
  // 0xF01 with slot 2 becomes 0xF02.
  for (const ObjId h : ids) {
    actions::attach(w, h, id, world::link_names::HOODS_A);
    world::person_links::set_gang(w, h, id);
    if (gangster(w.obj(h).cls))
      if (auto* hb = w.obj_mut(h).data.part<rec::HoodBase>()) hb->flags = (hb->flags & ~31u) | (slot & 31u);
  }
  return {true, id};
}

}  // namespace sim::gangs::breakaway
