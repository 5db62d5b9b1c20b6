/*
 * Draws the order card's panels into an 800 by 600 frame and checks two results: the buttons
 * pushed, in their order, and the colour of chosen pixels. The fixture holds the state that the
 * drawing code reads, and a test alters the open job card in it before it draws again. Positions,
 * sprite numbers and inks are taken from the loaded records, so the expected values follow the
 * table. The last test enters one level higher, through spread_card, where the page decides which
 * card is drawn and the pushed buttons tell which one it was.
 */
#include "game/organiser/base/orders/card_panels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/holders.hpp"
#include "game/org_rec/tips.hpp"
#include "game/organiser/inks_fx.hpp"
#include "game/organiser/money/business_records.hpp"
#include "game/organiser/base/orders/card_selection.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "sim/plans/plans_fx.hpp"
#include "support/org_exe.hpp"
#include "support/org_install.hpp"

namespace {

namespace orders = game::organiser::orders;
namespace money = game::organiser::money;
using game::organiser::Btn;
using game::organiser::Organiser;
using game::organiser::Page;
using game::organiser::bizcard::BizBtn;
using Sess = game::session::Session;

// The last argument is the value the button carries: a step of -1 or 1 for the level, an index for
// directions and rows, and 0 for the backgrounds and the OK button.
Btn biz(BizBtn b, std::int64_t v = 0) { return Btn::sub(Btn::Kind::Biz, b, v); }
Btn recruit(std::int64_t t) { return Btn::sub(Btn::Kind::Ord, game::organiser::orders::OrdBtn::RecruitType, t); }

// Starts as a new order's open card with a default selection. The records are loaded from the test
// executable while the art is made up, so a colour found at a recorded position shows which sprite
// or ink was used there.
struct CardPanels : ::testing::Test {
  Sess s;
  Organiser o = Organiser::make();
  game::gfx::Frame f{800, 600};
  game::gfx::Art art;
  game::org_art::OrgArt oa;
  const money::BizRecs recs = *money::BizRecs::load(test_support::org_exe().bytes);
  game::org_rec::Holders holders{[] {
    static const game::org_art::ExeBytes bytes = test_support::shared(test_support::org_exe());
    return bytes;
  }};

