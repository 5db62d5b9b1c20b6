/*
 * Steps a stored election race week by week and checks the record, the winner and the candidates
 * after each step. The race lives in the world: shares, week, count and flag bit in chunk23, the
 * six places in game_links named g_2554. Tests therefore store a RaceState, call week_with and
 * load the state again. Counted replaces the share count with fixed numbers, which lets a test
 * choose the winner. Places 0 and 1 are the civic ones, refilled from the judges' row, while the
 * gangs in these tests sit in later places.
 */
#include "sim/law/election_week.hpp"

#include <gtest/gtest.h>

#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/support/city_fx.hpp"

namespace {

using namespace fix_fx;
namespace ew = sim::law::election_week;
using Shares = std::array<std::int32_t, 6>;

// A mayor, two judges, two gangs in slots 0 and 1 and a plain object.
struct Fx {
  static constexpr ObjId MAYOR = 1, JUDGE_A = 2, JUDGE_B = 3, GANG_0 = 4, GANG_1 = 5, PLAIN = 6;
  World w;
  Fx() {
    Builder b;
    b.add(Class::Mayor, 501);
    b.add(Class::Judge, 502);
    b.add(Class::Judge, 503);
    b.add(Class::Gang, 504);
    b.add(Class::Gang, 505);
    b.add(Class::Plain);
    w = b.world();
    w.lists.mayor = MAYOR;
    w.lists.rows[ew::JUDGES_ROW] = {JUDGE_A, JUDGE_B};
    w.gang_slots.resize(2);
    w.gang_slots[0].gang = GANG_0;
    w.gang_slots[1].gang = GANG_1;
  }
  std::uint8_t judge_flag(ObjId j) const { return w.obj(j).data.get<Class::Judge>()->candidate; }
  // Candidates whose actor carries this value are dropped from the race at the next week step.
  void kill(ObjId id) { w.obj_mut(id).data.actor()->bits_24b = 2; }
  // Takes at most six ids, as k is not checked against the array. The count is worked out from the
  // filled places, so a gap given as nullopt is not counted.
  ew::RaceState race(std::initializer_list<std::optional<ObjId>> slots, std::uint8_t week, bool flag) {
    ew::RaceState s;
    std::size_t k = 0;
    for (const auto& id : slots) s.slots[k++] = id;
    s.count = 0;
    for (const auto& id : s.slots) s.count = static_cast<std::uint8_t>(s.count + (id ? 1 : 0));
    s.week = week;
    s.flag_bit = flag;
    return s;
  }
};

// The shares the count gives, and the states it was asked for.
class Counted : public ew::RaceWorld {
 public:
  Counted(World& w, Shares s) : RaceWorld(w), given(s) {}
  // Records each request, so asked.size() tells how many times a step had the shares counted and
  // asked[k].count how many candidates it saw.
  Shares shares(const ew::RaceState& s) override {
    ew::store(world(), s);
    asked.push_back(s);
    return given;
  }
  Shares given;
  std::vector<ew::RaceState> asked;
};

TEST(RaceRecord, LoadsAndStoresTheRaceBytesAndLinks) {
  Fx fx;
  auto& c = fx.w.game.chunk23;
  // Shares are little-endian 32-bit values starting at b_0, with bytes_3[0] as the record's fourth
  // byte. Six shares fill 24 bytes, which puts the spare byte at bytes_3[21].
  c.b_0 = 0x04;
  c.b_1 = 0x03;
  c.b_2 = 0x02;
  c.bytes_3[0] = 0x01;  // share 0 = 0x01020304
  c.bytes_3[1] = 0xFF;
  c.bytes_3[2] = 0xFF;
  c.bytes_3[3] = 0xFF;
  c.bytes_3[4] = 0xFF;  // share 1 = -1
  c.bytes_3[21] = 9;    // spare
  c.bytes_3[22] = 4;    // week
  // The top bit is the flag and the low bits are the count: 0x83 is flag set, count 3.
  c.bytes_3[23] = 0x83;
  auto& links = fx.w.game_links;
  // Only g_2554 links for places 0 to 5 matter, so place 7 and the link named other are ignored.
  // Place 1 occurs twice and the later link wins on load, giving JUDGE_B. An empty reference and
  // an id without an object both load as an empty place.
  links.push({"g_2554", {1, 0, 0}, To{Fx::JUDGE_A}});
  links.push({"g_2554", {7, 0, 0}, To{Fx::JUDGE_B}});
  links.push({"other", {0, 0, 0}, To{Fx::JUDGE_B}});
  links.push({"g_2554", {1, 0, 0}, To{Fx::JUDGE_B}});
  links.push({"g_2554", {2, 0, 0}, Ref{}});
  links.push({"g_2554", {3, 0, 0}, To{999}});  // past the store
  const auto s = ew::load(fx.w);
  EXPECT_EQ(s.shares[0], 0x01020304);
  EXPECT_EQ(s.shares[1], -1);
  EXPECT_EQ(s.spare, 9);
  EXPECT_EQ(s.week, 4);
  // The count comes from its byte, not from the links: it reads 3 although only one place is
  // filled.
  EXPECT_EQ(s.count, 3);
  EXPECT_TRUE(s.flag_bit);
  EXPECT_EQ(s.slots, (std::array<std::optional<ObjId>, 6>{std::nullopt, Fx::JUDGE_B}));
  EXPECT_EQ(ew::bytes(fx.w), (ew::Bytes{4, 0x83}));

  const auto before = fx.w.game.chunk23;
  ew::store(fx.w, s);
  EXPECT_EQ(fx.w.game.chunk23, before);
  EXPECT_EQ(ew::load(fx.w), s);
  // The first link of each place is rewritten; missing places are added.
  EXPECT_EQ(links.links()[0].target, Ref(To{Fx::JUDGE_B}));
  // Six links existed and places 1, 2 and 3 were among them, so the store adds places 0, 4 and 5:
  // 6 + 3 = 9. A second store finds all six places and adds nothing.
  EXPECT_EQ(links.size(), 9u);
  ew::store(fx.w, s);
  EXPECT_EQ(links.size(), 9u);

  auto dead = s;
  dead.slots[4] = Fx::GANG_0;
  // An id in the world's dead set does not survive a store and load, even though its place was
  // filled in the state.
  fx.w.dead.insert(Fx::GANG_0);
  ew::store(fx.w, dead);
  EXPECT_FALSE(ew::load(fx.w).slots[4]);
}

TEST(RaceWeek, FirstStepOnlyClearsTheFlagThenWeeksTwoToSixThenCleared) {
  Fx fx;
  ew::store(fx.w, fx.race({Fx::MAYOR, Fx::JUDGE_A}, 1, true));
  Counted rw(fx.w, {60, 40});
  std::vector<std::pair<std::uint32_t, std::uint8_t>> seen;  // phase, week after
  // Turn 0 spends the flag and leaves the week at 1. Turns 1 to 4 move it to 5, turn 5 decides the
  // race and sets 6, turn 6 clears the record with phase 3, and turn 7 finds no race and does
  // nothing.
  for (int turn = 0; turn < 8; ++turn) {
    const auto r = ew::week_with(rw);
    seen.emplace_back(r.phase, ew::load(fx.w).week);
    if (turn == 5) {
      EXPECT_EQ(r.winner, Fx::MAYOR);
      EXPECT_EQ(r.outcome, 1u);
    }
  }
  EXPECT_EQ(seen, (std::vector<std::pair<std::uint32_t, std::uint8_t>>{
                      {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 6}, {3, 0}, {0, 0}}));
  EXPECT_EQ(rw.asked.size(), 8u);  // six weeks, the decision's second count, the clearing week's
  EXPECT_EQ(ew::load(fx.w), ew::RaceState{});
}

TEST(RaceWeek, DecisionOutcomes) {
  struct Case {
    const char* what;
    std::vector<std::optional<ObjId>> slots;
    Shares shares;
    bool gl4;
    std::uint32_t phase, outcome;
  };
  const auto none = ew::WeekResult::NONE;
  for (const Case& c : {
           // Outcome 0 is a gang, 1 the sitting mayor, and the judge's win, outcome 2, has its own
           // test below. With no share above 0 nobody wins and the phase is 2. A winner that is no
           // person still gives phase 1, but no outcome.
           Case{"mayor stays", {Fx::MAYOR, Fx::JUDGE_A}, {60, 40}, false, 1, 1},
           Case{"gang wins", {Fx::MAYOR, Fx::JUDGE_A, Fx::GANG_1}, {30, 30, 40}, false, 1, 0},
           Case{"no share above 0", {Fx::MAYOR, Fx::JUDGE_A}, {0, 0}, false, 2, none},
           Case{"no person", {Fx::MAYOR, Fx::JUDGE_A, Fx::PLAIN}, {0, 0, 9}, false, 1, none},
           Case{"no person, GL4", {Fx::MAYOR, Fx::JUDGE_A, Fx::PLAIN}, {0, 0, 9}, true, 1, none},
       }) {
    Fx fx;
    fx.w.faults.set("GL4", c.gl4);
    // Week 5 without the flag makes the very next step the deciding one.
    auto s = fx.race({}, 5, false);
    std::copy(c.slots.begin(), c.slots.end(), s.slots.begin());
    s.count = static_cast<std::uint8_t>(c.slots.size());
    ew::store(fx.w, s);
    Counted rw(fx.w, c.shares);
    const auto r = ew::week_with(rw);
    EXPECT_EQ(r.phase, c.phase) << c.what;
    EXPECT_EQ(r.outcome, c.outcome) << c.what;
    EXPECT_EQ(fx.w.obj(Fx::GANG_1).data.get<Class::Gang>()->won_election, c.outcome == 0 ? 1 : 0) << c.what;
    // A gang's win is recorded only on the gang; the mayor keeps the office.
    EXPECT_EQ(fx.w.lists.mayor, Fx::MAYOR) << c.what;
    const auto after = ew::load(fx.w);
    EXPECT_EQ(after.week, 6) << c.what;
    EXPECT_EQ(after.shares, c.shares) << c.what;
    // The size test comes first because some cases have only two places. GL4 decides whether the
    // winning non-person is removed from its place or left there.
    if (c.slots.size() == 3 && c.slots[2] == Fx::PLAIN) {
      EXPECT_EQ(after.slots[2].has_value(), !c.gl4) << c.what;
    }
  }
}

TEST(RaceWeek, AJudgeWinsAndBecomesTheMayor) {
  for (const bool gl4_on : {false, true}) {
    // The third rec6s entry is where the new mayor is put on the map. With only two entries the
    // judge still becomes mayor, but gets no tile link.
    for (const std::size_t places : {2u, 3u}) {
      Fx fx;
      fx.w.faults.set("GL4", gl4_on);
      auto city = city_fx::city_of(2, 2, 1);
      fx.w.game.city = city.game.city;
      fx.w.game.city.rec6s.v.resize(places);
      if (places == 3) fx.w.game.city.rec6s.v[2] = {7, 6, 48, 48};
      fx.w.obj_mut(Fx::JUDGE_A).data.civilian()->base.route.emplace();
      fx.w.person_counter = 0x1FFFF;
      ew::store(fx.w, fx.race({Fx::MAYOR, Fx::JUDGE_A}, 5, false));
      Counted rw(fx.w, {10, 90});
      const auto r = ew::week_with(rw);
      const std::string what = std::string(gl4_on ? "GL4 " : "") + std::to_string(places);
      ASSERT_EQ(r.outcome, 2u) << what;
      ASSERT_TRUE(fx.w.lists.mayor) << what;
      // The office goes to an object of Class::Mayor that carries the judge's game id, 502. The
      // old mayor and the judge's former object both end in life state 3, and the judge leaves the
      // row.
      const ObjId m = *fx.w.lists.mayor;
      EXPECT_NE(m, Fx::MAYOR);
      const auto& mayor = *fx.w.obj(m).data.get<Class::Mayor>();
      EXPECT_EQ(mayor.term_weeks, 4u) << what;
      EXPECT_EQ(mayor.base.base.base.game_id, 502u) << what;
      EXPECT_EQ(mayor.base.base.base.base.kind, 32) << what;
      EXPECT_EQ(mayor.base.bits_64[2], 6) << what;
      EXPECT_EQ(mayor.base.bits_64[10], 1) << what;
      EXPECT_EQ(fx.w.person_counter, 0x10000u) << what;  // its low 16 bits wrap
      EXPECT_EQ(fx.w.lists.rows[ew::JUDGES_ROW], std::vector<ObjId>{Fx::JUDGE_B}) << what;
      EXPECT_EQ(fx.w.obj(Fx::MAYOR).data.life_state(), 3) << what;
      EXPECT_EQ(fx.w.obj(Fx::JUDGE_A).data.life_state(), 3) << what;
      // Block and tile are worked out from position (7, 6) with 5 x 5 tiles per block and two
      // blocks per row: block 1 * 2 + 1 = 3, tile 1 * 5 + 2 = 7.
      const auto* link = fx.w.tile_links.find(6 / 5 * 2 + 7 / 5, 6 % 5 * 5 + 7 % 5);
      if (places == 3) {
        ASSERT_TRUE(link) << what;
        EXPECT_EQ(link->controller, Ref(To{m})) << what;
        EXPECT_EQ(mayor.base.base.base.base.pos, (formats::save::objects::Pos{7, 6, 48, 48})) << what;
        EXPECT_EQ(mayor.base.street_kind, 41) << what;
      } else {
        EXPECT_FALSE(link) << what;
      }
      // With GL4 on, the place follows the winner to the new object; with it off, the place still
      // names the old judge.
      const auto slot1 = ew::load(fx.w).slots[1];
      EXPECT_EQ(slot1, gl4_on ? m : Fx::JUDGE_A) << what;
    }
  }
}

TEST(RaceWeek, DeadCandidatesDroppedAndCivicPlacesRefilled) {
  Fx fx;
  ObjId ids[3];
  auto extra = [&](Class c) {
    const ObjId id = fx.w.add_object(c, world_fx::blank(c));
    return id;
  };
  ids[0] = extra(Class::Gang);
  ids[1] = extra(Class::Gang);
  ids[2] = extra(Class::Gang);
  fx.kill(ids[1]);
  fx.kill(Fx::MAYOR);
  fx.w.obj_mut(Fx::JUDGE_A).data.get<Class::Judge>()->candidate = 1;  // has stood
  // Four candidates, two of them dead. Dropping both leaves two, and one refill makes the count 3.
  auto s = fx.race({Fx::MAYOR, std::nullopt, ids[0], std::nullopt, ids[1], ids[2]}, 2, false);
  ew::store(fx.w, s);
  Counted rw(fx.w, {1, 2, 3, 4});
  ew::week_with(rw);
  const auto after = ew::load(fx.w);
  // The gang in place 5 moves down to 4, where the dead one was, but the gap at place 3, empty
  // from the start, stays. JUDGE_B takes the mayor's place because JUDGE_A has stood, which leaves
  // no judge for place 1.
  EXPECT_EQ(after.slots, (std::array<std::optional<ObjId>, 6>{Fx::JUDGE_B, std::nullopt, ids[0], std::nullopt,
                                                               ids[2], std::nullopt}));
  EXPECT_EQ(after.count, 3);
  EXPECT_EQ(after.week, 3);
  EXPECT_EQ(fx.judge_flag(Fx::JUDGE_B), 1);
  ASSERT_EQ(rw.asked.size(), 1u);
  EXPECT_EQ(rw.asked[0].count, 3);

  // One candidate left: no count, shares zero.
  Fx one;
  // Both judges must have stood, or place 1 would be refilled and the race would have two
  // candidates again.
  one.w.obj_mut(Fx::JUDGE_A).data.get<Class::Judge>()->candidate = 1;
  one.w.obj_mut(Fx::JUDGE_B).data.get<Class::Judge>()->candidate = 1;
  auto lone = one.race({Fx::MAYOR}, 3, false);
  lone.shares = {5, 5};
  ew::store(one.w, lone);
  Counted none(one.w, {1, 1});
  ew::week_with(none);
  EXPECT_TRUE(none.asked.empty());
  EXPECT_EQ(ew::load(one.w).shares, Shares{});
  EXPECT_EQ(ew::load(one.w).count, 1);
}

TEST(RaceWeek, RefillTakesTheFirstJudgeNotYetStood) {
  Fx fx;
  fx.w.obj_mut(Fx::JUDGE_A).data.get<Class::Judge>()->candidate = 1;
  auto s = fx.race({std::nullopt, std::nullopt, Fx::GANG_0}, 2, false);
  ew::RaceWorld rw(fx.w);
  // A successful refill does three things together: it fills the place, raises the count and sets
  // the judge's flag. That flag is what stops the same judge from being taken for place 0 below.
  ew::refill(s, rw, 1);
  EXPECT_EQ(s.slots[1], Fx::JUDGE_B);
  EXPECT_EQ(s.count, 2);
  EXPECT_EQ(fx.judge_flag(Fx::JUDGE_B), 1);
  ew::refill(s, rw, 0);  // both have stood
  EXPECT_FALSE(s.slots[0]);
  ew::refill(s, rw, 1);  // taken: unchanged
  EXPECT_EQ(s.slots[1], Fx::JUDGE_B);
}

TEST(RaceLeader, FewerThanTwoCandidatesLeadNobody) {
  Fx fx;
  auto s = fx.race({Fx::MAYOR}, 3, false);
  // The lone mayor has a share of 50, so the empty result comes from the number of candidates and
  // not from a lack of votes.
  s.shares = {50};
  ew::store(fx.w, s);
  EXPECT_EQ(ew::leader_world(fx.w), ew::Leader{});
}

// The 122nd constant, unscaled on every city size and read as unsigned.
TEST(CampaignDivisor, TheConstantWhateverTheCitySize) {
  struct Case {
    std::uint32_t width, height;
    std::int32_t value;
    std::uint32_t want;
  };
  // A constant of 0 passes through as 0, and -1 wraps to the largest 32-bit value.
  for (const auto& c : {Case{40, 32, 7, 7}, Case{80, 64, 7, 7}, Case{80, 64, 0, 0}, Case{120, 96, -1, 0xFFFFFFFFu}}) {
    Fx fx;
    fx.w.tables.constants.items[121] = c.value;
    // A neighbour with a different value, so reading one index too low would show.
    fx.w.tables.constants.items[120] = 5;
    fx.w.game.city.width = c.width;
    fx.w.game.city.height = c.height;
    EXPECT_EQ(ew::campaign_divisor(fx.w), c.want) << c.width << "x" << c.height;
  }
}

}  // namespace
