/*
 * Draws an organiser job card into an 800 by 600 frame and checks what comes back: the buttons in
 * the order they were pushed, single pixels and tooltip areas. One fixture holds the session, the
 * organiser and the art, and its draw helper wipes buttons and pixels before a pass, so a test can
 * change state and draw again. A new order takes its content from the form or from a card
 * selection, a viewed one from plans stored in the world. Drawing also writes state back, such as
 * the men count, the viewed index and the selected lieutenant, and the tests read these after the
 * pass. Other tests call the rules behind the card directly: manpower limits, order classes, row
 * texts and text wrapping.
 */
#include "game/organiser/base/orders/job_card.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/text.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/tips.hpp"
#include "game/organiser/inks_fx.hpp"
#include "game/organiser/base/orders/card_selection.hpp"
#include "game/organiser/base/orders/clipboard_records.hpp"
#include "game/organiser/orders/panel.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/base/reports/entries.hpp"
#include "game/session/session.hpp"
#include "sim/plans/plans_fx.hpp"
#include "sim/plans/store.hpp"
#include "sim/world/grid.hpp"
#include "support/org_exe.hpp"
#include "support/org_install.hpp"

namespace {

namespace orders = game::organiser::orders;
namespace oi = sim::orders::order_issue;
namespace store = sim::plans::store;
using game::organiser::Btn;
using game::organiser::Organiser;
using orders::JobRecs;
using orders::OrdBtn;
using plans_fx::ObjId;
using Sess = game::session::Session;

Btn ord(OrdBtn b, std::int64_t v = 0) { return Btn::sub(Btn::Kind::Ord, b, v); }

// Sheets of 2 x 2 sprites whose pixels give their index plus one.
std::vector<game::gfx::Sprites> numbered_sheets(std::size_t frames) {
  game::gfx::Sprites sheet;
  // Starting at one keeps pixel value 0 free to mean that nothing was drawn. The value is a byte,
  // so frame counts must stay below 256 for that to hold; the fixture uses 64.
  for (std::size_t i = 0; i < frames; ++i)
    sheet.push_back({std::vector<std::uint8_t>(4, static_cast<std::uint8_t>(i + 1)), 2, 2, 0, 0, 0, 0});
  // Every sheet has the same content, so a pixel tells the frame index but not which sheet it came
  // from.
  return std::vector<game::gfx::Sprites>(28, sheet);
}

// State shared by the card tests: gtest builds a new fixture for each test, but within one test
// the changes made by a draw carry over to the next.
struct JobCard : ::testing::Test {
  Sess s;
  Organiser o = Organiser::make();
  plans_fx::Ids ids;
  game::gfx::Frame f{800, 600};
  game::gfx::Art art;
  game::org_art::OrgArt oa;
  // Both tables are dereferenced at once, so the test executable must yield them before any test
  // body runs. The flag picks the spread table.
  const JobRecs page = *JobRecs::load(test_support::org_exe().bytes, false);
  const JobRecs spread = *JobRecs::load(test_support::org_exe().bytes, true);

