/*
 * Checks who is taken into custody, who stays there from week to week, and what is undone when a
 * crime event is released. Custody is a list of links on the police or FBI object, while the held
 * and charged marks are bits in each person's own flags, so both sides are checked after a call.
 * The weekly pass relies on the events owned by the same head: a charged hood stays while such a
 * case names him. Release is tested twice, on a plain model and on world objects.
 */
#include "sim/law/police_week/custody.hpp"

#include <gtest/gtest.h>

#include "sim/lifecycle/fix_refs_fx.hpp"

namespace {

using namespace fix_fx;
namespace pw = sim::law::police_week;
namespace p = formats::save::objects::person;

// Two bits of a person's flags. The low bits beside them carry his gang's number, which ends up as
// the room of an event, so clearing these two must leave the low bits alone.
constexpr std::uint32_t CHARGED = 0x40, HELD = 0x80;

// The station, the FBI post, the gang and the people all start at different places, so a position
// alone tells where somebody was put.
struct Station {
  Builder b;
  ObjId police = b.add(Class::PoliceHead, 1);
  ObjId fbi = b.add(Class::FbiHead, 2);
  ObjId gang = b.add(Class::Gang, 3);
  Station() {
    b[police].data.get<Class::PoliceHead>()->pos = {7, 8, 48, 48};
    b[fbi].data.get<Class::FbiHead>()->pos = {9, 9, 48, 48};
    b[gang].data.actor()->base.pos = {2, 3, 10, 20};
  }
  // Flags are written only where the object has a HoodBase part, so they are ignored for a
  // civilian. The "+0x74" link to the gang leads to the place a released person is sent to.
  ObjId person(Class c, std::uint32_t gid, std::uint32_t flags, bool in_gang = true) {
    const ObjId id = b.add(c, gid);
    if (auto* h = b[id].data.part<p::HoodBase>()) h->flags = flags;
    b[id].data.actor()->base.pos = {1, 1, 48, 48};
    if (in_gang) b.link(id, "+0x74", To{gang});
    return id;
  }
  World world() {
    World w = b.world();
    w.lists.police = police;
    w.lists.fbi = fbi;
    w.game.city.width = w.game.city.height = 4;
    return w;
  }
};

formats::save::objects::Pos pos(const World& w, ObjId id) { return w.obj(id).data.actor()->base.pos; }
std::uint32_t flags(const World& w, ObjId id) { return w.obj(id).data.part<p::HoodBase>()->flags; }

TEST(CustodyAdd, OnceAndWrittenInOrder) {
  Station s;
  const ObjId a = s.person(Class::Hood, 10, 0), b = s.person(Class::Hood, 11, 0);
  World w = s.world();
  // The second add of a must neither repeat nor move him: the links stay at middle indices 0 and
  // 1. The bool picks the list, false for the police and true for the FBI.
  for (const ObjId id : {a, b, a}) pw::custody_add(w, s.police, false, id);
  pw::custody_add(w, s.fbi, true, b);
  EXPECT_EQ(pw::custody_list(w, s.police, false), (std::vector<ObjId>{a, b}));
  EXPECT_EQ(named(w, s.police, "+0x70"), (std::vector<Entry>{{{0, 0, 0}, To{a}}, {{0, 1, 0}, To{b}}}));
  EXPECT_EQ(pw::custody_list(w, s.fbi, true), (std::vector<ObjId>{b}));
}

TEST(CustodyWeek, WhoStaysAndWhoGoes) {
  Station s;
  const ObjId civilian = s.person(Class::Civilian, 20, 0);
  const ObjId uncharged = s.person(Class::Hood, 21, HELD | 2);
  const ObjId named_one = s.person(Class::Hood, 22, HELD | CHARGED | 2);
  const ObjId unnamed = s.person(Class::Hood, 23, HELD | CHARGED | 2);
  const ObjId clean_books = s.person(Class::Accountant, 24, HELD | CHARGED | 2);
  const ObjId cooked = s.person(Class::Accountant, 25, HELD | CHARGED | 2);
  // Each history entry is four bytes, low byte first, so i * 4 sets entry i to 5. The 0x80 in the
  // last byte of entry 4 sets its sign bit, and that entry must not be counted.
  for (const std::size_t i : {0, 3, 9}) s.b[cooked].data.get<Class::Accountant>()->tax_cut_history[i * 4] = 5;
  s.b[cooked].data.get<Class::Accountant>()->tax_cut_history[4 * 4 + 3] = 0x80;  // negative
  for (const ObjId id : {civilian, uncharged, named_one, unnamed, clean_books, cooked})
    s.b.link(s.police, "+0x70", To{id}, {0, static_cast<std::uint32_t>(id), 0});
  // A case of the police names one of them as a perpetrator.
  const ObjId open_case = s.b.add(Class::CrimeEvent, 60);
  s.b.own(s.police, "events", open_case);
  s.b.link(open_case, "+0x10", To{named_one});
  World w = s.world();
  // Row 37 supplies the values of the accounting case: suspicion goes into its evidence and byte6
  // into its weeks left.
  w.tables.crime_types.resize(40);
  w.tables.crime_types[37].suspicion = 11;
  w.tables.crime_types[37].byte6 = 6;
  w.crime_event_count = 500;
  const auto n = pw::custody_week(w, false);
  ASSERT_TRUE(n);
  // Six people are looked at, three stay, three go and one case is opened. A charged accountant
  // stays with or without a case, while a charged hood needs one that names him.
  EXPECT_EQ(*n, (pw::CustodyCounts{6, 3, 3, 1}));
  EXPECT_EQ(pw::custody_list(w, s.police, false), (std::vector<ObjId>{named_one, clean_books, cooked}));
  EXPECT_EQ(flags(w, uncharged), 2u);
  EXPECT_EQ(pos(w, uncharged), (formats::save::objects::Pos{2, 3, 10, 20}));  // at his gang
  EXPECT_EQ(flags(w, unnamed), 2u);                                           // the charge cleared too
  EXPECT_EQ(flags(w, named_one), HELD | CHARGED | 2);
  EXPECT_EQ(pos(w, named_one), (formats::save::objects::Pos{7, 8, 48, 48}));  // at the station
  EXPECT_EQ(pos(w, clean_books), (formats::save::objects::Pos{1, 1, 48, 48}));  // kept where he is
  EXPECT_EQ(pos(w, civilian), (formats::save::objects::Pos{2, 3, 10, 20}));
  // The accounting case after the open one: three positive entries.
  const auto events = w.obj(s.police).child_list("events");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], open_case);
  const auto* e = w.obj(events[1]).data.get<Class::CrimeEvent>();
  // The new event takes the counter's old value, 500, and the counter then moves on to 501.
  EXPECT_EQ(e->event_id, 500u);
  EXPECT_EQ(w.crime_event_count, 501u);
  // Three positive entries times the suspicion of 11.
  EXPECT_EQ(e->evidence, 33u);
  EXPECT_EQ(e->crime_type, 37);
  EXPECT_EQ(e->bits_14a, 4);
  EXPECT_EQ(e->weeks_left, 6);
  EXPECT_EQ(e->owner, 0u);
  // The room comes from the accountant's low flag bits and the place below from his gang, not from
  // where he is held.
  EXPECT_EQ(e->room, 2);
  EXPECT_EQ(e->pos, (formats::save::objects::Pos{2, 3, 10, 20}));
  EXPECT_EQ(targets(w, events[1], "+0x10"), (std::vector<ObjId>{cooked}));

  // The kept accountant without a case stays every week; the hood the case
  // no longer names goes.
  w.obj_mut(open_case).links.clear();
  const auto again = pw::custody_week(w, false);
  EXPECT_EQ(again->kept, 2u);
  EXPECT_EQ(pw::custody_list(w, s.police, false), (std::vector<ObjId>{clean_books, cooked}));
}

