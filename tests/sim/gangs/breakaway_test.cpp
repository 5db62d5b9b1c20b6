#include "sim/gangs/breakaway.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/save/objects/gang.hpp"
#include "sim/ai/goal_tree.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/people/spawn.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/people/person/init.hpp"
#include "sim/people/person/kit_world.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/support/kit_fx.hpp"
#include "sim/support/rules_fx.hpp"
#include "sim/world/world.hpp"

namespace {

namespace ba = sim::gangs::breakaway;
namespace rec = formats::save::objects::person;
namespace city = formats::save::city;
namespace tc = sim::map::tile_controller;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjData;
using sim::world::object::ObjId;
using sim::world::object::Owner;
using Tile = sim::world::GangTiles::Tile;

// A 4 x 4-block city; the old gang (object 0) in slot 0 and a rival
// (object 1, personality byte 4 = 100) in slot 1 of four; three hoods of
// the old gang; the old gang's list 2 holds a shop (2, 2) with its partner
// tile (3, 2) and a building (7, 7) already damaged.
struct Town {
  World w = city_fx::city_of(4, 4);
  ObjId hoods[3] = {};
  std::vector<ObjId> ids;
  std::vector<ba::SplitHood> group;
  sim::world::GangTiles old;

  Town() {
    for (std::uint8_t g = 0; g < 2; ++g) w.add_object(Class::Gang, ObjData(rules_fx::gang_record(g, 4, 4)));
    auto& og = gang(0);
    og.cash = 5000;
    og.wages = 70;
    og.stock_weapon1 = 3;
    og.size = 9;
    og.pairs.push_back({1, 2, 3, 4, 5, 6, 7, 8});
    og.grid_a = og.grid_b;
    og.grid_a.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>(2, 0xFF));
    og.stance[1] = 3;
    gang(1).personality[4] = 100;
    w.gang_slots.resize(4);
    w.gang_slots[0].gang = 0;
    for (std::size_t s = 1; s < 4; ++s) w.gang_slots[s].gang = 1;
    for (std::uint32_t i = 0; i < 3; ++i) {
      rec::Hood h;
      h.base.intelligence = static_cast<std::uint8_t>(50 + 10 * i);
      h.base.flags = 0x40;
      hoods[i] = w.add_object(Class::Hood, ObjData(h));
      ids.push_back(hoods[i]);
      group.push_back({100, 0, 0, static_cast<std::uint8_t>(50 + 10 * i), 0});
    }
    shop(2, 2, 10, 3, 2);
    city_fx::tile(w, 3, 2).base.own_kind = 3;
    shop(7, 7, 10, 0, 0);
    std::get<city::body::Kind2>(city_fx::tile(w, 7, 7).body).building.bits_38_a = 2;
    old.tiles_1fc = {{7, 7}, {2, 2}};
    old.tiles_1dc = {{3, 2}, {1, 1}};
    old.tiles_21c = {{3, 2}};
    w.week_state.new_gang_cash = 801;
    w.rng.state = 4242;
    w.reindex();
  }
  rec::Gang& gang(ObjId g) { return *w.obj_mut(g).data.get<Class::Gang>(); }
  void shop(std::uint32_t x, std::uint32_t y, std::uint8_t business, std::uint16_t px, std::uint16_t py) {
    city::body::Kind2 k;
    k.k2.business = business;
    k.k2.rec_56.a = px;
    k.k2.rec_56.b = py;
    city_fx::tile(w, x, y).body = k;
  }
  ba::Created make(std::uint32_t slot = 0, std::uint8_t mode = ba::MODE_FIRST, ObjId first = 0) {
    return ba::new_gang(w, 0, 3, 44, ids, group, old, slot, mode, first, [] { return 777u; });
  }
};

std::uint8_t b54(World& w, std::uint32_t x, std::uint32_t y) {
  return std::get<city::body::Kind2>(city_fx::tile(w, x, y).body).k2.business;
}
std::optional<ObjId> controller(const World& w, std::uint32_t x, std::uint32_t y) {
  return tc::controller_of(w, (y / 5) * 4 + x / 5, x % 5 + 5 * (y % 5));
}

