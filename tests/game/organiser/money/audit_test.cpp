#include "game/organiser/money/audit.hpp"

#include <gtest/gtest.h>

#include <tuple>

#include "base/text.hpp"

#include "formats/save/objects/heads.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_art/exe.hpp"
#include "formats/save/report.hpp"
#include "game/organiser/inks_fx.hpp"
#include "game/organiser/money/accountant_map.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/base/orders/clipboard_window.hpp"
#include "game/organiser/money/law_card.hpp"
#include "game/shell/names.hpp"
#include "game/ui/msgbox.hpp"
#include "game/organiser/face_fx.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "sim/orders/accountant/accountant_orders.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/plans/areas.hpp"
#include "sim/plans/staff_jobs.hpp"
#include "sim/world/grid.hpp"
#include "support/org_exe.hpp"

namespace game::organiser::money {
namespace {

namespace person = formats::save::objects::person;
using accountant::AccBtn;
using plan_fx::Class;
using plan_fx::ObjId;
using Queue = std::vector<std::pair<std::uint8_t, std::optional<ObjId>>>;

// A gang with an accountant, two people to audit; the clipboard holds one row.
struct Audit : ::testing::Test {
  session::Session s;
  Organiser o = Organiser::make();
  ObjId gang = plan_fx::add_gang(s.world, 0);
  std::optional<ObjId> acc;
  ObjId a = plan_fx::member(s.world, Class::Hood, gang, "any", 2, 3);
  ObjId b = plan_fx::member(s.world, Class::Hood, gang, "any", 5, 6);

