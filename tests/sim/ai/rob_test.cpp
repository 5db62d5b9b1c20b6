/*
 * Tests how a gang finds businesses to rob and turns them into orders. A fake map answers the
 * questions of rob_candidates, so that each rule on blocks, owners, guards and streets can be
 * tried alone. The rob_business tests then take ready lists of candidates and follow the sort, the
 * picks and the failure draw by draw, using a second generator with the same seed as the model.
 * The last tests build real worlds to check the scan, the kept shop tiles and the draws made by
 * the street test.
 */
#include "sim/ai/rob.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "ai_fx.hpp"
#include "sim/core/rng.hpp"
#include "sim/map/path/street_fx.hpp"
#include "sim/world/assets.hpp"

namespace {

namespace rb = sim::ai::rob;
using ai_fx::GoalNode;
using sim::core::rng::GameRng;
using Xy = rb::Xy;

// A city of blocks whose inner tiles are what the test says; everything
// else a house of no gang, unguarded, reachable.
struct Fake : rb::RobMap {
  // Presence of the key is what counts, here and in unreachable; the stored bool is not read.
  std::map<std::pair<std::uint32_t, Xy>, bool> territory;  // (slot, block)
  // One entry per gang slot; a block without an entry is patrolled by nobody.
  std::map<Xy, std::array<std::uint8_t, 8>> patrols;
  std::map<Xy, rb::TileHead> heads;
  std::map<Xy, std::uint8_t> guards;
  std::map<Xy, bool> unreachable;
  // Filled by street() in call order, so a test can tell which tiles got as far as the street
  // test.
  std::vector<Xy> street_calls;
  bool in_territory(std::uint32_t s, std::int32_t bx, std::int32_t by) override {
    return territory.contains({s, {bx, by}});
  }
  std::array<std::uint8_t, 8> patrol(std::int32_t bx, std::int32_t by) override {
    const auto it = patrols.find({bx, by});
    return it == patrols.end() ? std::array<std::uint8_t, 8>{} : it->second;
  }
  // Both lookups give the same answer here, so it makes no difference which one the scan uses.
  rb::TileHead tile(std::int32_t x, std::int32_t y) override { return tile_head(x, y); }
  rb::TileHead tile_head(std::int32_t x, std::int32_t y) override {
    const auto it = heads.find({x, y});
    // Kind 1 with owner 15, meaning no gang: such a tile is not a business and yields no
    // candidate.
    return it == heads.end() ? rb::TileHead{0, 0, 1, 15, 0} : it->second;
  }
  std::uint8_t security(std::int32_t x, std::int32_t y) override {
    const auto it = guards.find({x, y});
    return it == guards.end() ? 0 : it->second;
  }
  bool street(std::int32_t x, std::int32_t y) override {
    street_calls.emplace_back(x, y);
    return !unreachable.contains({x, y});
  }
  // A business of its own anchor at (x, y) with the owner; `offsets`: the
  // anchor stored as the tile's offsets within its block.
  void business(std::int32_t x, std::int32_t y, std::uint8_t owner = 15, bool offsets = false) {
    // Overwrites what was at the tile, which lets a case change the owner of a shop placed
    // earlier. With offsets, (11, 12) is stored as (1, 2).
    heads[{x, y}] = offsets ? rb::TileHead{x % 5, y % 5, 3, owner, 0} : rb::TileHead{x, y, 3, owner, 0};
  }
};

// The scan of slot 0 in a city of 4 by 4 blocks. Stance is indexed by slot: slot 1 is the rival
// (3), slot 2 the friend (5) and slot 3 another gang that may be robbed (4). A favour of 128 for
// every slot is also what a world without a chief gives.
rb::RobScan scan(std::vector<std::uint8_t> favour = {128, 128, 128, 128}) {
  rb::RobScan s;
  s.stance = {0, 3, 5, 4};
  s.favour = std::move(favour);
  s.city_w = 4;
  s.city_h = 4;
  s.slot = 0;
  return s;
}

// The two standard shops stand in different blocks, (1, 1) and (2, 2), so the list that comes back
// shows which block or tile a rule removed.
TEST(RobCandidates, BlocksByTerritoryPatrolsAndTheChiefsFavour) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> favour;
    std::function<void(Fake&)> set;
    std::vector<Xy> want;
  };
  const std::vector<Case> cases = {
      {"no chief: every block open", {128, 128, 128, 128}, [](Fake&) {}, {{6, 6}, {11, 12}}},
      {"own territory is skipped", {128, 128, 128, 128},
       [](Fake& f) { f.territory[{0, {1, 1}}] = true; }, {{11, 12}}},
      {"a friendly gang's territory blocks (stance 5)", {128, 128, 128, 128},
       [](Fake& f) { f.territory[{2, {1, 1}}] = true; }, {{11, 12}}},
      {"a rival's territory does not (stance 3)", {128, 128, 128, 128},
       [](Fake& f) { f.territory[{1, {1, 1}}] = true; }, {{6, 6}, {11, 12}}},
      {"patrolled by slot 0 alone stays allowed", {128, 128, 128, 128},
       [](Fake& f) { f.patrols[{1, 1}] = {1, 0, 0, 0, 0, 0, 0, 0}; }, {{6, 6}, {11, 12}}},
      {"patrolled by another gang is blocked", {128, 128, 128, 128},
       [](Fake& f) { f.patrols[{1, 1}] = {0, 0, 1, 0, 0, 0, 0, 0}; }, {{11, 12}}},
      {"a chief of no favour: only patrolled blocks, the least favoured patrol not blocking", {100, 90, 80, 100},
       [](Fake& f) {
         // Both blocks are patrolled here, so the patrolling gang decides: slot 1 with 90 leaves
         // its block open, while slot 3 with 100 closes its own.
         f.patrols[{1, 1}] = {0, 1, 0, 0, 0, 0, 0, 0};  // 90: neither greatest
         f.patrols[{2, 2}] = {0, 0, 0, 1, 0, 0, 0, 0};  // 100: the second greatest
       },
       {{6, 6}}},
      {"guarded by four", {128, 128, 128, 128}, [](Fake& f) { f.guards[{6, 6}] = 4; }, {{11, 12}}},
      {"guarded by three", {128, 128, 128, 128}, [](Fake& f) { f.guards[{6, 6}] = 3; }, {{6, 6}, {11, 12}}},
      {"not reachable from the street", {128, 128, 128, 128}, [](Fake& f) { f.unreachable[{11, 12}] = true; },
       {{6, 6}}},
      {"owners: the gang itself, a friend, a rival", {128, 128, 128, 128},
       [](Fake& f) {
         // These two replace the standard shops, and the third adds one in block (3, 3). Only the
         // shop of slot 3, whose stance is 4, is left.
         f.business(6, 6, 0);
         f.business(11, 12, 2);
         f.business(16, 17, 3);
       },
       {{16, 17}}},
  };
  for (const auto& c : cases) {
    Fake f;
    f.business(6, 6);
    f.business(11, 12);
    // Runs after the standard shops are placed, because the owners case overwrites them.
    c.set(f);
    EXPECT_EQ(rb::rob_candidates(scan(c.favour), f, true), c.want) << c.name;
  }
}

