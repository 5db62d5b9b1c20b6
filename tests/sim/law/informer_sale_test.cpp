/*
 * Checks what informers offer a gang, what it costs and what a purchase changes. An offer depends
 * on the informer's level and on how many of another gang's people the buyer does not know yet.
 * Knowledge is kept per hood and buyer slot, and both the price and the reveal take the unknown
 * hoods in walk order. Buying marks the hoods as known, takes the price from the buyer's cash and
 * ends the sale of the informers used.
 */
#include "sim/law/informer_sale.hpp"

#include <gtest/gtest.h>

#include "sim/lifecycle/fix_refs_fx.hpp"

namespace {

using namespace fix_fx;
namespace inf = sim::law::informer;
using HoodBase = formats::save::objects::person::HoodBase;

// Six gang slots; gang g has sizes[g] hoods in its "hoods_a" list, worth
// 10, 20, 30 ... in walk order; informers of levels 3 and 0.
struct City {
  World w;
  std::vector<std::vector<ObjId>> hoods;
  ObjId a = 0, b = 0;
};
City city(const std::array<std::size_t, 6>& sizes) {
  Builder b;
  City c;
  std::vector<ObjId> gangs;
  for (std::size_t g = 0; g < sizes.size(); ++g) {
    gangs.push_back(b.add(Class::Gang));
    c.hoods.emplace_back();
    for (std::size_t k = 0; k < sizes[g]; ++k) {
      c.hoods[g].push_back(b.add(Class::Hood));
      b.own(gangs[g], "hoods_a", c.hoods[g].back());
    }
  }
  c.a = b.add(Class::Informer);
  c.b = b.add(Class::Informer);
  c.w = b.world();
  c.w.gang_slots.resize(sizes.size());
  for (std::size_t g = 0; g < sizes.size(); ++g) {
    c.w.gang_slots[g].gang = gangs[g];
    for (std::size_t k = 0; k < sizes[g]; ++k)
      c.w.obj_mut(c.hoods[g][k]).data.part<HoodBase>()->intelligence = static_cast<std::uint8_t>(10 * (k + 1));
  }
  // The level sits above the low 16 bits of f_90. The second informer keeps its blank value, which
  // inf::level reads as 1.
  c.w.obj_mut(c.a).data.get<Class::Informer>()->f_90 = 3 << 16;
  c.w.lists.rows[1] = {c.a, c.b};
  return c;
}

// Sets the buyer's bit in the hood's status word, bit 8 for slot 0 and bit 9 for slot 1.
void know(World& w, ObjId id, std::size_t slot) { w.obj_mut(id).data.part<HoodBase>()->flags |= 1u << (8 + slot); }

TEST(InformerSale, OffersByUnknownPeople) {
  // Buyer 0 (20 people); gang 1: 10 with one known (9 unknown); gang 2: 8;
  // gang 3: 5; gangs 4 and 5: 9 and 4; no gangs 6, 7; no free hoods.
  auto c = city({20, 10, 8, 5, 9, 4});
  know(c.w, c.hoods[1][3], 0);
  know(c.w, c.hoods[2][0], 1);  // known by another slot: still unknown to 0
  EXPECT_EQ(inf::unknown_count(c.w, 1, 0), 9);
  EXPECT_EQ(inf::known_members(c.w, 1, 0), (std::vector<ObjId>{c.hoods[1][3]}));
  // No hood is marked for slot 9, so all eight count as unknown, including the one slot 1 knows.
  EXPECT_EQ(inf::unknown_count(c.w, 2, 9), 8);
  EXPECT_EQ(inf::level(c.w, c.a), 3);
  EXPECT_EQ(inf::level(c.w, c.b), 1);
  EXPECT_EQ(inf::level(c.w, c.hoods[0][0]), 0);
  // Nine or more unknown people give the full level, exactly eight give nothing, and fewer give
  // half of it rounded down: for level 3 that is 3, 0 and 1. The buyer's own entry is 0. Index 4
  // is no gang slot here, so gangs 4 and 5 appear at 5 and 6.
  EXPECT_EQ(inf::knowledge(c.w, c.a, 0), (inf::Amounts{0, 3, 0, 1, 0, 3, 1, 0, 0}));
  EXPECT_EQ(inf::knowledge(c.w, c.b, 0), (inf::Amounts{0, 1, 0, 0, 0, 1, 0, 0, 0}));
  // Buyer 1 knows one of gang 2: 7 unknown, half the level.
  EXPECT_EQ(inf::knowledge(c.w, c.a, 1), (inf::Amounts{3, 0, 1, 1, 0, 3, 1, 0, 0}));
  know(c.w, c.hoods[1][4], 0);  // 8 unknown: nothing
  EXPECT_EQ(inf::knowledge(c.w, c.a, 0)[1], 0);
}

TEST(InformerSale, PriceByTheBuyersStanding) {
  auto c = city({0, 4, 0, 0, 0, 0});
  know(c.w, c.hoods[1][0], 0);
  // The first two unknown: worth 20 and 30.
  EXPECT_EQ(inf::price_base(c.w, 1, 0, 2), 50);
  // Asking for more than are left sums the three remaining unknown hoods; zero or a negative
  // amount costs nothing.
  EXPECT_EQ(inf::price_base(c.w, 1, 0, 9), 20 + 30 + 40);
  EXPECT_EQ(inf::price_base(c.w, 1, 0, 0), 0);
  EXPECT_EQ(inf::price_base(c.w, 1, 0, -1), 0);
  struct Case {
    std::uint8_t hostility, fear;
    std::int32_t price;
  };
  // All cases price the same base of 50. More fear of the buyer lowers the price from 24 through
  // 18 to 12, with a step between 32 and 33.
  for (const Case& k : {Case{0, 95, 12}, Case{0, 33, 18}, Case{0, 32, 24}, Case{200, 0, 24}, Case{5, 100, 12}}) {
    auto* a = c.w.obj_mut(c.a).data.actor();
    a->hostility[0] = k.hostility;
    a->fear[0] = k.fear;
    EXPECT_EQ(inf::price(c.w, c.a, 1, 0, 2), k.price) << int(k.fear);
  }
}

TEST(InformerSale, RevealAndBuy) {
  auto c = city({3, 5, 0, 0, 0, 2});
  // Slot 5 knows through the mark map; status words stay.
  EXPECT_EQ(inf::reveal(c.w, 0, 5, 2), 2);
  EXPECT_EQ(c.w.wide_bits.person_known_bits[c.hoods[0][0]], 2);
  EXPECT_EQ(c.w.wide_bits.person_known_bits[c.hoods[0][1]], 2);
  EXPECT_FALSE(c.w.wide_bits.person_known_bits.contains(c.hoods[0][2]));
  EXPECT_EQ(c.w.obj(c.hoods[0][0]).data.part<HoodBase>()->flags, 0u);
  EXPECT_EQ(inf::unknown_count(c.w, 0, 5), 1);
  EXPECT_EQ(inf::reveal(c.w, 0, 5, 0), 0);
  // Four are asked for, but only one of the three hoods is still unknown, and the result counts
  // the hoods really marked.
  EXPECT_EQ(inf::reveal(c.w, 0, 5, 4), 1);

  c.w.obj_mut(c.w.gang_slots[0].gang).data.get<Class::Gang>()->cash = 10;
  know(c.w, c.hoods[1][1], 0);
  inf::Amounts amounts{};
  amounts[1] = 2;
  amounts[5] = 2;  // slot 5, not chosen
  std::array<bool, 9> chosen{};
  chosen[1] = true;
  inf::buy(c.w, std::vector<ObjId>{c.a, c.b}, amounts, chosen, 0, 25);
  // Hood 1 was known already and is skipped, so the two revealed are 0 and 2. The amount is a
  // total for the sale: two per informer would have reached hood 3 as well.
  for (const std::size_t k : {0, 2}) EXPECT_TRUE(inf::known_by(c.w, c.hoods[1][k], 0)) << k;
  EXPECT_FALSE(inf::known_by(c.w, c.hoods[1][3], 0));
  EXPECT_FALSE(inf::known_by(c.w, c.hoods[5][0], 0));
  // The cash is not checked against the price: 10 - 25 leaves a debt of 15.
  EXPECT_EQ(static_cast<std::int32_t>(c.w.obj(c.w.gang_slots[0].gang).data.get<Class::Gang>()->cash), -15);
  // Both informers were used for the sale, so neither is offered again.
  EXPECT_TRUE(inf::available(c.w).empty());
}

TEST(InformerSale, ForSaleAndTheOfferTable) {
  auto c = city({0, 9, 0, 0, 0, 0});
  auto* b = c.w.obj_mut(c.b).data.get<Class::Informer>();
  struct Case {
    std::uint8_t first;
    std::optional<std::uint8_t> second;
    bool for_sale;
  };
  // An informer is for sale while either value is 0. An absent second value does not count as 0,
  // so then the first one decides.
  for (const Case& k : {Case{0, 0, true}, Case{1, 0, true}, Case{0, 1, true}, Case{1, 1, false}, Case{1, 7, false},
                        Case{1, std::nullopt, false}, Case{0, std::nullopt, true}}) {
    b->f_98 = k.first;
    b->f_9a.v = k.second;
    const std::vector<ObjId> want = k.for_sale ? std::vector<ObjId>{c.a, c.b} : std::vector<ObjId>{c.a};
    EXPECT_EQ(inf::available(c.w), want) << int(k.first);
  }
  b->f_98 = 1;
  b->f_9a.v = 1;
  c.w.lists.rows[1].push_back(c.hoods[1][0]);  // no informer
  EXPECT_EQ(inf::available(c.w), (std::vector<ObjId>{c.a}));
  // Negative fillers show which entries get written. The buyer's own entry keeps its -1, gang 1
  // with nine unknown gets 3, and the rest become 0. The second informer is not for sale and gets
  // no record.
  c.w.informer_knowledge[c.a] = {-1, -2, -3, -4, -5};
  inf::store_knowledge(c.w, 0);
  EXPECT_EQ(c.w.informer_knowledge[c.a], (std::array<std::int32_t, 5>{-1, 3, 0, 0, 0}));
  EXPECT_FALSE(c.w.informer_knowledge.contains(c.b));
}

}  // namespace