  void SetUp() override { clip_rows({{2, 0, 0, sim::orders::order_issue::Block{1, 1}}}); }
  // The visit's raw lists: one target in the list behind each (mode, tab, sub-list).
  struct Row {
    std::uint8_t m;
    std::size_t t, p;
    sim::orders::order_issue::Target target;
  };
  void clip_rows(std::initializer_list<Row> rows) {
    auto raw = std::make_shared<orders::Raw>(orders::RAW_LISTS);
    for (const Row& r : rows) (*raw)[orders::subs_of(r.m, r.t, false)[r.p]].push_back(r.target);
    o.orders.clip.raw_cache = raw;
  }
  void hire() { acc = plan_fx::member(s.world, Class::Accountant, gang, "t1a", 1, 1); }
  Queue queue() const { return sim::plans::staff_jobs::accountant_queue(s.world, *acc); }
  void press(AccBtn btn, std::int64_t v = 0) { audit_btn(o, s, btn, v); }
  // A new card on target t with the options, confirmed.
  void order(ObjId t, std::uint16_t options = 0) {
    audit_open(o, s);
    o.money.audit_card->target = t;
    o.money.audit_card->options = options;
    press(AccBtn::CardConfirm);
  }
};

TEST_F(Audit, NoAccountantNoCard) {
  audit_open(o, s);
  audit_view(o.money, s, 0);
  EXPECT_FALSE(o.money.audit_card);
  EXPECT_FALSE(o.orders.clip_open);
}

TEST_F(Audit, OpenConfirmAndViewTheQueue) {
  hire();
  o.money.acc_frame = 5;
  audit_open(o, s);
  ASSERT_TRUE(o.money.audit_card);
  EXPECT_EQ(*o.money.audit_card, (AuditCard{0, 0, "", std::nullopt, *acc, 0, false}));
  EXPECT_TRUE(o.orders.clip_open);
  EXPECT_EQ(o.orders.clip.mode, 2);
  // Without a target the confirmation does nothing.
  press(AccBtn::CardConfirm);
  EXPECT_TRUE(queue().empty());
  EXPECT_EQ(o.money.acc_frame, 5);
  // Options toggle bit by bit.
  press(AccBtn::CardOption, 0x002);
  press(AccBtn::CardOption, 0x100);
  press(AccBtn::CardOption, 0x002);
  EXPECT_EQ(o.money.audit_card->options, 0x100);
  o.money.audit_card->target = a;
  press(AccBtn::CardConfirm);
  EXPECT_EQ(queue(), (Queue{{sim::orders::accountant::AUDIT, a}}));
  EXPECT_EQ(o.status, "Audit order given.");
  EXPECT_EQ(o.money.acc_frame, 12);
  EXPECT_FALSE(o.orders.clip_open || o.orders.clip.is_open);
  // The queue is shown from the remembered position 0, with the job's options.
  ASSERT_TRUE(o.money.audit_card);
  EXPECT_EQ(*o.money.audit_card, (AuditCard{1, 0, "", a, *acc, 0x100, false}));
  order(b, 0x002);
  EXPECT_EQ(queue().size(), 2u);
  EXPECT_EQ(o.money.audit_card->target, a);
  // Stepping: forward, past the end closes the card.
  press(AccBtn::CardView, 1);
  EXPECT_EQ(o.money.audit_card->position, 1u);
  EXPECT_EQ(o.money.audit_card->target, b);
  EXPECT_EQ(o.money.audit_card->options, 0x002);
  press(AccBtn::CardView, -5);  // at least 0
  EXPECT_EQ(o.money.audit_card->position, 0u);
  audit_view(o.money, s, 2);
  EXPECT_FALSE(o.money.audit_card);
  EXPECT_EQ(o.money.audit_pos, 2u);
  // A view without a card makes one on a non-empty queue.
  audit_view(o.money, s, 1);
  ASSERT_TRUE(o.money.audit_card);
  EXPECT_EQ(o.money.audit_card->target, b);
  // Cancel drops the card.
  press(AccBtn::CardCancel);
  EXPECT_FALSE(o.money.audit_card);
}

TEST_F(Audit, RepeatedAuditAsksAndNoTakesItBack) {
  hire();
  order(a);
  ASSERT_EQ(queue().size(), 1u);
  order(a);
  ASSERT_TRUE(o.money.audit_card);
  EXPECT_TRUE(o.money.audit_card->again);
  EXPECT_EQ(queue().size(), 2u);  // queued before the question
  // While asking, the card's buttons are ignored.
  press(AccBtn::CardOption, 0x002);
  press(AccBtn::CardCancel);
  press(AccBtn::CardConfirm);
  ASSERT_TRUE(o.money.audit_card);
  EXPECT_EQ(o.money.audit_card->options, 0);
  EXPECT_EQ(queue().size(), 2u);
  press(AccBtn::BoxNo);
  EXPECT_FALSE(o.money.audit_card->again);
  EXPECT_EQ(queue(), (Queue{{sim::orders::accountant::AUDIT, a}}));
  // Yes keeps it and shows the queue; nothing more is issued.
  order(a);
  ASSERT_TRUE(o.money.audit_card->again);
  o.status.clear();
  press(AccBtn::BoxYes);
  EXPECT_EQ(queue().size(), 2u);
  EXPECT_EQ(o.status, "Audit order given.");
  EXPECT_EQ(o.money.audit_card->mode, 1);
}

TEST_F(Audit, RefusalShowsOnTheCard) {
  hire();
  audit_open(o, s);
  o.money.audit_card->target = a;
  o.money.acc_frame = 7;
  // An object that is no gang person takes no orders.
  o.money.audit_card->accountant = s.world.add_object(Class::FbiHead, world_fx::blank(Class::FbiHead));
  press(AccBtn::CardConfirm);
  EXPECT_EQ(o.money.audit_card->message, "The accountant cannot do that.");
  EXPECT_EQ(o.money.audit_card->mode, 0);
  EXPECT_EQ(o.money.acc_frame, 0);
  EXPECT_TRUE(o.status.empty());
  // Box No empties the message.
  press(AccBtn::BoxNo);
  EXPECT_TRUE(o.money.audit_card->message.empty());
}

TEST_F(Audit, EditTakesBackOnlyTheShownAudit) {
  hire();
  order(a);
  order(b);
  press(AccBtn::CardView, 1);
  ASSERT_EQ(o.money.audit_card->target, b);
  o.money.acc_frame = 12;
  press(AccBtn::CardEdit);
  EXPECT_EQ(queue(), (Queue{{sim::orders::accountant::AUDIT, a}}));
  EXPECT_EQ(o.money.acc_frame, 0);
  ASSERT_TRUE(o.money.audit_card);
  EXPECT_EQ(o.money.audit_card->mode, 0);
  EXPECT_FALSE(o.money.audit_card->target);
}

TEST_F(Audit, HostilityAndViewMark) {
  auto& act = *s.world.obj_mut(a).data.part<person::Actor>();
  struct Case {
    std::uint8_t hostility, fear;
    std::uint32_t g;
    bool want;
  };
  const std::vector<Case> cases = {{100, 35, 0, true}, {100, 36, 0, false}, {64, 0, 1, false},
                                   {200, 0, 2, true},  {255, 0, 9, false}};
  for (const Case& c : cases) {
    act.hostility = {};
    act.fear = {};
    if (c.g < 8) {
      act.hostility[c.g] = c.hostility;
      act.fear[c.g] = c.fear;
    }
    EXPECT_EQ(hostile_mode(s.world, a, c.g), c.want) << int{c.hostility} << " " << int{c.fear};
  }
  EXPECT_FALSE(hostile_mode(s.world, 99999, 0));
  AuditCard c;
  c.target = a;
  EXPECT_FALSE(view_mark(c, s.world));  // new mode
  c.mode = 1;
  EXPECT_EQ(view_mark(c, s.world), (std::pair<std::int32_t, std::int32_t>{2, 3}));
  s.world.dead.insert(a);
  EXPECT_FALSE(view_mark(c, s.world));
  c.target.reset();
  EXPECT_FALSE(view_mark(c, s.world));
}

// The official card over the synthetic records; glyphs are 2 x 2 blocks.
struct Official : ::testing::Test {
  session::Session s;
  Organiser o = Organiser::make();
  gfx::Frame f{800, 600};
  gfx::Art art;
  org_art::OrgArt oa;
  AccPage p = *AccPage::load(test_support::org_exe().bytes);
  ObjId gang = plan_fx::add_gang(s.world, 0);
  ObjId off = s.world.add_object(Class::Civilian, world_fx::blank(Class::Civilian));
  // The official's face, in a colour of its own.
  static constexpr std::uint8_t FACE = 201;

