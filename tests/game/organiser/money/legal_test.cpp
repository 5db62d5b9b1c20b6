/*
 * Builds a small world by hand and checks the gang's legal entries and their card texts against
 * it. A test adds crime events through the fixture, which files them under the police or the FBI,
 * then reads legal_list and hands single entries to card_text, node_marks or event_tile. Entries
 * are expected in the order the events and their people were added, with a court case after the
 * wanted person's entry, so results are compared by position. Much of the expected wording is
 * looked up at run time from the same text tables instead of being spelled out.
 */
#include "game/organiser/base/money/legal.hpp"

#include <gtest/gtest.h>

#include "formats/save/objects/heads.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/org_art/exe.hpp"
#include "game/shell/names.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "sim/law/court_week/cases.hpp"
#include "sim/news/ctx.hpp"

namespace game::organiser::money {
namespace {

namespace person = formats::save::objects::person;
using plan_fx::Class;
using plan_fx::ObjId;
using sim::world::object::Link;
using sim::world::object::Owner;
using sim::world::object::To;

// A gang in slot 0 with two members, a second gang's member, a passer-by,
// and the police's and the FBI's event lists.
struct Legal : ::testing::Test {
  // Members are initialised in declaration order, so the world must stay first and each gang must
  // stand above the members that name it.
  sim::world::World w;
  ObjId gang = plan_fx::add_gang(w, 0);
  ObjId other = plan_fx::add_gang(w, 1);
  ObjId police = w.add_object(Class::PoliceHead, world_fx::blank(Class::PoliceHead));
  ObjId fbi = w.add_object(Class::FbiHead, world_fx::blank(Class::FbiHead));
  ObjId a = plan_fx::member(w, Class::Hood, gang, "any", 1, 1);
  ObjId b = plan_fx::member(w, Class::Hood, gang, "any", 1, 1);
  ObjId foreign = plan_fx::member(w, Class::Hood, other, "any", 1, 1);
  ObjId civ = w.add_object(Class::Civilian, world_fx::blank(Class::Civilian));
  // Event ids count up from 50 in each test, because every test gets a new fixture.
  std::uint32_t serial = 50;