// The territory belongs to slot 2, whose stance of 5 closes the block in the table above;
// personality 2 opens it again. The order of the tests matters because the street test of a real
// world draws from its generator, so asking about a tile that is ruled out anyway would change
// later results.
TEST(RobCandidates, PersonalityTwoIgnoresTerritoriesAndTheStreetTestComesLast) {
  Fake f;
  f.business(6, 6);
  f.territory[{2, {1, 1}}] = true;
  auto s = scan();
  s.personality = 2;
  EXPECT_EQ(rb::rob_candidates(s, f, true), (std::vector<Xy>{{6, 6}}));
  // Only tiles that passed every other test are asked about the street, in order.
  Fake g;
  g.business(6, 6);
  g.business(7, 6);
  // Nine guards rule this shop out, and the next one belongs to the gang itself; neither may reach
  // street().
  g.guards[{7, 6}] = 9;
  g.business(6, 7, 0);
  (void)rb::rob_candidates(scan(), g, true);
  EXPECT_EQ(g.street_calls, (std::vector<Xy>{{6, 6}}));
}

// With the switch on, the stored anchor is compared with map coordinates; with it off, with the
// offsets inside the block. So (6, 6) passes only when on, since its offsets are (1, 1), and (11,
// 12) stored as (1, 2) only when off. In block (0, 0) both readings agree.
TEST(RobCandidates, TheAnchorTestWithAndWithoutGA16) {
  for (const bool ga16 : {false, true}) {
    Fake f;
    f.business(1, 2);                      // block (0, 0): its coordinates are its offsets
    f.business(6, 6);                      // its own anchor
    f.business(11, 12, 15, true);          // the anchor stored as its offsets
    const auto got = rb::rob_candidates(scan(), f, ga16);
    EXPECT_EQ(got, ga16 ? (std::vector<Xy>{{1, 2}, {6, 6}}) : (std::vector<Xy>{{1, 2}, {11, 12}})) << ga16;
  }
}