  Official() {
    inks_fx::block_font(art);
    oa.colours = inks_fx::ramp();
    o.installed.org_art = [this](const Organiser&) { return &oa; };
    face_fx::plant(o, off, FACE);
  }
  void draw() {
    o.buttons.clear();
    f.pixels.assign(f.pixels.size(), 0);
    officer_card(o, f, art, oa, p, s);
  }
  std::size_t face_pixels() const { return face_fx::count(f, oa.colours, FACE); }
  bool fire() const {
    for (const Hit& h : o.buttons)
      if (h.btn == Btn::sub(Btn::Kind::Acc, AccBtn::Fire)) return true;
    return false;
  }
};

TEST_F(Official, ShownForALiveOfficialWithTheFireButtonOnlyWithALawyer) {
  draw();
  EXPECT_EQ(face_pixels(), 0u);
  EXPECT_TRUE(o.buttons.empty());
  o.money.payroll = off;
  o.origin = {16, 44};
  draw();
  EXPECT_TRUE(face_fx::at(f, oa.colours, 16 + p.off_portrait.r800.x, 44 + p.off_portrait.r800.y, FACE));
  EXPECT_EQ(face_pixels(), 4u);
  EXPECT_FALSE(fire());
  // The two amounts are drawn in their records' first colour row.
  const auto& pay = p.off_texts[2].r800;
  EXPECT_EQ(f.pixels[static_cast<std::size_t>((44 + pay.y) * 800 + 16 + pay.x)], oa.colours[row_colour(pay, 0)]);
  plan_fx::member(s.world, Class::Lawyer, gang, "t1b", 1, 1);
  draw();
  EXPECT_TRUE(fire());
  s.world.dead.insert(off);
  draw();
  EXPECT_EQ(face_pixels(), 0u);
  EXPECT_FALSE(fire());
}

// The audit card over the synthetic job card records; glyphs are 2 x 2
// blocks, the box's buttons 40 x 20.
struct AuditDraw : Audit {
  gfx::Frame f{800, 600};
  gfx::Art art;
  org_art::OrgArt oa;
  CardRecs first = *CardRecs::load(test_support::org_exe().bytes, false);