TEST(CustodyWeek, NoOwnerNothingAndEmptyListZero) {
  Station s;
  World w = s.world();
  w.lists.fbi.reset();
  // A missing owner gives no result at all, while an owner with an empty list gives counts of zero
  // and stays unchanged.
  EXPECT_EQ(pw::custody_week(w, true), std::nullopt);
  const World before = w;
  EXPECT_EQ(pw::custody_week(w, false), pw::CustodyCounts{});
  EXPECT_EQ(w.obj(s.police), before.obj(s.police));
}

TEST(EventAddPerp, TenAtMostAndTheRoomFollowsTheLast) {
  Station s;
  const ObjId e = s.b.add(Class::CrimeEvent, 1);
  std::vector<ObjId> people;
  for (std::uint32_t i = 0; i < 11; ++i) people.push_back(s.person(Class::Hood, 30 + i, i % 4));
  const ObjId civ = s.person(Class::Civilian, 50, 0, false);
  World w = s.world();
  // The civilian goes in first and sets the room to 15, so the hoods have nine places left.
  pw::event_add_perp(w, e, civ);
  EXPECT_EQ(w.obj(e).data.get<Class::CrimeEvent>()->room, 15);
  for (const ObjId id : people) pw::event_add_perp(w, e, id);
  const auto got = named(w, e, "+0x10");
  ASSERT_EQ(got.size(), 10u);  // the 11th and 12th are not added
  EXPECT_EQ(got[9], (Entry{{9, 0, 0}, To{people[8]}}));
  // The last one added is people[8], and 8 % 4 gives room 0. The two turned away would have set 1
  // and 2, so a refused person must not touch the room.
  EXPECT_EQ(w.obj(e).data.get<Class::CrimeEvent>()->room, 0);
}

