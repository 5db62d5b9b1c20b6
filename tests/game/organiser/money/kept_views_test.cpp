// The staff pages' view kept when the page is left: entering the lawyer's
// or the accountant's page again gives back its orders mode while the staff
// member can take orders.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "formats/save/objects/person_staff.hpp"
#include "game/organiser/money/accountant_map.hpp"
#include "game/organiser/money/lawyer_records.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/reports/clicks.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "sim/orders/order_issue.hpp"
#include "support/street_world.hpp"

namespace game::organiser::money {
namespace {

namespace person = formats::save::objects::person;
using sim::world::object::Class;
using sim::world::object::ObjId;

struct KeptViews : ::testing::Test {
  session::Session s;
  Organiser o = Organiser::make();
  ObjId gang = 0;

  KeptViews() {
    s.world = test_support::tile_world(4, 4);
    s.world.tables.crime_types.resize(44);
    gang = plan_fx::add_gang(s.world, 0);
  }
  ObjId add(Class c, std::string_view field) { return plan_fx::member(s.world, c, gang, field, 3, 4); }
  // Leaves the page in the given mode for the news.
  void leave(Page from, bool orders) {
    o.money.orders_view = orders;
    o.money.staff_tab = 1;
    reports::staff_view_leave(o.reports, o.money, from);
    o.money.orders_view = !orders;  // what another page might leave behind
  }
  // Held or out of action (the flag bit), or free again (0).
  void hold(ObjId p, std::uint32_t bit) {
    auto& flags = s.world.obj_mut(p).data.part<person::HoodBase>()->flags;
    flags = (flags & ~0x80080u) | bit;
  }
};

TEST_F(KeptViews, TheLawyerPageComesBackInItsMode) {
  const ObjId l = add(Class::Lawyer, "t1b");
  std::uint16_t serial = 10;  // one queued job
  sim::orders::order_issue::lawyer_give(
      s.world, l, sim::orders::order_issue::lawyer_head(s.world, 27, 0, std::nullopt, 0, serial), false, std::nullopt);
  struct Case {
    const char* what;
    bool orders, out, keep;
    bool want;
  } cases[] = {
      {"left in reports", false, false, false, false},
      {"left in orders", true, false, false, true},
      {"left in orders, back from the map", true, false, true, true},
      {"left in orders, the lawyer out of action since", true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    o.money.law_card.reset();
    hold(l, c.out ? 0x80000 : 0);
    leave(Page::Lawyer, c.orders);
    law_entry(o, s, c.keep, 2);
    EXPECT_EQ(o.money.orders_view, c.want);
    EXPECT_FALSE(o.money.staff_tab);  // the tab is not given back
    // In orders mode the queued job is shown again.
    EXPECT_EQ(o.money.law_card && o.money.law_card->mode == 1, c.want);
  }
  // An open job card shows itself: no queued job over it.
  hold(l, 0);
  o.money.law_card.emplace();  // kind 25
  law_entry(o, s, true, 2);
  EXPECT_TRUE(o.money.orders_view);
  ASSERT_TRUE(o.money.law_card);
  EXPECT_EQ(o.money.law_card->mode, 0);
  // Nothing kept: the entry's own rule.
  o.reports.law_memo.reset();
  o.money.law_card.reset();
  law_entry(o, s, true, 2);
  EXPECT_FALSE(o.money.orders_view);
}

TEST_F(KeptViews, TheAccountantPageComesBackInItsMode) {
  const ObjId a = add(Class::Accountant, "t1a");
  add(Class::Lieutenant, "t1f_a");  // a lieutenant: audits may be given
  struct Case {
    const char* what;
    bool orders, held;
    bool want;
  } cases[] = {
      {"left in reports", false, false, false},
      {"left in orders", true, false, true},
      {"left in orders, the accountant held since", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hold(a, c.held ? 0x80 : 0);
    leave(Page::Accountant, c.orders);
    acc_entry(o, s, false, 0);
    EXPECT_EQ(o.money.orders_view, c.want);
    // Orders as the orders button gives them: no tab open; else tab 0.
    EXPECT_EQ(o.money.staff_tab, c.want ? std::nullopt : std::optional<std::uint8_t>(0));
    EXPECT_EQ(o.money.tab_panel, !c.want);
  }
  // No lieutenant and no audit target: orders are refused, the mode too.
  s.world = test_support::tile_world(4, 4);
  gang = plan_fx::add_gang(s.world, 0);
  add(Class::Accountant, "t1a");
  o.orders.targets = std::make_shared<const orders::TargetLists>();
  leave(Page::Accountant, true);
  acc_entry(o, s, false, 0);
  EXPECT_TRUE(o.money.acc_refused);
  EXPECT_FALSE(o.money.orders_view);
}

}  // namespace
}  // namespace game::organiser::money