// Candidates get x = 10, 11, 12 and so on, which identifies them after sorting, and bits that
// cycle through 0 to 3.
std::vector<rb::RobCandidate> list(std::initializer_list<std::uint8_t> groups) {
  std::vector<rb::RobCandidate> out;
  std::int16_t i = 0;
  for (const auto g : groups) {
    out.push_back({static_cast<std::int16_t>(10 + i), 20, g, static_cast<std::uint8_t>(i % 4)});
    ++i;
  }
  return out;
}

// Sizes 2 and 6 give one and three picks, while size 1 gives none but still answers code 2. Size 4
// with a single candidate runs out after the first pick: the goal then fails unless ga5 is on,
// which keeps the order already made. Sorting one entry needs no draw; three equal ones need a
// single pivot draw, so the last row uses 1 + 3 = 4.
TEST(RobBusiness, SortPicksDrawsAndFailure) {
  struct Case {
    const char* name;
    std::vector<rb::RobCandidate> candidates;
    std::int32_t size;
    bool ga5;
    bool fails;
    std::int32_t code;
    std::size_t orders;
    int draws;
  };
  const std::vector<Case> cases = {
      {"no candidates", {}, 8, false, false, 0, 0, 0},
      {"one candidate, size 1: no pivot draw, no pick", list({4}), 1, false, false, 2, 0, 0},
      {"one candidate, size 2: one pick draw", list({4}), 2, false, false, 2, 1, 1},
      {"one candidate, size 4, GA5 off: the goal fails", list({4}), 4, false, true, 0, 0, 1},
      {"one candidate, size 4, GA5 on: the pick kept", list({4}), 4, true, false, 2, 1, 1},
      {"equal groups: one pivot draw, then the picks", list({2, 2, 2}), 6, false, false, 2, 3, 4},
  };
  for (const auto& c : cases) {
    GoalNode node;
    GameRng rng{4242};
    const auto r = rb::rob_business(node, c.candidates, c.size, rng, c.ga5);
    EXPECT_EQ(street_fx::draws_between(GameRng{4242}, rng), c.draws) << c.name;
    ASSERT_EQ(!r, c.fails) << c.name;
    if (!r) {
      // A failed goal must not leave the node waiting.
      EXPECT_FALSE(node.waiting) << c.name;
      continue;
    }
    EXPECT_EQ(r->code, c.code) << c.name;
    EXPECT_EQ(r->orders.size(), c.orders) << c.name;
    // Waiting follows the code and not the number of orders: size 1 waits with an empty list.
    EXPECT_EQ(node.waiting, c.code == 2) << c.name;
  }
}

TEST(RobBusiness, BestGroupFirstAndTheOrderByte) {
  // Groups 1, 3, 2: after the sort 3, 2, 1; size 6 takes all three.
  GoalNode node;
  GameRng rng{99};
  auto c = list({1, 3, 2});
  const auto r = rb::rob_business(node, c, 6, rng, false);
  ASSERT_TRUE(r);
  // The model: a pivot draw mod 3, the part greater than it sorted with one more draw when it has two
  // entries, the same for the part below; then three picks mod 3, 2, 1.
  GameRng m{99};
  const auto p = m.next() % 3;
  const std::uint8_t pg = c[p].group;
  // Counts the entries on each side of the pivot. Pivot group 1 has two above it, group 3 has two
  // below it, and group 2 has one on each side, so at most one of the next two lines draws.
  const int greater = pg == 1 ? 2 : pg == 2 ? 1 : 0, less = 2 - greater;
  if (greater >= 2) (void)m.next();
  if (less >= 2) (void)m.next();
  // The groups all differ, so the sorted order is the same whichever pivot was drawn.
  std::vector<std::size_t> sorted = {1, 2, 0};  // indexes of groups 3, 2, 1
  std::vector<rb::RobOrder> want;
  for (std::uint32_t left = 3; left > 0; --left) {
    const auto k = m.next() % left;
    const auto& t = c[sorted[k]];
    // The order byte is the candidate's bits plus 2; the group 3 entry has bits 1 and gets 3.
    want.push_back({t.x, t.y, static_cast<std::uint8_t>(t.bits + 2)});
    // A pick is removed, so the next draw is taken modulo one less and no shop is ordered twice.
    sorted.erase(sorted.begin() + k);
  }
  EXPECT_EQ(r->orders, want);
  EXPECT_EQ(rng, m);
}

