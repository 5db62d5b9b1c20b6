// The gang week update on small worlds: the whole update for its paths,
// and the figures, the bribes' money and the stored books one by one.
#include "sim/week/gang_week.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "sim/core/divergence.hpp"
#include "sim/law/election_week.hpp"
#include "sim/people/hoods.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::week;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjId;
namespace city = formats::save::city;
namespace ew = sim::law::election_week;

// The constant that divides a running gang's campaign cost.
constexpr std::size_t CAMPAIGN_DIVISOR = 121;

// Two gang slots (G = 2) over a 2 x 2 block city; objects 2 and 3 are the
// first gang's accountant and lieutenant; the campaign divisor 1. The first
// gang's headquarters stands at (0, 0).
World city2() {
  std::vector<sim::world::object::Object> objs;
  objs.push_back(world_fx::obj(Class::Gang, 900));
  objs.push_back(world_fx::obj(Class::Gang, 901));
  objs.push_back(world_fx::obj(Class::Accountant, 902));
  objs.push_back(world_fx::obj(Class::Lieutenant, 903));
  objs[0].children.push_back({"t1a", {2}});
  objs[0].children.push_back({"t1f_a", {3}});
  World w = world_fx::world_of(std::move(objs));
  w.gang_slots.resize(2);
  w.gang_slots[0].gang = 0;
  w.gang_slots[1].gang = 1;
  w.computer_gangs = {0, 1};
  w.game.city.width = 2;
  w.game.city.height = 2;
  std::vector<city::Block> blocks(4);
  blocks[0].tiles[0].base.own_kind = 2;
  w.game.city.blocks = city::Blocks(std::move(blocks));
  w.tables.constants.items[CAMPAIGN_DIVISOR] = 1;
  return w;
}

auto& gang(World& w, ObjId id) { return *w.objects.at_mut(id).data.get<Class::Gang>(); }
auto& actor(World& w, ObjId id) { return *w.objects.at_mut(id).data.actor(); }

Outcome run(World& w, std::uint32_t slot = 0) {
  Figures f{};
  return gang_week_update(w, slot, f, false, false);
}

// The paths of the update: its status, whether the intel values were
// written (the week's first steps), whether the gang died, and the
// suspicion's decay (the whole update only).
TEST(GangWeek, Paths) {
  struct Case {
    const char* name;
    std::uint8_t out_of_game, life, hq_b7;
    bool intel, whole;
    std::uint8_t want_life;
    PhaseStatus status;
  };
  const Case cases[] = {
      {"in the game", 0, 0, 2, true, true, 0, PhaseStatus::Done},
      {"out of the game", 1, 0, 2, false, false, 0, PhaseStatus::Done},
      {"life state set", 0, 3, 2, false, false, 3, PhaseStatus::Skipped},
      {"headquarters lost", 0, 0, 3, true, false, 2, PhaseStatus::Done},
  };
  constexpr std::uint32_t UNSET = 0xDEAD;
  for (const Case& c : cases) {
    World w = city2();
    gang(w, 0).out_of_game = c.out_of_game;
    actor(w, 0).bits_24b = c.life;
    gang(w, 0).base.suspicion = 15;
    w.game.city.blocks.get_mut(0)->tiles[0].base.own_kind = c.hq_b7;
    w.gang_pair_values[1] = UNSET;
    EXPECT_EQ(run(w).status, c.status) << c.name;
    EXPECT_EQ(w.gang_pair_values[1] != UNSET, c.intel) << c.name;
    EXPECT_EQ(actor(w, 0).bits_24b, c.want_life) << c.name;
    EXPECT_EQ(gang(w, 0).base.suspicion, c.whole ? 14 : 15) << c.name;
  }
}

// A gang with nobody left asks for a new hood; the small world has no
// assets to make one.
TEST(GangWeek, NoNewHoodForAnEmptyGangIsPartial) {
  World w = city2();
  EXPECT_EQ(run(w).status, PhaseStatus::Done);  // its lieutenant is left
  w.dead.insert(3);
  EXPECT_EQ(run(w), (Outcome{PhaseStatus::Partial, NOTE_NO_RECRUIT}));
}