  AuditDraw() {
    inks_fx::block_font(art);
    for (int i = 0; i < 16; ++i) art.buttons.push_back({std::vector<std::uint8_t>(800, 7), 40, 20, 0, 0, 0, 0});
    oa.colours = inks_fx::ramp();
    hire();
  }
  std::vector<Btn> draw() {
    o.buttons.clear();
    f.pixels.assign(f.pixels.size(), 0);
    audit_card(o, f, art, oa, first, s, false);
    std::vector<Btn> out;
    for (const Hit& h : o.buttons) out.push_back(h.btn);
    return out;
  }
};

Btn card_btn(AccBtn b, std::int64_t v = 0) { return Btn::sub(Btn::Kind::Acc, b, v); }

TEST_F(AuditDraw, ButtonsByModeAndTarget) {
  EXPECT_TRUE(draw().empty());
  const Btn card = card_btn(AccBtn::Card), cancel = card_btn(AccBtn::CardCancel), opt2 = card_btn(AccBtn::CardOption, 2),
            opt100 = card_btn(AccBtn::CardOption, 0x100), give = card_btn(AccBtn::CardConfirm), pick = card_btn(AccBtn::CardPick);
  audit_open(o, s);
  EXPECT_EQ(draw(), (std::vector<Btn>{cancel, opt2, opt100, card, pick}));
  o.money.audit_card->target = a;
  o.fan = true;
  EXPECT_EQ(draw(), (std::vector<Btn>{card, cancel, opt2, opt100, give, card, pick}));
  o.fan = false;
  order(a);
  order(b);
  ASSERT_EQ(queue().size(), 2u);
  audit_view(o.money, s, 0);
  EXPECT_EQ(draw(), (std::vector<Btn>{card_btn(AccBtn::CardEdit), card_btn(AccBtn::CardView, 1)}));
  audit_view(o.money, s, 1);
  EXPECT_EQ(draw(), (std::vector<Btn>{card_btn(AccBtn::CardEdit), card_btn(AccBtn::CardView, -1)}));
}

TEST_F(AuditDraw, RowsAndTheRefusalLine) {
  AuditCard c;
  c.accountant = *acc;
  const std::string pick(org_art::exe_text_at(0x7A4078, 128).value_or(""));
  // The accountant's names are there once an earlier test loaded the names table.
  const auto names = shell::names::parts(s.world, *acc);
  const std::string who = names ? base::cat("\"", names->nickname, "\" ", names->last) : "";
  EXPECT_EQ(audit_rows(s.world, c), (std::array<std::string, 4>{who, "Audit", pick, ""}));
  c.target = a;
  EXPECT_EQ(audit_rows(s.world, c)[2], shell::names::person(s.world, a).value_or(pick));
  // Rows in their records' first colour row; the refusal 40 below the last.
  o.origin = {16, 44};
  audit_open(o, s);
  o.money.audit_card->message = "No.";
  art.ink = 0x123456;
  draw();
  const auto at = [&](const TextPair& r, std::int32_t dy) {
    return f.pixels[static_cast<std::size_t>((44 + r.r800.y + dy) * 800 + 16 + r.r800.x)];
  };
  EXPECT_EQ(at(first.rows[1], 0), oa.colours[row_colour(first.rows[1].r800, 0)]);
  EXPECT_EQ(at(first.rows[3], 40), 0x123456u);
  EXPECT_EQ(art.ink, 0x123456u);
}

TEST_F(AuditDraw, RepeatBoxIsCentredWithItsTwoAnswers) {
  struct Case {
    bool small;
    Hit box, yes, no;
  };
  // The box is 200 wide inside; its text takes one line of 2-pixel glyphs.
  const ui::msgbox::MsgBox m =
      ui::msgbox::MsgBox::make(art, 0, 0, 200, 4, again_text(), ui::msgbox::KIND_YES_NO);
  const std::int32_t x = (800 - m.w) / 2, y = (600 - m.h) / 2, sx = (640 - m.w) / 2, sy = (480 - m.h) / 2;
  const auto up = [](std::int64_t v) { return static_cast<std::int32_t>((5 * v + 3) >> 2); };
  const std::int32_t by = m.button_y + 21;
  const Btn card = card_btn(AccBtn::Card), yes = card_btn(AccBtn::BoxYes), no = card_btn(AccBtn::BoxNo);
  for (const Case& c :
       {Case{false,
             {x, y, m.w + 8, m.h + 25, card},
             {x + 4 + m.buttons[0].x, y + by, 40, 20, yes},
             {x + 4 + m.buttons[1].x, y + by, 40, 20, no}},
        Case{true,
             {up(sx), up(sy), ((5 * (sx + m.w) + 43) >> 2) - up(sx), ((5 * sy + 5 * m.h + 128) >> 2) - up(sy), card},
             {up(sx + 4 + m.buttons[0].x), up(sy + by), up(sx + 4 + m.buttons[0].x + 40) - up(sx + 4 + m.buttons[0].x),
              up(sy + by + 20) - up(sy + by), yes},
             {up(sx + 4 + m.buttons[1].x), up(sy + by), up(sx + 4 + m.buttons[1].x + 40) - up(sx + 4 + m.buttons[1].x),
              up(sy + by + 20) - up(sy + by), no}}}) {
    f.scaled640 = c.small;
    o.buttons.clear();
    again_box(o, f, art);
    const auto key = [](const Hit& h) { return std::tuple{h.x, h.y, h.w, h.h, h.btn}; };
    std::vector<decltype(key(c.box))> got, want{key(c.box), key(c.yes), key(c.no)};
    for (const Hit& h : o.buttons) got.push_back(key(h));
    EXPECT_EQ(got, want) << c.small;
    EXPECT_EQ(f.scaled640, c.small);
  }
  // Confirmed twice, the card draws the box instead of its message.
  f.scaled640 = false;
  order(a);
  audit_open(o, s);
  o.money.audit_card->target = a;
  press(AccBtn::CardConfirm);
  ASSERT_TRUE(o.money.audit_card->again);
  const std::vector<Btn> pushed = draw();
  EXPECT_EQ(std::vector<Btn>(pushed.end() - 2, pushed.end()), (std::vector<Btn>{yes, no}));
}

// A report entry holding a retried order: its retry mark set.
formats::save::report::Entry retried_order() {
  formats::save::report::WithObject r;
  r.object.flags_lo = 0x40;
  return {0, 0, r};
}
std::uint8_t retry_mark(const session::Session& s, std::size_t i) {
  return std::get<formats::save::report::WithObject>(s.world.game.report.entries.at(i).data).object.flags_lo;
}

TEST_F(Audit, RetriedAuditAnsweredYesStandsAndNoDoesNothing) {
  hire();
  s.world.game.report.entries = {retried_order(), retried_order()};
  confirm::Ask ask = confirm::Ask::of(confirm::Ask::Kind::StaffRetry);
  ask.person = *acc;
  ask.action = 1;
  o.open_box(ask, "again?", 300, 300, 4);
  o.box_answer(s, o.box_serial, confirm::REFUSE);
  EXPECT_EQ(retry_mark(s, 1), 0x40);
  EXPECT_EQ(o.money.acc_frame, 0);
  EXPECT_TRUE(o.status.empty());
  o.open_box(ask, "again?", 300, 300, 4);
  o.box_answer(s, o.box_serial, confirm::CONFIRM);
  EXPECT_EQ(retry_mark(s, 0), 0x40);
  EXPECT_EQ(retry_mark(s, 1), 0);
  EXPECT_EQ(o.money.acc_frame, 12);
  EXPECT_EQ(o.status, "Audit order given.");
  // An entry past the report or a negative one marks nothing; a gone
  // accountant does nothing at all.
  o.status.clear();
  s.world.game.report.entries = {retried_order()};
  for (const std::int64_t bad : {-1, 5}) retry_staff_yes(o, s, bad, false, *acc, 0);
  EXPECT_EQ(retry_mark(s, 0), 0x40);
  s.world.dead.insert(*acc);
  o.status.clear();
  retry_staff_yes(o, s, 0, false, *acc, 0);
  retry_staff_yes(o, s, 0, false, 9999, 0);
  EXPECT_EQ(retry_mark(s, 0), 0x40);
  EXPECT_TRUE(o.status.empty());
}

// The accountant's mode buttons and tabs as the clipboard takes them: each
// click and the page's state after it.
struct AccTabs : Audit {
  void SetUp() override {
    clip_rows({{0, 1, 1, sim::orders::order_issue::Person{b}}, {3, 0, 0, sim::orders::order_issue::Block{1, 1}}});
    o.page = Page::Accountant;
    // Someone to audit on the target lists: the accountant takes orders.
    auto lists = std::make_shared<orders::TargetLists>();
    lists->grids[23] = sim::plans::galloc(4, 4);
    sim::world::gset(lists->grids[23], 1, 1);
    o.orders.targets = lists;
  }
  std::string state() const {
    const State& m = o.money;
    std::string out = base::cat("view ", m.orders_view ? "orders" : "reports");
    if (m.staff_tab) out += base::cat(" tab ", int{*m.staff_tab});
    if (m.acc_side) out += base::cat(" side ", int{*m.acc_side});
    for (const auto& [on, name] : {std::pair{m.tab_panel, " finance"}, {m.tab_panel2, " sheet"}, {m.tax_open, " tax"},
                                   {m.audit_open, " audits"}, {o.orders.clip.is_open, " clip"},
                                   {o.orders.clip.open_blocked, " blocked"}, {m.payroll.has_value(), " official"}})
      if (on) out += name;
    if (o.orders.clip_open != o.orders.clip.is_open) out += " unsynced";
    if (m.audit_card) out += base::cat(" card ", int{m.audit_card->mode});
    return out;
  }
  std::string click(clipboard::ClipBtn b, std::int64_t v = 0) {
    orders::clip_click(o, s, b, v);
    return state();
  }
};

TEST_F(AccTabs, ClicksAsATranscript) {
  using clipboard::ClipBtn;
  hire();
  sim::orders::order_issue::issue_audit(s.world, *acc, a, 0, s.world.order_serial);
  acc_entry(o, s, false, 0);
  ASSERT_EQ(state(), "view reports tab 0 side 7 finance");
  o.money.tab_panel2 = true;  // the business sheet shown on the finance panel
  struct Step {
    ClipBtn b;
    std::int64_t v;
    std::string want;
  };
  const std::vector<Step> steps = {
      {ClipBtn::AccReports, 0, "view reports tab 0 side 7 finance sheet"},  // in the reports view already
      {ClipBtn::AccTab, 0, "view reports side 2"},                          // a second click closes it
      {ClipBtn::AccTab, 3, "view reports tab 3 side 2 tax"},
      {ClipBtn::AccTab, 1, "view reports tab 1 side 4 clip"},               // the tax window closes
      {ClipBtn::AccTab, 2, "view reports tab 2 side 4 clip"},
      {ClipBtn::AccTab, 4, "view reports tab 4 side 4 audits"},             // the payroll closes
      {ClipBtn::AccTab, 0, "view reports tab 0 side 7 finance"},
      {ClipBtn::AccTab, -1, "view reports tab 0 side 7 finance"},           // no such tab
      {ClipBtn::AccOrders, 0, "view orders side 2 card 1"},                 // the queued audit shown
      {ClipBtn::AccOrders, 0, "view orders side 2 card 1"},                 // in the orders view already
      {ClipBtn::AccReports, 0, "view reports side 2 card 1"},
  };
  for (const Step& st : steps) EXPECT_EQ(click(st.b, st.v), st.want) << int(st.b) << " " << st.v;

  // The payroll tab's official and the blocked Open button go with the tab.
  click(ClipBtn::AccTab, 2);
  o.money.payroll = 7;
  o.orders.clip.open_blocked = true;
  EXPECT_EQ(click(ClipBtn::AccTab, 2), "view reports side 4 card 1");
  // Orders refused: the orders button does nothing.
  o.money.acc_refused = true;
  EXPECT_EQ(click(ClipBtn::AccOrders), "view reports side 4 card 1");

  // The target lists decide whether someone can be audited.
  EXPECT_TRUE(audit_targets(o.orders, s));
  auto none = std::make_shared<orders::TargetLists>();
  none->grids[23] = sim::plans::galloc(4, 4);
  o.orders.targets = none;
  EXPECT_FALSE(audit_targets(o.orders, s));
}

TEST_F(AccTabs, WithoutAnAccountantTabsOpenButAreNotClosed) {
  using clipboard::ClipBtn;
  EXPECT_EQ(click(ClipBtn::AccTab, 3), "view reports tab 3 tax");
  EXPECT_EQ(click(ClipBtn::AccTab, 4), "view reports tab 4 tax audits");
  EXPECT_EQ(click(ClipBtn::AccTab, 4), "view reports tax audits");  // the second click keeps the flags
  EXPECT_EQ(click(ClipBtn::AccOrders), "view reports tax audits");
}

}  // namespace
}  // namespace game::organiser::money