TEST(Breakaway, FoundsTheGangInTheOldSlot) {
  Town t;
  t.w.computer_gangs = {1, 1, 0, 0};
  const std::uint32_t look_draw = sim::core::rng::GameRng{t.w.rng.state}.next();
  const std::uint64_t before = t.w.rng.drawn;
  const auto made = t.make();
  ASSERT_TRUE(made.created);
  const ObjId g = made.id;
  EXPECT_EQ(t.w.rng.drawn - before, 1u);  // the look draw only: no assets, no boss base
  const auto& r = t.gang(g);
  const auto& row = ba::PERSONALITIES[look_draw % 24];
  EXPECT_TRUE(std::equal(row.begin(), row.end(), r.personality.begin()));

  // The leader (highest intelligence) retired; the other two are its hoods.
  EXPECT_EQ(t.w.obj(t.hoods[2]).data.actor()->bits_24b, 3);
  EXPECT_EQ(t.ids, (std::vector<ObjId>{t.hoods[0], t.hoods[1]}));
  const auto kids = t.w.obj(g).child_list("hoods_a");
  EXPECT_EQ(std::vector<ObjId>(kids.begin(), kids.end()), t.ids);
  for (const ObjId h : t.ids) {
    EXPECT_EQ(t.w.obj(h).link("+0x74")->to(), g);
    EXPECT_EQ(t.w.obj(h).data.part<rec::HoodBase>()->flags, 0x40u);  // slot 0 in the low five bits
  }

  // The headquarters: the free shop, not the damaged building.
  EXPECT_EQ(t.old.tiles_1fc, (std::vector<Tile>{{7, 7}}));
  EXPECT_EQ(t.w.gang_slots[0].gang, g);
  EXPECT_EQ(t.w.gang_slots[0].tiles.tiles_1fc, (std::vector<Tile>{{2, 2}}));
  EXPECT_EQ(r.pos_2d0.x, 2);
  EXPECT_EQ(r.pos_2d6.y, 2);
  EXPECT_EQ(controller(t.w, 2, 2), g);
  // Its partner tile (seen, own_kind 3) moves from the old lists 1 and 3 to the slot's list 1.
  EXPECT_EQ(controller(t.w, 3, 2), g);
  EXPECT_EQ(t.old.tiles_1dc, (std::vector<Tile>{{1, 1}}));
  EXPECT_TRUE(t.old.tiles_21c.empty());
  EXPECT_EQ(t.w.gang_slots[0].tiles.tiles_1dc, (std::vector<Tile>{{3, 2}}));
  EXPECT_EQ(t.w.week_state.turn_bytes[0], 1);

  // The record: a copy of the old gang's with the week's figures cleared.
  EXPECT_EQ(r.cash, 801u);
  EXPECT_EQ(r.allowance, 400u);
  EXPECT_EQ(r.stock_explosives, 44u);
  EXPECT_EQ(r.stock_weapon1, 0u);
  EXPECT_EQ(r.wages, 0u);
  EXPECT_EQ(r.size, 1u);
  EXPECT_EQ(r.start_clock, 777u);
  EXPECT_TRUE(r.pairs.empty());
  EXPECT_EQ(r.grid_a.data.bytes(), (std::vector<std::uint8_t>{0, 0}));
  EXPECT_EQ(r.stance[1], 3);
  EXPECT_EQ(r.gang_index, 0);
  EXPECT_EQ(r.base.flags, 0xF00u);
  EXPECT_EQ(r.base.base.base.base.base.kind, 30);
  ASSERT_TRUE(r.tree.root);
  EXPECT_EQ(r.tree.root->head.kind_word & 0xFF, 49u);
  EXPECT_EQ(t.w.obj(g).link("tree.+0x4")->to(), g);

  // Attitudes: both computer gangs 122; slots 2 and 3 from byte 4 of their
  // gang (the rival's 100) and the row's own value.
  const std::uint8_t own = row[4];
  const auto other = static_cast<std::uint8_t>(122 + 33 * ((100 + own) / 126));
  const std::uint8_t expect[4] = {106, 122, other, other};
  for (std::size_t s = 0; s < 4; ++s) {
    EXPECT_EQ(r.base.base.base.base.hostility[s], expect[s]) << s;
    EXPECT_EQ(r.f_490[s], 127);
  }
  EXPECT_EQ(r.f_490[4], 0);
  EXPECT_EQ(r.diplomacy_offer[0], 1);
  EXPECT_EQ(r.stance_weight[0], 2);
}

