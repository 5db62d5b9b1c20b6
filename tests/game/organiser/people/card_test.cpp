/*
 * Draws the lieutenant's card, the pay editor and the skills view into a test gang's frame and
 * reads back what they left: buttons in order, drag zones, faces and pixels. The tables build a
 * new gang for each case, so no state passes from one to the next. Where a value has no button to
 * read, such as the team size or a skill bar, two pictures are compared instead. The pay editor is
 * also driven through closing and button clicks, and its wage is then read from the world.
 */
#include "game/organiser/people/card.hpp"

#include <gtest/gtest.h>

#include <array>

#include "game/organiser/base/people/cards.hpp"
#include "painted_fx.hpp"

namespace game::organiser::people {
namespace {

using people_fx::Class;
using painted_fx::Gang;
using people_fx::ObjId;
using K = Btn::Kind;

// The page, the lock, an open job card and the skills setting together decide which buttons
// appear. A job card that refuses drops removes sack, kill, demote and the drag zone on the
// lieutenants page, but not on the resources page, where the drag zone is absent anyway.
TEST(LtCard, ButtonsDragSourceAndActionRows) {
  const std::string sack = debug_form(Btn::act({Act::Kind::Sack, 0})), kill = debug_form(Btn::act({Act::Kind::Kill, 0}));
  const std::string demote = debug_form(Btn::of(K::LtDemote)), skills = debug_form(Btn::of(K::SkillsMode)),
                    pay = debug_form(Btn::of(K::LtPay));
  struct Case {
    const char* name;
    Page page;
    bool locked, card_refuses;
    std::uint8_t skills;
    std::vector<std::string> want;
    bool drag;
  };
  const std::vector<Case> cases = {
      {"all five", Page::Lieutenants, false, false, 0, {sack, kill, demote, skills, pay}, true},
      {"skills asked with no lieutenant", Page::Recruit, false, false, 2, {sack, kill, demote, pay}, true},
      {"locked", Page::Lieutenants, true, false, 0, {}, false},
      {"job card refusing drops", Page::Lieutenants, false, true, 1, {skills, pay}, false},
      {"another page", Page::Resources, false, true, 0, {sack, kill, demote, skills, pay}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gang g(2);
    g.with_art();
    g.faced();
    g.o.page = c.page;
    g.o.people.skills = c.skills;
    if (c.card_refuses) {  // a new order's card open
      g.o.orders.card_open = true;
      g.o.orders.ord.card_in_use = true;
      g.o.orders.ord.job_card.emplace();
    }
    ASSERT_TRUE(lt_card(g.o, g.f, g.art, g.s, g.lts[1], c.locked));
    EXPECT_EQ(g.buttons(), c.want);
    EXPECT_EQ(g.o.people_zones.size(), c.drag ? 1u : 0u);
    if (c.drag) {
      EXPECT_EQ(g.o.people_zones[0].kind, 2);
      EXPECT_EQ(g.o.people_zones[0].person, g.lts[1]);
      EXPECT_EQ(g.o.people_zones[0].w, 80);
    }
    // Sack and kill are recorded with the person they act on.
    const std::size_t rows = c.want.size() >= 4 ? 2 : 0;
    // Cases that show sack and kill have four or five buttons and the others two at most, so the
    // length of the list tells whether two action rows are due.
    ASSERT_EQ(g.o.people.act_rows.size(), rows);
    for (const auto& r : g.o.people.act_rows) EXPECT_EQ(r.person, g.lts[1]);
    // His face at the card's portrait place.
    EXPECT_EQ(g.drawn(), std::vector<ObjId>{g.lts[1]});
    const auto& face = g.all_recs.lt_card()->portrait.r800;
    EXPECT_TRUE(g.face_at(face.x, face.y));
    // The count equals the full area of a face, so the portrait is neither clipped nor partly
    // covered by something drawn later.
    EXPECT_EQ(g.face_pixels(), faces_fx::Faces::area());
  }
}

// Two separate conditions are tried: first no art at all, then art without the card's records.
// Either one makes the card return false and add no buttons.
TEST(LtCard, NotDrawnWithoutArtOrRecords) {
  Gang g(1);
  EXPECT_FALSE(lt_card(g.o, g.f, g.art, g.s, g.lts[0], false));
  g.org_art = &people_fx::art800();
  EXPECT_FALSE(lt_card(g.o, g.f, g.art, g.s, g.lts[0], false));
  EXPECT_TRUE(g.o.buttons.empty());
}

// The figure counts the lieutenant with his hoods: 8 hoods show 9, 9 show 10, and 12 would be 13
// but stay at 10. Equal pictures are thus the proof of the cap.
TEST(LtCard, TeamSizeStopsAtTen) {
  auto draw = [](int hoods) {
    Gang g(1);
    g.with_art();
    for (int i = 0; i < hoods; ++i) g.add(Class::Hood, g.lts[0], "hoods_a");
    lt_card(g.o, g.f, g.art, g.s, g.lts[0], true);
    return g.f.pixels;
  };
  EXPECT_NE(draw(8), draw(9));
  EXPECT_EQ(draw(9), draw(12));  // both show 10
}

TEST(LtCard, PortraitAnchorOfThe640Twin) {
  Gang g(1);
  test_support::OrgInstall inst;
  const auto small = org_art::OrgArt::load(inst.game, true);
  ASSERT_TRUE(small) << small.error();
  g.org_art = &*small;
  g.use_recs = true;
  g.f.scaled640 = true;
  g.o.origin = {0, 0};
  g.faced();
  ASSERT_TRUE(lt_card(g.o, g.f, g.art, g.s, g.lts[0], false));
  const auto& p = g.all_recs.lt_card()->portrait.r640;
  EXPECT_EQ(g.drawn(), std::vector<ObjId>{g.lts[0]});
  // Twin coordinates grow by 5/4, rounded up: 8 gives 43 >> 2 = 10, and 10 gives 53 >> 2 = 13,
  // from 12.5. The drag zone below must use the same rounding, or it would lie beside the face.
  EXPECT_TRUE(g.face_at((p.x * 5 + 3) >> 2, (p.y * 5 + 3) >> 2));
  EXPECT_EQ(g.face_pixels(), faces_fx::Faces::area());
  ASSERT_EQ(g.o.people_zones.size(), 1u);
  EXPECT_EQ(g.o.people_zones[0].x, (p.x * 5 + 3) >> 2);
}

// The demand must exceed the wage by more than 20: 120 against 100 is still content, 121 is not. A
// wage above the demand gives a negative difference and counts as content.
TEST(LtCard, DiscontentPastTwenty) {
  Gang g(1);
  for (const auto& [paid, demanded, want] : std::vector<std::tuple<std::int16_t, std::int16_t, bool>>{
           {100, 120, false}, {100, 121, true}, {0, 20, false}, {0, 21, true}, {500, 100, false}}) {
    g.wage(g.lts[0], paid, demanded);
    EXPECT_EQ(discontent(g.s.world, g.lts[0]), want) << paid << " " << demanded;
  }
  // A gang object and an id far beyond the people added here both give false, so callers may ask
  // about an id that is no lieutenant.
  EXPECT_FALSE(discontent(g.s.world, g.gang));
  EXPECT_FALSE(discontent(g.s.world, 100000));
}

TEST(LtCard, DiscontentWagesInTheAlertInk) {
  // Demand 20 over the wage: the normal ink; 21: the alert ink.
  for (const auto& [demand, alert] : std::vector<std::pair<std::int16_t, bool>>{{120, false}, {121, true}}) {
    SCOPED_TRACE(demand);
    Gang g(1);
    g.with_art();
    g.wage(g.lts[0], 100, demand);
    // One solid glyph of 4 by 6, hence 24 pixels, stands for all 128 characters. Any digit of the
    // wage then leaves plain ink to look for.
    formats::spr::Sprite glyph;
    glyph.width = 4;
    glyph.height = 6;
    glyph.pixels.assign(24, 3);
    g.art.text_font.assign(128, glyph);
    ASSERT_TRUE(lt_card(g.o, g.f, g.art, g.s, g.lts[0], true));
    const org_rec::TextRec& box = g.all_recs.lt_card()->wage_text.r800;
    const auto& colours = people_fx::art800().colours;
    // If both inks had the same colour, the search below could not tell which one was used.
    ASSERT_NE(colours[box.ink] & 0xFFFFFF, colours[box.b12] & 0xFFFFFF);
    auto seen = [&](std::uint32_t c) {
      // Searches a window 60 wide, from 10 above the text record to 20 below it, with the top held
      // at row 0. The top byte of each pixel is masked off, so colours compare by their low 24
      // bits.
      for (std::int32_t y = std::max(box.y - 10, 0); y < box.y + 20; ++y)
        for (std::int32_t x = box.x; x < box.x + 60; ++x)
          if ((g.f.pixels[static_cast<std::size_t>(y * 800 + x)] & 0xFFFFFF) == (c & 0xFFFFFF)) return true;
      return false;
    };
    EXPECT_EQ(seen(colours[box.b12]), alert);
    EXPECT_EQ(seen(colours[box.ink]), !alert);
  }
}

// An editor opened for a member needs both that a member is shown and that it is the same person.
// One opened for the lieutenant is drawn whichever member is shown.
TEST(PayEditor, DrawnForItsOwnPerson) {
  struct Case {
    const char* name;
    bool hood, member_shown, on_member;
    bool drawn;
  };
  const std::vector<Case> cases = {
      {"the lieutenant's", false, false, false, true},
      {"the lieutenant's, a member shown", false, true, false, true},
      {"the member's", true, true, true, true},
      {"the member's, no member shown", true, false, true, false},
      {"another person's", true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gang g(1);
    g.with_art();
    const ObjId m = g.add(Class::Hood, g.lts[0], "hoods");
    const ObjId other = g.add(Class::Hood, g.lts[0], "hoods");
    // `on_member` matters just for a member's editor; when `hood` is false the editor belongs to
    // the lieutenant.
    g.o.people.pay = PayEditor{c.hood ? (c.on_member ? m : other) : g.lts[0], 120, c.hood};
    g.o.held = Btn::of(K::PayStep, 1);
    lt_pay_draw(g.o, g.f, g.s, g.lts[0], c.member_shown, m);
    const std::vector<std::string> want = {"PayStep(0)", "PayStep(1)", "PayStep(-1)"};
    EXPECT_EQ(g.buttons(), c.drawn ? want : std::vector<std::string>{});
  }
}

// Closing writes the wage to the world and removes the editor. The editor goes even when the wage
// is refused, but the status line then keeps its old text, which is why a marker is set before
// each such call.
TEST(PayEditor, ClosingAppliesTheWage) {
  Gang g(1);
  sim::world::World& w = g.s.world;
  g.wage(g.lts[0], 50, 60);
  // Closed: nothing.
  g.o.status = "before";
  pay_close(g.o, g.s);
  EXPECT_EQ(g.o.status, "before");
  // Applied even when unchanged, with its status line.
  g.o.people.pay = PayEditor{g.lts[0], 50, false};
  pay_close(g.o, g.s);
  EXPECT_FALSE(g.o.people.pay);
  EXPECT_EQ(g.o.status, base::cat(short_name(g.s.world, g.lts[0]), ": pay $50"));
  g.o.people.pay = PayEditor{g.lts[0], 999, false};
  pay_close(g.o, g.s);
  EXPECT_EQ(sim::people::hoods::wage_state(w, g.lts[0])->wage_paid, 999);
  // Refused (not a gang person): the status line stays.
  g.o.status = "kept";
  g.o.people.pay = PayEditor{g.add(Class::Civilian, g.gang, "any"), 10, true};
  pay_close(g.o, g.s);
  EXPECT_FALSE(g.o.people.pay);
  EXPECT_EQ(g.o.status, "kept");
}

TEST(PayEditor, StepsStayWithinLimitsAndALieutenantsEditorAppliesTheMembersFirst) {
  Gang g(1);
  // The LtPay button carries no person, so the lieutenant whose card is open has to be set for the
  // click to find him.
  g.o.people.card_lt = g.lts[0];
  const ObjId m = g.add(Class::Hood, g.lts[0], "hoods");
  g.wage(m, 10, 10);
  g.wage(g.lts[0], 300, 300);
  g.o.people.pay = PayEditor{m, 998, true};
  // Three clicks from 998 would reach 1001; the wage stops at 999.
  for (int i = 0; i < 3; ++i) g.o.fire_btn(g.s, Btn::of(K::PayStep, 1), 0, 0);
  EXPECT_EQ(g.o.people.pay->wage, 999);
  // Opening the lieutenant's editor replaces the member's. The 999 must reach the world first, or
  // the member's change would be lost; the new editor then starts from the lieutenant's own wage
  // of 300.
  g.o.fire_btn(g.s, Btn::of(K::LtPay), 0, 0);
  EXPECT_EQ(sim::people::hoods::wage_state(g.s.world, m)->wage_paid, 999);
  ASSERT_TRUE(g.o.people.pay);
  EXPECT_EQ(*g.o.people.pay, (PayEditor{g.lts[0], 300, false}));
  // Three steps down from 1 stop at 0, so the wage cannot turn negative.
  g.o.people.pay->wage = 1;
  for (int i = 0; i < 3; ++i) g.o.fire_btn(g.s, Btn::of(K::PayStep, -1), 0, 0);
  EXPECT_EQ(g.o.people.pay->wage, 0);
}

TEST(SkillsView, SegmentsForEveryValue) {
  Gang g(1);
  g.with_art();
  namespace rec = formats::save::objects::person;
  sim::world::World& w = g.s.world;
  // Sets the intelligence byte and one shared value for the skills, then draws into a new frame,
  // so that two results differ through these bytes alone.
  auto draw = [&](std::uint8_t intelligence, std::uint8_t skill) {
    w.obj_mut(g.lts[0]).data.part<rec::HoodBase>()->intelligence = intelligence;
    w.obj_mut(g.lts[0]).data.part<rec::Hood>()->skills.fill(skill);
    gfx::Frame f(800, 600);
    lt_skills(g.o, f, g.art, w, 0, 0, g.lts[0]);
    return f.pixels;
  };
  EXPECT_NE(draw(0, 0), gfx::Frame(800, 600).pixels);  // background, labels and the least values
  // The intelligence sixteenths that first give the values 1 to 10: each
  // value its own picture; sixteenths of one value alike.
  const std::array<std::uint8_t, 10> first = {0, 1, 3, 5, 7, 8, 9, 10, 13, 14};
  for (std::size_t v = 0; v + 1 < first.size(); ++v)
    EXPECT_NE(draw(static_cast<std::uint8_t>(16 * first[v]), 0), draw(static_cast<std::uint8_t>(16 * first[v + 1]), 0))
        << v + 1;
  // Bytes 16 and 32 are sixteenths 1 and 2. Value 3 begins at sixteenth 3, so both show 2.
  EXPECT_EQ(draw(16, 0), draw(32, 0));
  // 224 is sixteenth 14, where value 10 begins, and 255 falls in sixteenth 15, which has no value
  // of its own.
  EXPECT_EQ(draw(224, 0), draw(255, 0));
  // The skill rows: a step of the scale shows; a byte past the scale draws
  // as its top.
  EXPECT_NE(draw(0, 0), draw(0, 4));
  EXPECT_EQ(draw(0, 60), draw(0, 255));
  // Nothing for a person without abilities.
  gfx::Frame f(800, 600);
  lt_skills(g.o, f, g.art, w, 0, 0, g.add(Class::Civilian, g.gang, "any"));
  EXPECT_EQ(f.pixels, gfx::Frame(800, 600).pixels);
}

}  // namespace
}  // namespace game::organiser::people