  CardPanels() {
    s.world = plans_fx::world();
    o.installed.records = [this]() -> game::org_rec::Holders& { return holders; };
    // No organiser art by default. Tests hand `oa` to the drawing calls directly, and one that
    // goes through this callback has to replace it first.
    o.installed.org_art = [](const game::organiser::Organiser&) { return nullptr; };
    inks_fx::block_font(art);
    oa.colours = inks_fx::ramp();
    // Sprite i is a 2 by 2 block filled with the byte i + 1, so a pixel names its sprite: sprite 4
    // paints colour 5. Sprite 255 wraps to 0, which the gauge check follows with its 0xFF mask.
    // The 28 sheets are identical, so a pixel can't tell which sheet was used.
    game::gfx::Sprites sheet;
    // A picture for every number a record can name.
    for (std::size_t i = 0; i < 256; ++i)
      sheet.push_back({std::vector<std::uint8_t>(4, static_cast<std::uint8_t>(i + 1)), 2, 2, 0, 0, 0, 0});
    oa.sheets.assign(28, sheet);
    o.orders.card_open = true;
    o.orders.ord.job_card = orders::CardSel{};
  }
  orders::CardSel& card() { return *o.orders.ord.job_card; }
  // Draws from a blank frame and an empty button list, so the result holds this call's buttons
  // alone, in push order. States that the drawing writes back into the card do carry over to the
  // next call.
  std::vector<Btn> draw(bool spread = false) {
    o.buttons.clear();
    f.pixels.assign(f.pixels.size(), 0);
    orders::card_panels(o, f, art, oa, &recs, s, spread);
    std::vector<Btn> out;
    for (const auto& h : o.buttons) out.push_back(h.btn);
    return out;
  }
  // The row length 800 is the frame's width from the fixture; the two have to change together.
  std::uint32_t pixel(std::int32_t x, std::int32_t y) const { return f.pixels[static_cast<std::size_t>(y * 800 + x)]; }
};

// Load gives no records at all when a hole lies at one of these addresses, rather than a partly
// filled table.
TEST_F(CardPanels, TableReadAtItsAddresses) {
  for (const std::uint32_t va : {money::BIZ_TABS_AT, money::BIZ_FRONT_BASE + 538 + 140, money::BIZ_CARD_BASE + 652})
    EXPECT_FALSE(money::BizRecs::load(test_support::with_hole(test_support::org_exe(), va).bytes)) << std::hex << va;
  EXPECT_NE(recs.cost_font, recs.cash_font);
}

TEST_F(CardPanels, RecruitTypeChoice) {
  card().order_class = 11;
  card().recruit_type = 29;
  const std::vector<Btn> three = {recruit(26), recruit(27), recruit(29)};
  EXPECT_EQ(draw(), three);
  // Each case breaks one condition of the draw above: the class, the spread flag, the viewed order
  // or the open card.
  struct Case {
    std::uint8_t cls;
    bool spread, viewed, open;
  };
  // Only a new recruit card on the lieutenants page offers the choice.
  for (const Case& c : {Case{10, false, false, true}, Case{11, true, false, true}, Case{11, false, true, true},
                        Case{11, false, false, false}}) {
    card().order_class = c.cls;
    // Index 0 is a real viewed order, so what matters is whether the optional holds a value, not
    // the value itself.
    o.orders.ord.viewed = c.viewed ? std::optional<std::size_t>(0) : std::nullopt;
    o.orders.card_open = c.open;
    EXPECT_TRUE(draw(c.spread).empty()) << int{c.cls} << c.spread << c.viewed << c.open;
  }
}

TEST_F(CardPanels, LevelRowAndCostRow) {
  const auto& g = recs.gauge.r800;
  card().level_row = true;
  struct Case {
    std::int32_t level;
    std::uint8_t down, up;
    std::vector<Btn> pushed;
    std::uint8_t frame;
  };
  const Btn bg = biz(BizBtn::PanelBg), down = biz(BizBtn::Level, -1), up = biz(BizBtn::Level, 1);
  // A state of 2 leaves out that arrow's button. The gauge frame stays within 0 to 4: level -3
  // shows frame 0, level 2 frame 2 and level 9 frame 4.
  for (const Case& c : {Case{-3, 2, 0, {bg, up}, 0}, Case{2, 0, 0, {bg, down, up}, 2}, Case{9, 0, 2, {bg, down}, 4}}) {
    card().level = c.level;
    card().level_down = c.down;
    card().level_up = c.up;
    EXPECT_EQ(draw(), c.pushed) << c.level;
    EXPECT_EQ(pixel(g.x, g.y), oa.colours[(g.sprite + c.frame + 1) & 0xFF]) << c.level;
  }
  // With the cost row too, the panel background is drawn and pushed twice.
  card().level = 2;
  // The last case left level_up at 2, which would leave out the up button expected next.
  card().level_up = 0;
  card().cost_row = true;
  EXPECT_EQ(draw(), (std::vector<Btn>{bg, down, up, bg}));
  card().level_row = false;
  EXPECT_EQ(draw(), (std::vector<Btn>{bg}));
  // Viewing, or without the records, no panel.
  o.orders.ord.viewed = 0;
  EXPECT_TRUE(draw().empty());
  // Without this reset the viewed order would already hide the panel, and the check of the null
  // records would prove nothing.
  o.orders.ord.viewed.reset();
  o.buttons.clear();
  // Called directly because draw() passes the records every time.
  orders::card_panels(o, f, art, oa, nullptr, s, false);
  EXPECT_TRUE(o.buttons.empty());
}

TEST_F(CardPanels, FrontPanelTakesClicksBesideTheMapOnlyWithTheFix) {
  orders::CardBiz b;
  // `front` refers to the local `b`, which is copied into the card further down. Changes after
  // that copy have to go through card().biz.
  money::FrontPanel& front = b.front;
  front.shown = true;
  front.ok = 1;
  front.cancel = 2;
  // Direction 1 has state 2, so its button is missing from the expected list, as is the cancel
  // button with its 2. Row 1 is switched off as well but still pushes its button.
  front.dirs = {0, 2, 0, 0, 0, 0, 0, 0};
  front.row_texts = {"north", "north east", "east"};
  front.row_off[1] = true;
  front.selected = 1;  // disabled: it stays disabled
  // 7 is a mark that the drawing doesn't write itself: where it survives, the row states weren't
  // worked out.
  front.row_states = {7, 7, 7, 7, 7, 7, 7, 7};
  card().biz = b;
  std::vector<Btn> live = {biz(BizBtn::FrontBg), biz(BizBtn::FrontOk)};
  for (std::int64_t d : {0, 2, 3, 4, 5, 6, 7}) live.push_back(biz(BizBtn::FrontDir, d));
  for (std::int64_t r : {0, 1, 2}) live.push_back(biz(BizBtn::FrontRow, r));
  struct Case {
    bool spread, fix, takes;
  };
  // Clicks are refused in one combination, the spread view without the fix; the other three take
  // them.
  for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}, Case{false, true, true}}) {
    SCOPED_TRACE(base::cat(c.spread, c.fix));
    // An earlier draw has overwritten the states in the card, so the marks are set again for each
    // case.
    card().biz->front.row_states = {7, 7, 7, 7, 7, 7, 7, 7};
    o.faults.set("GU23", c.fix);
    game::gfx::TipAreas areas;
    std::vector<Btn> pushed;
    {
      // The tip areas are gathered while this object lives, hence the inner scope around the draw.
      const game::org_rec::TipsOn on(f, areas);
      pushed = draw(c.spread);
    }
    const std::vector<game::org_rec::RecTip>& tips = areas.areas;
    const auto& back = recs.front_back.r800;
    // An entry at the panel background's corner with neither tip nor help text shows that the
    // panel covers what lies below it.
    const bool blocked = std::any_of(tips.begin(), tips.end(), [&](const auto& t) {
      return t.x == back.x && t.y == back.y && t.tip == 0 && t.help == 0;
    });
    EXPECT_EQ(pushed, c.takes ? live : std::vector<Btn>{});
    EXPECT_EQ(blocked, c.takes);
    const std::array<std::uint8_t, 8> want =
        c.takes ? std::array<std::uint8_t, 8>{0, 2, 0, 0, 0, 0, 0, 0} : std::array<std::uint8_t, 8>{7, 7, 7, 7, 7, 7, 7, 7};
    EXPECT_EQ(card().biz->front.row_states, want);
    // The rows in the inks of their states.
    const auto& r0 = recs.front_rows[0].r800;
    const auto& r1 = recs.front_rows[1].r800;
    // Row 0 gets its normal ink only at state 0. Row 1 shows b12 in both outcomes, once for state
    // 2 and once for the untouched 7.
    EXPECT_EQ(pixel(r0.x, r0.y), oa.colours[c.takes ? r0.ink : r0.b12]);
    EXPECT_EQ(pixel(r1.x, r1.y), oa.colours[r1.b12]);
  }
  // A selected usable row is lit.
  o.faults.set("GU23", false);
  card().biz->front.selected = 2;
  draw();
  EXPECT_EQ(card().biz->front.row_states, (std::array<std::uint8_t, 8>{0, 2, 1, 0, 0, 0, 0, 0}));
  const auto& r2 = recs.front_rows[2].r800;
  EXPECT_EQ(pixel(r2.x, r2.y), oa.colours[r2.b9[1]]);
}

