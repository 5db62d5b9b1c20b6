/*
 * Checks the text and numbers that stand for a person, then the people list, the details card and
 * the staff card built on them. The drawing tests set organiser state such as the page box, the
 * scroll position, the chosen person or the page, draw, and compare the buttons in the order they
 * were added. Buttons pile up in the organiser, so tests that draw repeatedly with one gang clear
 * them before each draw. The person's group, role and place in a squad come from how the fixture
 * adds him.
 */
#include "game/organiser/base/people/cards.hpp"

#include <gtest/gtest.h>

#include "game/shell/names.hpp"
#include "painted_fx.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/world/object.hpp"

namespace game::organiser::people {
namespace {

using people_fx::Class;
using painted_fx::Gang;
using people_fx::ObjId;
using K = Btn::Kind;

TEST(ShortNames, RoleWordAndGameIdWithoutNames) {
  // Takes the name table away for the length of this test, which forces the fallback of a role
  // word and the game id.
  const game::shell::names::ScopedTable no_names(std::nullopt);
  Gang g(1);
  sim::world::World& w = g.s.world;
  const ObjId hood = g.add(Class::Hood, g.gang, "hoods_a");
  const ObjId acc = g.add(Class::Accountant, g.gang, "t1a");
  const ObjId law = g.add(Class::Lawyer, g.gang, "t1b");
  auto id = [&](ObjId p) { return w.obj(p).data.game_id().value_or(0); };
  EXPECT_EQ(short_name(w, hood), base::cat("Hood #", id(hood)));
  EXPECT_EQ(short_name(w, g.lts[0]), base::cat("Lt #", id(g.lts[0])));
  EXPECT_EQ(short_name(w, acc), base::cat("Acct #", id(acc)));
  EXPECT_EQ(short_name(w, law), base::cat("Lawyer #", id(law)));
  // The gang object has no short role word of its own, so the name of its class is used.
  EXPECT_EQ(short_name(w, g.gang),
            base::cat(sim::world::object::class_name(Class::Gang), " #", id(g.gang)));
  // Without a game id: 0.
  w.obj_mut(hood).data.actor()->game_id = 0;
  EXPECT_EQ(short_name(w, hood), "Hood #0");
}

TEST(ShortNames, SkillValuesInBarOrder) {
  Gang g(1);
  sim::world::World& w = g.s.world;
  const ObjId hood = g.add(Class::Hood, g.gang, "hoods_a");
  auto& base = *w.obj_mut(hood).data.part<formats::save::objects::person::HoodBase>();
  auto& skills = w.obj_mut(hood).data.part<formats::save::objects::person::Hood>()->skills;
  // Byte k holds 4k: bar values T[k], read in the bar order of the bytes.
  for (std::size_t k = 0; k < 10; ++k) skills[k] = static_cast<std::uint8_t>(4 * k);
  // Intelligence heads the eleven values: byte 255 gives 10 here, and byte 0 gives 1 below. The
  // ten skills follow, in bar order and not in byte order.
  base.intelligence = 255;
  EXPECT_EQ(skill_bars(w, hood), (std::vector<std::uint8_t>{10, 7, 3, 5, 2, 6, 1, 4, 4, 2, 3}));
  base.intelligence = 0;
  skills.fill(63);
  std::vector<std::uint8_t> top(11, 10);
  top[0] = 1;
  EXPECT_EQ(skill_bars(w, hood), top);
  // 63 already reads as 10, and bytes beyond it must stay at 10 rather than run past the scale.
  skills.fill(255);
  EXPECT_EQ(skill_bars(w, hood)[1], 10);
  EXPECT_TRUE(skill_bars(w, g.add(Class::Civilian, g.gang, "any")).empty());
  // An accountant has no skills part: the intelligence value alone.
  EXPECT_EQ(skill_bars(w, g.add(Class::Accountant, g.gang, "t1a")).size(), 1u);
}

// The field is filled up with zeros, but a name of 14 characters or more leaves no zero at all.
// Reading must therefore end at the field's size too, as the cut after N shows.
TEST(ShortNames, FourteenByteNameField) {
  auto field = [](std::string_view t) {
    std::array<std::uint8_t, 14> f{};
    std::copy_n(t.begin(), std::min<std::size_t>(t.size(), 14), f.begin());
    return f;
  };
  EXPECT_EQ(cstr0(field("Rocco")), "Rocco");
  EXPECT_EQ(cstr0(field("ABCDEFGHIJKLMNOP")), "ABCDEFGHIJKLMN");
  // 0xFF cannot occur in UTF-8 and becomes the replacement character U+FFFD, three bytes long. The
  // literals are split because b is a hex digit and would otherwise join the escape before it.
  EXPECT_EQ(cstr0(field("a\xFF" "b")), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(cstr0(field("")), "");
}

TEST(PeopleList, RowsScrollAndPositionButtons) {
  Gang g(0);
  // The list keeps 26 of the box's height for itself and gives each row 14, so 96 leaves room for
  // exactly five.
  g.o.page_box[4] = 26 + 14 * 5;  // five rows from y 0
  std::vector<ObjId> ids;
  for (int i = 0; i < 6; ++i) ids.push_back(g.add(Class::Hood, g.gang, "hoods_a"));
  auto draw = [&](std::size_t n) {
    g.o.buttons.clear();
    people_list(g.o, g.f, g.art, g.s.world, std::span(ids).first(n), 10, 0, 200);
    return g.buttons();
  };
  // As many persons as rows: no scroll buttons.
  EXPECT_EQ(draw(5).size(), 5u);
  // One more: five rows, then Up and Down by a page.
  std::vector<std::string> b = draw(6);
  ASSERT_EQ(b.size(), 7u);
  EXPECT_EQ(b[5], debug_form(Btn::of(K::Scroll, -5)));
  EXPECT_EQ(b[6], debug_form(Btn::of(K::Scroll, 5)));
  // The second row, with the list at x 10 and y 0: the button starts 2 to the left, and at 14 - 1
  // = 13 from the top.
  EXPECT_EQ((std::array{g.o.buttons[1].x, g.o.buttons[1].y, g.o.buttons[1].w, g.o.buttons[1].h}),
            (std::array{8, 13, 200, 14}));
  // Scrolled past the end of a shrunk list: its last page.
  g.o.people.scroll = 9;
  draw(6);
  EXPECT_EQ(g.o.people.scroll, 1);
  EXPECT_EQ(g.o.buttons[0].btn, Btn::person(ids[1]));
  draw(3);
  EXPECT_EQ(g.o.people.scroll, 0);
  // Too little room: one row.
  g.o.page_box[4] = 20;
  EXPECT_EQ(draw(3).size(), 3u);  // a row and the two buttons
}

TEST(DetailsCard, ButtonsByPersonAndPlace) {
  auto act = [](Act::Kind k, std::int64_t v = 0) { return debug_form(Btn::act({k, v})); };
  // A lieutenant, hood or accountant of the player's gang gets these six buttons first; what the
  // role and place allow is added after them.
  const std::vector<std::string> pay = {act(Act::Kind::Pay, -10), act(Act::Kind::Pay, -1), act(Act::Kind::Pay, 1),
                                        act(Act::Kind::Pay, 10), act(Act::Kind::Sack), act(Act::Kind::Kill)};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> v = pay;
    v.insert(v.end(), more.begin(), more.end());
    return v;
  };
  Gang g(2);
  const ObjId pool_hood = g.add(Class::Hood, g.gang, "hoods_a");
  const ObjId squad_hood = g.add(Class::Hood, g.lts[0], "hoods_a");
  const ObjId acc = g.add(Class::Accountant, g.gang, "t1a");
  const ObjId cand_hood = g.add(Class::Hood, g.gang, "any");
  const ObjId cand_acc = g.add(Class::Accountant, g.gang, "any");
  const ObjId cand_lt = g.add(Class::Lieutenant, g.gang, "any");
  // With nine hoods this lieutenant's squad is full, so the card must not offer to give him
  // another.
  const ObjId full_lt = g.add(Class::Lieutenant, g.gang, "t1f_a");
  for (int i = 0; i < 9; ++i) g.add(Class::Hood, full_lt, "hoods_a");
  // Packs the kind of hire and its optional target into the single number an action button can
  // carry.
  const auto hire = [&](sim::gangs::roster::Hire::Kind k, std::optional<ObjId> t) {
    return act(Act::Kind::Hire, hire_value(static_cast<std::uint8_t>(k), t));
  };
  using HK = sim::gangs::roster::Hire::Kind;
  struct Case {
    const char* name;
    ObjId person;
    std::optional<ObjId> card;
    std::vector<std::string> want;
  };
  // The lieutenant on the card affects hoods: one with room adds Give for a pool hood, or a Team
  // hire for a candidate. The squad's own lieutenant or a full one adds neither.
  const std::vector<Case> cases = {
      {"lieutenant", g.lts[0], std::nullopt, with({act(Act::Kind::Demote)})},
      {"pool hood, a lieutenant on the card", pool_hood, g.lts[1],
       with({act(Act::Kind::Promote), act(Act::Kind::Give, g.lts[1])})},
      {"squad hood of the card's lieutenant", squad_hood, g.lts[0],
       with({act(Act::Kind::ToPool), act(Act::Kind::Promote)})},
      {"squad hood, a full squad on the card", squad_hood, full_lt,
       with({act(Act::Kind::ToPool), act(Act::Kind::Promote)})},
      {"accountant", acc, std::nullopt, with({act(Act::Kind::EvadeTax)})},
      {"hood candidate", cand_hood, g.lts[1],
       {hire(HK::Pool, std::nullopt), hire(HK::Team, g.lts[1]), hire(HK::Lieutenant, std::nullopt)}},
      {"accountant candidate", cand_acc, std::nullopt, {hire(HK::Pool, std::nullopt)}},
      {"lieutenant candidate", cand_lt, std::nullopt, {hire(HK::Lieutenant, std::nullopt)}},
      {"another gang's hood", g.add(Class::Hood, plan_fx::add_gang(g.s.world, 1), "hoods_a"), std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.o.buttons.clear();
    g.o.people.chosen = c.person;
    g.o.people.card_lt = c.card;
    details(g.o, g.f, g.art, g.s, 440, 44);
    EXPECT_EQ(g.buttons(), c.want);
  }
  // Nobody chosen.
  g.o.buttons.clear();
  g.o.people.chosen.reset();
  details(g.o, g.f, g.art, g.s, 440, 44);
  EXPECT_TRUE(g.o.buttons.empty());
}

TEST(DetailsCard, ButtonsWrapAtTheRightEdge) {
  Gang g(1);
  g.o.people.chosen = g.lts[0];
  // Leaves 120 of width from the card's left edge, too little for the seven buttons of a
  // lieutenant: the common six and Demote.
  g.o.page_box[5] = 440 + 120;
  details(g.o, g.f, g.art, g.s, 440, 44);
  ASSERT_GE(g.o.buttons.size(), 7u);
  std::int32_t rows = 1;
  // A button lower than the one before it starts a new row.
  for (std::size_t i = 1; i < g.o.buttons.size(); ++i) rows += g.o.buttons[i].y > g.o.buttons[i - 1].y;
  EXPECT_GT(rows, 1);
  for (const auto& b : g.o.buttons) EXPECT_LE(b.x, 440 + 120);
}

}  // namespace
}  // namespace game::organiser::people

namespace game::organiser::people {
namespace {

// The lock removes the buttons but leaves the portrait, while a held person loses the portrait but
// keeps the buttons.
TEST(StaffCard, ButtonsByPageAndHeldPortrait) {
  const std::string sack = debug_form(Btn::act({Act::Kind::Sack, 0})), kill = debug_form(Btn::act({Act::Kind::Kill, 0}));
  const std::string pay = debug_form(Btn::sub(Btn::Kind::Acc, accountant::AccBtn::Pay));
  const std::string evade = debug_form(Btn::act({Act::Kind::EvadeTax, 0}));
  struct Case {
    const char* name;
    Page page;
    bool lawyer;
    std::uint32_t flags;
    std::vector<std::string> want;
    bool portrait;
  };
  const std::vector<Case> cases = {
      {"accountant page", Page::Accountant, false, 0, {sack, kill, pay, evade}, true},
      {"lawyer page", Page::Lawyer, true, 0x80, {sack, kill}, true},
      {"resources page, locked", Page::Resources, true, 0, {}, true},
      {"held", Page::Accountant, false, 0x80080, {sack, kill, pay, evade}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gang g(0);
    g.with_art();
    g.o.money.acc_frame = 12;
    const people_fx::ObjId p = g.add(c.lawyer ? people_fx::Class::Lawyer : people_fx::Class::Accountant, g.gang,
                                     c.lawyer ? "t1b" : "t1a");
    // Flag 0x80 alone leaves the portrait in place, as the lawyer page case shows; with 0x80000
    // added, giving 0x80080, the portrait is not drawn.
    g.s.world.obj_mut(p).data.part<formats::save::objects::person::HoodBase>()->flags = c.flags;
    g.o.page = c.page;
    const org_rec::StaffCard* recs = c.lawyer ? g.all_recs.lawyer_card() : g.all_recs.accountant_card();
    ASSERT_TRUE(recs);
    // The last argument is the lock, set here for the resources page, which is why that case
    // expects no buttons.
    staff_card(g.o, g.f, g.art, g.s.world, p, *recs, 0, c.page == Page::Resources);
    std::vector<std::string> got;
    for (const auto& h : g.o.buttons) got.push_back(debug_form(h.btn));
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(g.drawn(), c.portrait ? std::vector<ObjId>{p} : std::vector<ObjId>{});
  }
}

}  // namespace
}  // namespace game::organiser::people
