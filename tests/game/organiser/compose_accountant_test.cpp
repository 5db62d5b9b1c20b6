#include <gtest/gtest.h>

#include "compose_fx.hpp"
#include "game/organiser/compose.hpp"
#include "game/organiser/maps/maps_page.hpp"
#include "game/organiser/money/accountant_page.hpp"
#include "game/organiser/money/lawyer_page.hpp"
#include "sim/week/access.hpp"

namespace game::organiser {
namespace {

using compose_fx::Class;
using compose_fx::ObjId;

struct Money : ::testing::Test, compose_fx::Fixture {
  org_art::OrgArt blank_art;
};

TEST_F(Money, LawyerPageIsItsPainter) {
  money::LawyerPage::draw(o, f, art, s);
  EXPECT_EQ(calls, std::vector<std::string>{"lawyer"});
}

TEST_F(Money, AccountantTextPageNamesTheMissingAccountant) {
  money::AccountantPage::draw(o, f, art, s);
  EXPECT_EQ(calls, (std::vector<std::string>{"acc_panel", "clip_draw"}));
  EXPECT_FALSE(o.people.chosen);
  const ObjId acc = add(Class::Accountant, gang, "t1a");
  calls.clear();
  money::AccountantPage::draw(o, f, art, s);
  EXPECT_EQ(calls, (std::vector<std::string>{"details 440,44", "acc_panel", "clip_draw"}));
  EXPECT_EQ(o.people.chosen, acc);
  // With art and the staff card's records, but not the page's own: the card
  // above the money lines.
  org_art = &blank_art;
  use_recs = true;
  calls.clear();
  money::AccountantPage::draw(o, f, art, s);
  EXPECT_EQ(calls, (std::vector<std::string>{base::cat("staff_card ", acc, " 0"), "details 440,44", "acc_panel",
                                             "clip_draw"}));
}

TEST_F(Money, MoneyLinesLeaveAnEmptyLineAfterTheCash) {
  auto& g = sim::week::gang_data_mut(s.world, 0);
  g.cash = static_cast<std::uint32_t>(-25);
  g.legal_income = 7;
  g.size = 12;
  const std::vector<std::string> l = compose::money_lines(s.world);
  ASSERT_EQ(l.size(), 13u);
  EXPECT_EQ(l[0], "Cash (+0x514): $-25");
  EXPECT_EQ(l[1], "");
  EXPECT_EQ(l[2], "Legal income (+0x4F0): $7");
  EXPECT_EQ(l[12], "Gang size (+0x528): 12");
  s.world.gang_slots.clear();
  EXPECT_TRUE(compose::money_lines(s.world).empty());
}

TEST_F(Money, AccountantRecordsPageByTabAndPanels) {
  org_art = &blank_art;
  acc_recs = true;
  use_recs = true;
  // No accountant: the empty card, the page entered for its side (the
  // finance panel), no tax panel or officer.
  o.money.tax_open = true;
  money::AccountantPage::draw(o, f, art, s);
  EXPECT_EQ(o.money.acc_side, 7);
  EXPECT_FALSE(o.money.tax_open);
  EXPECT_EQ(calls, (std::vector<std::string>{"acc_blank_card", "acc_finance", "acc_panel", "clip_draw",
                                             "audit_card_draw"}));
  const ObjId acc = add(Class::Accountant, gang, "t1a");
  struct Case {
    std::uint8_t tab;
    bool audit, pay, from_acc;
    std::vector<std::string> middle;
  };
  const std::vector<Case> cases = {
      {4, false, false, false, {"roof_page 0", "acc_panel", "acc_tax_panel"}},
      {1, true, true, true, {"acc_map", "acc_panel", "acc_tax_panel", "acc_audit_panel"}},
      {1, false, true, false, {"acc_map", "acc_panel", "acc_tax_panel"}},
  };
  for (const Case& c : cases) {
    calls.clear();
    o.money.acc_side = c.tab;
    o.money.tax_open = true;
    o.money.audit_open = c.audit;
    o.people.pay = c.pay ? std::optional(people::PayEditor{acc, 0, false}) : std::nullopt;
    o.money.acc_pay = c.from_acc;
    money::AccountantPage::draw(o, f, art, s);
    std::vector<std::string> want = {base::cat("staff_card ", acc, " 0")};
    want.insert(want.end(), c.middle.begin(), c.middle.end());
    for (const char* t : {"officer_draw", "clip_draw", "audit_card_draw"}) want.push_back(t);
    if (c.pay && c.from_acc) want.push_back("acc_pay_editor");
    EXPECT_EQ(calls, want) << int(c.tab);
  }
}

struct MapWorld : compose_fx::Fixture {
  org_art::OrgArt blank_art;
  MapWorld() {
    s.world.game.city.width = 20;
    s.world.game.city.height = 30;
  }
};
struct Maps : ::testing::Test, MapWorld {};

TEST(MapsView, PlanViewIsCentredOrClampedPerAxis) {
  // 20 blocks wide (640 pixels) is centred; 30 high scrolls to the centre.
  const views::plan::View v = compose::maps_view({20 * 240, 30 * 240}, 640, 960);
  EXPECT_EQ(v.off_x, -24);
  EXPECT_EQ(v.off_y, 30 * 240 * 32 / 480 - 261);
  EXPECT_EQ((std::array{v.w, v.h}), (std::array{689, 523}));
  // Clamped to the scroll limits on a wide plan.
  EXPECT_EQ(compose::maps_view({0, 0}, 1280, 960).off_x, -344);
  EXPECT_EQ(compose::maps_view({-1000, 0}, 1280, 960).off_x, -352);
  EXPECT_EQ(compose::maps_view({100000, 100000}, 1280, 960).off_x, 1280 - 337);
  EXPECT_EQ(compose::maps_view({100000, 100000}, 1280, 960).off_y, 960 - 235);
}

TEST_F(Maps, LargeRooftopPushesNothingOfItsOwn) {
  o.pages.roof_large = true;
  maps::MapsPage::draw(o, f, art, s);
  EXPECT_EQ(calls, (std::vector<std::string>{"roof_page 1", "spread_card"}));
  EXPECT_TRUE(o.buttons.empty());
  EXPECT_FALSE(o.maps_drawn);
}

TEST_F(Maps, PlanCentresOnTheHeadquartersOrTheMapAndPushesItsColumns) {
  sim::week::gang_data_mut(s.world, 0).pos_2d0.x = -1;
  o.origin = {10, 0};
  maps::MapsPage::draw(o, f, art, s);
  EXPECT_EQ(o.pages.map_centre, (std::pair{20 * 240, 30 * 240}));
  ASSERT_TRUE(o.pages.map_view);
  EXPECT_EQ((std::array{o.pages.map_view->x, o.pages.map_view->y}), (std::array{66, 51}));
  EXPECT_TRUE(o.maps_drawn);
  EXPECT_EQ(calls, (std::vector<std::string>{"map_layers", "plan_pick_draw", "plan_label_draw", "spread_card"}));
  // The plan, three tools, nine overlays (no lieutenants: no list button), close.
  std::vector<std::string> want = {"Pg(MapClick)", "Pg(MapTool(0))", "Pg(MapTool(1))", "Pg(MapTool(2))"};
  for (int k = 0; k < 10; ++k)
    if (k != 1) want.push_back(base::cat("Pg(MapOverlay(", k, "))"));
  want.push_back("Pg(ClosePage)");
  EXPECT_EQ(buttons(), want);
  EXPECT_EQ((std::array{o.buttons[2].x, o.buttons[2].y, o.buttons[2].w}), (std::array{760, 98, 30}));
  // A later frame keeps the scroll and moves the view with the origin.
  o.pages.map_view->off_x = 5;
  o.origin = {0, 0};
  maps::MapsPage::draw(o, f, art, s);
  EXPECT_EQ(o.pages.map_view->off_x, 5);
  EXPECT_EQ(o.pages.map_view->x, 56);
  // A headquarters centres the first view on its tile.
  MapWorld fx;
  auto& hq = sim::week::gang_data_mut(fx.s.world, 0).pos_2d0;
  hq.x = 3;
  hq.y = 4;
  maps::MapsPage::draw(fx.o, fx.f, fx.art, fx.s);
  EXPECT_EQ(fx.o.pages.map_centre, (std::pair{3 * 96 + 48, 4 * 96 + 48}));
}

TEST_F(Maps, ListButtonNeedsLieutenantsAndNoCardInSetUp) {
  add(Class::Lieutenant, gang, "t1f_a");
  org_art = &blank_art;  // with the records' places: tooltips and the greyed look
  use_recs = true;
  o.map_return_page = Page::Lawyer;
  auto list_button = [&] {
    o.buttons.clear();
    maps::MapsPage::draw(o, f, art, s);
    const auto b = buttons();
    return std::find(b.begin(), b.end(), "Pg(MapOverlay(1))") != b.end();
  };
  EXPECT_TRUE(list_button());
  // Entered from the lawyer's page: his card being set up locks it, the
  // accountant's does not, nor his card showing a queued job.
  o.money.audit_card.emplace();
  EXPECT_TRUE(list_button());
  o.money.law_card.emplace();
  EXPECT_FALSE(list_button());
  o.money.law_card->mode = 1;
  EXPECT_TRUE(list_button());
}

TEST_F(Maps, The640LayoutDrawsTheSmallViewWithoutPickMarkers) {
  o.scaled = true;
  f = gfx::Frame(640, 480);
  f.scaled640 = true;
  maps::MapsPage::draw(o, f, art, s);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 2),
            (std::vector<std::string>{"map_layers", "plan_label_draw"}));
  EXPECT_TRUE(f.scaled640);
}

}  // namespace
}  // namespace game::organiser