TEST(GangWeek, SuspicionAndHostilityDecay) {
  struct Case {
    std::int16_t suspicion, want;
  };
  for (const Case& c : {Case{15, 14}, {5, 5}, {-3, 0}, {-30, 0}, {100, 90}}) {
    World w = city2();
    gang(w, 0).base.suspicion = static_cast<std::uint16_t>(c.suspicion);
    actor(w, 0).hostility.v = {95, 120, 130, 91, 0, 0, 0, 0};
    (void)run(w);
    EXPECT_EQ(static_cast<std::int16_t>(gang(w, 0).base.suspicion), c.want) << c.suspicion;
    // G = 2: bytes 2 and up are left alone; 91 to 105 rise to 106.
    EXPECT_EQ(actor(w, 0).hostility.v, (std::array<std::uint8_t, 8>{106, 116, 130, 91, 0, 0, 0, 0}));
  }
  for (auto [before, after] : {std::pair<int, int>{90, 90}, {91, 106}, {105, 106}, {110, 106}, {111, 107}, {255, 251}}) {
    World w = city2();
    actor(w, 0).hostility.v[1] = static_cast<std::uint8_t>(before);
    (void)run(w);
    EXPECT_EQ(actor(w, 0).hostility.v[1], after) << before;
  }
}

// Territory bits over blocks 0 and 3 of the 2 x 2 grid (1001 0000): land
// values 10 and 1034; block 1 is outside.
void campaign_blocks(World& w) {
  auto& b = w.game.city.blocks;
  b.get_mut(0)->land_value = 10;
  b.get_mut(3)->b_69 = 4;  // 1024
  b.get_mut(3)->land_value = 10;
  b.get_mut(1)->b_6f = 1;
  gang(w, 0).grid_b = {2, 2, formats::save::objects::GridBytes({0x90})};
}

// The campaign sum and the money left for the bribes, then the whole
// update, which takes the divisor from the constants: a running gang pays
// its campaign out of its cash (500), or drops out of the race.
TEST(GangWeek, CampaignSumCostAndPayment) {
  struct Case {
    const char* name;
    std::uint8_t running;
    std::uint32_t divisor, want_money;
    std::int32_t want_sum;
    bool noted;
    std::uint32_t want_cash, want_paid;
    std::uint8_t want_running;
  };
  const Case cases[] = {
      {"not running", 0, 10, 500, 0, false, 500, 0, 0},
      {"pays", 1, 10, 500 - 1044 / 10, 1044, false, 500 - 104, 104, 1},
      {"cannot pay", 1, 1, 500, 1044, false, 500, 0, 0},
      {"divisor 0", 1, 0, 500, 1044, true, 500, 0, 1},
  };
  for (const Case& c : cases) {
    World w = city2();
    campaign_blocks(w);
    gang(w, 0).running_for_mayor = c.running;
    gang(w, 0).cash = 500;
    BookFigures f = book_figures(w, 0);
    EXPECT_EQ(f.campaign_sum, c.want_sum) << c.name;
    EXPECT_EQ(f.running, c.running != 0) << c.name;
    f.campaign_divisor = c.divisor;
    auto notes = sim::core::divergence::count(NOTE_CAMPAIGN_DIVISOR);
    EXPECT_EQ(bribe_money(500, f), c.want_money) << c.name;
    EXPECT_EQ(sim::core::divergence::count(NOTE_CAMPAIGN_DIVISOR) - notes, c.noted ? 1u : 0u) << c.name;

    w.tables.constants.items[CAMPAIGN_DIVISOR] = static_cast<std::int32_t>(c.divisor);
    notes = sim::core::divergence::count(NOTE_CAMPAIGN_DIVISOR);
    EXPECT_EQ(run(w).status, PhaseStatus::Done) << c.name;
    EXPECT_EQ(gang(w, 0).cash, c.want_cash) << c.name;
    EXPECT_EQ(gang(w, 0).f_504, c.want_paid) << c.name;
    EXPECT_EQ(gang(w, 0).running_for_mayor, c.want_running) << c.name;
    EXPECT_EQ(sim::core::divergence::count(NOTE_CAMPAIGN_DIVISOR) != notes, c.noted) << c.name;
  }
}