  void SetUp() override {
    w.lists.police = police;
    w.lists.fbi = fbi;
    // The low part of the flags holds the gang slot, so 1 puts this person in slot 1; 0x80 further
    // down is the held mark with slot 0.
    w.obj_mut(foreign).data.part<person::HoodBase>()->flags = 1;
  }
  // The default place of -1, -1 means the event has no tile of its own.
  ObjId event(std::uint8_t type, std::vector<ObjId> people, std::uint8_t state = 0, bool from_fbi = false,
              std::int16_t x = -1, std::int16_t y = -1) {
    sim::world::object::ObjData d = world_fx::blank(Class::CrimeEvent);
    auto* e = d.get<Class::CrimeEvent>();
    e->crime_type = type;
    e->bits_14a = state;
    e->event_id = serial++;
    e->pos.x = x;
    e->pos.y = y;
    // The fields are filled in before this line because e points into d, which is moved from here.
    const ObjId id = w.add_object(Class::CrimeEvent, std::move(d), Owner{from_fbi ? fbi : police, "events"});
    // The first key number is the person's index, so the links keep the order of the people passed
    // in.
    for (std::size_t i = 0; i < people.size(); ++i)
      w.obj_mut(id).links.push_back(Link{"+0x10", {static_cast<std::uint32_t>(i), 0, 0}, To{people[i]}});
    return id;
  }
  // Reduces entries to person and kind, so that a whole list compares in one line. The person is
  // optional because a court case entry has none.
  static std::vector<std::pair<std::optional<std::uint32_t>, std::uint8_t>> who(const std::vector<LegalNode>& l) {
    std::vector<std::pair<std::optional<std::uint32_t>, std::uint8_t>> out;
    for (const LegalNode& n : l) out.emplace_back(n.person, n.kind);
    return out;
  }
};

using Who = std::vector<std::pair<std::optional<std::uint32_t>, std::uint8_t>>;

TEST_F(Legal, OneEntryPerLinkedPersonWantedOrHeld) {
  w.obj_mut(b).data.part<person::HoodBase>()->flags = 0x80;  // held, slot 0
  const ObjId e = event(1, {civ, a, foreign, b});
  event(1, {civ, foreign});      // the gang is not in it
  event(1, {a}, 5);              // states 5 to 7 stay out
  event(1, {a}, 7);
  const auto l = legal_list(w, 0);
  EXPECT_EQ(who(l), (Who{{civ, 0}, {a, 0}, {foreign, 0}, {b, 1}}));
  for (const LegalNode& n : l) {
    EXPECT_EQ(n.event, e);
    EXPECT_FALSE(n.fbi || n.area || n.case_index);
  }
  // The other gang's list holds the first event only through its member.
  EXPECT_EQ(legal_list(w, 1).size(), 6u);
}

TEST_F(Legal, DroppedCasesAndFbiEntries) {
  event(2, {a}, 3, true);  // dropped: never marked as the FBI's
  event(2, {a}, 0, true);
  const auto l = legal_list(w, 0);
  ASSERT_EQ(who(l), (Who{{a, 2}, {a, 0}}));
  EXPECT_FALSE(l[0].fbi);
  EXPECT_TRUE(l[1].fbi);
  const std::string police_word(formats::tables::ui_text::exe(0x7BCFC0));
  const CardText t = card_text(w, 0, l[0]);
  ASSERT_FALSE(t.body.empty());
  // The word comes from a table and may be empty or start with a capital, so the check runs on a
  // lower-case first letter: 'p' (112) less 32 is 'P' (80).
  if (!police_word.empty() && police_word[0] >= 'a' && police_word[0] <= 'z') {
    EXPECT_EQ(t.body[0], police_word[0] - 32);
  }
  EXPECT_NE(t.body.find(" have dropped the case against "), std::string::npos);
  EXPECT_FALSE(t.case_part);
  EXPECT_EQ(card_text(w, 0, l[1]).body.find(person_name(w, a) + " wanted by the FBI for "), 0u);
}

TEST_F(Legal, OnlyStateThreeIsADroppedCase) {
  // The state is the low five bits; the FBI's events that are not dropped
  // stay the FBI's.
  const std::uint8_t states[] = {2, 3, 4, 8, 0x23, 0x24};
  // With the low five bits kept, 0x23 gives 3 and counts as dropped, while 0x24 gives 4 and does
  // not.
  for (const std::uint8_t st : states) event(2, {a}, st, true);
  const auto l = legal_list(w, 0);
  EXPECT_EQ(who(l), (Who{{a, 0}, {a, 2}, {a, 0}, {a, 0}, {a, 2}, {a, 0}}));
  const std::vector<bool> fbi = {true, false, true, true, false, true};
  // EXPECT_EQ above does not stop the test, so the loop is bounded by both sizes.
  for (std::size_t i = 0; i < l.size() && i < fbi.size(); ++i) EXPECT_EQ(l[i].fbi, fbi[i]) << int(states[i]);
}

TEST_F(Legal, LikeCrimesOfTypes7_18And19Merge) {
  const ObjId first = event(18, {a});
  event(18, {a});
  event(18, {b});
  event(25, {a});
  event(25, {a});
  event(7, {a});
  const auto l = legal_list(w, 0);
  // Six events leave five entries: the second 18 for a joins the first, b keeps a separate one,
  // the two of type 25 stay apart, and the 7 does not join the 18s.
  EXPECT_EQ(who(l), (Who{{a, 0}, {b, 0}, {a, 0}, {a, 0}, {a, 0}}));
  EXPECT_EQ(l[0].event, first);
  EXPECT_TRUE(l[0].area);  // merged into: an empty grid of the whole map
  EXPECT_FALSE(l[1].area || l[2].area || l[3].area || l[4].area);
  // Without a place or a victim the entry has no marks of its own.
  EXPECT_TRUE(node_marks(w, 0, l[0]).empty());
}

TEST_F(Legal, EventTileFromItsPlaceOrItsVictim) {
  const ObjId placed = event(1, {a}, 0, false, 7, 8);
  const ObjId blind = event(26, {a});
  EXPECT_EQ(event_tile(w, placed), (Tile{7, 8}));
  EXPECT_FALSE(event_tile(w, blind));
  w.obj_mut(blind).links.push_back(Link{"+0x44", {}, To{b}});
  // The victim's own tile stands in for the missing place; b was added at 1, 1.
  EXPECT_EQ(event_tile(w, blind), (Tile{1, 1}));
  EXPECT_FALSE(event_tile(w, a));  // no crime event
  EXPECT_FALSE(event_tile(w, 99999));
  // The victim's name follows "the death of".
  LegalNode n;
  n.event = blind;
  n.person = a;
  EXPECT_EQ(card_text(w, 0, n).body, person_name(w, a) + " wanted by " +
                                         std::string(formats::tables::ui_text::exe(0x7BCFC0)) + " for the death of " +
                                         person_name(w, b));
}

TEST_F(Legal, CrimeWordsByCrimeType) {
  namespace ui = formats::tables::ui_text;
  sim::news::Ctx ctx(w, game::shell::names::all());
  ctx.player_slot = 0;
  // The phrase is asked for tile 1, 1, the same tile the events below are placed on, so both sides
  // name the same building.
  const auto phrase = [&](std::uint32_t form) { return ctx.building_phrase(1, 1, form); };
  const auto exe64 = [](std::uint32_t va) { return std::string(org_art::exe_text_at(va, 64).value_or("")); };
  const struct {
    std::uint8_t type;
    std::string words;
  } cases[] = {
      {18, std::string(ui::exe(0x7A297C))},
      {19, std::string(ui::exe(0x7A2988))},
      {25, "the bombing " + phrase(3)},
      {27, "the trashing " + phrase(3)},
      {28, "an arson attack " + phrase(4)},
      {37, exe64(0x7A2884)},
      {41, exe64(0x7A2860)},
      {44, std::string(ui::exe(0x7A2998))},
      {7, exe64(0x7A2804)},  // an order kind without words of its own
      {60, exe64(0x7A2804)},
  };
  const std::string wanted = person_name(w, a) + " wanted by " + std::string(ui::exe(0x7BCFC0)) + " for ";
  for (const auto& c : cases) {
    LegalNode n;
    // The entry is made by hand instead of taken from legal_list, so merging of like crimes cannot
    // hide a row.
    n.event = event(c.type, {a}, 0, false, 1, 1);
    n.person = a;
    EXPECT_EQ(card_text(w, 0, n).body, wanted + c.words) << int{c.type};
  }
}

TEST_F(Legal, CourtCasesWithTheirLines) {
  const ObjId e = event(1, {a}, 0);
  const ObjId lone = event(1, {}, 0);
  const ObjId judge = w.add_object(Class::Civilian, world_fx::blank(Class::Civilian));
  w.obj_mut(e).links.push_back(Link{"+0x30", {}, To{judge}});
  // Stored cases refer to events by event_id, not by object id: here e has 50 and lone has 51.
  const auto id_of = [&](ObjId x) { return w.obj(x).data.get<Class::CrimeEvent>()->event_id; };
  // The case of lone has nobody from the gang and 999 matches no event, so just the middle case is
  // listed. Its case_index of 1 is the position among the stored cases, not among those shown.
  sim::law::court_week::store_cases(
      w, {{id_of(lone), 1, 0, true, 0, 0}, {id_of(e), 3, 2, true, 0, 0}, {999, 0, 0, true, 0, 0}});
  const auto l = legal_list(w, 0);
  ASSERT_EQ(who(l), (Who{{a, 0}, {std::nullopt, 3}}));
  EXPECT_EQ(l[1].case_index, 1u);
  EXPECT_EQ(l[1].event, e);
  const CardText t = card_text(w, 0, l[1]);
  ASSERT_TRUE(t.case_part);
  EXPECT_EQ(t.body.substr(0, 4), "For ");
  EXPECT_EQ((*t.case_part)[0], "Judge: " + person_name(w, judge));
  // The test links a judge but no attorney, so the label stands without a name.
  EXPECT_EQ((*t.case_part)[1], "Attorney: ");
  EXPECT_EQ((*t.case_part)[2], std::string(formats::tables::ui_text::exe(0x7BD0F0)));
  // A case index past the list gives an empty state line.
  LegalNode past = l[1];
  // Three cases are stored, so 40 is out of range; the card must still have its case part, as the
  // next line dereferences it.
  past.case_index = 40;
  EXPECT_EQ((*card_text(w, 0, past).case_part)[2], "");
}

}  // namespace
}  // namespace game::organiser::money
