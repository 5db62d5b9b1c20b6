/*
 * Sets up small worlds by hand and compares the newspaper text the news code makes from them, from
 * single phrases up to the whole built paper. The helpers put crime events, civilians and the two
 * law holders into a world; a Ctx is then made over that world and handed to one story function,
 * to front or to build_with, which fill or return a Newspaper. Stories read the world and leave
 * their results in the paper, while apply_milestones and news_build write back to the world. Each
 * test makes its own Fx, and most loops make one per row, so that no story leaks from one case
 * into the next.
 */
#include "sim/news/front.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "news_fx.hpp"
#include "sim/news/back.hpp"
#include "sim/news/build.hpp"
#include "sim/news/crime.hpp"
#include "sim/news/ctx.hpp"
#include "sim/news/gang_headlines.hpp"
#include "sim/news/inputs.hpp"
#include "sim/news/politics.hpp"

namespace {

using namespace news_fx;
// The holder decides whose crime this is: the event goes into that object's "events" list, so
// passing law.police or law.fbi picks the side that reports it. The victim is not a field of the
// record but a link named "+0x44", added after the object exists because it needs the new id. The
// default state 1 makes the event reportable; the crime report test passes 4 to have one skipped.
ObjId add_event(World& w, ObjId holder, std::uint8_t type, std::int16_t x, std::int16_t y, std::uint32_t number,
                std::optional<ObjId> victim = std::nullopt, std::uint8_t state = 1) {
  p::CrimeEvent e;
  e.crime_type = type;
  e.pos.x = x;
  e.pos.y = y;
  e.event_id = number;
  e.bits_14a = state;
  const ObjId id = w.add_object(Class::CrimeEvent, ObjData(e), sim::world::object::Owner{holder, "events"});
  if (victim) w.obj_mut(id).links.push_back({"+0x44", {}, sim::world::object::To{*victim}});
  return id;
}

// Death is carried by bits_24b being 1, which is what lets a killing be reported for this person.
// The names stay unset, so texts print such a person as "? ?". A game_id matters only where a
// report has to find the person by number.
ObjId add_civilian(World& w, bool dead = false, std::uint32_t game_id = 0) {
  p::Civilian c;
  c.base.base.bits_24b = dead ? 1 : 0;
  c.base.base.game_id = game_id;
  return w.add_object(Class::Civilian, ObjData(c));
}

// The two holders of crime events. Which one counts as police and which as FBI follows from the
// ids stored in w.lists, not from the object classes used here. Events can be added only after
// this is built, since they need a holder's id, and building a second one would redirect both list
// entries.
struct Law {
  ObjId police, fbi;
  explicit Law(World& w) {
    police = w.add_object(Class::FbiAgent, ObjData(p::Type13{}));
    fbi = w.add_object(Class::Judge, ObjData(p::Type15{}));
    w.lists.police = police;
    w.lists.fbi = fbi;
  }
};

// The linked flag outranks the type: 37 gives the tax phrase when it is true and the general
// community phrase when it is false. Types 18 and 59 end in that same general phrase although they
// are linked.
TEST(CrimeText, ByEventType) {
  Fx fx(1);
  Law law(fx.w);
  const ObjId victim = add_civilian(fx.w);
  struct Case {
    std::uint8_t type;
    bool linked;
    std::string want;  // empty: computed below
  };
  // Type 44 takes its wording from the text table, so the expected value is read from there and
  // not spelled out; type 58 has a fixed phrase of its own.
  const auto& t = formats::tables::exe::ExeTexts::defaults();
  const Case cases[] = {{37, true, "an alleged tax offence"}, {41, true, "suspected graft"},
                        {44, true, t.charge_unlawful_business}, {58, true, "unlawful business"},
                        {59, true, "an offence against the community"}, {37, false, "an offence against the community"},
                        {26, true, "the killing of ? ?"}, {18, true, "an offence against the community"}};
  const news::Ctx ctx(fx.w, nullptr);
  for (const auto& c : cases) {
    const ObjId e = add_event(fx.w, law.police, c.type, 3, 3, 1, victim);
    // The Ctx is made anew after the event is added, so the result cannot depend on a Ctx older
    // than the event. The tests of the bomb and the fire below do the same.
    EXPECT_EQ(news::crime_text(news::Ctx(fx.w, nullptr), c.linked, e), c.want) << static_cast<int>(c.type);
  }
  const ObjId bomb = add_event(fx.w, law.police, 25, 3, 3, 2);
  const news::Ctx after(fx.w, nullptr);
  // A bomb and a fire differ in the last argument of building_phrase as well as in the template: 3
  // with template 26 here, 4 with template 28 for the fire, and 2 in the crime reports. Mixing
  // them up would change the phrase even for the same tile.
  EXPECT_EQ(news::crime_text(after, true, bomb), news::fmt(26, {after.building_phrase(3, 3, 3), after.place(3, 3)}));
  EXPECT_EQ(news::crime_text(after, true, victim), "an offence against the community");  // a person, not an event
  const ObjId fire = add_event(fx.w, law.police, 28, 3, 3, 3);
  const news::Ctx later(fx.w, nullptr);
  EXPECT_EQ(news::crime_text(later, true, fire), news::fmt(28, {later.building_phrase(3, 3, 4), later.place(3, 3)}));
}

// Police, clergy and women get their role from a slot that knows nothing about them, and a gang
// boss is recognised too. A hood is different: he stays "Person" until the asking slot knows him.
TEST(Roles, ByClassKnowledgeAndSex) {
  Fx fx(2);
  auto make = [&](Class c, auto rec) { return fx.w.add_object(c, ObjData(rec)); };
  const ObjId cop = make(Class::PoliceSquad, p::Type12{});
  const ObjId clergy = make(Class::CityPerson, p::Type18{});
  p::Civilian lady;
  // The sex byte is addressed relative to record_shift, so the index must move with the record
  // layout the world uses.
  lady.base.base.bits_24.v[fx.w.record_shift + 10] = 1;
  const ObjId woman = make(Class::Civilian, lady);
  p::Hood h;
  const ObjId stranger = make(Class::Hood, h);
  // The narrow slots keep their knowledge in the record's flags, at bit 8 + slot. The stranger was
  // made from a copy of h before this line, so he stays unknown.
  h.base.flags = 1u << (8 + 1);  // known to slot 1
  const ObjId known = make(Class::Hood, h);
  const ObjId wide = make(Class::Hood, p::Hood{});
  // Slots from 4 up use the side table at bit slot - 4, so slot 5 is bit 1. The cases ask for slot
  // 5 and slot 1 alike: the same bit number must not make him known to slot 1.
  fx.w.wide_bits.person_known_bits[wide] = 1u << 1;  // known to slot 5
  struct Case {
    ObjId who;
    std::uint8_t slot;
    const char* want;
  };
  const Case cases[] = {{cop, 0, "Officer of the law"}, {clergy, 0, "Clergyman"}, {woman, 0, "Lady"},
                        {stranger, 1, "Person"},        {known, 1, "Hoodlum"},   {known, 0, "Person"},
                        {wide, 5, "Hoodlum"},           {wide, 1, "Person"},     {fx.gangs[0], 3, "Crime boss"}};
  for (const auto& c : cases) EXPECT_EQ(news::role(fx.w, c.slot, c.who), c.want) << c.who << " " << int(c.slot);
}

// The FBI's bomb is added first yet expected last, which shows that the order comes from the
// holder and, within the police, from the order of adding. Of seven events four give a line.
TEST(CrimeReports, KillingsBombsAndFiresOfPoliceThenFbi) {
  Fx fx(1);
  Law law(fx.w);
  // Tile (3, 3) needs a kind and a matching body to count as a building; the killing there uses
  // template 29 with a building phrase, while the one at (12, 2) uses template 30 with the place
  // alone.
  fx.tile(3, 3).kind = 1;
  fx.tile(3, 3).body = city::body::Kind1{};
  const ObjId dead = add_civilian(fx.w, true), alive = add_civilian(fx.w);
  add_event(fx.w, law.fbi, 25, 3, 3, 1);              // FBI: a bomb without victim
  add_event(fx.w, law.police, 26, 3, 3, 2, alive);    // living victim: nothing
  add_event(fx.w, law.police, 26, 12, 2, 3, dead);    // on the street
  add_event(fx.w, law.police, 26, 3, 3, 4, dead);     // in a building
  add_event(fx.w, law.police, 28, 3, 3, 5);           // a fire
  add_event(fx.w, law.police, 28, 3, 3, 6, dead, 4);  // state bits clear: skipped
  add_event(fx.w, law.police, 30, 3, 3, 7, dead);     // another type
  news::Newspaper n;
  const news::Ctx ctx(fx.w, nullptr);
  news::crime_reports(ctx, n);
  const auto bp = ctx.building_phrase(3, 3, 2), at = ctx.place(3, 3);
  EXPECT_EQ(n.section(news::CRIME), (std::vector<std::string>{
                                        news::fmt(30, {"Person", ctx.place(12, 2)}),
                                        news::fmt(29, {"Person", bp, at}),
                                        news::fmt(34, {bp}),
                                        news::fmt(32, {bp, at}),
                                    }));
}

// Bits name limits passed, starting at 0x10 for 100000. Slot 0 jumps over five limits at once and
// gets five bits, 0x10 to 0x100, but the headline speaks of the highest, 2500000. Slot 1 gets its
// bit although slot 0 has the headline.
TEST(Milestones, NewBitsChooseTheHeadlineAndAreKeptForEverySlot) {
  Fx fx(2);
  history_rows(fx.w, 2);
  history_word(fx.w, 1, 0, 0, 3000000);  // slot 0: money jumps past 2500000
  history_word(fx.w, 1, 1, 0, 120000);   // slot 1: past 100000 only
  history_word(fx.w, 0, 0, 0, 90000);    // an older row is not read
  news::Newspaper n;
  const news::Ctx ctx(fx.w, nullptr);
  news::headlines::money(ctx, n);
  EXPECT_EQ(n.headline, "EVEN MORE MONEY!");
  EXPECT_EQ(n.subhead, "FEDERAL AGENTS SAY \"FIRST0 <NICK0> LAST0 HAS MADE OVER $2,500,000\"");
  EXPECT_EQ(n.milestones[0], 0x10u | 0x20 | 0x40 | 0x80 | 0x100);
  EXPECT_EQ(n.milestones[1], 0x10u);
  // The story function leaves its bits in the paper; this call moves them into the gangs. Without
  // it the second paper would find slot 0's unchanged 3000000 new again and repeat the headline.
  news::headlines::apply_milestones(fx.w, n);
  EXPECT_EQ(fx.w.obj(fx.gangs[1]).data.get<Class::Gang>()->milestones, 0x10u);
  // Next week only higher milestones are left; a figure equal to a limit crosses nothing.
  history_word(fx.w, 1, 1, 0, 99999);
  news::Newspaper next;
  news::headlines::money(news::Ctx(fx.w, nullptr), next);
  EXPECT_FALSE(next.headline);
  EXPECT_EQ(next.milestones, (std::array<std::uint32_t, 4>{}));
}

// The first three rows share total 0 and word 1, so only the row count tells them apart: 0 and 9
// give no story, 1 does. A total of 0 does not suppress the story but counts as a share past the
// 75% limit, whereas 1 of 200 is half a percent and passes none.
TEST(Milestones, HistoryCountOutOfRangeAndShareOfZeroTotal) {
  struct Case {
    std::uint32_t count, total, word1;
    const char* headline;  // null: none
  };
  for (const Case c : {Case{0, 0, 1, nullptr}, Case{9, 0, 1, nullptr}, Case{1, 0, 1, "BOSS GAINS GROUND!"},
                       Case{1, 200, 1, nullptr}}) {
    Fx fx(1);
    history_rows(fx.w, c.count, c.total);
    history_word(fx.w, 0, 0, 1, c.word1);
    news::Newspaper n;
    news::headlines::influence(news::Ctx(fx.w, nullptr), n);
    EXPECT_EQ(n.headline.has_value(), c.headline != nullptr) << c.count << " " << c.total;
    if (c.headline) {
      EXPECT_EQ(n.subhead, "CITY HALL SAYS \"FIRST0 <NICK0> LAST0 HOLDS 75% OF THE CITY\"");
    }
  }
}

// One race record is changed step by step and must be stored again before each paper, because the
// story reads it from the world. In week 3 it is a poll: shares 5 and 5 are level, 2 and 9 give a
// lead of 7, and a single candidate has nobody to be compared with. In week 6 it is a result, and
// the name printed is "?", not one from the race slots.
TEST(Politics, PollsResultsAndCalledVotes) {
  Fx fx(2);
  ew::RaceState race;
  race.week = 3;
  race.count = 2;
  race.slots = {fx.gangs[0], fx.gangs[1]};
  race.shares = {5, 5};
  ew::store(fx.w, race);
  news::Newspaper level;
  news::headlines::election_news(news::Ctx(fx.w, nullptr), level);
  EXPECT_EQ(level.section(news::POLITICS), (std::vector<std::string>{"First0 <Nick0> Last0 and First1 <Nick1> Last1 are level"}));
  race.shares = {2, 9};
  ew::store(fx.w, race);
  news::Newspaper ahead;
  news::headlines::election_news(news::Ctx(fx.w, nullptr), ahead);
  EXPECT_EQ(ahead.section(news::POLITICS)[0], "First1 <Nick1> Last1 is 7 points up on First0 <Nick0> Last0 in a poll");
  race.count = 1;
  ew::store(fx.w, race);
  news::Newspaper one;
  news::headlines::election_news(news::Ctx(fx.w, nullptr), one);
  EXPECT_TRUE(one.section(news::POLITICS).empty());
  race.week = 6;
  ew::store(fx.w, race);
  news::Newspaper result;
  news::headlines::election_news(news::Ctx(fx.w, nullptr), result);
  EXPECT_EQ(result.section(news::POLITICS)[0], "? took office as the new mayor this week");
  EXPECT_EQ(result.headline, "A NEW MAYOR TAKES OVER!");
  EXPECT_EQ(result.subhead, "? WINS THE VOTE!");
  EXPECT_FALSE(result.headline_portrait);

  race.flag_bit = true;  // the count byte's bit 7: a vote was called
  ew::store(fx.w, race);
  news::Newspaper called;
  news::headlines::election_called(news::Ctx(fx.w, nullptr), called);
  EXPECT_EQ(called.headline, "VOTE CALLED AFTER MAYOR'S DEATH!");
  // The same called vote changes its headline once a mayor is in the list: without one it is put
  // down to his death.
  fx.w.lists.mayor = add_civilian(fx.w);
  news::Newspaper due;
  news::headlines::election_called(news::Ctx(fx.w, nullptr), due);
  EXPECT_EQ(due.headline, "TIME TO VOTE!");
}

// Reports are grouped by kind, not by arrival: kind 15 (joining) is printed before kind 17
// (leaving) although 17 was filed first. Byte 5 names a slot beyond the two gangs and gives no
// line.
TEST(Politics, BossRaceGroupedByKindMayorAndCrackdown) {
  Fx fx(2);
  fx.report(17, rp::Byte{0});
  fx.report(15, rp::Byte{1});
  fx.report(15, rp::Byte{5});  // no such slot
  news::Newspaper n;
  news::headlines::elections(news::Ctx(fx.w, nullptr), n);
  EXPECT_EQ(n.section(news::POLITICS), (std::vector<std::string>{"First1 <Nick1> Last1 joins the race for mayor",
                                                                  "First0 <Nick0> Last0 leaves the mayoral race"}));
  EXPECT_EQ(n.headline, "BOSS JOINS MAYORAL RACE");

  p::Civilian m;
  // Slots 0 and 1 tie at 4, so no single target can be named and the politics section stays empty,
  // but the headline still appears. Raising slot 1 to 5 breaks the tie.
  m.base.base.hostility.v = {4, 4, 1, 0, 0, 0, 0, 0};
  fx.w.lists.mayor = fx.w.add_object(Class::Civilian, ObjData(m));
  news::Newspaper tie;
  news::headlines::mayor_slams(news::Ctx(fx.w, nullptr), tie);
  EXPECT_TRUE(tie.section(news::POLITICS).empty());
  EXPECT_EQ(tie.headline, "MAYOR ATTACKS GANGS");
  fx.w.obj_mut(*fx.w.lists.mayor).data.actor()->hostility.v[1] = 5;
  news::Newspaper target;
  news::headlines::mayor_slams(news::Ctx(fx.w, nullptr), target);
  EXPECT_EQ(target.section(news::POLITICS), (std::vector<std::string>{"Mayor names 'First1 <Nick1> Last1' as the top target for action"}));

  // The limit is exclusive: 100 pairs give no headline, 101 do.
  for (const std::size_t pairs : {100u, 101u}) {
    Fx f(1);
    p::Type1B b;
    b.pairs.resize(pairs);
    f.w.add_object(Class::Lawyer, ObjData(b), sim::world::object::Owner{f.gangs[0], "t1b"});
    news::Newspaper c;
    news::headlines::fbi_crackdown(news::Ctx(f.w, nullptr), c);
    EXPECT_EQ(c.headline.has_value(), pairs > 100);
  }
}

TEST(FrontPage, HeadlineRuleOrder) {
  // Each row adds the stories up to one rule; the earliest rule present wins.
  struct Case {
    int up_to;
    const char* headline;
  };
  const Case cases[] = {
      {0, "BANKRUPT!"}, {1, "WARLORD FALLS!"}, {2, "WARLORD KILLED!"}, {3, "HITMAN HIRED!"},
      {4, "IS CRIME PAYING?"}, {5, "CRIME BOSS ARRESTED!"}, {6, "BOSS JOINS MAYORAL RACE"},
      {7, "POLICE FORCE ROCKED!"}, {8, "MAYOR ATTACKS GANGS"}, {9, "A BLOODY WEEK!"},
  };
  // Row n sets up the stories n to 9, so a wrong rule order shows as a later story's headline. Row
  // 4, for example, has the stories of rules 4 to 9 and must print the income one.
  for (const auto& c : cases) {
    Fx fx(2);
    Law law(fx.w);
    if (c.up_to <= 0) fx.w.gang_changes.push_back({0, fx.gangs[1], 0});
    if (c.up_to <= 1) fx.w.gang_changes.push_back({1, fx.gangs[0], fx.gangs[1]});
    if (c.up_to <= 2) fx.report(6, notice(true, true, 2, 12, 2));
    if (c.up_to <= 3) {
      p::Hood hit;
      hit.base.base.base.base.bits_24.v[fx.w.record_shift + 11] = 14;
      fx.w.add_object(Class::Hood, ObjData(hit), sim::world::object::Owner{fx.gangs[1], "any"});
    }
    if (c.up_to <= 4) fx.w.obj_mut(fx.gangs[0]).data.get<Class::Gang>()->legal_income = 30000;
    if (c.up_to <= 5) {
      // The id is set on both the actor record and the object, so that the arrest report's value
      // 77 leads to this boss.
      fx.w.obj_mut(fx.gangs[1]).data.actor()->game_id = 77;
      fx.w.obj_mut(fx.gangs[1]).game_id = 77;
      fx.report(9, rp::Value{77});
    }
    if (c.up_to <= 6) fx.report(15, rp::Byte{0});
    if (c.up_to <= 7) {
      p::Type1B b;
      b.pairs.resize(101);
      fx.w.add_object(Class::Lawyer, ObjData(b), sim::world::object::Owner{fx.gangs[0], "t1b"});
    }
    // The mayor added below is present in all rows, yet row 9 prints the bloody week. It is these
    // nine bombs that bring his attack on the gangs to the front page.
    if (c.up_to <= 8)
      for (std::uint32_t k = 0; k < 9; ++k) add_event(fx.w, law.police, 25, 1, 1, 100 + k);
    for (int k = 0; k < 8; ++k) fx.report(6, notice(false, false, 2, 12, 2), 500 + k);
    p::Civilian m;
    m.base.base.hostility.v = {1, 1, 0, 0, 0, 0, 0, 0};
    fx.w.lists.mayor = fx.w.add_object(Class::Civilian, ObjData(m));
    const auto paper = news::front(news::Ctx(fx.w, nullptr));
    EXPECT_EQ(paper.headline, c.headline) << c.up_to;
    if (c.up_to == 9) {
      EXPECT_EQ(paper.portraits.size(), 8u);
    }
    if (c.up_to == 2) {
      EXPECT_TRUE(std::holds_alternative<news::FacePortrait>(*paper.headline_portrait));
    }
  }
}

// The lower side of the limit: the eight deaths in the rule order test make the headline, seven do
// not, though all seven are still listed.
TEST(FrontPage, SevenDeathsAreNoBloodyWeek) {
  Fx fx(1);
  for (int k = 0; k < 7; ++k) fx.report(6, notice(false, false, 2, 12, 2), 500 + k);
  const auto paper = news::front(news::Ctx(fx.w, nullptr));
  EXPECT_FALSE(paper.headline);
  EXPECT_EQ(paper.section(news::OBITUARIES).size(), 8u);  // the heading line and seven
  EXPECT_EQ(paper.section(news::OBITUARIES)[0], "Deaths of the past week");
}

// A line needs 3 in the second field and an event with that number. With it, 2 in the third field
// gives a conviction and 3 a dropped case; {2, 3, 1} and {1, 2, 2} give nothing, and number 9
// matches no event.
TEST(FrontPage, CourtResults) {
  Fx fx(1);
  Law law(fx.w);
  const ObjId a = add_civilian(fx.w), b = add_civilian(fx.w);
  const ObjId killed = add_civilian(fx.w, true);
  const ObjId kill = add_event(fx.w, law.police, 26, 3, 3, 1, killed);
  // The accused are links named "+0x10", with the first index giving their place; both are named
  // in one sentence. Event 2 has none, and its dropped case is worded without a name.
  fx.w.obj_mut(kill).links.push_back({"+0x10", {0, 0, 0}, sim::world::object::To{a}});
  fx.w.obj_mut(kill).links.push_back({"+0x10", {1, 0, 0}, sim::world::object::To{b}});
  const ObjId empty = add_event(fx.w, law.police, 37, 3, 3, 2);
  // Checks the numbers first, so that a missing line further down cannot be due to an event that
  // was not found.
  ASSERT_EQ(cw::find_event(fx.w, true, 1), kill);
  ASSERT_EQ(cw::find_event(fx.w, true, 2), empty);
  cw::store_cases(fx.w, {{1, 3, 2, true}, {2, 3, 3, true}, {2, 3, 1, true}, {1, 2, 2, true}, {9, 3, 2, true}});
  const auto paper = news::front(news::Ctx(fx.w, nullptr));
  EXPECT_EQ(paper.section(news::POLICE),
            (std::vector<std::string>{"? ?, ? ? was convicted of the killing of ? ?.",
                                      "The case over an alleged tax offence was dropped"}));
  EXPECT_FALSE(paper.headline);
}

TEST(FrontPage, ArrestsWithTipsAppointmentsDonationsAndAppeals) {
  Fx fx(2);
  Law law(fx.w);
  const ObjId victim = add_civilian(fx.w, true);
  const ObjId tipped = add_event(fx.w, law.police, 26, 3, 3, 42, victim);
  fx.w.lists.rows[0].push_back(add_civilian(fx.w, false, 91));  // found by its game id
  fx.report(9, rp::Value{91});
  // Ties the first kind 9 report to the killing. The event's number 42 also stands in tips, which
  // turns the plain arrest into one made on a tip; the second report has neither person nor link
  // and falls back to "?" and the general phrase.
  fx.w.game_links.push({"report.kind9", {0, 0, 0}, sim::world::object::To{tipped}});
  fx.report(9, rp::Value{12345});  // nobody
  fx.w.tips = {{42, 3}};
  // Two appointment reports still give one line.
  fx.report(10, rp::Plain{});
  fx.report(10, rp::Plain{});
  // Amounts are unsigned, so a negative one is stored wrapped. Summed per slot they wrap back: 300
  // and -100 give slot 1 the printed $200. Slot 0 comes to zero and slot 4 has no gang, so neither
  // is mentioned.
  fx.report(12, rp::ByteValue{1, 300});
  fx.report(12, rp::ByteValue{1, static_cast<std::uint32_t>(-100)});
  fx.report(12, rp::ByteValue{0, 50});
  fx.report(12, rp::ByteValue{0, static_cast<std::uint32_t>(-50)});
  fx.report(12, rp::ByteValue{4, 10});
  // Clergymen: one amid blocks of land value 39 on average (936 over 24
  // blocks), one amid 40.
  for (std::size_t b = 0; b < 32; ++b) fx.w.game.city.blocks.get_mut(b)->land_value = 40;
  // Lowering one block by 24 takes exactly 1 off the average over 24 blocks. The clergyman at x 0
  // therefore sees 39 and appeals, while the one at x 39 is out of reach of this block and stays
  // silent at 40.
  fx.w.game.city.blocks.get_mut(0)->land_value = 16;
  fx.w.game.street_names.y_names[0] = str8("north side");
  for (const std::int16_t x : {0, 39}) {
    p::Type18 c;
    c.base.base.base.base.pos.x = x;
    fx.w.lists.rows[0].push_back(fx.w.add_object(Class::CityPerson, ObjData(c)));
  }
  const news::Ctx ctx(fx.w, nullptr);
  const auto paper = news::front(ctx);
  EXPECT_EQ(paper.section(news::POLICE),
            (std::vector<std::string>{"Acting on a tip about the killing of ? ?, ? ? was arrested",
                                      "? was arrested over an offence against the community"}));
  EXPECT_EQ(paper.section(news::POLITICS), (std::vector<std::string>{"? ? took over as police chief this week"}));
  EXPECT_EQ(paper.section(news::CHARITY),
            (std::vector<std::string>{"? ? appeals for money to improve life in the district of North side",
                                      "First1 <Nick1> Last1 gives $200 to good causes"}));
}

// Ages run in one byte: 6 becomes 7 and stays, 7 would become 8 and is dropped, and 255 wraps to 0
// and stays.
TEST(NewsBuild, TipsAgeAndTheDrawIsTakenOnlyWhenUsed) {
  std::vector<news::Tip> tips{{1, 6}, {2, 7}, {3, 255}, {4, 0}};
  news::age_tips(tips);
  EXPECT_EQ(tips, (std::vector<news::Tip>{{1, 7}, {3, 0}, {4, 1}}));

  struct Case {
    std::uint32_t week;
    bool own_headline, consumed;
  };
  for (const Case c : {Case{0, false, false}, Case{3, false, true}, Case{3, true, false}}) {
    Fx fx(1);
    fx.w.week = c.week;
    fx.w.rng.state = 12345;
    if (c.own_headline) fx.w.gang_changes.push_back({0, fx.gangs[0], 0});
    // Repeats one generator step without touching the world: from state 12345 the draw is 7584.
    // The state may advance only if the paper needs a default headline that depends on it, so week
    // 0 and a paper with its own headline must leave 12345 in place.
    const std::uint32_t peeked = ((12345u * 214013u + 2531011u) >> 16) & 0x7FFF;
    const auto paper = news::news_build(fx.w, nullptr, true);
    EXPECT_EQ(fx.w.rng.state, c.consumed ? 12345u * 214013u + 2531011u : 12345u) << c.week;
    if (!c.own_headline) {
      EXPECT_EQ(paper.headline, news::default_headline(c.week, peeked).first);
    }
  }
}

TEST(NewsBuild, BuildWithChangesNothingAndRepeats) {
  Fx fx(1);
  fx.w.tips = {{1, 2}};
  history_rows(fx.w, 1);
  history_word(fx.w, 0, 0, 0, 200000);
  fx.w.week = 4;
  fx.w.rng.state = 99;
  const World before = fx.w;
  // build_with takes the draw as an argument and only reports what it finds: the milestone bit is
  // in the paper but not in the gang, and the tip keeps age 2. news_build afterwards stores the
  // bit and ages the tip to 3.
  const auto a = news::build_with(fx.w, nullptr, 5, true);
  const auto b = news::build_with(fx.w, nullptr, 5, true);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.headline, "MONEY ROLLS IN!");
  EXPECT_EQ(a.milestones[0], 0x10u);
  EXPECT_EQ(fx.w.obj(fx.gangs[0]).data.get<Class::Gang>()->milestones, 0u);
  EXPECT_EQ(fx.w.rng.state, 99u);
  EXPECT_EQ(fx.w.tips, (std::vector<news::Tip>{{1, 2}}));
  news::news_build(fx.w, nullptr, true);
  EXPECT_EQ(fx.w.obj(fx.gangs[0]).data.get<Class::Gang>()->milestones, 0x10u);
  EXPECT_EQ(fx.w.tips, (std::vector<news::Tip>{{1, 3}}));
}

