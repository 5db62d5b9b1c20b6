/*
 * Checks the lieutenant's panel: the squad rows, the hood shown from them, the member card, and
 * the buttons that switch views and pages. Each lieutenant has a `TabView` in `people.tabs`, at
 * the same index as in `lts`, which holds the selected row, the marks and the open panels. Clicks
 * change that state, and the drawing functions turn it into buttons, drag zones and pixels, which
 * is what the tests compare. Options such as GU3, GU4 and GU24 are set in `faults` before the call
 * whose behaviour they alter.
 */
#include "game/organiser/people/panel.hpp"

#include <gtest/gtest.h>

#include "people_fx.hpp"
#include "sim/world/sex.hpp"

namespace game::organiser::people {
namespace {

using people_fx::Class;
using people_fx::Gang;
using people_fx::ObjId;
using K = Btn::Kind;

// Replaces the whole flag word, so bits from the template do not leak into the pictures being
// compared.
void set_flags(Gang& g, ObjId p, std::uint32_t flags) {
  g.s.world.obj_mut(p).data.part<formats::save::objects::person::HoodBase>()->flags = flags;
}

// Direct hoods come first, then each squad as its own row followed by its members, cut off at nine
// rows. Seven hoods, `sq1` and `m1` fill the nine, so the other two members and the second squad
// no longer fit.
TEST(SquadRows, HoodsThenSquadsUpToNine) {
  Gang g(1);
  const ObjId lt = g.lts[0];
  std::vector<ObjId> hoods;
  for (int i = 0; i < 7; ++i) hoods.push_back(g.add(Class::Hood, lt, "hoods_a"));
  g.add(Class::Accountant, lt, "hoods_a");  // not a hood: left out
  const ObjId sq1 = g.add(Class::Gangster, lt, "type1c");
  const ObjId m1 = g.add(Class::Hood, sq1, "hoods");
  g.add(Class::Hood, sq1, "hoods");
  g.add(Class::Hood, sq1, "hoods");
  g.add(Class::Gangster, lt, "type1c");
  std::vector<ObjId> want = hoods;
  want.push_back(sq1);
  want.push_back(m1);
  EXPECT_EQ(squad_rows(g.s.world, lt), want);

  Gang h(1);
  for (int i = 0; i < 12; ++i) h.add(Class::Hood, h.lts[0], "hoods_a");
  EXPECT_EQ(squad_rows(h.s.world, h.lts[0]).size(), 9u);
  // An id that names no object gives an empty list.
  EXPECT_TRUE(squad_rows(h.s.world, 99999).empty());
}

TEST(ShownHood, TheMarkedRowWhileHeLives) {
  Gang g(2);
  const ObjId lt = g.lts[1];
  const ObjId a = g.add(Class::Hood, lt, "hoods_a");
  const ObjId b = g.add(Class::Hood, lt, "hoods_a");
  // Index 1 because `lt` is the second lieutenant.
  TabView& t = g.o.people.tabs[1];
  EXPECT_EQ(shown_hood(g.o.people, g.s.world, lt), std::nullopt);
  t.row = 1;
  t.marks[1] = true;
  EXPECT_EQ(shown_hood(g.o.people, g.s.world, lt), b);
  // The mark on row 1 is still set. Only the mark of the selected row counts, so nobody is shown
  // until row 0 is marked too.
  t.row = 0;
  EXPECT_EQ(shown_hood(g.o.people, g.s.world, lt), std::nullopt);  // row 0 not marked
  t.marks[0] = true;
  EXPECT_EQ(shown_hood(g.o.people, g.s.world, lt), a);
  g.remove(a);
  // The mark on row 0 remains, yet `b` is not shown in his place once `a` is gone.
  EXPECT_EQ(shown_hood(g.o.people, g.s.world, lt), std::nullopt);
  t.row = 5;  // beyond the rows
  t.marks[5] = true;
  EXPECT_EQ(shown_hood(g.o.people, g.s.world, lt), std::nullopt);
  EXPECT_EQ(shown_hood(g.o.people, g.s.world, std::nullopt), std::nullopt);
}

TEST(PanelSwitches, ViewsAndTheRecruitStep) {
  struct Case {
    const char* name;
    void (*fn)(Organiser&, const session::Session&);
    bool card;
    Page page;
    bool squad, member, skills_open;
    std::uint8_t skills;
    bool chosen_kept;
  };
  const std::vector<Case> cases = {
      {"squad", show_squad, true, Page::Lieutenants, true, false, false, 0, true},
      {"member", show_member, true, Page::Lieutenants, false, true, false, 0, true},
      {"skills", show_skills, true, Page::Lieutenants, false, false, true, 1, true},
      {"skills without a lieutenant", show_skills, false, Page::Lieutenants, false, false, false, 2, true},
      {"squad on the recruit page", show_squad, true, Page::Recruit, true, false, false, 0, false},
      {"skills on the recruit page keeps the candidate", show_skills, true, Page::Recruit, false, false, true, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gang g(c.card ? 2 : 0);
    const ObjId cand = g.add(Class::Hood, g.gang, "any");
    g.o.page = c.page;
    g.o.people.chosen = cand;
    g.o.people.rec_pay = true;
    if (c.card) g.o.people.card_lt = g.lts[1];
    TabView& t = g.o.people.tabs[c.card ? 1 : 0];
    // Row 2 is selected, so `show_member` must set `marks[2]`, and the other switches must leave
    // it clear.
    t.row = 2;
    t.panel1 = true;  // the skills view open before
    g.o.people.skills = 1;
    c.fn(g.o, g.s);
    EXPECT_EQ(t.panel2, c.squad);
    EXPECT_EQ(t.marks[2], c.member);
    // Without a lieutenant's card the panel flag keeps the value set above. The skills button then
    // acts on `people.skills` alone, which goes from 1 to 2.
    EXPECT_EQ(t.panel1, c.skills_open || !c.card);
    EXPECT_EQ(g.o.people.skills, c.skills);
    EXPECT_EQ(g.o.people.chosen.has_value(), c.chosen_kept);
    // On the recruit page the squad switch drops the candidate and closes the pay entry. The
    // skills switch keeps both, so his skills can be looked at without losing the choice.
    EXPECT_EQ(g.o.people.rec_pay, !(c.page == Page::Recruit && c.fn != show_skills));
  }
}

// Both rows are always buttons, but only the selected one, `b` in row 1, can be dragged, and only
// while GU24 is off.
TEST(SquadList, RowsAndDragSourceByGu24) {
  for (const bool gu24 : {false, true}) {
    SCOPED_TRACE(gu24);
    Gang g(1);
    g.with_art();
    const ObjId lt = g.lts[0];
    const ObjId a = g.add(Class::Hood, lt, "hoods_a");
    const ObjId b = g.add(Class::Hood, lt, "hoods_a");
    g.o.faults.set("GU24", gu24);
    g.o.people.tabs[0].row = 1;
    squad_list(g.o, g.f, g.art, g.s, lt);
    EXPECT_EQ(g.buttons(), (std::vector<std::string>{debug_form(Btn::person(a)), debug_form(Btn::person(b))}));
    ASSERT_EQ(g.o.people_zones.size(), gu24 ? 0u : 1u);
    if (!gu24) {
      EXPECT_EQ(g.o.people_zones[0].person, b);
      EXPECT_EQ(g.o.people_zones[0].kind, 3);
      const auto& p = g.all_recs.lt_hood()->card.portrait.r800;
      // Zones are stored in screen positions, so the organiser's origin is added to the place from
      // the record.
      EXPECT_EQ(g.o.people_zones[0].x, g.o.origin.first + p.x);
    }
  }
}

TEST(SquadList, HoverWinsOverDiscontent) {
  // A discontent row hovered is drawn in the highlight ink: the same
  // picture as a content row hovered.
  auto draw = [](bool discontent, bool hovered) {
    Gang g(1);
    g.with_art();
    g.with_font();
    const ObjId a = g.add(Class::Hood, g.lts[0], "hoods_a");
    g.wage(a, 100, discontent ? 200 : 100);
    if (hovered) g.o.hover_person = a;
    squad_list(g.o, g.f, g.art, g.s, g.lts[0]);
    return g.f.pixels;
  };
  EXPECT_EQ(draw(true, true), draw(false, true));
  // This and the next check show that discontent and hovering each change the picture on their
  // own. Without them the equality above would also hold if neither were drawn.
  EXPECT_NE(draw(true, false), draw(false, false));
  EXPECT_NE(draw(false, true), draw(false, false));
}

TEST(SquadList, NamesInTheirRowsAtBothSizes) {
  // Each name lands inside its row's box: at 640 the box is the twin's, in
  // the surface's own pixels.
  for (const bool small : {false, true}) {
    SCOPED_TRACE(small);
    auto draw = [small](bool members) {
      Gang g(1);
      g.with_art();
      if (small) {
        g.f = gfx::Frame{640, 480};
        g.f.scaled640 = true;
      }
      g.with_font();
      if (members)
        for (int i = 0; i < 2; ++i) g.add(Class::Hood, g.lts[0], "hoods_a");
      squad_list(g.o, g.f, g.art, g.s, g.lts[0]);
      return std::pair{g.f, g.all_recs.lt_tabs()->rows};
    };
    // The same list is drawn with and without members, so pixels that differ inside a row's box
    // must come from that row.
    const auto [named, rows] = draw(true);
    const gfx::Frame bare = draw(false).first;
    for (std::size_t i = 0; i < 2; ++i) {
      const org_rec::TextRec& r = small ? rows[i].r640 : rows[i].r800;
      std::size_t changed = 0;
      // The box is widened by 4 pixels above and below, since glyphs may reach past it, and
      // stopped at 0 so that the index cannot go negative. Across, the box is taken exactly.
      for (std::int32_t y = std::max(r.y - 4, 0); y < r.y + r.h + 4; ++y)
        for (std::int32_t x = r.x; x < r.x + r.w; ++x) {
          const auto at = static_cast<std::size_t>(y * named.width + x);
          changed += named.pixels[at] != bare.pixels[at];
        }
      EXPECT_GT(changed, 0u) << "row " << i;
    }
  }
}

TEST(MemberCard, ButtonsAndStatusSprites) {
  auto card = [](bool gu4, std::uint32_t flags, bool job_card) {
    Gang g(1);
    g.with_art();
    const ObjId m = g.add(Class::Hood, g.lts[0], "hoods_a");
    set_flags(g, m, flags);
    g.o.faults.set("GU4", gu4);
    g.o.orders.card_open = job_card;
    member_card(g.o, g.f, g.art, g.s, m);
    return std::pair{g.f.pixels, g.buttons()};
  };
  // With no flags and no job card this is the reference picture, and the list fixes both the five
  // buttons and their order.
  const auto [plain, btns] = card(false, 0, false);
  EXPECT_EQ(btns, (std::vector<std::string>{
                      debug_form(Btn::act({Act::Kind::ToPool, 0})), debug_form(Btn::act({Act::Kind::Sack, 0})),
                      debug_form(Btn::act({Act::Kind::Kill, 0})), debug_form(Btn::act({Act::Kind::Promote, 0})),
                      debug_form(Btn::of(K::HoodPay))}));
  // While a job card is open the member card offers no buttons at all.
  EXPECT_TRUE(card(false, 0, true).second.empty());
  // GU4 off: never a status sprite.
  EXPECT_EQ(card(false, 0x80080, false).first, plain);
  // GU4 on: bit 0x80000 wins over 0x80.
  const auto held = card(true, 0x80000, false).first;
  EXPECT_NE(held, plain);
  // With both bits set the picture is the same as with 0x80000 alone. The next two checks show
  // that 0x80 alone has a picture of its own, so the match is not by chance.
  EXPECT_EQ(card(true, 0x80080, false).first, held);
  EXPECT_NE(card(true, 0x80, false).first, held);
  EXPECT_NE(card(true, 0x80, false).first, plain);
}

TEST(MemberCard, ItsSackButtonAsksAboutTheMember) {
  Gang g(1);
  g.with_art();
  const ObjId m = g.add(Class::Hood, g.lts[0], "hoods_a");
  // The lieutenant is the selected person on purpose: the question must be about the card's
  // member, not about the selection.
  g.o.people.chosen = g.lts[0];
  member_card(g.o, g.f, g.art, g.s, m);
  ASSERT_EQ(g.o.card_rows.size(), 5u);
  const Btn sack = Btn::act({Act::Kind::Sack, 0});
  const auto at = std::find_if(g.o.buttons.begin(), g.o.buttons.end(), [&](const Hit& h) { return h.btn == sack; });
  ASSERT_NE(at, g.o.buttons.end());
  // The button's value is the same for any person, so the click position is passed along, in the
  // middle of the drawn button, to find the card row it belongs to.
  g.o.fire_btn(g.s, sack, at->x + at->w / 2, at->y + at->h / 2);
  EXPECT_EQ(g.o.asked_act.kind, 4);
  EXPECT_EQ(g.o.asked_act.person, m);
  // The press only opens one question box; nobody is sacked yet.
  EXPECT_EQ(g.o.boxes.size(), 1u);
}

TEST(ModeGroup, PoolButtonNeedsPoolHoods) {
  for (const bool pool : {false, true}) {
    SCOPED_TRACE(pool);
    Gang g(1);
    g.with_art();
    if (pool) g.add(Class::Hood, g.gang, "hoods_a");
    mode_group(g.o, g.f, g.s);
    const std::vector<std::string> b = g.buttons();
    EXPECT_EQ(std::count(b.begin(), b.end(), debug_form(Btn::of(K::Mode, 0))), pool ? 1 : 0);
    EXPECT_EQ(std::count(b.begin(), b.end(), debug_form(Btn::of(K::Mode, 1))), 1);
    // Drop zones exist even when the pool is empty and its button is missing.
    EXPECT_FALSE(g.o.group_zones.empty());
  }
  Gang none(0);  // no lieutenant: no vehicles or weapons
  none.with_art();
  mode_group(none.o, none.f, none.s);
  const std::vector<std::string> b = none.buttons();
  EXPECT_EQ(std::count(b.begin(), b.end(), debug_form(Btn::of(K::Mode, 1))), 0);
}

// Clicking a mode on another page opens the resources page. Clicking the other mode there only
// switches, and clicking the active mode again goes back to the page left at first, with the pool
// view as it was.
TEST(ModeClick, VehiclesAndBackRestoreThePoolView) {
  for (const bool pool : {false, true}) {
    SCOPED_TRACE(pool);
    Gang g(2);
    g.o.page = Page::Lieutenants;
    g.o.people.pool = pool;
    g.o.people.card_lt = g.lts[1];
    mode_click(g.o, g.s, 1);
    EXPECT_EQ(g.o.page, Page::Resources);
    EXPECT_EQ(g.o.people.res_mode, 1);
    EXPECT_TRUE(g.o.people.res_lists);
    EXPECT_EQ(g.o.people.holder, g.lts[1]);
    mode_click(g.o, g.s, 2);  // the other mode stays on the page
    EXPECT_EQ(g.o.page, Page::Resources);
    EXPECT_EQ(g.o.people.res_mode, 2);
    mode_click(g.o, g.s, 2);
    EXPECT_EQ(g.o.page, Page::Lieutenants);
    EXPECT_EQ(g.o.people.res_mode, 0);
    EXPECT_EQ(g.o.people.pool, pool);
    EXPECT_EQ(g.o.people.return_pool, 2);
    // Going back to the pool shows no lieutenant. Otherwise the one whose card was open returns.
    EXPECT_EQ(g.o.people.shown, pool ? std::nullopt : std::optional<ObjId>(g.lts[1]));
  }
}

TEST(ModeClick, PoolButtonTogglesThePool) {
  Gang g(1);
  g.o.people.card_lt = g.lts[0];
  g.o.page = Page::Gangs;
  g.o.people.chosen = g.lts[0];
  g.o.people.member_scroll = 8;
  // From another page the pool button goes to the lieutenants page and opens the pool with nobody
  // selected and the scroll at 0, so an old scroll cannot hide the first hoods.
  mode_click(g.o, g.s, 0);
  EXPECT_EQ(g.o.page, Page::Lieutenants);
  EXPECT_TRUE(g.o.people.pool);
  EXPECT_FALSE(g.o.people.chosen);
  EXPECT_EQ(g.o.people.member_scroll, 0);
  mode_click(g.o, g.s, 0);
  EXPECT_FALSE(g.o.people.pool);
  // The second click closes the pool and returns to the lieutenant of the open card.
  EXPECT_EQ(g.o.people.shown, g.lts[0]);
}

TEST(MoveBtn, OnlyWhenEveryConditionHolds) {
  struct Case {
    const char* name;
    bool gu3, swap, target_self, chosen_other, full;
    bool want;
  };
  // Each row after the first breaks exactly one condition, so a failure names the check that is
  // missing.
  const std::vector<Case> cases = {
      {"all met", true, true, false, false, false, true},
      {"GU3 off", false, true, false, false, false, false},
      {"swap off", true, false, false, false, false, false},
      {"target is the shown lieutenant", true, true, true, false, false, false},
      {"selected hood of another squad", true, true, false, true, false, false},
      {"target's squad full", true, true, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gang g(2);
    const ObjId mine = g.add(Class::Hood, g.lts[0], "hoods_a");
    const ObjId theirs = g.add(Class::Hood, g.lts[1], "hoods_a");
    if (c.full)
      for (int i = 0; i < 8; ++i) g.add(Class::Hood, g.lts[1], "hoods_a");
    g.o.people.card_lt = g.lts[0];
    g.o.faults.set("GU3", c.gu3);
    g.o.people.swap = c.swap;
    g.o.people.swap_target = c.target_self ? g.lts[0] : g.lts[1];
    g.o.people.chosen = c.chosen_other ? theirs : mine;
    const auto b = move_btn(g.o, g.s.world);
    EXPECT_EQ(b.has_value(), c.want);
    if (b) {
      // The button carries the target lieutenant, not the hood. The hood comes from the selection.
      EXPECT_EQ(*b, Btn::of(K::MoveHood, g.lts[1]));
    }
  }
}

// A check that finds nothing wrong returns false and does not clear a note left by an earlier one.
TEST(Recheck, PassingPlansLeaveTheNote) {
  Gang g(1);
  g.o.people.check_note = std::pair<std::string, bool>("NotEnoughTime", true);
  EXPECT_FALSE(recheck(g.o.people, g.s.world, g.lts[0]));
  EXPECT_EQ(g.o.people.check_note->first, "NotEnoughTime");
}

TEST(WorldSex, BitZeroAfterTheRecordShift) {
  Gang g(1);
  sim::world::World& w = g.s.world;
  auto& bits = w.obj_mut(g.lts[0]).data.actor()->bits_24.v;
  // The highest byte used is 10 plus a shift of 1, so index 11 must exist.
  ASSERT_GE(bits.size(), 12u);
  for (const std::uint8_t shift : {0, 1}) {
    w.record_shift = shift;
    std::fill(bits.begin(), bits.end(), 0);
    EXPECT_FALSE(sim::world::female(w, g.lts[0]));
    // 3 has bit 0 set and 2 does not, although both are non-zero. Testing the byte for non-zero
    // would therefore fail on the 2. The refill at the top of the loop keeps the byte of the
    // previous shift from being read.
    bits[shift + 10u] = 3;
    EXPECT_TRUE(sim::world::female(w, g.lts[0]));
    bits[shift + 10u] = 2;
    EXPECT_FALSE(sim::world::female(w, g.lts[0]));
  }
  // An object that is not a person, and an id that names nothing, both answer false.
  EXPECT_FALSE(sim::world::female(w, g.gang));
  EXPECT_FALSE(sim::world::female(w, 1'000'000));
}

}  // namespace
}  // namespace game::organiser::people