// The game state's new-gang values as the load reads them: the look kind
// is the opponents choice, a slot's look its difficulty byte (255 without
// one), the cash the start cash, no explosives. A gang founded with them
// takes its slot's look when below 4, else the look kind.
TEST(Breakaway, GameStateValuesFromTheSetUp) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> difficulty;
    std::uint8_t opponents;
    std::uint32_t band;  // the personality rows the look draw may give
  };
  const Case cases[] = {
      {"slot look 2", {2, 0}, 1, 16},
      {"slot look 4 falls back to the opponents choice", {4}, 1, 8},
      {"no slot look: the opponents choice", {}, 0, 0},
  };
  for (const Case& c : cases) {
    Town t;
    t.w.game.settings.economy_opponents = 0x00050002u | std::uint32_t{c.opponents} << 8;
    t.w.game.settings.start_cash = 5000;
    t.w.difficulty_bytes = c.difficulty;
    t.w.week_state.new_gang_explosives = 9;
    sim::lifecycle::new_gang_values(t.w);
    const auto& ws = t.w.week_state;
    EXPECT_EQ(ws.default_look, c.opponents) << c.what;
    EXPECT_EQ(ws.new_gang_cash, 5000) << c.what;
    EXPECT_EQ(ws.new_gang_explosives, 0u) << c.what;
    for (std::size_t i = 0; i < 8; ++i)
      EXPECT_EQ(ws.slot_looks[i], i < c.difficulty.size() ? c.difficulty[i] : 0xFF) << c.what << " " << i;
    const std::uint32_t look_draw = sim::core::rng::GameRng{t.w.rng.state}.next();
    const auto made = ba::new_gang(t.w, 0, ws.default_look, ws.new_gang_explosives, t.ids, t.group, t.old, 0,
                                   ba::MODE_FIRST, 0, [] { return 777u; });
    ASSERT_TRUE(made.created) << c.what;
    const auto& r = t.gang(made.id);
    const auto& row = ba::PERSONALITIES[c.band + look_draw % 8];
    // Byte 4 is the human slot's own value, not the row's.
    for (std::size_t i = 0; i < row.size(); ++i)
      if (i != 4) {
        EXPECT_EQ(r.personality[i], row[i]) << c.what << " " << i;
      }
    EXPECT_EQ(r.cash, 5000u) << c.what;
    EXPECT_EQ(r.allowance, 2500u) << c.what;
    EXPECT_EQ(r.stock_explosives, 0u) << c.what;
  }
}

// Attitude bytes to levels and weights at the band edges, through a human
// slot 0 (own value 126) and a rival's byte 4.
TEST(Breakaway, AttitudeBands) {
  struct Case {
    std::uint8_t rival;
    std::uint8_t att, level, weight;
  };
  for (const Case c : {Case{0, 155, 1, 7}, Case{126, 188, 2, 12}, Case{252, 221, 3, 17}, Case{255, 221, 3, 17}}) {
    Town t;
    t.gang(1).personality[4] = c.rival;
    const auto made = t.make();
    ASSERT_TRUE(made.created);
    const auto& r = t.gang(made.id);
    EXPECT_EQ(r.personality[4], 126);
    EXPECT_EQ(r.base.base.base.base.hostility[1], c.att) << int(c.rival);
    EXPECT_EQ(r.last_stance[1], c.level) << int(c.rival);
    EXPECT_EQ(r.stance_weight[1], c.weight) << int(c.rival);
  }
}