TEST(NewsBuild, GangsLearnTheWeeksBuildingsOutsideCensoredBlocks) {
  Fx fx(2);
  auto& t = fx.tile(3, 3);  // the anchor of a two-tile business
  t.kind = 3;
  t.base.own_kind = 3;
  t.a = t.b = -1;
  t.body = city::body::Kind3{};
  auto& part = fx.tile(4, 3);
  part.kind = 3;
  part.base.own_kind = 3;
  part.a = part.b = 3;
  part.body = city::body::Kind3{};
  // The report names the second tile, whose a and b point to (3, 3). The knowledge must land on
  // that anchor, and the part's own bits must stay 0.
  fx.report(13, rp::PlaceByte{4, 3, 0});
  // Gang 1's office censors block 0 for gang 0.
  fx.block_type(1, 7);
  // Tile (7, 2) is the centre of block 1, the block given the office type above. Control by gang 1
  // is what makes the office censor for that gang.
  fx.control(7, 2, fx.gangs[1]);
  news::learn_report_buildings(fx.w, true);
  const auto* b = std::get_if<city::body::Kind3>(&fx.tile(3, 3).body);
  // Slot 1 learns it; slot 0 and the absent slots 2 and 3 (whose mask has
  // every controlled office) find block 0 censored.
  EXPECT_EQ(b->building.bits_28, 0b0010);
  EXPECT_EQ(std::get_if<city::body::Kind3>(&fx.tile(4, 3).body)->building.bits_28, 0);
}

}  // namespace