TEST_F(CardPanels, CostPanelShowsItsBackground) {
  // The origin differs from zero so that the button's x shows it was added to the record's
  // position.
  o.origin = {10, 20};
  orders::cost_panel(o, f, oa, recs, s.world, 1234);
  ASSERT_EQ(o.buttons.size(), 1u);
  EXPECT_EQ(o.buttons[0].btn, biz(BizBtn::PanelBg));
  EXPECT_EQ(o.buttons[0].x, 10 + recs.panel_back.r800.x);
  // Nothing without the organiser art.
  o.buttons.clear();
  // This call isn't given any art, and the fixture's callback returns null, so no button may
  // appear.
  orders::cost_panel_draw(o, f, s.world, 1234);
  EXPECT_TRUE(o.buttons.empty());
}

TEST_F(CardPanels, SpreadCardByThePageTheMapCameFrom) {
  // The audit card, the law card and the cost panel read an installation's
  // records.
  const test_support::OrgInstall inst;
  const game::org_art::ScopedInstall in(inst.game);
  // Replaces the fixture's null art, without which the cost panel would stay away.
  o.installed.org_art = [this](const game::organiser::Organiser&) { return &oa; };
  const Btn card = Btn::sub(Btn::Kind::Acc, game::organiser::accountant::AccBtn::CardCancel);
  const Btn cost = biz(BizBtn::PanelBg);
  // The job card's own panels (its front panel, taking clicks with the fix)
  // and then the card: its men's box, and the card lieutenant it settles.
  const Btn panels = biz(BizBtn::FrontBg);
  const Btn men = Btn::sub(Btn::Kind::Ord, orders::OrdBtn::Men);
  o.faults.set("GU23", true);
  o.orders.ord.job_card->biz.emplace().front.shown = true;
  struct Case {
    Page page, from;
    bool card_open, audit, law;
    bool job;         // the job card drawn spread, after its panels
    bool card, cost;  // a staff card drawn, the cost panel drawn
  };
  // On the maps page the page it was opened from decides; on another page that page itself does.
  // So the Lawyer page draws the law card although its return page is Lieutenants, while maps
  // opened from Gangs draws the job card even with a law card present.
  for (const Case& c : {Case{Page::Maps, Page::Lieutenants, true, false, false, true, false, false},
                        Case{Page::Maps, Page::Gangs, true, false, false, true, false, false},
                        Case{Page::Maps, Page::Gangs, false, false, false, false, false, false},
                        Case{Page::Maps, Page::Lawyer, true, false, false, false, false, false},
                        Case{Page::Maps, Page::Accountant, true, true, false, false, true, false},
                        Case{Page::Maps, Page::Accountant, true, false, false, false, false, false},
                        Case{Page::Maps, Page::Lawyer, true, false, true, false, true, true},
                        Case{Page::Lawyer, Page::Lieutenants, true, false, true, false, true, true},
                        Case{Page::Maps, Page::Gangs, true, false, true, true, false, false}}) {
    SCOPED_TRACE(base::cat(static_cast<int>(c.page), " ", static_cast<int>(c.from), " ", c.law));
    o.buttons.clear();
    // Drawing the job card settles this lieutenant, so a value left from the case before would
    // look like a draw in this one.
    o.people.card_lt.reset();
    o.page = c.page;
    o.map_return_page = c.from;
    o.orders.card_open = c.card_open;
    o.money.audit_card = c.audit ? std::optional(money::AuditCard{}) : std::nullopt;
    o.money.law_card.reset();
    if (c.law) {
      money::LawCard law;
      law.kind = 25;
      law.target = 3;
      law.money = 700;
      o.money.law_card = law;
    }
    orders::spread_card(o, f, art, s);
    // Gives the position in the button list, or the list's size when the button is absent, which
    // is what pushed() tests for.
    const auto at = [&](const Btn& b) { return std::ranges::find(o.buttons, b, &game::organiser::Hit::btn) - o.buttons.begin(); };
    const auto pushed = [&](const Btn& b) { return at(b) < std::ssize(o.buttons); };
    EXPECT_EQ(pushed(panels), c.job);
    EXPECT_EQ(pushed(men), c.job);
    EXPECT_EQ(o.people.card_lt.has_value(), c.job);
    if (c.job) {
      // Later buttons belong to what is drawn on top, so the order of the two is checked, not just
      // their presence.
      EXPECT_LT(at(panels), at(men));
    }
    EXPECT_EQ(pushed(card), c.card);
    EXPECT_EQ(pushed(cost), c.cost);
  }
  // The cost panel shows the card's amount.
  o.page = Page::Lawyer;
  money::LawCard law;
  law.kind = 25;
  law.target = 3;
  // The frame is blanked each time and the pixels are returned as a copy, so the amounts 700 and
  // 701 are the only cause of a difference.
  auto frame = [&](std::int32_t amount) {
    law.money = amount;
    o.money.law_card = law;
    f.pixels.assign(f.pixels.size(), 0);
    orders::spread_card(o, f, art, s);
    return f.pixels;
  };
  EXPECT_NE(frame(700), frame(701));
}

}  // namespace