TEST(ReleaseModel, CountersMarksAndTheRetiredInStateSix) {
  // Only the low five bits count as the state: 0x26 & 31 is 6, so it behaves like 6, while 4
  // stands for an unfinished case.
  for (const std::uint8_t state : {6, 0x26, 4}) {
    for (const std::uint8_t room : {1, 5}) {
      sim::law::crime_events::CrimeEvent e;
      e.state = state;
      e.room = room;
      e.judge = 0;
      e.attorney = 1;
      e.perpetrators = {0, 1, 2};
      e.witnesses = {3};
      e.jurors = {4};
      std::vector<sim::law::crime_events::Person> people(5);
      people[0].flags = HELD | CHARGED;
      people[1].flags = HELD;
      people[2].flags = CHARGED | 3;
      people[3].witness = true;
      people[4].juror = true;
      std::vector<sim::law::crime_events::Officer> judges(1), attorneys(2);
      judges[0].v[room % 8] = 5;
      attorneys[1].v[room % 8] = 5;
      const auto out = pw::release_model(e, people, judges, attorneys);
      const bool finished = (state & 31) == 6;
      // In state 6 the one person both held and charged is returned for retirement, and the other
      // two keep their flags. In any other state nobody is returned and both bits are cleared, so
      // CHARGED | 3 becomes 3.
      EXPECT_EQ(out, finished ? std::vector<std::uint32_t>{0} : std::vector<std::uint32_t>{}) << int{state};
      EXPECT_EQ(people[2].flags, finished ? CHARGED | 3 : 3u);
      EXPECT_EQ(people[1].flags, finished ? HELD : 0u);
      EXPECT_FALSE(people[3].witness);
      EXPECT_FALSE(people[4].juror);
      // The judge's and attorney's counters go down by one only for rooms below 4; room 5 leaves
      // them at 5. Witness and juror marks are cleared whatever the state.
      EXPECT_EQ(judges[0].v[room % 8], room < 4 ? 4u : 5u);
      EXPECT_EQ(attorneys[1].v[room % 8], room < 4 ? 4u : 5u);
    }
  }
  sim::law::crime_events::CrimeEvent bad;
  bad.perpetrators = {3};
  std::vector<sim::law::crime_events::Person> none;
  std::vector<sim::law::crime_events::Officer> j, a;
  // An index outside the people list must stop the program rather than read past its end.
  EXPECT_DEATH(pw::release_model(bad, none, j, a), "perpetrator index 3");
}

TEST(ReleaseEvent, OnTheWorldObjects) {
  Station s;
  const ObjId e = s.b.add(Class::CrimeEvent, 1);
  s.b[e].data.get<Class::CrimeEvent>()->bits_14a = 6;
  s.b[e].data.get<Class::CrimeEvent>()->room = 2;
  const ObjId both = s.person(Class::Hood, 60, HELD | CHARGED);
  const ObjId held = s.person(Class::Hood, 61, HELD);
  const ObjId witness = s.person(Class::Civilian, 62, 0, false);
  const ObjId attorney = s.b.add(Class::Attorney, 63);
  // Counters are four bytes each, so byte 8 is the low byte of the one for room 2; releasing the
  // case takes it from 3 to 2.
  s.b[attorney].data.get<Class::Attorney>()->bribes.v[8] = 3;
  // All bits are set beforehand so the expected bytes show exactly which ones release clears. The
  // same civilian is linked under two roles, "+0x1C" and "+0x3C", so the result combines both.
  s.b[witness].data.civilian()->bits_64 = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  s.b.link(e, "+0x10", To{both});
  s.b.link(e, "+0x10", To{held});
  s.b.link(e, "+0x1C", To{witness});
  s.b.link(e, "+0x3C", To{witness});
  s.b.link(e, "+0x34", To{attorney});
  World w = s.world();
  w.lists.rows[5] = {both};
  const auto n = pw::release_event(w, e);
  EXPECT_EQ(n, (pw::ReleaseCounts{0, 1, 1, 1}));
  // The retired person must also leave the world's row 5, or the list would go on naming him.
  EXPECT_TRUE(w.lists.rows[5].empty());
  EXPECT_EQ(flags(w, held), HELD);
  EXPECT_EQ(w.obj(attorney).data.get<Class::Attorney>()->bribes.v[8], 2);
  EXPECT_EQ(w.obj(witness).data.civilian()->bits_64,
            (std::array<std::uint8_t, 12>{1, 1, 31, 7, 1, 1, 0, 0, 1, 1, 1, 3}));
  EXPECT_EQ(w.obj(witness).data.actor()->bits_24.v[5], 0);
  EXPECT_TRUE(targets(w, e, "+0x10").empty());
  // The attorney's link stays on the released event, unlike those of the perpetrators.
  EXPECT_EQ(targets(w, e, "+0x34"), (std::vector<ObjId>{attorney}));
}

}  // namespace