TEST(GangWeek, BookFiguresFromTheSlotAndItsAccountant) {
  struct Case {
    std::uint32_t slot;
    std::uint8_t level;
    std::vector<std::uint8_t> table;
    std::uint8_t want_class, want_flag;
    std::uint16_t want_word;
    bool human;
  };
  const Case cases[] = {
      {0, 0, {}, 0, 0, 256 * 7 + 1, true}, {0, 3, {}, 1, 0, 256 * 7 + 1, true},
      {0, 0, {2, 2}, 2, 0, 256 * 7 + 1, true}, {0, 2, {4, 0}, 2, 0, 256 * 7 + 1, true},
      {1, 1, {0, 0}, 0, 2, 0, false},
  };
  for (const Case& c : cases) {
    World w = city2();
    w.level = c.level;
    w.difficulty_bytes = c.table;
    auto& acc = *w.objects.at_mut(2).data.get<Class::Accountant>();
    acc.base.intelligence = 7;
    acc.keeps_cut = 5;
    const BookFigures f = book_figures(w, c.slot);
    EXPECT_EQ(f.difficulty_class, c.want_class) << c.slot << " " << int(c.level);
    EXPECT_EQ(f.accountant_flag, c.want_flag);
    EXPECT_EQ(f.accountant_word, c.want_word);
    EXPECT_EQ(f.human, c.human);
  }
}

TEST(GangWeek, TallyOfPresenceSizeAndProperty) {
  World w = city2();
  auto& blocks = w.game.city.blocks;
  blocks.get_mut(0)->presence.v[0] = 1;
  blocks.get_mut(2)->presence.v[0] = 1;
  blocks.get_mut(3)->presence.v[1] = 1;  // the other gang's
  w.gang_slots[0].tiles.tiles_1fc = {{0, 0}, {6, 1}};
  const BookTally t = book_tally(w, 0);
  EXPECT_EQ(t.present, 2u);
  EXPECT_EQ(t.size, sim::people::hoods::slot_size(w, 0));
  EXPECT_EQ(t.tiles, w.gang_slots[0].tiles.tiles_1fc);
  // The week stores the size and keeps the presence as the blocks' record.
  (void)run(w);
  EXPECT_EQ(gang(w, 0).size, static_cast<std::uint32_t>(t.size));
  EXPECT_EQ(gang(w, 0).record_blocks, 2u);
}

TEST(GangWeek, BooksRecordsHiddenTaxAndTheAccountantsCut) {
  World w = city2();
  auto& g = gang(w, 0);
  g.legal_income = 300;
  g.illegal_income = 200;
  g.record_income = 100;
  g.record_net_worth = 5000;  // above what the small world is worth
  g.record_size = static_cast<std::uint32_t>(-1);  // -1: any size beats it
  g.hidden_tax = 3000u;
  auto& blocks = w.game.city.blocks;
  blocks.get_mut(0)->tiles[0].body = city::body::Kind2{};
  std::get<city::body::Kind2>(blocks.get_mut(0)->tiles[0].body).k2.suspicion = 0;
  blocks.get_mut(1)->tiles[6].body = city::body::Kind2{};
  std::get<city::body::Kind2>(blocks.get_mut(1)->tiles[6].body).k2.suspicion = 10;
  auto& acc = *w.objects.at_mut(2).data.get<Class::Accountant>();
  acc.tax_cut_index = 3;
  ClosedBooks closed;
  closed.books = {1, 2, 3, 40, 5, 60, 7, 800};
  closed.tax = 90;
  closed.cut = 25;
  closed.tax_paid = 65;
  closed.allowance = 11;
  const BookTally tally{2, 6, {{0, 0}, {6, 1}, {9, 9}, {7, 12}}};
  Figures f{};
  store_books(w, 0, closed, tally, f);
  const auto& r = gang(w, 0);
  EXPECT_EQ(r.wages, 40u);
  EXPECT_EQ(r.f_504, 60u);
  EXPECT_EQ(r.cash, 800u);
  EXPECT_EQ(r.tax, 90u);
  EXPECT_EQ(r.tax_paid, 65u);
  EXPECT_EQ(r.allowance, 11u);
  EXPECT_EQ(r.legal_income, 300u);  // not overwritten
  EXPECT_EQ(*r.hidden_tax, 3025u);
  EXPECT_EQ(r.record_blocks, 2u);
  EXPECT_EQ(r.record_size, 6u);
  EXPECT_EQ(r.record_net_worth, 5000u);
  EXPECT_EQ(r.record_income, 500u);
  EXPECT_EQ(w.objects.at_mut(2).data.get<Class::Accountant>()->tax_cut(), 25u);
  // d = (3025 - 1000) / 1000 = 2 on the property list's illegal businesses.
  EXPECT_EQ(std::get<city::body::Kind2>(w.game.city.blocks[0].tiles[0].body).k2.suspicion, 2);
  EXPECT_EQ(std::get<city::body::Kind2>(w.game.city.blocks[1].tiles[6].body).k2.suspicion, 12);
  EXPECT_EQ(f[figure::MAYOR_DROPOUTS], 0);
}

