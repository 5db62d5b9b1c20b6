#include "game/organiser/people/trades.hpp"

#include <gtest/gtest.h>

#include "game/organiser/people/resources.hpp"
#include "res_fx.hpp"

namespace game::organiser::people {
namespace {

using res_fx::ObjId;
using res_fx::res;
using res_fx::Res;
namespace rs = sim::gangs::resources;

struct TradeCase {
  const char* what;
  ResKind btn;
  std::int64_t kind;
  bool market;
  std::uint32_t held, stock, cash;
  const char* status;
  std::uint32_t held_after, stock_after, cash_after;
};

TEST(Trades, ButtonsOfALieutenantsWeapons) {
  const TradeCase cases[] = {
      {"give none left", ResKind::WeaponIn, 4, false, 0, 0, 0, "Pistol: NoneLeft", 0, 0, 0},
      {"give", ResKind::WeaponIn, 4, false, 1, 3, 0, "Pistol given.", 2, 2, 0},
      {"give to a full holder", ResKind::WeaponIn, 4, false, 200, 3, 0, "Pistol: Full", 200, 3, 0},
      {"return", ResKind::WeaponOut, 2, false, 1, 5, 0, "Rifle returned.", 0, 6, 0},
      {"return to a full stock", ResKind::WeaponOut, 2, false, 1, 200, 0, "Rifle: Full", 1, 200, 0},
      {"buy", ResKind::WeaponIn, 1, true, 0, 0, 5000, "Tommy gun bought.", 1, 0, 3000},
      {"buy short of money", ResKind::WeaponIn, 1, true, 0, 0, 1999, "Tommy gun: NoMoney", 0, 0, 1999},
      // Without the records' trade panel a sale goes at once, for half the price.
      {"sell at once", ResKind::WeaponOut, 3, true, 2, 0, 10, "Shotgun sold.", 1, 0, 385},
      {"sell none", ResKind::WeaponOut, 0, true, 0, 0, 10, "Two pistols: NoneLeft", 0, 0, 10},
  };
  for (const TradeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Res t;
    const ObjId lt = t.lts[0];
    const auto k = static_cast<std::uint32_t>(c.kind);
    t.weapons(lt, k, c.held, c.stock);
    t.cash() = c.cash;
    t.o.people.market = c.market;
    t.nine_men_plan(lt);
    const Btn b = res(c.btn, c.kind);
    res_act(t.o, t.s, b.a, b.b);
    EXPECT_EQ(t.o.status, c.status);
    EXPECT_EQ(rs::held(t.s.world, lt, k), c.held_after);
    EXPECT_EQ(rs::stock(t.s.world, t.gang, k), c.stock_after);
    EXPECT_EQ(t.cash(), c.cash_after);
    const bool ok = std::string_view(c.status).ends_with(".");
    EXPECT_EQ(t.plans(lt), ok ? 0u : 1u);  // a trade rechecks the holder's plans
  }
}

TEST(Trades, StaffVehiclesWithoutRecheckAndBadKinds) {
  Res t;
  const ObjId sedan = t.car(t.gang, 0);
  t.nine_men_plan(t.lts[0]);
  t.o.people.holder = t.acc;
  res_act(t.o, t.s, static_cast<std::int64_t>(ResKind::VehicleIn), 0);
  EXPECT_EQ(t.o.status, "Sedan given.");
  EXPECT_EQ(t.s.world.obj(sedan).owner, (sim::world::object::Owner{t.acc, "vehicle"}));
  t.car(t.gang, 1);
  res_act(t.o, t.s, static_cast<std::int64_t>(ResKind::VehicleIn), 2);
  EXPECT_EQ(t.o.status, "Convertible: Full");  // one vehicle at most
  res_act(t.o, t.s, static_cast<std::int64_t>(ResKind::VehicleOut), 0);
  EXPECT_EQ(t.o.status, "Sedan returned.");
  EXPECT_EQ(t.plans(t.lts[0]), 1u);
  EXPECT_FALSE(t.o.people.check_note);
  // Kinds beyond the tables, and no holder: nothing at all.
  t.o.status = "kept";
  res_do(t.o, t.s, GiveVehicle, 3);
  res_do(t.o, t.s, SellWeapon, 6);
  res_act(t.o, t.s, static_cast<std::int64_t>(ResKind::VehicleIn), -1);
  res_act(t.o, t.s, 99, 0);
  t.o.people.holder.reset();
  res_do(t.o, t.s, ReturnVehicle, 0);
  EXPECT_EQ(t.o.status, "kept");
}

TEST(Trades, MarketPendingItemPickSaleAcceptReject) {
  Res t;
  t.with_art();  // the records lists: sales wait for Accept
  ASSERT_TRUE(records_lists(t.o));
  const ObjId lt = t.lts[0];
  t.o.people.market = true;
  t.cash() = 1000;
  auto act = [&](ResKind k, std::int64_t v = 0) { res_act(t.o, t.s, static_cast<std::int64_t>(k), v); };
  // A pick the gang cannot pay for blocks Accept; an affordable one clears it.
  act(ResKind::Pick, 1);
  EXPECT_EQ(t.o.market_pick, 1u);
  EXPECT_FALSE(t.o.people.market_side);
  EXPECT_TRUE(t.o.people.res_blocked);
  act(ResKind::Pick, 4);
  EXPECT_FALSE(t.o.people.res_blocked);
  // A purchase stays pending: Accept buys another.
  act(ResKind::Accept);
  act(ResKind::Accept);
  EXPECT_EQ(rs::held(t.s.world, lt, 4), 2u);
  EXPECT_EQ(t.cash(), 800u);
  EXPECT_EQ(t.o.market_pick, 4u);
  // Marked for sale: nothing sold until Accept; the last one ends the mark.
  act(ResKind::WeaponOut, 4);
  EXPECT_EQ(rs::held(t.s.world, lt, 4), 2u);
  EXPECT_TRUE(t.o.people.market_side);
  act(ResKind::Accept);
  EXPECT_EQ(t.o.market_pick, 4u);
  act(ResKind::Accept);
  EXPECT_EQ(t.o.status, "Pistol sold.");
  EXPECT_EQ(t.cash(), 900u);
  EXPECT_FALSE(t.o.market_pick);
  EXPECT_FALSE(t.o.people.market_side);
  EXPECT_TRUE(t.o.people.res_blocked);
  act(ResKind::Accept);  // nothing pending: nothing
  EXPECT_EQ(t.cash(), 900u);
  act(ResKind::Pick, 2);
  act(ResKind::Reject);
  EXPECT_FALSE(t.o.market_pick);
  EXPECT_TRUE(t.o.people.res_blocked);
  // A pick beyond the shown table is ignored.
  act(ResKind::Pick, 6);
  EXPECT_FALSE(t.o.market_pick);
}

TEST(Trades, DropsGiveBuyReturnAndSellAtOnce) {
  Res t;
  t.o.installed.res_zones = [] { return std::optional<std::array<std::int32_t, 3>>({{100, 200, 300}}); };
  const ObjId lt = t.lts[0];
  t.weapons(lt, 2, 1, 4);
  auto drop = [&](std::uint8_t code, std::int32_t x) {
    t.o.res_drag = {true, code, 0, 0};
    t.o.release(t.s, x, 5);
  };
  drop(13 + 2, 150);  // a stock rifle on the left zone: given
  EXPECT_EQ(t.o.status, "Rifle given.");
  t.o.status.clear();
  drop(13 + 2, 250);  // between the columns
  drop(13 + 2, 350);  // the right zone takes only the holder's items
  EXPECT_EQ(t.o.status, "");
  t.o.people.market = true;
  drop(7 + 2, 350);  // the holder's rifle on the market side: sold at once
  EXPECT_EQ(t.o.status, "Rifle sold.");
  EXPECT_EQ(rs::held(t.s.world, lt, 2), 1u);
  // In the vehicles mode the holder's items are his vehicles.
  t.o.people.res_mode = 1;
  t.o.people.market = false;
  t.car(lt, 0);
  t.o.status.clear();
  drop(7 + 2, 350);
  EXPECT_EQ(t.o.status, "");
  drop(25, 350);
  EXPECT_EQ(t.o.status, "Sedan returned.");
  EXPECT_EQ(rs::count_vehicles(t.s.world, t.gang, 0), 1u);
  drop(28, 150);
  EXPECT_EQ(t.o.status, "Sedan given.");
}

TEST(Trades, DragStartsMarkForSaleAndFollowTheAcceptBlock) {
  Res t;
  t.with_art();
  t.o.people.res_lists = true;
  t.o.people.market = true;
  t.cash() = 5000;
  const ObjId lt = t.lts[0];
  t.weapons(lt, 1, 2, 0);
  auto start = [&](const Btn& b) {
    t.o.buttons = {{0, 0, 10, 10, b}};
    t.o.button_masks.clear();  // the drawn masks lie elsewhere
    t.o.res_drag = {false, 0, t.o.res_drag.side, t.o.res_drag.limit};
    t.o.press = {true, 1, 1};
    t.o.hold(t.s, 2, 2);
    return t.o.res_drag.started ? std::optional<int>(t.o.res_drag.code) : std::nullopt;
  };
  auto draw = [&] {
    t.o.buttons.clear();
    resources(t.o, t.f, t.art, t.s);
  };
  // The holder's picture on the market side: marked for sale as it starts.
  t.o.people.res_blocked = true;
  draw();
  EXPECT_EQ(start(res(ResKind::Pic, 233 + 2)), 7 + 1);
  EXPECT_EQ(t.o.market_pick, 1u);
  EXPECT_TRUE(t.o.people.market_side);
  EXPECT_FALSE(t.o.people.res_blocked);
  // After a Reject the page copies the block: no market item drags...
  res_act(t.o, t.s, static_cast<std::int64_t>(ResKind::Reject), 0);
  draw();
  EXPECT_EQ(start(res(ResKind::Pick, 2)), std::nullopt);
  // ... until an affordable pick clears it and the market switch the item.
  res_act(t.o, t.s, static_cast<std::int64_t>(ResKind::Pick), 4);
  t.o.market_pick.reset();  // as the market switch does
  draw();
  EXPECT_EQ(start(res(ResKind::Pick, 2)), 19 + 2);
}

TEST(Trades, APendingWeaponKindDroppedWhenVehiclesAreShown) {
  Res t;
  t.o.market_pick = 4;
  sync_holder(t.o, t.s.world);
  EXPECT_EQ(t.o.market_pick, 4u);  // a lieutenant: weapons shown
  t.o.people.holder = t.acc;
  t.o.people.market_side = true;
  sync_holder(t.o, t.s.world);
  EXPECT_FALSE(t.o.market_pick);
  EXPECT_FALSE(t.o.people.market_side);
  t.o.market_pick = 2;  // a vehicle kind stays
  sync_holder(t.o, t.s.world);
  EXPECT_EQ(t.o.market_pick, 2u);
}

}  // namespace
}  // namespace game::organiser::people
