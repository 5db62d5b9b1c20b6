/*
 * Checks how legal business types are ordered as hosts for illegal ones, how tiles and set-ups are
 * priced, and how the figures behind both are gathered from the world. The comparison and the
 * choice of a set-up type work on an Econ filled by hand, whose suit rows say which legal type can
 * host what. The pricing cases start from price_world, a tiny city whose two blocks differ in land
 * value, built anew per case so that no case sees what another changed. EconOfAGang covers the
 * step before these: turning saved records into an Econ for one gang slot.
 */
#include "sim/ai/econ.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string_view>

#include "ai_fx.hpp"
#include "sim/world/world.hpp"

namespace {

namespace e = sim::ai::econ;

// Types 0 and 1 are compared; type 139 and others are set up per case.
e::Econ two(e::LegalRecord a, e::LegalRecord b, bool a_hosts = false, bool b_hosts = false) {
  // Both tables get 150 entries, so types 0 to 149 have a record while 150 or 400 does not.
  // Hosting is a nonzero cell in the type's own row, here column 14 for type 0 and column 3 for
  // type 1.
  e::Econ econ;
  econ.legal.resize(150);
  econ.suit_rows.resize(150);
  econ.legal[0] = a;
  econ.legal[1] = b;
  if (a_hosts) econ.suit_rows[0][14] = 1;
  if (b_hosts) econ.suit_rows[1][3] = 1;
  // An adjust of 5 is enough to take a marked rank of 9 below an unmarked 8, which the last case
  // of LegalTypeOrder relies on.
  econ.adjust = 5;
  return econ;
}

TEST(AiEcon, LegalTypeOrder) {
  // Multiplying two values of this size gives about 2^62, far past 32 bits. The case pairs a ratio
  // just above 1 with one just below it.
  constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
  struct Case {
    const char* name;
    e::LegalRecord x, p;
    bool x_hosts, p_hosts;
    std::int32_t result;  // of x against the pivot p
  };
  // The cases go down the order of the tests. The first two give hosting to the side with the
  // lower ratio and it still loses, so the ratio being at least 1 counts before hosting. The two
  // hosting cases have equal ratios, and the rank cases leave num, den and hosting alike on both
  // sides, so that the later test decides.
  const std::vector<Case> cases = {
      {"ratio 1 before 1/2", {.num = 3, .den = 3}, {.num = 1, .den = 2}, false, true, 1},
      {"ratio below 1 after", {.num = 1, .den = 2}, {.num = 2, .den = 1}, true, false, -1},
      {"0/0 counts as at least 1", {.num = 0, .den = 0}, {.num = 1, .den = 2}, false, false, 1},
      {"x/0 is above 1", {.num = 7, .den = 0}, {.num = 0, .den = 5}, false, false, 1},
      {"-x/0 is below 1", {.num = -7, .den = 0}, {.num = 5, .den = 5}, false, false, -1},
      {"negative over negative", {.num = -6, .den = -3}, {.num = 1, .den = 2}, false, false, 1},
      {"no overflow in the products", {.num = MAX, .den = MAX - 1}, {.num = MAX - 1, .den = MAX}, false, false, 1},
      {"hosting first", {.num = 1, .den = 1}, {.num = 1, .den = 1}, true, false, 1},
      {"hosting: not hosting after", {.num = 1, .den = 1}, {.num = 1, .den = 1}, false, true, -1},
      {"higher rank first", {.rank = 9}, {.rank = 8}, false, false, 1},
      {"equal ranks go before", {.rank = 8}, {.rank = 8}, false, false, 1},
      {"a marked type's rank is adjusted", {.rank = 9, .marked = true}, {.rank = 8}, false, false, -1},
  };
  for (const Case& c : cases) {
    const auto econ = two(c.x, c.p, c.x_hosts, c.p_hosts);
    // The pivot is the second argument and the compared type the third: type 0 (x) is judged
    // against type 1 (p), and 1 means that x goes before p.
    EXPECT_EQ(e::legal_type_cmp(econ, 1, 0), c.result) << c.name;
  }
}

TEST(AiEcon, Type139FirstAndMissingTypes) {
  // Type 1 has a ratio of 5 and hosts, the strongest position by the ordinary tests, so only the
  // special place of 139 can put it behind.
  e::Econ econ = two({.num = 1, .den = 2}, {.num = 5, .den = 1}, false, true);
  EXPECT_EQ(e::legal_type_cmp(econ, 1, 139), 1);
  EXPECT_EQ(e::legal_type_cmp(econ, 139, 1), -1);
  // A type compared with itself gives 1 and not 0, so a caller can't read the result as a
  // three-way comparison or a strict less-than.
  EXPECT_EQ(e::legal_type_cmp(econ, 139, 139), 1);  // by rank, equal
  // A type without a record is 0 / 1, hosts nothing and has rank 0.
  econ.legal[1] = {.num = 0, .den = 1, .rank = 0};
  // Hosting is cleared as well, so that type 1 and the missing type 400 differ at most in rank: 0
  // against 0 gives 1, then 0 against a pivot of 1 gives -1.
  econ.suit_rows[1] = {};
  EXPECT_EQ(e::legal_type_cmp(econ, 1, 400), 1);
  econ.legal[1] = {.num = 0, .den = 1, .rank = 1};
  EXPECT_EQ(e::legal_type_cmp(econ, 1, 400), -1);
  EXPECT_EQ(econ.suit(0, 29), 0);
  econ.suit_rows[0][14] = 3;
  // The second argument of suit is an illegal type counted from 15, so 29 reads column 29 - 15 =
  // 14.
  EXPECT_EQ(econ.suit(0, 29), 3);
  // Row 150 is one past the last of the 150 rows and reads as 0.
  EXPECT_EQ(econ.suit(150, 0), 0);
}

TEST(AiEcon, IllegalB49ReadsTheRecordThenTheDataBehindIt) {
  sim::world::World w;
  // An index below 15 reads a real record. From 15 on, the expected values follow bytes 132 apart,
  // through whatever data comes next, as if the records simply went on.
  w.game.economy.illegal[3].raw_00[8] = 77;
  // Each byte holds its own offset modulo 256, so the result tells which offset was read: index 15
  // reads byte 17, 16 reads 17 + 132 = 149, and 17 reads 281, which is kept as 25.
  for (std::size_t i = 0; i < w.game.chunk11.raw.size(); ++i) w.game.chunk11.raw[i] = static_cast<std::uint8_t>(i);
  w.game.chunk0.entries.resize(40);
  // Entries count as 8 bytes here. The second byte of v_4 in entry 4 is byte 4 * 8 + 5 = 37; 132
  // further is byte 169, in v_0 of entry 21, and 132 more is byte 301, in v_4 of entry 37.
  w.game.chunk0.entries[4].v_4 = 0xAB12;
  w.game.chunk0.entries[21].v_0 = -0x1234;  // bits 8 to 15 of 0xFFFFEDCC: 0xED
  w.game.chunk0.entries[37].v_4 = 0xCD00;
  w.tables.crime_types.resize(61);
  // One step of 132 bytes is four 32-byte crime records and 4 bytes more, so indexes 25 to 29 move
  // on four records and one field each time. For the 16-bit values the high byte is the one read:
  // 0x0501 gives 5.
  w.tables.crime_types[3].value1 = 0x0501;
  w.tables.crime_types[7].manpower = 0x0602;
  w.tables.crime_types[11].manpower_max = 0x0703;
  w.tables.crime_types[15].bribe_factor = 8;
  w.tables.crime_types[19].byte8 = 9;
  w.tables.crime_types[52].byte8 = 19;
  w.tables.actions.rows.resize(13);
  // From index 40 to 49 are 9 * 132 = 1188 bytes, or 594 16-bit values: 11 rows of 51 and 33
  // columns, which leads from row 1, column 9 to row 12, column 42.
  w.tables.actions.rows[1][9] = -2;  // 0xFFFE
  w.tables.actions.rows[12][42] = 0x3344;
  w.tables.business_suspicion.rows.resize(150);
  // A row here is 15 bytes, so row 5, column 10 is 5 * 15 + 10 = 85. Index 70 lands on 2197 = 146
  // * 15 + 7, and index 71 on 2329, past the 2250 bytes of 150 rows, which gives 0.
  w.tables.business_suspicion.rows[5][10] = 55;  // byte 85
  w.tables.business_suspicion.rows[146][7] = 66;  // byte 85 + 132 * 16
  const std::vector<std::pair<std::uint32_t, std::uint8_t>> cases = {
      {3, 77},   {15, 17},  {16, 149}, {17, 25},  // 281 as a byte
      {18, 0xAB}, {19, 0xED}, {20, 0xCD}, {21, 0},  {23, 0},  {24, 255}, {25, 5},  {26, 6},  {27, 7},
      {28, 8},   {29, 9},   {30, 11},  {31, 13}, {32, 0},  {37, 19},  {38, 20}, {39, 22}, {40, 0xFF},
      {49, 0x33}, {50, 48}, {51, 48},  {52, 7},  {53, 0},  {54, 55},  {70, 66}, {71, 0},  {1000, 0},
  };
  for (const auto& [e, v] : cases) EXPECT_EQ(sim::ai::econ::illegal_b49(w, e), v) << e;

  // Without the crime and actions tables the reads behind them give 0.
  sim::world::World bare;
  for (std::uint32_t e : {25u, 30u, 31u, 38u, 39u, 40u, 54u}) EXPECT_EQ(sim::ai::econ::illegal_b49(bare, e), 0) << e;
  // Index 24 gives 255 with or without the tables, so its value doesn't come from them.
  EXPECT_EQ(sim::ai::econ::illegal_b49(bare, 24), 255);
}

// A 2 x 1 city: block 0 on land 0, block 1 on land 15.
sim::world::World price_world() {
  namespace city = formats::save::city;
  sim::world::World w;
  w.game.city.width = 2;
  w.game.city.height = 1;
  std::vector<city::Block> blocks(2);
  // The land figure is the high four bits of the byte: 0xF0 is land 15. A block is 5 tiles wide,
  // so x from 0 to 4 is on land 0 and x from 5 to 9 on land 15.
  blocks[1].land_value = 0xF0;
  for (auto& b : blocks)
    for (auto& t : b.tiles.v) {
      t.kind = 1;
      t.body = city::body::Kind1{};
    }
  w.game.city.blocks = city::Blocks(std::move(blocks));
  // A single base of 1000 from which the tile and set-up prices below are scaled.
  w.game.economy.table_c.rows = {{1000}};
  w.game.economy.businesses.resize(8);
  return w;
}

TEST(AiEcon, TileValues) {
  namespace city = formats::save::city;
  struct Case {
    std::uint8_t kind;
    bool closed;
    std::int32_t want;
  };
  // A closed building is worth three quarters of an open one: 4000 becomes 3000 and 1000 becomes
  // 750.
  const std::vector<Case> cases = {{6, true, 3000}, {6, false, 4000}, {7, true, 750}, {7, false, 1000},
                                   {1, false, 1200}, {0, false, 0}};
  for (const auto& c : cases) {
    auto w = price_world();
    // Tile 7 of block 0 is 2 + 5 * 1, the place (2, 1) asked for below.
    auto& t = w.game.city.blocks.get_mut(0)->tiles[7];
    t.kind = c.kind;
    city::body::Kind6 body;
    body.building.bits_28 = c.closed ? 0x10 : 0;
    // The same body goes on every tile, also for kinds 7, 1 and 0, so the value has to be chosen
    // by the kind.
    t.body = body;
    EXPECT_EQ(e::tile_value(w, 2, 1), c.want) << int(c.kind) << c.closed;
  }
  auto w = price_world();
  // Two blocks give columns 0 to 9, so x = 10 is the first one off the map.
  EXPECT_EQ(e::tile_value(w, 10, 0), 0);
}

TEST(AiEcon, SetupPrices) {
  struct Case {
    const char* name;
    std::int32_t x;
    std::uint8_t kind, sub;
    // No value means that the kind has no set-up price at all, which is not the same as a price of
    // 0 for a missing record.
    std::optional<std::int32_t> want;
  };
  const std::vector<Case> cases = {
      {"illegal 2, land 0", 0, 2, 2, 3000},  {"illegal 8, land 15", 5, 2, 8, 4000},
      {"kind 6, land 0", 0, 6, 0, 3000},     {"kind 6, land 15", 5, 6, 0, 4500},
      {"kind 7 without record", 0, 7, 10, 0}, {"kind 7, base 250 + 10 wraps to 4", 5, 7, 10, 30 * 700 / 15},
      {"legal, raised to the tile value", 0, 3, 1, 1200}, {"another kind", 0, 4, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    auto w = price_world();
    // The start 250 plus sub 10 is 260, which wraps to 4 as a byte and picks the business priced
    // 700. On land 15 that is 30 * 700 / 15 = 1400.
    w.game.economy.group_starts[5] = 250;
    w.game.economy.businesses[4].v_2d = 700;
    // With a start of 100 the index is 110, past the 8 businesses. The text must stay equal to the
    // case's name, or the start remains 250.
    if (std::string_view(c.name) == "kind 7 without record") w.game.economy.group_starts[5] = 100;
    EXPECT_EQ(e::setup_price(w, c.x, 0, c.kind, c.sub), c.want) << c.name;
  }
}

TEST(AiEcon, SetUpTypeTakesTheFirstAffordable) {
  e::Econ econ;
  econ.legal.resize(151);
  econ.suit_rows.resize(151);
  const std::int32_t prices[] = {100, 3000, 1500};
  const std::uint8_t ranks[] = {5, 9, 7};
  for (std::size_t r = 0; r < 3; ++r) {
    econ.legal[r] = {.price = prices[r], .den = 1, .front = 1, .rank = ranks[r]};
    econ.suit_rows[r][4] = 1;
  }
  // It is the cheapest and has the highest rank, so it would win each case of column 4 if front
  // were not tested.
  econ.legal[3] = {.price = 1, .den = 1, .front = 0, .rank = 99};  // takes no set-up
  econ.suit_rows[3][4] = 1;
  struct Case {
    std::uint32_t t;
    std::int32_t budget;
    std::uint8_t want;
  };
  // By rank the order is 1 (3000), 2 (1500), 0 (100). A budget of 2000 skips type 1 and takes 2;
  // 5000 takes 1; 50 pays for none and ends at 0, the last in the order. Column 5 has no host,
  // which gives 150.
  const std::vector<Case> cases = {{4, 2000, 2}, {4, 5000, 1}, {4, 50, 0}, {5, 5000, 150}};
  for (const auto& c : cases) {
    sim::core::rng::GameRng rng{7};
    EXPECT_EQ(e::set_up_type(econ, c.t, 0, c.budget, rng), c.want) << c.budget;
  }
}

}  // namespace

namespace {

// Gangs in slots 0 to 6 and 151 legal records; record
// bytes by their place in the saved record; the market table has 4 rows of 3.
TEST(AiEcon, EconOfAGang) {
  using sim::world::object::Class;
  using sim::world::object::ObjData;
  sim::world::World w;
  w.game.city.width = 2;
  w.game.city.height = 1;
  for (std::uint8_t s = 0; s < 7; ++s) {
    formats::save::objects::person::Gang g;
    // The adjust of a gang's Econ is this trait, so slot 6 must give 16.
    g.personality[1] = static_cast<std::uint8_t>(10 + s);
    w.add_object(Class::Gang, ObjData(g));
  }
  w.gang_slots.resize(8);
  for (std::uint32_t s = 0; s < 7; ++s) w.gang_slots[s].gang = s;
  // The id 99 belongs to none of the seven gangs added above.
  w.gang_slots[7].gang = 99;
  auto& eco = w.game.economy;
  eco.businesses.resize(151);
  auto& b = eco.businesses[5];
  b.v_2d = 4500;  // byte 45
  b.capacity = 7;     // byte 25
  b.held = 9;     // byte 37
  b.raw_07[4] = 1;  // byte 11
  b.income_column = 33;
  b.gangs_31[7] = 1;  // slot 3's second byte
  eco.businesses[150].v_2d = 1234;
  auto& r = eco.illegal[2];
  r.raw_00[0] = 8;
  r.raw_00[1] = 2;  // market row
  // Row 2, column 1 of a table 3 wide is entry 2 * 3 + 1 = 7 of profit, which holds 80.
  r.market_position = 64;      // one built: column 1
  r.gangs_0f[6] = 5;
  eco.profit_a = 3;
  eco.profit = {1, 2, 3, 4, 5, 6, 70, 80, 90, 100, 110, 120};
  w.tables.business_suspicion.rows.assign(3, {});
  w.tables.business_suspicion.rows[2][4] = 1;

  const auto six = e::econ_of(w, 6);
  ASSERT_EQ(six.legal.size(), 151u);
  // The capacity of 7 becomes num and the held 9 becomes den, a ratio below 1. Byte 7 of gangs_31
  // marks the type for slot 6 but not for slot 1.
  EXPECT_EQ(six.legal[5], (e::LegalRecord{4500, 7, 9, 1, 33, true}));
  EXPECT_EQ(six.base, 1234);
  EXPECT_EQ(six.adjust, 16);
  EXPECT_EQ(six.suit(2, 19), 1);
  EXPECT_EQ(six.illegal[2], (e::IllegalEntry{80, 8, true}));
  EXPECT_EQ(six.illegal[9].rank, 0);
  // Slot 1 reads its own pair: nothing marked.
  const auto one = e::econ_of(w, 1);
  EXPECT_FALSE(one.legal[5].marked);
  EXPECT_FALSE(one.illegal[2].marked);
  // Fewer than 151 legal records: no base.
  eco.businesses.resize(150);
  EXPECT_EQ(e::econ_of(w, 0).base, 0);
}

}  // namespace

namespace {

// Each grade on the price city (land 0 at the spot, land 15 in block 1),
// with a base price of 300 and no legal type that hosts an illegal one.
TEST(AiEcon, PricesOfGradedPlaces) {
  e::Econ econ;
  econ.base = 300;
  econ.legal.resize(3);
  struct Case {
    std::uint8_t grade;
    std::uint32_t pass;
    std::int16_t x;  // the spot; the centre is (x + 2, 2)
    e::PlacePrice want;
  };
  // Grade 2 costs the base of 300 on land 0 and twice that on land 15. Grade 4 depends on the
  // pass: a set-up for 3000 in the first, a purchase at the base price in the second, both at the
  // centre and not at the spot.
  const std::vector<Case> cases = {
      {1, 1, 1, {1200, 0, 0, 1, 1, 6, 0, 0, false}},
      {2, 1, 1, {300, 0, 0, 1, 1, 6, 0, 0, false}},
      {2, 1, 6, {600, 0, 0, 6, 1, 6, 0, 0, false}},
      {4, 1, 1, {3000, 1, 1 | 1 << 16, 3, 2, 9, 2, 2, true}},
      {4, 2, 6, {600, 0, 0, 8, 2, 6, 0, 0, false}},
      {0, 1, 1, {-1, 2, 0, 0, 0, 0, 0, 0, false}},
  };
  for (const auto& c : cases) {
    auto w = price_world();
    // The sum c.x + 2 is an int, and braces don't allow narrowing it without the cast.
    const e::GradedPlace place{c.grade, c.x, 1, static_cast<std::int16_t>(c.x + 2), 2};
    EXPECT_EQ(e::price_place(w, econ, place, c.pass, 2, 1000, 0), c.want) << int(c.grade) << " " << c.pass << " " << c.x;
  }
  // A set-up with no hosting type: type 150, no extra, no draw.
  auto w = price_world();
  // Kept to show that with no host to choose from the generator is left untouched.
  const auto state = w.rng.state;
  const auto p = e::price_place(w, econ, {3, 1, 1, 3, 2}, 1, 2, 1000, 0);
  EXPECT_EQ(p.business, 150);
  EXPECT_EQ(p.extra, 0);
  EXPECT_EQ(p.order_type, 9);
  EXPECT_EQ(p.setup_kind, 3);
  EXPECT_EQ(p.price, e::setup_price(w, 1, 1, 3, 150).value_or(-1));
  EXPECT_EQ(w.rng.state, state);
}

// Premises the buyer or one of the first four gangs holds are not for sale:
// neither a closed tile of the ring (grade 2) nor the centre of a block
// beside the buyer's own business (grade 4 after the first pass). One of
// gang slots 4 to 7 may be bought out, as the buy step lets it.
TEST(AiEcon, PremisesHeldByAGangAreNotPriced) {
  struct Case {
    const char* holder;
    int slot;  // the holding gang's slot, -1 for none
    std::uint32_t buyer;
    bool for_sale;
  };
  const std::vector<Case> cases = {
      {"nobody", -1, 0, true},          {"the buyer", 0, 0, false},          {"a rival in slot 2", 2, 0, false},
      {"a gang in slot 5", 5, 0, true}, {"the buyer in slot 5", 5, 5, false},
  };
  e::Econ econ;
  econ.base = 300;
  for (const auto& c : cases) {
    // Both places lie in block (1, 1). The pass below is 2, because in the first pass grade 4
    // would price a set-up and not a purchase.
    for (const e::GradedPlace place : {e::GradedPlace{2, 6, 6, 7, 7}, e::GradedPlace{4, 6, 6, 7, 7}}) {
      ai_fx::Gangs f;
      for (std::uint8_t g = 3; g <= 5; ++g) (void)f.rival(g);
      // The held tile must be the one that the grade buys: the spot for grade 2, the centre for
      // grade 4.
      const std::int32_t x = place.grade == 2 ? place.x : place.centre_x, y = place.grade == 2 ? place.y : place.centre_y;
      if (c.slot >= 0) {
        sim::world::TileLink link;
        link.block = 1 * 4 + 1;
        // For (6, 6) this is 1 + 5 * 1 = 6, and for (7, 7) it is 2 + 5 * 2 = 12.
        link.tile = static_cast<std::uint8_t>(x % 5 + 5 * (y % 5));
        link.controller = sim::world::object::To{f.w.gang_slots[static_cast<std::size_t>(c.slot)].gang};
        f.w.tile_links.push_link(link);
      }
      const auto p = e::price_place(f.w, econ, place, 2, 2, 1000, c.buyer);
      EXPECT_EQ(p.status, c.for_sale ? 0 : 2) << c.holder << " grade " << int(place.grade);
      EXPECT_EQ(p.price, c.for_sale ? 300 : -1) << c.holder << " grade " << int(place.grade);
      EXPECT_EQ(p.order_type, c.for_sale ? 6 : 0) << c.holder << " grade " << int(place.grade);
    }
  }
}

}  // namespace