TEST(GangWeek, WithoutHiddenTaxIllegalBusinessesLoseOne) {
  World w = city2();
  w.gang_slots[0].tiles.tiles_1fc = {{0, 0}, {25, 0}, {0, 5}};
  auto& blocks = w.game.city.blocks;
  blocks.get_mut(0)->tiles[0].body = city::body::Kind2{};
  blocks.get_mut(2)->tiles[0].body = city::body::Kind2{};
  std::get<city::body::Kind2>(blocks.get_mut(2)->tiles[0].body).k2.suspicion = 7;
  const auto before = w.game.city.blocks.stamps();
  (void)run(w);
  EXPECT_EQ(std::get<city::body::Kind2>(w.game.city.blocks[0].tiles[0].body).k2.suspicion, 255);
  EXPECT_EQ(std::get<city::body::Kind2>(w.game.city.blocks[2].tiles[0].body).k2.suspicion, 6);
  // Column 5 is past the 2-block width: that tile is passed over.
  EXPECT_EQ(w.game.city.blocks.stamps()[1], before[1]);
  EXPECT_NE(w.game.city.blocks.stamps()[0], before[0]);
}

TEST(GangWeek, DropOutLeavesTheRace) {
  struct Case {
    const char* name;
    std::array<std::optional<ObjId>, 4> gangs;
    std::uint32_t count;
    std::array<std::optional<ObjId>, 4> want;
    std::uint32_t want_count;
  };
  const Case cases[] = {
      {"two: nothing moves", {0, 1, std::nullopt, std::nullopt}, 2, {0, 1, std::nullopt, std::nullopt}, 2},
      {"first of two standing", {0, 1, std::nullopt, std::nullopt}, 4, {1, std::nullopt, std::nullopt, std::nullopt}, 3},
      {"not standing", {1, std::nullopt, std::nullopt, std::nullopt}, 3, {1, std::nullopt, std::nullopt, std::nullopt}, 3},
      {"an id of no slot", {7, 0, std::nullopt, std::nullopt}, 4, {std::nullopt, std::nullopt, std::nullopt, std::nullopt}, 3},
  };
  for (const Case& c : cases) {
    World w = city2();
    gang(w, 0).running_for_mayor = 1;
    // The race's candidates after its first two places.
    std::array<std::optional<ObjId>, 6> slots{};
    std::copy(c.gangs.begin(), c.gangs.end(), slots.begin() + 2);
    ew::store_slots(w, slots);
    ew::store_count(w, static_cast<std::uint8_t>(c.count));
    Figures f{};
    f[figure::MAYOR_DROPOUTS] = 2;
    ClosedBooks closed;
    closed.drop_out = true;
    store_books(w, 0, closed, book_tally(w, 0), f);
    const auto race = ew::load(w);
    std::array<std::optional<ObjId>, 4> standing{};
    std::copy(race.slots.begin() + 2, race.slots.end(), standing.begin());
    EXPECT_EQ(standing, c.want) << c.name;
    EXPECT_EQ(race.count, c.want_count) << c.name;
    EXPECT_EQ(f[figure::MAYOR_DROPOUTS], 3) << c.name;
    EXPECT_EQ(gang(w, 0).running_for_mayor, 0) << c.name;
  }
}

TEST(GangWeekTrim, LieutenantAreasLoseBlocksWithoutTheGang) {
  World w = city2();
  w.game.city.blocks.get_mut(1)->presence.v[0] = 1;
  auto& lt = *w.objects.at_mut(3).data.get<Class::Lieutenant>();
  lt.grid = {2, 2, formats::save::objects::GridBytes({0xF0})};
  const auto shared = lt.grid.data;
  EXPECT_EQ(trim_lieutenant_areas(w, 0), 3u);
  EXPECT_EQ(w.objects.at_mut(3).data.get<Class::Lieutenant>()->grid.data[0], 0x40);
  EXPECT_EQ(shared[0], 0xF0);  // the shared buffer was copied first
  // A grid of other dimensions keeps its whole area.
  w.objects.at_mut(3).data.get<Class::Lieutenant>()->grid = {4, 1, formats::save::objects::GridBytes({0xF0})};
  EXPECT_EQ(trim_lieutenant_areas(w, 0), 0u);
  EXPECT_EQ(w.objects.at_mut(3).data.get<Class::Lieutenant>()->grid.data[0], 0xF0);
}

}  // namespace
