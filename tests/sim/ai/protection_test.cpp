/*
 * Runs the protection, selling and collecting goals on a small built city and checks what they
 * leave behind in the world. Most tests put a goal kind on a node and pass it to `run`, which
 * picks the work by that kind; a few call the underlying step directly. Results show up in several
 * places: levels on the block, fees on the business tile, jobs in the context and the node's
 * waiting flag. Order serials and random draws are checked too, since a goal must use exactly as
 * many as expected.
 */
#include "sim/ai/protection.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "ai_fx.hpp"
#include "sim/law/police_week/attitudes.hpp"
#include "sim/map/path/street_fx.hpp"
#include "sim/world/grid.hpp"

namespace {

namespace pr = sim::ai::protection;
namespace city = formats::save::city;
using ai_fx::GoalNode;
using ai_fx::GoalTree;
using sim::world::object::Class;
using sim::world::object::ObjData;
using sim::world::object::To;

// The gangs' city with a business of type 4 at (6, 7) (block 5, cell 11),
// or at the anchor given inside block 5, that the gang owns and a shop
// keeper (entity kind 15) controls.
struct Racket : ai_fx::Gangs {
  sim::world::object::ObjId keeper = 0;
  std::uint32_t ax = 6, ay = 7;
  // The link below always names block 5, so the anchor has to lie within x 5 to 9 and y 5 to 9.
  explicit Racket(std::uint8_t hostility = 0, std::uint8_t fear = 0, bool owned = true, std::uint32_t anchor_x = 6,
                  std::uint32_t anchor_y = 7)
      : ax(anchor_x), ay(anchor_y) {
    shop(ax, ay);
    keeper = w.add_object(Class::Actor, ObjData(formats::save::objects::person::Actor{}));
    w.obj_mut(keeper).data.entity()->kind = 15;
    auto* a = w.obj_mut(keeper).data.actor();
    a->hostility.v.fill(hostility);
    a->fear.v.fill(fear);
    // Cells count row by row, 5 x row + column within the block: (6, 7) is row 2, column 1, so
    // cell 11.
    const auto cell = static_cast<std::uint8_t>(ay % 5 * 5 + ax % 5);
    // The controller comes first and the owner second. The keeper controls the shop in both
    // variants; only the owner changes.
    w.tile_links.push_link({5, cell, To{keeper}, To{owned ? ids.gang : rival1}});
    w.tables.economics.businesses.resize(10);
    // This figure and the two below are all 100, so an expected fee reads as a percentage: 150,
    // 100 or 50.
    w.tables.economics.businesses[4].t12 = 100;
    w.game.economy.businesses.resize(10);
    w.game.economy.businesses[4].capacity = 100;
    w.game.economy.businesses[4].held = 100;
  }
  city::body::Kind3& shop(std::uint32_t x, std::uint32_t y) {
    auto& t = plans_fx::tile(w, x, y);
    // Replaces the whole tile, so the kind and business have to be set after it. The returned
    // reference points into the city's own tile.
    t = plans_fx::tile_of(3, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
    t.base.own_kind = 3;
    auto& k = std::get<city::body::Kind3>(t.body);
    k.k3.business = 4;
    return k;
  }
  // Reads the anchor tile, which is where the fee is kept even when the business spreads over
  // further tiles.
  std::uint16_t charge() { return std::get<city::body::Kind3>(plans_fx::tile(w, ax, ay).body).k3.protection_fee; }
  // A further tile of the business at (x, y) of block 5.
  void part(std::uint32_t x, std::uint32_t y) {
    auto& t = plans_fx::tile(w, x, y);
    t.kind = 3;
    // A part names its anchor by column and row inside the block; an anchor at (6, 5) gives 1 and
    // 0.
    t.a = static_cast<std::int32_t>(ax % 5);
    t.b = static_cast<std::int32_t>(ay % 5);
    t.body = *city::body_for(3, t.a, t.b);
  }
  std::uint8_t level(std::size_t g) { return w.game.city.blocks[5].protection[g]; }
};

TEST(IncreaseProtection, LevelsFromTheAverageAttitudeAndThePrice) {
  struct Case {
    std::uint8_t hostility, fear;
    std::uint8_t attitude, level;
    std::uint16_t charge;
  };
  // The cases sit on both sides of each limit: an attitude of 119 gives level 3, 120 and 170 give
  // level 2, 171 gives level 1. Hostility 0 and fear 18 make 128 - 9 = 119. The last two cases
  // reach the ends of the byte, 255 and 0.
  for (const auto& c : {Case{0, 18, 119, 3, 150}, Case{0, 16, 120, 2, 100}, Case{84, 0, 170, 2, 100},
                        Case{86, 0, 171, 1, 50}, Case{255, 0, 255, 1, 50}, Case{0, 255, 0, 3, 150}}) {
    Racket f(c.hostility, c.fear);
    EXPECT_EQ(pr::attitude(f.w, f.keeper, 0), c.attitude);
    auto ctx = f.context();
    GoalNode node;
    node.kind = 8;
    const auto serial = f.w.order_serial;
    const auto rng = f.w.rng;
    EXPECT_EQ(pr::run(ctx, *std::make_unique<GoalTree>(), node), 0) << int(c.attitude);  // not marked yet
    EXPECT_EQ(f.level(0), c.level) << int(c.attitude);
    EXPECT_EQ(f.charge(), c.charge) << int(c.attitude);
    // Raising protection writes straight to the city: it takes no order serial, no draw and no
    // job.
    EXPECT_EQ(f.w.order_serial, serial);
    EXPECT_EQ(f.w.rng, rng);
    EXPECT_TRUE(ctx.jobs.empty());
    // The same goal on a node that is already waiting answers 2 instead of 0.
    node.waiting = true;
    EXPECT_EQ(pr::run(ctx, *std::make_unique<GoalTree>(), node), 2);
  }
}

TEST(IncreaseProtection, AnInnerPartCountsThroughItsAnchorOnTheRing) {
  // The anchor lies on the block's ring, outside the nine measured tiles, so
  // only the part inside brings the block a level; the anchor's own tile is
  // priced. The anchor's column and row differ, so that its cell read as
  // 5 x column + row lands elsewhere.
  struct Case {
    std::uint32_t ax, ay, px, py;
  };
  // For the anchor (6, 5) the right cell is 1, while column and row swapped would give 5. Each
  // part lies within tiles 6 to 8, the inner square of block 5.
  for (const Case& c : {Case{6, 5, 6, 6}, Case{5, 7, 6, 7}, Case{8, 5, 8, 8}}) {
    SCOPED_TRACE(testing::Message() << "anchor " << c.ax << "," << c.ay << " part " << c.px << "," << c.py);
    // Fear 16 gives an attitude of 120, hence level 2 and the full fee of 100.
    Racket f(0, 16, true, c.ax, c.ay);
    f.part(c.px, c.py);
    auto ctx = f.context();
    GoalNode node;
    (void)pr::increase_protection(ctx, node);
    EXPECT_EQ(f.level(0), 2);
    EXPECT_EQ(f.charge(), 100);
  }
}

TEST(IncreaseProtection, NoOwnedBusinessNoLevelAndAWideSlotPricesOnly) {
  {
    Racket f(0, 16, false);  // owned by a rival
    auto ctx = f.context();
    GoalNode node;
    (void)pr::increase_protection(ctx, node);
    // Control by the keeper is not enough: without the gang as owner, neither the level nor the
    // fee is touched.
    EXPECT_EQ(f.level(0), 0);
    EXPECT_EQ(f.charge(), 0);
  }
  Racket f(0, 16);
  f.gang().gang_index = 5;  // past the three gang columns of this city
  auto ctx = f.context();
  GoalNode node;
  (void)pr::increase_protection(ctx, node);
  EXPECT_EQ(f.charge(), 100);
  // The fee was still set above, but no level may be written to any of the block's eight columns,
  // including the one numbered 5.
  for (std::size_t g = 0; g < 8; ++g) EXPECT_EQ(f.level(g), 0) << g;
  // Not an actor, or a column past 7: neutral.
  EXPECT_EQ(pr::attitude(f.w, f.ids.car, 0), 128);
  // Fear 16 would give 120 in a valid column, so 128 shows that the neutral answer was used.
  EXPECT_EQ(pr::attitude(f.w, f.keeper, 8), 128);
}

TEST(SellBusiness, LosingBusinessesSortedAndTheIllegalFrontKept) {
  struct Case {
    const char* name;
    std::uint32_t value;  // first market value over the second's 100
    bool front;
    std::size_t listed;
    std::int32_t result;
    int draws;
  };
  // A business is listed while its first value is below 110 percent of the second: 109 against 100
  // lists it, 110 does not.
  for (const auto& c : {Case{"losing money", 109, false, 2, 2, 1}, Case{"at 110 percent", 110, false, 0, 0, 0},
                        Case{"named by the illegal business at the block centre", 100, true, 1, 2, 0}}) {
    Racket f;
    // A second shop of the same type, so both shops share the economy figures and pass or fail the
    // test together.
    f.shop(11, 7);
    f.w.game.economy.businesses[4].capacity = c.value;
    f.w.gang_slots[0].tiles.tiles_1dc = {{6, 7}, {11, 7}};
    if (c.front) {
      auto& centre = plans_fx::tile(f.w, 7, 7);
      centre = plans_fx::tile_of(2, 7, 7);
      centre.base.own_kind = 2;
      auto& k2 = std::get<city::body::Kind2>(centre.body).k2;
      // The illegal business in the middle of block 5 names the shop at (6, 7), which takes that
      // shop off the list and leaves only (11, 7).
      k2.rec_56.a = 6;
      k2.rec_56.b = 7;
    }
    EXPECT_EQ(pr::businesses_to_sell(f.w, 0).size(), c.listed) << c.name;
    auto ctx = f.context();
    GoalNode node;
    node.kind = 13;
    const auto rng = f.w.rng;
    GoalTree tree;
    EXPECT_EQ(pr::run(ctx, tree, node), c.result) << c.name;
    EXPECT_EQ(node.waiting, c.result == 2) << c.name;
    // Nothing has a negative trend word: nothing sold, the sort's draws taken all the same.
    EXPECT_EQ(street_fx::draws_between(rng, f.w.rng), c.draws) << c.name;
    EXPECT_EQ(f.charge(), 0) << c.name;
  }
}

TEST(DumpAssets, ChildrenInThePersonalitysOrderSkippingKindsHeld) {
  struct Case {
    std::uint8_t personality;
    bool hold_21;
    std::vector<std::uint8_t> ran;
  };
  // The personality value picks the order of the child kinds, and values 4 and 200 pick none. A
  // child that answers 0 does not stop the ones after it.
  for (const auto& c : {Case{0, false, {21, 20, 5, 13}}, Case{1, true, {20, 5, 13}}, Case{2, false, {5, 21, 13, 20}},
                        Case{3, true, {5, 13, 20}}, Case{4, false, {}}, Case{200, false, {}}}) {
    ai_fx::Gangs f;
    f.gang().personality[2] = c.personality;
    auto ctx = f.context();
    GoalTree tree;
    // Marks kind 21 as already held in the tree, so it is left out while the other kinds keep
    // their order.
    if (c.hold_21) tree.present[21] = 1;
    GoalNode node;
    node.kind = 19;
    EXPECT_EQ(pr::run(ctx, tree, node), 0) << int(c.personality);  // no child kept: every one answers 0
    EXPECT_EQ(ctx.ran, c.ran) << int(c.personality);
    EXPECT_TRUE(node.children.empty());
  }
}

TEST(CollectProtection, OneOrderAreaPerCutTwoSerialsEach) {
  for (const bool blocks : {false, true}) {
    ai_fx::Gangs f;
    // The gang's grid is larger than the city of 4 x 4 blocks, so collecting has to cut it down to
    // the city's width first.
    f.gang().grid_b = ai_fx::tiles(40, 32, {});
    if (blocks) {
      sim::world::gset(f.gang().grid_b, 1, 1);
      sim::world::gset(f.gang().grid_b, 2, 1);
      sim::world::gset(f.gang().grid_b, 39, 31);  // off this city: not collected
    }
    EXPECT_EQ(sim::ai::protection::collect_grid(f.w, 0).w, 4u);
    auto ctx = f.context();
    GoalNode node;
    node.kind = 7;
    node.serial = 3;
    const auto serial = f.w.order_serial;
    GoalTree tree;
    EXPECT_EQ(pr::run(ctx, tree, node), 2);
    EXPECT_TRUE(node.waiting);
    // The two neighbouring blocks (1, 1) and (2, 1) go into one area and so one job. With no
    // blocks there is no job, yet the goal still answers 2 and waits.
    ASSERT_EQ(ctx.jobs.size(), blocks ? 1u : 0u);
    EXPECT_EQ(f.w.order_serial, static_cast<std::uint16_t>(serial + 2 * ctx.jobs.size()));
    if (blocks) {
      EXPECT_EQ(ctx.jobs[0].crime, 7);
      ASSERT_TRUE(ctx.jobs[0].area);
      EXPECT_TRUE(sim::world::gbit(*ctx.jobs[0].area, 1, 1));
      EXPECT_TRUE(sim::world::gbit(*ctx.jobs[0].area, 2, 1));
    }
  }
}

TEST(Protection, CollectAndIncreaseAsPassingNodes) {
  ai_fx::Gangs f;
  auto ctx = f.context();
  GoalTree tree;
  GoalNode node;
  node.kind = 18;
  EXPECT_EQ(pr::run(ctx, tree, node), 2);  // collecting always answers 2
  EXPECT_TRUE(node.waiting);
  // Collecting runs before increasing, and both counts are back at 0 afterwards, so neither node
  // stays in the tree.
  EXPECT_EQ(ctx.ran, (std::vector<std::uint8_t>{7, 8}));
  EXPECT_EQ(tree.counts[7], 0);
  EXPECT_EQ(tree.counts[8], 0);
  GoalNode other;
  other.kind = 9;
  EXPECT_EQ(pr::run(ctx, tree, other), 0);
}

TEST(EmptyLand, ClosedLandTheGangControlsColumnByColumn) {
  ai_fx::Gangs f;
  // Each entry is x, y and then the matching block and cell: (6, 8) is row 3, column 1 of block 5,
  // so cell 16. The lots are linked in a different order from the one expected back, which goes by
  // x and then y.
  for (auto [x, y, block, cell] : {std::tuple{11, 6, 6, 6}, {6, 8, 5, 16}, {6, 6, 5, 6}}) {
    auto& t = plans_fx::tile(f.w, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    t.base.own_kind = 1;
    // Sets the bit that marks the land as closed; without it a controlled lot is not offered.
    std::get<city::body::Kind1>(t.body).building.bits_28 |= 0x10;
    f.w.tile_links.push_link({static_cast<std::uint32_t>(block), static_cast<std::uint8_t>(cell), To{f.ids.gang}, {}});
  }
  // An open lot is not for sale.
  auto& open = plans_fx::tile(f.w, 12, 6);
  open.base.own_kind = 1;
  f.w.tile_links.push_link({6, 7, To{f.ids.gang}, {}});
  EXPECT_EQ(pr::empty_land_for_sale(f.w, 0),
            (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{5, 6}, {5, 16}, {6, 6}}));
  EXPECT_TRUE(pr::empty_land_for_sale(f.w, 1).empty());
  // A fresh city has no closed land under the gang's control, so the goal answers 0 and does not
  // wait.
  ai_fx::Gangs none;
  auto ctx = none.context();
  GoalNode node;
  node.kind = 21;
  GoalTree tree;
  EXPECT_EQ(pr::run(ctx, tree, node), 0);
  EXPECT_FALSE(node.waiting);
}

}  // namespace

namespace {

// The police week's attitude rule is the protection's: 128 + floor((h - f) / 2)
// on every pair, and neutral beyond the eighth column.
TEST(ProtectionAttitude, ThePoliceWeeksRuleOnEveryPair) {
  formats::save::objects::GangBytes h, f;
  // Counts mismatches over all 65536 pairs, so a broken rule gives one failure with a total rather
  // than thousands.
  int differ = 0;
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) {
      h[3] = static_cast<std::uint8_t>(a);
      f[3] = static_cast<std::uint8_t>(b);
      const int d = a - b;
      // Integer division rounds towards zero, so negative differences are rounded down by hand: -1
      // gives -1 and an attitude of 127, where plain division would give 128. The extremes -255
      // and 255 give 0 and 255, so the result always fits a byte.
      const int want = 128 + (d >= 0 ? d / 2 : -((-d + 1) / 2));
      differ += sim::law::police_week::actor_attitude(h, f, 3) != want;
    }
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(sim::law::police_week::actor_attitude(h, f, 8), 128);
}

}  // namespace
