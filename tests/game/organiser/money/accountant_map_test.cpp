#include "game/organiser/money/accountant_map.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "formats/save/objects/person_staff.hpp"
#include "game/gfx/art.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "sim/plans/areas.hpp"
#include "sim/week/access.hpp"
#include "sim/world/grid.hpp"
#include "support/org_exe.hpp"
#include "support/street_world.hpp"

namespace game::organiser::money {
namespace {

namespace person = formats::save::objects::person;
using plan_fx::Class;
using plan_fx::ObjId;
using accountant::AccBtn;

Btn acc(AccBtn b, std::int64_t v = 0) { return Btn::sub(Btn::Kind::Acc, b, v); }

TEST(AccMapParts, FirstScrollAndOverlayStates) {
  EXPECT_EQ(first_scroll(320, 340, 0), -10);    // a plan narrower than the view is centred
  EXPECT_EQ(first_scroll(2000, 340, 1000), 830);
  EXPECT_EQ(first_scroll(2000, 340, -100), -192);
  EXPECT_EQ(first_scroll(2000, 340, 2100), 1852);
  EXPECT_EQ(first_scroll(340, 340, 170), 0);
  EXPECT_EQ(overlay_states(0x800 | 0x40, false), (std::array<std::uint8_t, 10>{1, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(overlay_states(0x8, true), (std::array<std::uint8_t, 10>{0, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
}

struct AccMap : ::testing::Test {
  session::Session s;
  Organiser o = Organiser::make();
  gfx::Frame f{800, 600};
  gfx::Art art;
  org_art::OrgArt oa;
  AccPage p = *AccPage::load(test_support::org_exe().bytes);
  ObjId gang = 0;

  AccMap() {
    s.world = test_support::tile_world(10, 8);
    gang = plan_fx::add_gang(s.world, 0);
    sim::week::gang_data_mut(s.world, 0).pos_2d0 = {-1, -1, 0, 0};
    o.origin = {10, 20};
    o.page = Page::Accountant;
    art.colours[188] = 0xFF00FF;  // a pick's outline
    targets_held(false);
  }
  // The gang's target lists: someone to audit at (1, 1), or no one.
  void targets_held(bool held) {
    auto lists = std::make_shared<orders::TargetLists>();
    lists->grids[23] = sim::plans::galloc(10, 8);
    if (held) sim::world::gset(lists->grids[23], 1, 1);
    o.orders.targets = lists;
  }
  ObjId add(Class c, std::string_view field) { return plan_fx::member(s.world, c, gang, field, 3, 4); }
  std::vector<Btn> btns() const {
    std::vector<Btn> out;
    for (const Hit& h : o.buttons) out.push_back(h.btn);
    return out;
  }
};

TEST_F(AccMap, FirstDrawCentresAndPushesTheMapButtons) {
  // A rectangle pick inside the panel and a label asked on it.
  const auto& m = p.map800;
  o.pages.plan_pick = views::plan::Pick{1, m[0] + 20, m[1] + 30, 10, 10};
  o.lt_map.label_ask = maps::LabelAsk{false, 5, 5, 0};
  map_panel(o, f, art, oa, p, s);
  ASSERT_TRUE(o.money.acc_view);
  const views::plan::View& v = *o.money.acc_view;
  // The page's map rectangle at the organiser's origin; the 320 x 256 plan,
  // smaller than it, centred.
  const std::int32_t off_x = (320 - m[2]) / 2, off_y = (256 - m[3]) / 2;
  EXPECT_EQ((std::array<std::int32_t, 6>{v.x, v.y, v.w, v.h, v.off_x, v.off_y}),
            (std::array<std::int32_t, 6>{m[0] + 10, m[1] + 20, m[2], m[3], off_x, off_y}));
  // The map's middle, then the view's middle.
  EXPECT_EQ(o.pages.map_centre,
            (std::pair<std::int32_t, std::int32_t>{(off_x + m[2] / 2) * 15, (off_y + m[3] / 2) * 15}));
  EXPECT_TRUE(o.acc_map_drawn);
  // The pick is outlined on it and the label taken up.
  EXPECT_GT(std::ranges::count(f.pixels, 0xFF00FFu), 0);
  EXPECT_FALSE(o.lt_map.label_ask);
  std::vector<Btn> want = {acc(AccBtn::MapClick), acc(AccBtn::MapTool, 0), acc(AccBtn::MapTool, 1),
                           acc(AccBtn::MapTool, 2)};
  // No lieutenant: the second overlay button is locked.
  for (std::int64_t i = 0; i < 10; ++i)
    if (i != 1) want.push_back(acc(AccBtn::MapOverlay, i));
  want.push_back(acc(AccBtn::MapExpand));
  EXPECT_EQ(btns(), want);
  EXPECT_EQ(o.buttons[0].x, m[0] + 10);
  EXPECT_EQ(o.buttons[0].w, m[2]);
  // The scroll stays; a lieutenant frees the second overlay button.
  o.money.acc_view->off_x = 33;
  o.buttons.clear();
  add(Class::Lieutenant, "t1f_a");
  map_panel(o, f, art, oa, p, s);
  EXPECT_EQ(o.money.acc_view->off_x, 33);
  EXPECT_EQ(btns().size(), 15u);
  // An audit card being set up locks it again.
  o.money.audit_card.emplace();
  o.buttons.clear();
  map_panel(o, f, art, oa, p, s);
  EXPECT_EQ(btns().size(), 14u);
}

TEST_F(AccMap, HeadquartersCentreAndThe640Click) {
  s.world = test_support::tile_world(40, 30);
  gang = plan_fx::add_gang(s.world, 0);
  sim::week::gang_data_mut(s.world, 0).pos_2d0 = {40, 30, 0, 0};
  f.scaled640 = true;
  // The frame picture covers the whole book: only its part over the view
  // is drawn.
  oa.sheets.resize(2);
  oa.sheets[1] = {formats::spr::Sprite{std::vector<std::uint8_t>(640 * 480, 5), 640, 480}};
  oa.colours[5] = 0x123456;
  map_panel(o, f, art, oa, p, s);
  const auto pixel = [&](std::int32_t x, std::int32_t y) { return f.pixels[static_cast<std::size_t>(y * f.width + x)]; };
  EXPECT_EQ(pixel(p.map640[0] + 8, p.map640[1] + 8), 0x123456u);
  EXPECT_NE(pixel(p.map640[0] - 8, p.map640[1] + 8), 0x123456u);
  const views::plan::View& v = *o.money.acc_view;
  // The 640 rectangle as stored for drawing, the click in 800 units; the
  // view's middle on the headquarters' tile.
  EXPECT_EQ((std::array<std::int32_t, 4>{v.x, v.y, v.w, v.h}), p.map640);
  EXPECT_EQ(v.off_x, (40 * 96 + 48) * 32 / 480 - p.map640[2] / 2);
  EXPECT_EQ(v.off_y, (30 * 96 + 48) * 32 / 480 - p.map640[3] / 2);
  EXPECT_EQ((std::array<std::int32_t, 4>{o.buttons[0].x, o.buttons[0].y, o.buttons[0].w, o.buttons[0].h}), p.map800);
  EXPECT_TRUE(f.scaled640);
}

TEST_F(AccMap, FreshEntryResetsThePageAndSetsThePictureFrame) {
  o.money.tax_open = o.money.audit_open = true;
  o.money.sheet = Sheet{};
  o.money.staff_tab = 3;
  o.money.audit_card.emplace();
  acc_entry(o, s, false, 0);
  EXPECT_TRUE(o.money.acc_refused);
  EXPECT_EQ(o.money.acc_side, 7);
  EXPECT_EQ(o.money.staff_tab, 0);
  EXPECT_TRUE(o.money.tab_panel);
  EXPECT_FALSE(o.money.tax_open || o.money.audit_open || o.money.sheet || o.money.orders_view);
  EXPECT_EQ(o.money.acc_frame, 0);
  EXPECT_FALSE(o.money.audit_card);  // dropped
  // An accountant given an order: frame 12; orders refused without
  // lieutenants and targets.
  const ObjId a = add(Class::Accountant, "t1a");
  s.world.obj_mut(a).data.part<person::Type1A>()->week_time = 12000;
  acc_entry(o, s, false, 0);
  EXPECT_EQ(o.money.acc_frame, 12);
  EXPECT_TRUE(o.money.acc_refused);
  targets_held(true);
  acc_entry(o, s, false, 0);
  EXPECT_FALSE(o.money.acc_refused);
  // Held: refused whatever the targets.
  s.world.obj_mut(a).data.part<person::HoodBase>()->flags = 0x80;
  acc_entry(o, s, false, 0);
  EXPECT_TRUE(o.money.acc_refused);
}

TEST_F(AccMap, FreshEntryWithAnAccountantOfAnotherKindShowsFrameZero) {
  const ObjId b = add(Class::Lawyer, "t1a");
  (void)b;
  o.money.acc_frame = 5;
  add(Class::Lieutenant, "t1f_a");
  acc_entry(o, s, false, 0);
  EXPECT_EQ(o.money.acc_frame, 0);
  EXPECT_FALSE(o.money.acc_refused);  // a lieutenant takes audits
}

TEST_F(AccMap, ReEntryKeepsThePanelOrTheFinancePanelWithGu22) {
  o.money.tax_open = true;
  acc_entry(o, s, true, 2);
  EXPECT_EQ(o.money.acc_side, 2);
  EXPECT_TRUE(o.money.tax_open);
  o.faults.set("GU22", true);
  acc_entry(o, s, true, 2);
  EXPECT_EQ(o.money.acc_side, 7);
  // With an accountant the flag changes nothing.
  add(Class::Accountant, "t1a");
  acc_entry(o, s, true, 4);
  EXPECT_EQ(o.money.acc_side, 4);
}

TEST_F(AccMap, ReEntryWithAnAuditCardKeepsItAndTheTab) {
  add(Class::Accountant, "t1a");
  o.money.audit_card.emplace();
  o.money.staff_tab = 4;
  acc_entry(o, s, true, 2);
  EXPECT_FALSE(o.money.acc_refused);
  EXPECT_TRUE(o.money.orders_view);
  EXPECT_EQ(o.money.staff_tab, 4);
  EXPECT_TRUE(o.money.audit_card);  // kept, and no queued audit shown over it
}

}  // namespace
}  // namespace game::organiser::money