  JobCard() {
    s.world = plans_fx::world(&ids);
    // Four is above the three men that lt_a can field, so in most tests the squad sets the limit,
    // not this table.
    for (auto& row : s.world.tables.crime_types) row.manpower_max = 4;
    o.orders.targets = std::make_shared<const orders::TargetLists>();
    o.people.card_lt = ids.lt_a;
    o.orders.card_open = true;
    inks_fx::block_font(art);
    oa.colours = inks_fx::ramp();
    oa.sheets = numbered_sheets(64);
  }
  // Runs one pass and returns its buttons in push order, which is the order the expected lists
  // use. The result of the card call itself goes to the drawn field, so it can be checked after
  // the buttons.
  std::vector<Btn> draw(bool in_spread = false) {
    o.buttons.clear();
    // A cleared frame lets a test read 0 as "nothing drawn here"; without it, pixels of an earlier
    // pass in the same test would remain.
    f.pixels.assign(f.pixels.size(), 0);
    drawn = orders::jobcard(o, f, art, oa, in_spread ? spread : page, s, in_spread);
    std::vector<Btn> out;
    for (const auto& h : o.buttons) out.push_back(h.btn);
    return out;
  }
  // Reads a pixel by card coordinates, adding the organiser's origin; 800 is the frame's row
  // length. With origin (10, 20), card pixel (5, 3) is at (20 + 3) * 800 + 10 + 5 = 18415.
  std::uint32_t pixel(std::int32_t x, std::int32_t y) const {
    return f.pixels[static_cast<std::size_t>((o.origin.second + y) * 800 + o.origin.first + x)];
  }
  // Stores a plan for a lieutenant and returns its id. Plans are viewed by position, so the order
  // of calls in a test decides which index each one gets.
  std::int32_t plan(ObjId lt, std::uint8_t kind, std::uint8_t men) {
    store::OrderCard c;
    c.kind = kind;
    c.men = men;
    c.target_pos = sim::world::Pos::at(6, 6, 48, 48);
    std::uint16_t serial = 0;
    const store::Added a = store::add_plan(s.world, lt, c, serial);
    // The count is written straight into the stored plan, so it is exactly the number asked for,
    // even above what the lieutenant could be given on a new order.
    store::t1f_mut(s.world, lt).plans_a[a.index].head.men = men;
    return a.id;
  }
  bool drawn = false;
};

TEST_F(JobCard, TablesReadAtTheirOffsets) {
  EXPECT_TRUE(page.top);
  EXPECT_FALSE(spread.top);
  EXPECT_NE(page.back, spread.back);
  // The digits' record serves as the tooltip's button record.
  EXPECT_EQ(page.men_tip.r800.x, page.men_digits.r800.x);
  EXPECT_EQ(page.men_tip.r800.file, page.men_digits.r800.file);
  // A hole at any of these offsets from the table's base must make the whole page load fail, not
  // give a partly filled table.
  for (const std::uint32_t hole : {0u, 40u, 96u, 226u})
    EXPECT_FALSE(JobRecs::load(test_support::with_hole(test_support::org_exe(), orders::JOB_CARD_BASE + hole).bytes,
                               false))
        << hole;
  // The spread table does without the page table's first picture.
  EXPECT_TRUE(JobRecs::load(test_support::with_hole(test_support::org_exe(), orders::JOB_CARD_BASE).bytes, true));
}

// The limit is the squad plus the lieutenant himself, capped by the crime type's table row, or by
// nine where the table does not apply, and never below one.
TEST_F(JobCard, ManpowerLimit) {
  auto& rows = s.world.tables.crime_types;
  rows[0].manpower_max = 2;
  rows[1].manpower_max = 200;
  rows[7].manpower_max = 10;
  // This lieutenant is given no squad, so he counts only himself and the answer is 1 even where
  // the table allows 200.
  const ObjId bare = s.world.add_object(sim::world::object::Class::Lieutenant, s.world.obj(ids.lt_b).data,
                                        sim::world::object::Owner{ids.gang, "t1f_a"});
  const ObjId big = s.world.add_object(sim::world::object::Class::Lieutenant, s.world.obj(ids.lt_b).data,
                                       sim::world::object::Owner{ids.gang, "t1f_a"});
  // Six of the twelve go into each of two child lists. The expected 13 for crime type 1 is 12 + 1,
  // so both lists must count, and it also shows that nine is no cap when the table's limit of 200
  // applies.
  for (int i = 0; i < 12; ++i)
    s.world.add_object(sim::world::object::Class::Hood, s.world.obj(ids.hoods[0]).data,
                       sim::world::object::Owner{big, i % 2 ? "hoods" : "type1c"});
  struct Case {
    ObjId lt;
    std::uint8_t crime, most;
  };
  // lt_a has two squad members, lt_b one; crime type 3 is not limited by the table.
  for (const Case& c : {Case{ids.lt_a, 3, 3}, Case{ids.lt_b, 3, 2}, Case{bare, 3, 1}, Case{bare, 1, 1},
                        Case{big, 3, 9}, Case{big, 1, 13}, Case{big, 0, 2}, Case{big, 30, 2}, Case{big, 7, 10},
                        Case{big, 36, 9}, Case{big, 99, 9}, Case{9999, 3, 1}}) {
    // Crime type 30 gives 2 because it shares class 12 with type 0 and so uses row 0's limit, not
    // a row of its own. The id 9999 names no object and counts as a lieutenant without a squad.
    EXPECT_EQ(orders::manpower_max(s.world, c.lt, c.crime), c.most) << c.lt << " " << int{c.crime};
  }
  // A table limit of 0 still offers one man.
  rows[2].manpower_max = 0;
  EXPECT_EQ(orders::manpower_max(s.world, big, 2), 1);
}

TEST_F(JobCard, NewOrderButtonsByCrimeType) {
  const oi::Target building = oi::Building{6, 6, 1};
  struct Case {
    std::uint8_t crime;
    bool target, fan, in_spread;
    std::vector<Btn> pushed;
  };
  const Btn close = ord(OrdBtn::Open, 0), card = ord(OrdBtn::Card), pri = ord(OrdBtn::Option, 0),
            rep = ord(OrdBtn::Option, 1), wait = ord(OrdBtn::Option, 2), pub = ord(OrdBtn::Option, 3),
            give = ord(OrdBtn::Give), men = ord(OrdBtn::Men, 1), pick = ord(OrdBtn::Pick);
  // Give needs a target. Card needs the fan and is left out in the spread. Pick shows here for the
  // go-to with the fan out and no target, and not in the spread. The third option button depends
  // on the crime type: 1 and 14 push option 3, 25 and 28 push option 1, and 0 and 17 push neither.
  for (const Case& c : {Case{1, false, false, false, {close, pri, pub, wait, men}},
                        Case{14, true, false, false, {close, pri, pub, wait, give, men}},
                        Case{25, true, false, false, {close, pri, rep, wait, give, men}},
                        Case{28, false, false, false, {close, pri, rep, wait, men}},
                        Case{0, false, true, false, {card, close, pri, wait, men, pick}},
                        Case{17, true, true, false, {card, close, pri, wait, give, men}},
                        Case{0, false, true, true, {close, pri, wait, men}}}) {
    SCOPED_TRACE(int{c.crime});
    // The form stores a row number of ORDER_KINDS, not a crime type, so the row has to be searched
    // for. The loop has no end check and relies on the crime type being listed.
    std::size_t row = 0;
    while (orders::ORDER_KINDS[row].crime != c.crime) ++row;
    o.orders.ord.kind = row;
    o.orders.ord.target = c.target ? std::optional(building) : std::nullopt;
    o.fan = c.fan;
    EXPECT_EQ(draw(c.in_spread), c.pushed);
    EXPECT_TRUE(drawn);
  }
}

// While a card selection is in use it overrides the form: the crime type, the readiness and the
// row texts all come from it.
TEST_F(JobCard, CardSelectionGivesCrimeReadinessAndRows) {
  orders::OrdUi& u = o.orders.ord;
  u.kind = 0;
  u.card_in_use = true;
  // The form still says go-to, so the option 3 button expected below can only come from this crime
  // type.
  u.card_crime = 7;
  u.job_card = orders::CardSel{};
  // Readiness alone brings the Give button; no target is set on the form.
  u.job_card->ready = true;
  o.fan = true;
  const Btn card = ord(OrdBtn::Card), close = ord(OrdBtn::Open, 0), pri = ord(OrdBtn::Option, 0),
            pub = ord(OrdBtn::Option, 3), wait = ord(OrdBtn::Option, 2), give = ord(OrdBtn::Give),
            men = ord(OrdBtn::Men, 1), pick = ord(OrdBtn::Pick);
  EXPECT_EQ(draw(), (std::vector<Btn>{card, close, pri, pub, wait, give, men, pick}));
  // A row 2 text of the selection leaves nothing to pick.
  u.job_card->rows[1] = "There";
  EXPECT_EQ(draw(), (std::vector<Btn>{card, close, pri, pub, wait, give, men}));
  // Not in use, the selection is ignored: the form's go-to has no target yet.
  u.card_in_use = false;
  EXPECT_EQ(draw(), (std::vector<Btn>{card, close, pri, wait, men, pick}));
}

// The men count is raised to at least one and then held to the smaller of the lieutenant's limit
// and the digit frames at hand. The Men button carries 1 while another man can be added and 0 at
// the top.
TEST_F(JobCard, MenFollowTheLimitAndTheDigitsSheet) {
  orders::OrdUi& u = o.orders.ord;
  const auto& d = page.men_digits.r800;
  struct Case {
    std::uint8_t asked;
    std::size_t frames;  // of the digits' sheet, counted past its first frame
    std::uint8_t shown;
    std::int64_t can_add;
  };
  // lt_a may take three men.
  for (const Case& c : {Case{0, 20, 1, 1}, Case{2, 20, 2, 1}, Case{9, 20, 3, 0}, Case{3, 2, 2, 0}, Case{3, 0, 1, 0}}) {
    SCOPED_TRACE(int{c.asked});
    // Resizing drops frames for good, and growing again would add empty sprites, so the cases run
    // from the long sheet to the short ones. With two digit frames, three men asked become two and
    // no more can be added, though the lieutenant could take three.
    oa.sheets[d.file].resize(d.sprite + c.frames);
    u.men = c.asked;
    const std::vector<Btn> pushed = draw();
    EXPECT_EQ(u.men, c.shown);
    EXPECT_EQ(pushed.back(), ord(OrdBtn::Men, c.can_add));
    // The digit for n men is frame d.sprite + n - 1, whose pixels hold d.sprite + n. With no digit
    // frames the count is still 1, but nothing is drawn.
    EXPECT_EQ(pixel(d.x, d.y), c.frames >= c.shown ? oa.colours[(d.sprite + c.shown) & 0xFF] : 0u);
  }
  // Without the sheet the card shows one man.
  oa.sheets.resize(d.file);
  u.men = 3;
  draw();
  EXPECT_EQ(u.men, 1);
}

TEST_F(JobCard, MenTooltipSitsUnderTheDigits) {
  const auto& t = page.men_tip.r800;
  // Different x and y offsets make a swapped or missing origin show up in the checks.
  o.origin = {10, 20};
  game::gfx::TipAreas areas;
  f.tips = &areas;
  draw();
  const std::vector<game::org_rec::RecTip>& tips = areas.areas;
  // The pass may add other areas too, so the right one is found by its texts and not by its
  // position in the list.
  const auto it = std::find_if(tips.begin(), tips.end(), [&](const auto& r) { return r.tip == t.tip && r.help == t.help; });
  ASSERT_NE(it, tips.end());
  // The hover area starts at the digits' record, while the anchor below comes from the tooltip's
  // own record.
  EXPECT_EQ(it->x, 10 + page.men_digits.r800.x);
  EXPECT_EQ(it->anchor_x, 10 + t.x + 1);
  EXPECT_EQ(it->anchor_y, 20 + t.y + 2 + 5);
}

TEST_F(JobCard, SmallLayoutPlacesByTheTwinsAlone) {
  o.origin = {10, 20};
  // The fan and a go-to without a target are what bring out the Pick button whose place is checked
  // here.
  o.fan = true;
  o.orders.ord.kind = 0;
  f.scaled640 = true;
  game::gfx::TipAreas areas;
  f.tips = &areas;
  draw();
  const std::vector<game::org_rec::RecTip>& tips = areas.areas;
  const auto& b = page.boxes[2].r640;
  const auto pick = std::find_if(o.buttons.begin(), o.buttons.end(), [](const auto& h) { return h.btn == ord(OrdBtn::Pick); });
  ASSERT_NE(pick, o.buttons.end());
  // The row's box as it stands in the twin, at the twin's text position.
  EXPECT_EQ(pick->x, (5 * b.x + 3) >> 2);
  // Positions grow by five quarters, the step from 640 to 800, while width and height stay as they
  // are. x rounds up, so 10 becomes 53 >> 2 = 13; y ends three higher and rounds down, so 20
  // becomes 88 >> 2 = 22. The origin set above is not added.
  EXPECT_EQ(pick->y, (5 * b.y - 12) >> 2);
  EXPECT_EQ(pick->w, b.w);
  EXPECT_EQ(pick->h, b.h);
  // The men tooltip's anchor is the twin's, without the card origin.
  const auto& t = page.men_tip.r640;
  const auto tip = std::find_if(tips.begin(), tips.end(), [&](const auto& r) { return r.tip == t.tip && r.help == t.help; });
  ASSERT_NE(tip, tips.end());
  EXPECT_EQ(tip->anchor_x, t.x + 1);
  EXPECT_EQ(tip->anchor_y, t.y + 2 + 5);
}

// The card shows one stored plan at a time, with Edit in place of Give and Men, and a step button
// only towards a neighbour that exists.
TEST_F(JobCard, ViewedOrdersStepAndCloseWithoutPlans) {
  plan(ids.lt_a, 0, 1);
  plan(ids.lt_a, 25, 5);
  orders::OrdUi& u = o.orders.ord;
  const Btn card = ord(OrdBtn::Card), edit = ord(OrdBtn::Edit), next = ord(OrdBtn::View, 1),
            prev = ord(OrdBtn::View, -1), pri = ord(OrdBtn::Option, 0), rep = ord(OrdBtn::Option, 1),
            wait = ord(OrdBtn::Option, 2);
  struct Case {
    std::size_t view_at, index;
    bool fan;
    std::vector<Btn> pushed;
  };
  // A position past the end falls back to the last plan: 7 with two plans shows index 1. With the
  // fan out, the options follow the plan's own crime type, so type 25 has option 1 and type 0 does
  // not.
  for (const Case& c : {Case{0, 0, false, {edit, next}}, Case{1, 1, false, {edit, prev}}, Case{7, 1, false, {edit, prev}},
                        Case{0, 0, true, {card, edit, pri, wait, next}},
                        Case{1, 1, true, {card, edit, pri, rep, wait, prev}}}) {
    SCOPED_TRACE(c.view_at);
    u.viewed = 0;
    u.view_at = c.view_at;
    o.fan = c.fan;
    EXPECT_EQ(draw(), c.pushed);
    EXPECT_EQ(u.viewed, c.index);
  }
  // The five men of the second plan, and no tooltip on a viewed card.
  const auto& d = page.men_digits.r800;
  // This reads the frame of the loop's last pass, so the last case must be one that shows the
  // second plan. Five is above the three men lt_a may take on a new order, so a stored count is
  // shown as it is.
  EXPECT_EQ(pixel(d.x, d.y), oa.colours[(d.sprite + 5) & 0xFF]);
  // Beside the big map the viewed card takes no option clicks.
  EXPECT_EQ(draw(true), (std::vector<Btn>{edit, prev}));
  // A lieutenant without plans closes the panel.
  o.people.card_lt = ids.lt_b;
  // The pass does more than draw nothing: it also shuts the card and drops the viewed index, as
  // the next checks show.
  EXPECT_TRUE(draw().empty());
  EXPECT_FALSE(drawn);
  EXPECT_FALSE(o.orders.card_open);
  EXPECT_FALSE(u.viewed);
}

TEST_F(JobCard, NothingWithoutALieutenant) {
  o.people.card_lt.reset();
  // This is a reference into the world, so emptying and later refilling it changes the gang
  // itself.
  auto& lists = s.world.obj_mut(ids.gang).children;
  const auto kept = std::exchange(lists, {});  // no lieutenants in the gang
  EXPECT_TRUE(draw().empty());
  EXPECT_FALSE(drawn);
  EXPECT_EQ(pixel(page.back.r800.x, page.back.r800.y), 0u);
  // The card's lieutenant, the second tab's, becomes the selected one.
  lists = kept;
  // With no lieutenant selected, the tab index picks one from the gang's list; index 1 is lt_b,
  // and the pass stores that choice.
  o.people.tab_index = 1;
  draw();
  EXPECT_TRUE(drawn);
  EXPECT_EQ(o.people.card_lt, ids.lt_b);
  EXPECT_NE(pixel(page.back.r800.x, page.back.r800.y), 0u);
}

TEST_F(JobCard, RowsOfAViewedOrder) {
  namespace ui = formats::tables::ui_text;
  // This text may be empty in the tables, so the hire case of kind 26 has two accepted outcomes:
  // the text with a blank row 3, or the word Recruit with the same row 3 text as kind 16.
  const std::string recruit(ui::exe(0x7A42C8));
  struct Case {
    std::uint8_t crime;
    std::int32_t money;
    std::uint32_t area;
    std::uint8_t recruit;
    std::string row1, row2, row3;
  };
  // The order word of a class; crime types 5, 8, 17 and 12 are of classes
  // 5, 7, 13 and 10.
  const auto word = [](std::uint8_t cls) { return game::organiser::reports::class_name(cls); };
  // Row 3 depends on class and money. Class 5 has one text for 0, another for 4, and none for 5 or
  // -1. Class 7 shows the bare sum, class 13 puts "With" before it and class 10 "Cost"; for
  // classes 7 and 10 a sum of 0 leaves the row blank. Row 2 keeps the plural even for one cell.
  for (const Case& c : {Case{5, 0, 4, 16, word(5), "4 cells", std::string(ui::exe(0x7A4088))},
                        Case{5, 4, 4, 16, word(5), "4 cells", std::string(ui::exe(0x7A40BC))},
                        Case{5, 5, 4, 16, word(5), "4 cells", ""}, Case{5, -1, 4, 16, word(5), "4 cells", ""},
                        Case{8, 0, 2, 16, word(7), "2 cells", ""}, Case{8, 7, 2, 16, word(7), "2 cells", "$7"},
                        Case{15, 0, 1, 26, recruit.empty() ? "Recruit" : recruit, "1 cells",
                             recruit.empty() ? std::string(ui::exe(0x7A4230)) : ""},
                        Case{15, 0, 1, 16, "Recruit", "1 cells", std::string(ui::exe(0x7A4230))},
                        Case{17, 300, 1, 16, word(13), "1 cells", "With $300"},
                        Case{12, 300, 3, 16, word(10), "3 cells", "Cost $300"},
                        Case{12, 0, 3, 16, word(10), "3 cells", ""}, Case{99, 0, 3, 16, word(0), "3 cells", ""}}) {
    SCOPED_TRACE(base::cat(int{c.crime}, " ", c.money));
    oi::PlanLine line;
    line.kind = c.crime;
    line.money = c.money;
    line.area = c.area;
    line.hire_kind = c.recruit;
    const auto rows = orders::viewed_order_rows(s, std::nullopt, line);
    EXPECT_EQ(rows[0], "");
    EXPECT_EQ(rows[1], c.row1);
    EXPECT_EQ(rows[2], c.row2);
    EXPECT_EQ(rows[3], c.row3);
  }
  // A building order names its building; beyond a small city's tile range it has none.
  oi::PlanLine at;
  at.kind = 21;
  at.x = 6;
  at.y = 6;
  EXPECT_EQ(orders::viewed_order_rows(s, std::nullopt, at)[2], orders::target_text(s, orders::plan_target(s.world, at)));
  // The comparison above would also hold for two empty texts, so this makes sure there is a name.
  EXPECT_FALSE(orders::viewed_order_rows(s, std::nullopt, at)[2].empty());
  at.x = 256;
  EXPECT_EQ(orders::viewed_order_rows(s, std::nullopt, at)[2], "");
}

TEST_F(JobCard, OpeningOnClassesTenAndFourMarksTheClipboardsTargets) {
  // The clipboard's records and the organiser's art of an installation.
  const test_support::OrgInstall inst;
  // The records are looked up in this installation while the object lives, so it has to stand
  // before the first call that needs them.
  const game::org_art::ScopedInstall in(inst.game);
  ASSERT_TRUE(orders::recs());
  // Every class's target list holds the house at (7, 7); the clipboard
  // opens on it.
  auto lists = std::make_shared<orders::TargetLists>();
  for (auto& g : lists->grids) {
    g = orders::tile_grid(s.world);
    sim::world::gset(g, 7, 7);
  }
  o.orders.targets = lists;
  // The clipboard's raw lists: the house at (7, 7) in each.
  auto raw = std::make_shared<orders::Raw>(orders::RAW_LISTS);
  for (auto& l : *raw) l = {oi::Target{oi::Building{7, 7, 1}}};
  struct Case {
    std::uint8_t crime, cls;
    bool marks;
  };
  for (const Case& c : {Case{12, 10, true}, Case{7, 4, true}, Case{6, 1, false}, Case{2, 3, false}, Case{14, 9, false}}) {
    SCOPED_TRACE(int(c.crime));
    // Checks the class first, so that a changed class table is reported as such and not as a
    // marking error.
    ASSERT_EQ(orders::class_of(c.crime), c.cls);
    o.orders.clip = {};
    // The cache must be filled after the clipboard is reset, since the reset clears it, and again
    // for each case.
    o.orders.clip.raw_cache = raw;
    o.orders.marked.clear();
    orders::card_open(o, s, c.crime, std::nullopt);
    // The selection is made for all five classes; only the marking of (7, 7) is special to classes
    // 10 and 4.
    ASSERT_TRUE(o.orders.ord.job_card);
    EXPECT_EQ(o.orders.marked, (c.marks ? std::vector<orders::Xy>{{7, 7}} : std::vector<orders::Xy>{}));
  }
}

TEST(OrderClasses, EachCrimeTypesClassAndEachClassesRow) {
  // Crime type -> class; every type not named is of class 0.
  const std::map<std::uint8_t, std::uint8_t> classes = {
      {0, 12},  {30, 12}, {1, 8},   {2, 3},   {5, 5},   {6, 1},   {7, 4},   {8, 7},   {9, 2},   {12, 10}, {41, 25},
      {14, 9},  {15, 11}, {17, 13}, {18, 15}, {19, 14}, {20, 17}, {21, 16}, {23, 23}, {24, 19}, {42, 30}, {25, 21},
      {26, 22}, {27, 18}, {28, 20}, {31, 6},  {36, 24}, {38, 26}, {39, 27}, {40, 28}, {43, 29}};
  // The counter is wider than a byte so that the loop can end; a byte would wrap from 255 to 0 and
  // never exceed the bound.
  for (unsigned crime = 0; crime <= 255; ++crime) {
    const auto it = classes.find(static_cast<std::uint8_t>(crime));
    EXPECT_EQ(orders::class_of(static_cast<std::uint8_t>(crime)), it == classes.end() ? 0 : it->second) << crime;
  }
  // Class -> the crime type whose row describes it.
  const std::array<std::uint8_t, 31> rows = {0,  6,  9,  2,  7,  5,  31, 8,  1,  14, 12, 15, 0,  17, 19, 18,
                                             21, 20, 27, 24, 28, 25, 26, 23, 36, 41, 38, 39, 40, 43, 42};
  // For classes 1 to 30 this leads back: class 12 names type 0, and type 0 is of class 12, though
  // type 30 is as well. Class 0 also names type 0, so it does not lead back to itself.
  EXPECT_EQ(orders::TYPE_OF_CLASS, rows);
}

TEST_F(JobCard, RowsDrawInTheirBoxesInks) {
  o.origin = {10, 20};
  o.orders.ord.kind = 0;
  o.orders.ord.priced = true;
  // An arbitrary ink set beforehand; drawing switches inks for the rows and has to put this one
  // back.
  art.ink = 0x123456;
  draw();
  const auto& b1 = page.boxes[1].r800;
  EXPECT_EQ(pixel(b1.x, b1.y), oa.colours[b1.ink]);
  // The go-to has no target: its pick prompt stands in row 2 when there is one.
  const bool prompt = oi::pick_prompt(s.world.tables.exe_texts, 0).value_or("").size() > 0;
  const auto& b2 = page.boxes[2].r800;
  EXPECT_EQ(pixel(b2.x, b2.y), prompt ? oa.colours[b2.ink] : 0u);
  // Row 3 shows money only on a priced purchase or bribe.
  const auto& b3 = page.boxes[3].r800;
  EXPECT_EQ(pixel(b3.x, b3.y), 0u);
  EXPECT_EQ(art.ink, 0x123456u);
  std::size_t row = 0;
  while (orders::ORDER_KINDS[row].crime != 6) ++row;
  // The order is still marked as priced, so the change of crime type alone brings out the money in
  // row 3.
  o.orders.ord.kind = row;
  draw();
  EXPECT_EQ(pixel(b3.x, b3.y), oa.colours[b3.ink]);
  EXPECT_EQ(pixel(0, 0), 0u);
}

TEST_F(JobCard, WrappedTextReplacesRowsOneToThree) {
  orders::OrdUi& u = o.orders.ord;
  u.card_in_use = true;
  u.card_crime = 0;
  u.job_card = orders::CardSel{};
  u.job_card->rows = {std::string("one"), std::string("two"), std::string("three")};
  // The wrapped text takes the place of all three rows, so "three" must not be drawn although it
  // is still set.
  u.job_card->wrapped = "x";
  draw();
  // A one-line wrap leaves rows 2 and 3 empty: row 2 falls back to the pick prompt.
  const auto& b3 = page.boxes[3].r800;
  EXPECT_EQ(pixel(b3.x, b3.y), 0u);
  // Without the wrapped text the three separate rows count again, which shows that they were
  // passed over and not erased.
  u.job_card->wrapped.reset();
  draw();
  EXPECT_EQ(pixel(b3.x, b3.y), oa.colours[b3.ink]);
}

// Text breaks at spaces, and the width is inclusive: "aa bb" fits in exactly its own width, and
// one less splits it.
TEST_F(JobCard, WrapText) {
  const auto w = [&](std::string_view t) { return game::gfx::Frame::text_width(art, t); };
  struct Case {
    std::string text;
    std::int32_t width;
    std::vector<std::string> lines;
  };
  // The space at a break is dropped but others stay, so "aa  bb" gives "aa " and "bb", and a
  // trailing space is kept. A word wider than the limit stands whole on its own line, and an empty
  // text gives no lines at all.
  for (const Case& c : {Case{"", 100, {}}, Case{"enormous", 1, {"enormous"}},
                        Case{"aa bb cc", w("aa bb"), {"aa bb", "cc"}}, Case{"aa bb cc", w("aa bb") - 1, {"aa", "bb", "cc"}},
                        Case{"aa bb cc", w("aa bb cc"), {"aa bb cc"}}, Case{"aa  bb", w("aa "), {"aa ", "bb"}},
                        Case{"aa ", 100, {"aa "}}}) {
    EXPECT_EQ(orders::wrap_text(art, c.text, c.width), c.lines) << c.text << " " << c.width;
  }
}

}  // namespace