TEST(Breakaway, GangsNotMade) {
  // No free building in list 2: nothing changes, nothing is drawn.
  {
    Town t;
    t.old.tiles_1fc = {{7, 7}, {30, 30}};
    const auto state = t.w.rng.state;
    EXPECT_FALSE(t.make().created);
    EXPECT_EQ(t.w.rng.state, state);
    EXPECT_EQ(t.old.tiles_1fc.size(), 2u);
    EXPECT_EQ(t.ids.size(), 3u);
  }
  // An empty group: a fallback candidate (not yet a headquarters) is marked.
  {
    Town t;
    t.shop(2, 2, 4, 0, 0);
    t.ids.clear();
    t.group.clear();
    const auto state = t.w.rng.state;
    EXPECT_FALSE(t.make().created);
    EXPECT_EQ(b54(t.w, 2, 2), 10);
    EXPECT_EQ(t.w.rng.state, state);
    EXPECT_EQ(t.old.tiles_1fc.size(), 2u);
  }
  // An old object that is not a gang: the leader, the look draw and the
  // headquarters are gone from the lists; no new object.
  {
    Town t;
    t.w.computer_gangs = {1, 0, 0, 0};
    const auto objects = t.w.objects.size();
    const auto made = ba::new_gang(t.w, t.hoods[0], 3, 0, t.ids, t.group, t.old, 0, ba::MODE_FIRST, 0, {});
    EXPECT_FALSE(made.created);
    EXPECT_EQ(t.w.objects.size(), objects);
    EXPECT_EQ(t.ids.size(), 2u);
    EXPECT_EQ(t.old.tiles_1fc, (std::vector<Tile>{{7, 7}}));
    EXPECT_EQ(t.w.week_state.turn_bytes[0], 1);
  }
}

// A lone hood leads and retires: the gang is made without hoods. In slot 4
// of four slots no slot refers to it and the player pointer is damaged.
TEST(Breakaway, LoneLeaderInSlotFour) {
  Town t;
  t.ids.resize(1);
  t.group.resize(1);
  const auto made = t.make(4);
  ASSERT_TRUE(made.created);
  EXPECT_TRUE(t.w.obj(made.id).child_list("hoods_a").empty());
  EXPECT_EQ(t.w.obj(t.hoods[0]).data.actor()->bits_24b, 3);
  for (const auto& s : t.w.gang_slots) EXPECT_NE(s.gang, made.id);
  EXPECT_EQ(t.w.player_pointer, (sim::world::PlayerPointer{1, 1}));
  EXPECT_EQ(t.gang(made.id).gang_index, 4);
  EXPECT_EQ(controller(t.w, 2, 2), made.id);
}

// The second gang of a pass: its slot's previous gang goes unless it is the
// old gang or the first breakaway gang; its headquarters is controlled by
// the first gang when that was made, and cleared otherwise.
TEST(Breakaway, SecondGangOfAPass) {
  struct Case {
    std::uint8_t mode;
    bool first_is_prev;
    bool prev_kept;
    bool controlled_by_first;
  };
  for (const Case c : {Case{1, true, true, true}, Case{1, false, false, true}, Case{0, true, false, false}}) {
    Town t;
    const ObjId first = t.w.add_object(Class::Gang, ObjData(rules_fx::gang_record(2, 4, 4)));
    const ObjId prev = c.first_is_prev ? first : 1;
    t.w.gang_slots[2].gang = prev;
    t.w.reindex();
    const auto made = t.make(2, c.mode, first);
    ASSERT_TRUE(made.created);
    EXPECT_EQ(t.w.gang_slots[2].gang, made.id);
    EXPECT_EQ(t.w.is_dead(prev), !c.prev_kept) << int(c.mode) << c.first_is_prev;
    EXPECT_EQ(controller(t.w, 2, 2), c.controlled_by_first ? std::optional<ObjId>(first) : std::nullopt);
    EXPECT_EQ(t.w.week_state.alive[2], 1);
  }
}