TEST(RobBusiness, OfOneHundredFiftyTheFirstPickAmongTheFirstHundred) {
  std::vector<rb::RobCandidate> c;
  for (std::int16_t i = 0; i < 150; ++i) c.push_back({i, 0, 7, 0});
  for (std::uint32_t seed = 1; seed < 40; ++seed) {
    GoalNode node;
    GameRng rng{seed};
    const auto r = rb::rob_business(node, c, 2, rng, false);
    ASSERT_TRUE(r && r->orders.size() == 1);
    // Equal groups: the pivot draw keeps the list reversed in its one part.
    GameRng m{seed};
    (void)m.next();
    // The draw is limited to the first 100 entries of the reversed list: k = 0 gives x 149 and k =
    // 99 gives x 50, so x 0 to 49 cannot be the first pick.
    const auto k = m.next() % 100;
    EXPECT_EQ(r->orders[0].x, 149 - static_cast<std::int16_t>(k)) << seed;
    EXPECT_EQ(rng, m);
  }
}

using Shops = ai_fx::RobShop;

TEST(RobCandidatesWorld, TheStreetTestDrawsFromTheWorld) {
  for (const bool ga16 : {false, true}) {
    Shops f;
    const auto before = f.w.rng;
    const auto c = rb::rob_candidates_world_with(f.w, 0, ga16, false);
    if (ga16) {
      ASSERT_EQ(c.size(), 1u);
      // The group is taken from the result itself, so this line compares the position and the
      // bits.
      EXPECT_EQ(c[0], (rb::RobCandidate{11, 7, c[0].group, 0}));
      EXPECT_EQ(street_fx::draws_between(before, f.w.rng), 1);  // the door scan's draw
    } else {
      EXPECT_TRUE(c.empty());  // (11, 7) is no offset within its block
      // A shop dropped by the anchor test never reaches the street test, so no draw is made.
      EXPECT_EQ(f.w.rng, before);
    }
  }
}

// The scan keeps the city's kind-3 tiles between scans: a block that
// changes is read again (a shop that appears after a scan without it is
// found).
TEST(RobCandidatesWorld, TheKeptShopTilesFollowTheBlocks) {
  Shops f;
  // The shop is absent, appears and disappears again, so the kept tiles must be updated in both
  // directions.
  for (const std::uint8_t kind : {2, 3, 2}) {
    SCOPED_TRACE(int(kind));
    plans_fx::tile(f.w, 11, 7) = plans_fx::tile_of(kind, 11, 7);
    const auto c = rb::rob_candidates_world_with(f.w, 0, true, false);
    ASSERT_EQ(c.size(), kind == 3 ? 1u : 0u);
    if (kind == 3) {
      EXPECT_EQ(c[0], (rb::RobCandidate{11, 7, c[0].group, 0}));
    }
  }
}

// Favour is 128 plus half of hostility minus fear, rounded down. For 0 and 255 that is 128 - 128 =
// 0, for 255 and 0 it is 128 + 127 = 255. The third column has a difference of -1, which gives
// 127, where rounding toward zero would give 128. The fourth column is ignored, as there are three
// gangs.
TEST(RobScan, TheChiefsFavourWithAnArithmeticShift) {
  ai_fx::Gangs f;
  EXPECT_EQ(rb::rob_scan(f.w, 0).favour, (std::vector<std::uint8_t>{128, 128, 128}));  // three gang columns
  const auto chief = f.w.add_object(sim::world::object::Class::PoliceHead,
                                    sim::world::object::ObjData(formats::save::objects::person::Type21{}));
  // Without this link the scan finds no chief and every favour stays at 128.
  f.w.lists.police = chief;
  auto* a = f.w.obj_mut(chief).data.actor();
  ASSERT_NE(a, nullptr);
  a->hostility.v = {0, 255, 0, 10};
  a->fear.v = {255, 0, 1, 0};
  f.gang().personality[6] = 2;
  const auto s = rb::rob_scan(f.w, 0);
  EXPECT_EQ(s.favour, (std::vector<std::uint8_t>{0, 255, 127}));
  EXPECT_EQ(s.personality, 2);
  EXPECT_EQ(s.stance.size(), 3u);
  EXPECT_EQ(s.city_w, 4);
}

// Finding nothing to rob is a normal result with code 0, unlike the failed goal above. A slot
// without a gang stops the process, and EXPECT_DEATH runs that call in a child process so the test
// itself goes on.
TEST(RobBusinessWorld, NoCandidatesNoOrdersAndTheSlotMustHoldAGang) {
  ai_fx::Gangs f;
  GoalNode node;
  const auto r = rb::rob_business_world(f.w, 0, node);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->code, 0);
  EXPECT_TRUE(r->orders.empty());
  EXPECT_DEATH((void)rb::rob_business_world(f.w, 5, node), "gang slot holds a gang");
}

}  // namespace
