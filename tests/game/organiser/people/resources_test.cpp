#include "game/organiser/people/resources.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/organiser/people/drag_pictures.hpp"
#include "res_fx.hpp"

namespace game::organiser::people {
namespace {

using res_fx::ObjId;
using res_fx::Res;
using K = Btn::Kind;
using res_fx::res;

std::vector<Btn> drawn(Res& t) {
  t.o.buttons.clear();
  t.o.button_masks.clear();
  resources(t.o, t.f, t.art, t.s);
  std::vector<Btn> out;
  for (const auto& h : t.o.buttons) out.push_back(h.btn);
  return out;
}
bool has(const std::vector<Btn>& v, const Btn& b) { return std::find(v.begin(), v.end(), b) != v.end(); }
std::size_t index(const std::vector<Btn>& v, const Btn& b) {
  return static_cast<std::size_t>(std::find(v.begin(), v.end(), b) - v.begin());
}

TEST(ResourcesPage, HoldersInListOrderAndTheirKinds) {
  Res t(2);
  EXPECT_EQ(holders(t.s.world), (std::vector<ObjId>{t.lts[0], t.lts[1], t.acc, t.law}));
  EXPECT_EQ(holder_kind(t.s.world, t.lts[1]), 0);
  EXPECT_EQ(holder_kind(t.s.world, t.acc), 1);
  EXPECT_EQ(holder_kind(t.s.world, t.law), 2);
  EXPECT_EQ(holder_kind(t.s.world, t.gang), std::nullopt);
  // A vanished holder gives way to the first; with none there is none.
  t.o.people.holder = t.gang;
  sync_holder(t.o, t.s.world);
  EXPECT_EQ(t.o.people.holder, t.lts[0]);
  Res none(0, false);
  none.o.people.holder = 5;
  sync_holder(none.o, none.s.world);
  EXPECT_FALSE(none.o.people.holder);
}

TEST(ResourcesPage, WeaponsOnlyForALieutenantOutsideTheVehiclesMode) {
  Res t;
  EXPECT_TRUE(weapons_shown(t.o.people, t.s.world));
  t.o.people.res_mode = 2;
  EXPECT_TRUE(weapons_shown(t.o.people, t.s.world));
  t.o.people.res_mode = 1;
  EXPECT_FALSE(weapons_shown(t.o.people, t.s.world));
  t.o.people.res_mode = 2;
  t.o.people.holder = t.acc;
  EXPECT_FALSE(weapons_shown(t.o.people, t.s.world));
}

TEST(ResourcesPage, KindTabsCardAndNoListsBeforeAModeButton) {
  Res t(2, false);
  t.acc = t.add(res_fx::Class::Accountant, t.gang, "t1a");  // no lawyer
  t.with_art();
  const std::vector<Btn> b = drawn(t);
  // The kind tabs carry the first holder of each kind present.
  EXPECT_TRUE(has(b, Btn::holder(t.lts[0])));
  EXPECT_TRUE(has(b, Btn::holder(t.acc)));
  EXPECT_EQ(std::count_if(b.begin(), b.end(), [](const Btn& x) { return x.kind == K::Res; }), 0);
  // The mode group (the pool's mode greyed: no pool), then the lieutenant's
  // card, locked (none of its buttons), with his tabs after it.
  const std::size_t mode = index(b, Btn::of(K::Mode, 1));
  ASSERT_LT(mode, b.size());
  EXPECT_FALSE(has(b, Btn::of(K::Mode, 0)));
  EXPECT_EQ(std::find(b.begin() + static_cast<std::ptrdiff_t>(mode), b.end(), Btn::holder(t.lts[1])) - b.begin(),
            static_cast<std::ptrdiff_t>(b.size()) - 1);
  EXPECT_FALSE(has(b, Btn::of(K::LtDemote)));
  EXPECT_TRUE(t.o.portraits.faces.contains({false, t.lts[0]}));
  // The accountant's card is his staff card, locked, and his lists are vehicles.
  t.o.portraits.faces.clear();
  t.o.people.holder = t.acc;
  t.o.people.res_lists = true;
  const std::vector<Btn> acc = drawn(t);
  EXPECT_TRUE(t.o.portraits.faces.contains({false, t.acc}));
  EXPECT_FALSE(has(acc, Btn::act({Act::Kind::EvadeTax, 0})));
  EXPECT_FALSE(has(acc, Btn::holder(t.lts[1])));
  EXPECT_TRUE(has(acc, Btn::of(K::Market, 1)));
  EXPECT_FALSE(has(acc, res(ResKind::WeaponIn, 0)));
  EXPECT_EQ(t.o.res_drag.side, 0);
}

TEST(ResourcesPage, HolderSideAvailability) {
  Res t;
  t.with_art();
  t.o.people.res_lists = true;
  const ObjId lt = t.lts[0];
  t.weapons(lt, 4, 0, 5);    // none held
  t.weapons(lt, 2, 3, 200);  // the stock is full
  t.weapons(lt, 1, 2, 1);    // available
  const std::vector<Btn> b = drawn(t);
  EXPECT_FALSE(has(b, res(ResKind::WeaponOut, 4)));
  EXPECT_FALSE(has(b, res(ResKind::WeaponOut, 2)));
  EXPECT_TRUE(has(b, res(ResKind::WeaponOut, 1)));
  EXPECT_EQ(t.o.res_drag.side, 1);
  // The available picture is draggable when the table is read, and found
  // before the "Out" buttons; in the 800 layout only where it is opaque.
  if (const Pics* p = pics()) {
    const Btn pic = res(ResKind::Pic, Pics::number(p->lt_weapons[1]));
    ASSERT_TRUE(has(b, pic));
    EXPECT_GT(index(b, pic), index(b, res(ResKind::WeaponOut, 1)));
    EXPECT_FALSE(has(b, res(ResKind::Pic, Pics::number(p->lt_weapons[4]))));
    EXPECT_FALSE(t.o.button_masks.empty());
    t.f.scaled640 = true;
    drawn(t);
    EXPECT_TRUE(t.o.button_masks.empty());
    t.f.scaled640 = false;
  } else {
    EXPECT_TRUE(t.o.button_masks.empty());
  }
  // The stock view: a holder with 200 of a kind takes no more.
  t.weapons(lt, 3, 200, 4);
  const std::vector<Btn> s = drawn(t);
  EXPECT_FALSE(has(s, res(ResKind::WeaponIn, 3)));
  EXPECT_FALSE(has(s, res(ResKind::WeaponIn, 0)));  // an empty stock
  EXPECT_TRUE(has(s, res(ResKind::WeaponIn, 4)));
}

TEST(ResourcesPage, MarketPicksAndTheTradePanel) {
  Res t;
  t.with_art();
  t.o.people.res_lists = true;
  t.o.people.market = true;
  t.weapons(t.lts[0], 5, 200, 0);
  t.cash() = 1000;
  std::vector<Btn> b = drawn(t);
  EXPECT_TRUE(has(b, res(ResKind::Pick, 0)));
  EXPECT_FALSE(has(b, res(ResKind::Pick, 5)));  // the holder is full
  EXPECT_TRUE(has(b, Btn::of(K::Market, 0)));
  EXPECT_FALSE(has(b, res(ResKind::Accept)));
  // A purchase the gang cannot pay for: Accept takes no click, the picks none.
  t.o.market_pick = 1;
  b = drawn(t);
  EXPECT_FALSE(has(b, res(ResKind::Accept)));
  EXPECT_FALSE(has(b, res(ResKind::Pick, 0)));
  EXPECT_TRUE(has(b, res(ResKind::Reject)));
  EXPECT_TRUE(has(b, res(ResKind::Panel)));
  EXPECT_EQ(t.o.res_drag.limit, 1);
  // A sale is always accepted; the first collected is pushed last.
  t.o.people.market_side = true;
  b = drawn(t);
  EXPECT_EQ(t.o.res_drag.limit, 0);
  ASSERT_TRUE(has(b, res(ResKind::Accept)));
  const std::vector<Btn> tail(b.end() - 4, b.end());
  EXPECT_EQ(tail, (std::vector<Btn>{Btn::of(K::Market, 0), res(ResKind::Panel), res(ResKind::Reject),
                                    res(ResKind::Accept)}));
  // With nothing pending the page copies the accept-blocked flag.
  t.o.market_pick.reset();
  t.o.people.res_blocked = true;
  drawn(t);
  EXPECT_EQ(t.o.res_drag.limit, 1);
}

}  // namespace
}  // namespace game::organiser::people