// With the game assets and the person kit the boss is drawn after the look
// draw, exactly as the person routine draws him, and named after his names.
TEST(Breakaway, BossDrawnFromThePersonKit) {
  const auto prepare = [](Town& t) {
    t.w.saved_layout = true;
    t.w.assets = kit_fx::assets(64);
    t.w.assets->nickname_count = 3;
    for (std::size_t i = 0; i < t.w.tables.constants.items.size(); ++i)
      t.w.tables.constants.items[i] = static_cast<std::int32_t>(1 + i % 7);
    for (auto& pair : t.w.names_used.slots.v)
      for (auto& b : pair.v) b = formats::save::names_used::PairBitmap{4, 2, {0}};
    const auto text = [](std::string s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    // Every index names "<list><index>".
    const auto list = [&](char tag) {
      std::vector<std::vector<std::uint8_t>> l;
      for (int i = 0; i < 256; ++i) l.push_back(text(tag + std::to_string(i)));
      return l;
    };
    t.w.assets->first_names.assign(16, {list('F'), list('S')});
    t.w.assets->last_names.assign(16, list('L'));
    t.w.assets->nicknames = list('N');
    t.w.person_counter = 900;
  };
  Town t, ref;
  prepare(t);
  prepare(ref);

  // The expected boss: one look draw, then the hood base of kind 30.
  ref.w.rng.next();
  auto kit = sim::people::spawn::person_kit(ref.w);
  ASSERT_TRUE(kit);
  const auto views = ref.w.assets->views();
  sim::world::assets::KitWorld kw{*kit, views};
  auto persons = sim::people::person::KitPersons::make(kw);
  ASSERT_TRUE(persons);
  const std::array<std::int32_t, 6> six = {kit->consts_b[0], kit->consts_b[1], kit->consts_b[2],
                                           kit->consts_b[3], kit->consts_c[0], kit->consts_c[1]};
  const auto b = sim::people::person::hoodbase_init((*persons)->world(), 30, six, 3, true, 106, ref.w.rng);
  const std::uint32_t id_after = kit->next_id;

  const auto made = t.make();
  ASSERT_TRUE(made.created);
  EXPECT_EQ(t.w.rng.state, ref.w.rng.state);
  const auto& r = t.gang(made.id);
  const auto& hb = r.base;
  const auto& a = hb.base.base.base;
  EXPECT_EQ(hb.nickname, b.pick);
  EXPECT_EQ(hb.intelligence, b.last);
  EXPECT_EQ(hb.loyalty, b.extra);
  EXPECT_EQ(hb.turf_slot, 15);
  EXPECT_EQ(a.face, b.face);
  EXPECT_EQ(a.face_part, b.face_part);
  EXPECT_EQ(a.tick_counter, b.civilian.actor.tick_counter);
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(a.fear[k], b.values[k]);
  EXPECT_EQ(a.fear[4], 0);
  EXPECT_EQ(a.game_id, id_after);
  EXPECT_EQ(t.w.person_counter, id_after + 1);  // the id is taken: the next person gets another
  EXPECT_EQ(hb.base.street_kind, b.civilian.work ? 41 : 54);
  EXPECT_EQ(hb.base.bits_64[2], 6);
  EXPECT_EQ(hb.base.bits_64[10], 1);

  // The display name is the first name's initial and the second name.
  const std::size_t s = t.w.record_shift;
  const auto group = static_cast<std::uint8_t>(a.bits_24.v.at(s + 11) & 15);
  const bool second = (a.bits_24.v.at(s + 10) & 1) != 0;
  const auto first = t.w.assets->name_get(a.face, group, 1, second);
  const auto last = t.w.assets->name_get(a.face_part, group, 2, false);
  std::string expect;
  if (first && !first->empty()) {
    expect = std::string(1, static_cast<char>((*first)[0])) + ". ";
    if (last) expect += std::string(last->begin(), last->end());
  }
  EXPECT_FALSE(expect.empty());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.shown_name.data())), expect);
  // The headquarters position is written after the name.
  EXPECT_EQ(r.pos_2d0.x, 2);
}

}  // namespace
