#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "sim/core/rng.hpp"
#include "sim/economy/goods_delivery.hpp"
#include "sim/orders/business/order_business.hpp"
#include "sim/map/territory.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/order_wait.hpp"
#include "sim/orders/business/business_steps.hpp"
#include "sim/orders/recruit/recruit.hpp"
#include "sim/people/hoods.hpp"
#include "sim/people/stubs.hpp"
#include "walk_fx.hpp"

namespace {

using namespace sim::orders;
using namespace walk_fx;
namespace city = formats::save::city;
namespace rp = formats::save::report;
using formats::save::objects::GridBytes;
using SavedPos = formats::save::objects::Pos;

std::uint16_t flags_of(const Person& p) { return fl::get(*p.head); }
constexpr std::uint16_t PH1 = 1 << 10, PH2 = 2 << 10, PH3 = 3 << 10, PH4 = 4 << 10, PH5 = 5 << 10;

// The squad of gang slot 1 (the local player's) on the street city whose
// saved tiles are houses (kind byte 10) inside each block and street on its
// ring; (6, 6) is the target building.
struct Shop : Walk {
  Shop() {
    for (std::uint32_t y = 0; y < 30; ++y)
      for (std::uint32_t x = 0; x < 40; ++x) {
        const bool ring = x % 5 == 0 || x % 5 == 4 || y % 5 == 0 || y % 5 == 4;
        city_fx::tile(w, x, y).base.own_kind = ring ? 0 : 10;
      }
    w.player_gang = 1;
    w.sound_switch = 1;
  }
  void kind_at(std::int32_t x, std::int32_t y, std::uint8_t k) { city_fx::tile(w, x, y).base.own_kind = k; }
  void moment(std::uint8_t row, std::int32_t v) {
    if (w.tables.crime_types.size() <= row) w.tables.crime_types.resize(row + 1u);
    w.tables.crime_types[row].value1 = v;
  }
  std::uint8_t runs() { return w.obj(LEADER).data.part<person::Type1C>()->squad_flags & 1; }
  std::pair<std::uint32_t, std::uint32_t> last_speech() {
    const auto& s = w.sound_queues.speech.back();
    return {s.phrases & 0xFF, (s.phrases >> 16) & 0xFF};
  }
};

std::uint32_t draw1(std::uint32_t state) { return sim::core::rng::CrtRng{state}.next(); }

TEST(DonateStep, ArrivalEntryAndTheDonation) {
  Shop f;
  f.moment(8, 5);
  Person p = f.leader(8, fl::PLANNED | PH1, Pos::at(6, 6, 48, 48));
  p.head->value = 250;
  const ObjId inside = witness(f.w, 6, 6);
  business::donate_step(p, f.w, f.run);  // the way in is clear: a silent line-up
  EXPECT_EQ(flags_of(p), fl::PLANNED | PH2);
  EXPECT_TRUE(f.w.sound_queues.speech.empty());
  EXPECT_EQ(heard(f.run, inside), (Heard{{LEADER, 11}}));  // the arrival alarm at the target
  f.w.tile_people.leave(inside);  // out of the way of the entry
  business::donate_step(p, f.w, f.run);
  EXPECT_EQ(flags_of(p), fl::PLANNED | PH3);

  // The speech at the moment (no draw), the countdown, then the entry.
  struct Case {
    std::int16_t f_08;
    bool speech, done;
  };
  for (const auto& c : {Case{5, true, false}, Case{4, false, false}, Case{0, false, true}}) {
    const auto word = f.w.crt_word;
    const auto spoken = f.w.sound_queues.speech.size();
    const auto entries = f.w.game.report.entries.size();
    p.head->countdown = c.f_08;
    business::donate_step(p, f.w, f.run);
    EXPECT_EQ(f.w.crt_word, word) << c.f_08;
    EXPECT_EQ(f.w.sound_queues.speech.size(), spoken + (c.speech ? 1 : 0)) << c.f_08;
    if (c.speech) {
      EXPECT_EQ(f.last_speech(), (std::pair<std::uint32_t, std::uint32_t>{19, 63}));
    }
    EXPECT_EQ(p.head->countdown, c.done ? 0 : c.f_08 - 1) << c.f_08;
    EXPECT_EQ((flags_of(p) & fl::DONE) != 0, c.done) << c.f_08;
    ASSERT_EQ(f.w.game.report.entries.size(), entries + (c.done ? 1 : 0)) << c.f_08;
  }
  const auto& e = f.w.game.report.entries.back();
  EXPECT_EQ(e.kind, 12u);
  EXPECT_EQ(std::get<rp::ByteValue>(e.data), (rp::ByteValue{1, 250}));
}

TEST(DonateStep, ComputerSquadIsSilentAndABlockedArrivalFails) {
  // A squad of another gang than the local player's: the donation is
  // entered all the same, without speech.
  {
    Shop f;
    f.w.player_gang = 2;
    Person p = f.leader(8, PH3, Pos::at(6, 6, 48, 48));
    business::donate_step(p, f.w, f.run);
    EXPECT_TRUE(f.w.sound_queues.speech.empty());
    EXPECT_EQ(f.w.game.report.entries.size(), 1u);
  }
  // A street corner cannot be entered: phrase 4 or 5, the failure report.
  {
    Shop f;
    Person p = f.leader(8, fl::PLANNED | PH1, Pos::at(5, 5, 48, 48));
    const auto logs = f.w.logs;
    const auto word = f.w.crt_word;
    business::donate_step(p, f.w, f.run);
    EXPECT_EQ(flags_of(p), fl::PLANNED | PH1 | fl::DONE);
    EXPECT_NE(f.w.logs, logs);
    EXPECT_EQ(f.last_speech().first, 4 + draw1(word) % 2);
  }
}

TEST(SetUpAndOwnBusiness, FreePlotRunsBitAndStaying) {
  // Set up: only a free plot (kind 1) is lined up at, with phrase 23.
  for (std::uint8_t k : {std::uint8_t{1}, std::uint8_t{10}}) {
    Shop f;
    f.kind_at(6, 6, k);
    Person p = f.leader(9, PH1, Pos::at(6, 6, 48, 48));
    const auto word = f.w.crt_word;
    business::set_up_step(p, f.w, f.run);
    EXPECT_EQ(flags_of(p), k == 1 ? PH2 : PH1 | fl::DONE) << int(k);
    EXPECT_EQ(f.last_speech().first, k == 1 ? 23u : 4 + draw1(word) % 2) << int(k);
  }
  {
    Shop f;
    Person p = f.leader(9, PH2, Pos::at(6, 6, 48, 48));
    p.head->countdown = 1;
    business::set_up_step(p, f.w, f.run);
    EXPECT_EQ(p.head->countdown, 0);
    EXPECT_EQ(f.runs(), 0);
    business::set_up_step(p, f.w, f.run);
    EXPECT_EQ(flags_of(p), PH2 | fl::DONE);
    EXPECT_EQ(f.runs(), 1);
    // Done in phase 2: the gangster stays, in a squad wait.
    p.goals.clear();
    business::set_up_step(p, f.w, f.run);
    ASSERT_TRUE(p.head);
    EXPECT_EQ(p.head->order_type, 9);
    EXPECT_EQ(p.goals.front().kind(), goals::kind::STAND);
  }
  // Own business: the runs bit at every step of phase 2, and after `done`
  // the order is never left.
  {
    Shop f;
    Person p = f.leader(2, PH2, Pos::at(6, 6, 48, 48));
    p.head->countdown = 0;
    business::own_business_step(p, f.w, f.run);
    EXPECT_EQ(f.runs(), 1);
    EXPECT_EQ(flags_of(p), PH2 | fl::DONE);
    for (int i = 0; i < 3; ++i) {
      p.goals.clear();
      business::own_business_step(p, f.w, f.run);
      ASSERT_TRUE(p.head);
      EXPECT_EQ(p.head->order_type, 2);
      EXPECT_EQ(p.goals.size(), 1u);
    }
    Person q = f.leader(2, PH1, Pos::at(6, 6, 48, 48));
    business::own_business_step(q, f.w, f.run);
    EXPECT_EQ(flags_of(q), PH2);
    EXPECT_EQ(f.last_speech().first, 22u);
  }
}

// The docks at (6, 6), whose own column and row are (1, 1); a truck (object
// 6) of gang slot 1 waits there with a load for (11, 12).
struct Docks : Shop {
  ObjId truck = 0;
  sim::people::Stubs notes;
  Docks() {
    kind_at(6, 6, 6);
    city_fx::tile(w, 6, 6).base.own_x = 1;
    city_fx::tile(w, 6, 6).base.own_y = 1;
    truck = w.add_object(Class::Truck, world_fx::obj(Class::Truck, 5).data);
    run.stubs = &notes;
  }
  void waiting() { w.gang_slots[1].deliveries = {{truck, {1, 1, 11, 12}, economy_export(), 4}}; }
  static std::uint8_t economy_export() { return sim::economy::goods_delivery::EXPORT; }
};

TEST(ExportStep, DocksVehicleAndTheEnd) {
  // Not the docks: phrase 4 or 5, done, the failure report.
  {
    Docks f;
    f.kind_at(6, 6, 10);
    Person p = f.leader(31, fl::PLANNED, Pos::at(6, 6, 48, 48));
    const auto logs = f.w.logs;
    business::export_step(p, f.w, f.run);
    EXPECT_EQ(flags_of(p), fl::PLANNED | fl::DONE);
    EXPECT_NE(f.w.logs, logs);
  }
  // At the docks without a waiting vehicle: the note, the order fails.
  {
    Docks f;
    Person p = f.leader(31, fl::PLANNED | PH1, Pos::at(6, 6, 48, 48));
    const auto logs = f.w.logs;
    business::export_step(p, f.w, f.run);
    EXPECT_EQ(f.notes.count("export: no delivery vehicle at the docks (original crashes, GD1: order fails)"), 1u);
    EXPECT_EQ(flags_of(p), fl::PLANNED | PH1 | fl::DONE);
    EXPECT_NE(f.w.logs, logs);
  }
  // With the truck: taken without a note, the destination, the drive, phase 2.
  {
    Docks f;
    f.waiting();
    Person p = f.leader(31, PH1, Pos::at(6, 6, 48, 48));
    business::export_step(p, f.w, f.run);
    EXPECT_EQ(f.notes.counts, (std::map<std::string, std::uint64_t, std::less<>>{}));
    EXPECT_EQ(p.head->pos_14, (SavedPos{11, 12, 48, 48}));
    EXPECT_EQ(fl::phase_of(flags_of(p)), 2);
    EXPECT_EQ(f.last_speech().first, 20u);
    EXPECT_EQ(sim::orders::order_state::linked(f.w, p.id, "+0x154"), f.truck);
  }
}

TEST(ExportStep, ArrivingWithoutACarSpeaksButFails) {
  Docks f;
  Person p = f.leader(31, fl::PLANNED | PH2, Pos::at(11, 12, 48, 48));
  const auto logs = f.w.logs;
  business::export_step(p, f.w, f.run);
  EXPECT_EQ(f.notes.count("export: no car +0x154 in phase 2 (original reads NULL)"), 1u);
  EXPECT_EQ(f.last_speech().first, 21u);
  EXPECT_EQ(flags_of(p), fl::PLANNED | PH2 | fl::DONE);  // not phase 3: no export is counted
  EXPECT_NE(f.w.logs, logs);
}

// ---- recruiting ----

// A candidate hood (object 7) standing at (12, 12) with loyalty and a
// hostility toward slot 1 given by the case.
struct Recruit : Shop {
  ObjId cand = 0;
  sim::people::Stubs notes;
  Recruit() {
    run.stubs = &notes;
    Object o = world_fx::person(Class::Hood, 12, 12);
    o.data.entity()->kind = 0x1D;
    o.data.part<person::HoodBase>()->flags = 15;
    cand = w.add_object(Class::Hood, o.data);
    w.obj_mut(LEADER).data.part<person::HoodBase>()->intelligence = 100;  // w = 178
  }
  void toward(std::uint8_t loyalty, std::uint8_t hostility, bool in_gang) {
    w.obj_mut(cand).data.part<person::HoodBase>()->loyalty = loyalty;
    w.obj_mut(cand).data.actor()->hostility[1] = hostility;
    if (in_gang) w.obj_mut(cand).links.push_back(world_fx::link("+0x74", To{GANG}));
  }
  Person with_candidate(std::uint16_t flags) {
    w.obj_mut(LEADER).links.push_back(world_fx::link("route.+0x1C", To{cand}));
    return leader(15, flags, Pos::at(12, 12, 48, 48));
  }
};

TEST(RecruitStep, CandidateOfferByLoyaltyAndHostility) {
  struct Case {
    std::uint8_t loyalty, hostility;
    bool in_gang, accepts;
  };
  // Loyalty counts only for someone in a gang; m + o below 128 + 100 / 2.
  for (const auto& c : {Case{0, 0, false, true}, Case{200, 177, false, true}, Case{100, 77, true, true},
                        Case{100, 78, true, false}, Case{0, 178, false, false}}) {
    Recruit f;
    f.toward(c.loyalty, c.hostility, c.in_gang);
    Person p = f.with_candidate(fl::PLANNED | PH1);
    const auto logs = f.w.logs;
    const auto word = f.w.crt_word;
    recruit::recruit_step(p, f.w, f.run);
    const auto tag = base::cat(int(c.loyalty), " ", int(c.hostility));
    EXPECT_EQ(f.last_speech(), (std::pair<std::uint32_t, std::uint32_t>{13, c.accepts ? 49 + draw1(word) % 3
                                                                                    : 67 + draw1(word) % 2}))
        << tag;
    EXPECT_EQ((flags_of(p) & fl::DONE) != 0, true) << tag;
    EXPECT_EQ(f.w.logs != logs, !c.accepts) << tag;
    const auto any = f.w.obj(GANG).child_list("any");
    EXPECT_EQ(std::find(any.begin(), any.end(), f.cand) != any.end(), c.accepts) << tag;
    const std::uint32_t marks = f.w.obj(f.cand).data.part<person::HoodBase>()->flags & 0x300000;
    EXPECT_EQ(marks, c.accepts ? 0x100000u : 0u) << tag;
  }
}

TEST(RecruitStep, AcceptedCandidateAndEveryoneWalkOutAndBack) {
  Recruit f;
  Person p = f.with_candidate(PH1);
  const auto rng = f.w.rng;
  recruit::recruit_step(p, f.w, f.run);
  EXPECT_EQ(flags_of(p), PH2 | fl::DONE);
  // The recruiter, his three members and the candidate: two paths each, the
  // way out to a spot planned last so that it comes first, the watch between.
  for (ObjId id : {LEADER, 1u, 2u, 3u, f.cand}) {
    const Person q = id == LEADER ? p : f.load(id);
    const sim::world::Pos home = sim::world::Pos::from_saved(q.pos);
    const auto r = path_fx::runs(q);
    ASSERT_GE(r.size(), 3u) << id;
    EXPECT_TRUE(r[0].starts_with("walk ") && r[0].ends_with(" 1 0")) << id << r[0];
    EXPECT_EQ(r[1], base::cat("goal ", goals::kind::WATCH)) << id;
    EXPECT_EQ(r[2], base::cat("walk ", home.x, ",", home.y, " 1 0")) << id;
  }
  EXPECT_NE(f.w.rng, rng);
  const auto watch = std::find_if(p.goals.begin(), p.goals.end(),
                                  [](const auto& g) { return g.kind() == goals::kind::WATCH; });
  ASSERT_NE(watch, p.goals.end());
  EXPECT_EQ(watch->u16(8), 300);
  EXPECT_EQ(watch->u32(12), f.cand + 1);
  // The person-found entry of the candidate.
  ASSERT_FALSE(f.w.game.report.entries.empty());
  EXPECT_EQ(f.w.game.report.entries.back().kind, 1u);
}

TEST(RecruitStep, RemovedCandidateSearchesAndTheRingOrder) {
  // The candidate's slot is removed: the order searches its area. Of the
  // buildings of ring 1 around (12, 12), the axis tiles come first, the
  // corners last; only kinds 3 and 9 are searched.
  struct Case {
    std::vector<std::pair<int, int>> shops;
    SavedPos want;
  };
  for (const auto& c : {Case{{{13, 13}, {12, 11}}, {12, 11, 48, 48}}, Case{{{13, 13}, {11, 12}}, {11, 12, 48, 48}},
                        Case{{{13, 13}}, {13, 13, 48, 48}}, Case{{}, {12, 12, 48, 48}}}) {
    Recruit f;
    Person p = f.with_candidate(0);
    f.w.dead.insert(f.cand);
    p.pos = {12, 12, 48, 48};
    p.head->grid_28 = {40, 30, GridBytes(std::vector<std::uint8_t>(150, 0xFF))};
    for (const auto& [x, y] : c.shops) f.kind_at(x, y, 9);
    recruit::recruit_step(p, f.w, f.run);
    EXPECT_EQ(p.head->pos_14, c.want) << c.want.x << "," << c.want.y;
    EXPECT_EQ(flags_of(p), c.shops.empty() ? PH5 | fl::DONE : PH1) << c.want.x << "," << c.want.y;
  }
}

// Without the week's recruit terms every candidate of the building (an
// accountant, a lawyer or a hood without a gang, with abilities) is refused
// and noted, nobody signs up, the recruiter says phrase 67 with its draw and
// lingers. A civilian and a hood of a gang are not candidates.
TEST(RecruitStep, SearchingSignsNobodyUpAndLingers) {
  Recruit f;
  f.kind_at(6, 6, 9);
  std::vector<ObjId> street;
  for (int i = 0; i < 8; ++i) {
    const Class cls = i == 0 ? Class::Civilian : Class::Hood;
    Object o = world_fx::person(cls, 6, 6);
    o.data.entity()->kind = i == 0 ? 15 : 0x1D;
    if (auto* hb = o.data.part<person::HoodBase>()) hb->flags = i == 7 ? 2 : 15;
    const ObjId id = f.w.add_object(cls, o.data);
    f.w.tile_people.join(id, 6, 6);
    f.w.list_add_unique(5, id);
    street.push_back(id);
  }
  const auto list5 = f.w.lists.rows[5];
  Person p = f.leader(15, PH3, Pos::at(6, 6, 48, 48));
  p.head->grid_28 = {40, 30, GridBytes(std::vector<std::uint8_t>(150, 0xFF))};
  const auto word = f.w.crt_word;
  const auto rng = f.w.rng;
  recruit::recruit_step(p, f.w, f.run);
  EXPECT_EQ(f.notes.count(recruit::NOTE_NO_RECRUIT_TERMS), 6u);
  EXPECT_EQ(p.head->value, 0u);
  EXPECT_EQ(flags_of(p), PH4);
  EXPECT_EQ(f.last_speech(), (std::pair<std::uint32_t, std::uint32_t>{13, 67 + draw1(word) % 2}));
  EXPECT_EQ(f.w.rng, rng);
  for (ObjId id : street) {
    const auto* hb = f.w.obj(id).data.part<person::HoodBase>();
    if (hb) { EXPECT_EQ(hb->flags & 0x1F, id == street.back() ? 2u : 15u) << id; }
  }
  EXPECT_TRUE(f.w.obj(GANG).child_list("any").empty());
  EXPECT_EQ(f.w.lists.rows[5], list5);
  // Phase 4: the countdown, then the tile's bit goes and the wait is set.
  f.moment(15, 40);
  p.head->countdown = 1;
  recruit::recruit_step(p, f.w, f.run);
  EXPECT_EQ(p.head->countdown, 0);
  recruit::recruit_step(p, f.w, f.run);
  EXPECT_EQ(flags_of(p), 0);
  EXPECT_EQ(p.head->countdown, 40);
  EXPECT_FALSE(sim::map::territory::cell(p.head->grid_28, 6, 6));
  EXPECT_TRUE(sim::map::territory::cell(p.head->grid_28, 7, 6));
}

// With the week's terms the free people of the building are weighed in
// their order against them, with the recruiter's intelligence (100) and his
// gang's size (1): up to five who accept sign up for his gang, and he says
// phrase 49 with one draw of the speech word; nobody accepting, phrase 67.
// The world's generator is not drawn.
TEST(RecruitStep, SearchingSignsUpFiveWhoAccept) {
  struct Free {
    Class cls;
    std::uint8_t type, slot, intelligence, hostility;
    std::array<std::uint8_t, 10> skills;
  };
  const auto even = [](std::uint8_t v) {
    std::array<std::uint8_t, 10> a{};
    a.fill(v);
    return a;
  };
  std::array<std::uint8_t, 10> one_42{};
  one_42[3] = 42;
  const Free people[] = {
      {Class::Civilian, 15, 15, 0, 0, {}},              // 0: not a candidate
      {Class::Hood, 0x1D, 15, 0, 0, even(20)},          // 1: best 20, average 18
      {Class::Hood, 0x1D, 15, 0, 0, one_42},            // 2: best 42
      {Class::Hood, 0x1D, 15, 4, 0, even(35)},          // 3: best 35, average 31
      {Class::Hood, 0x1D, 15, 0, 0, even(36)},          // 4: best 36, average 32
      {Class::Lawyer, 0x1B, 15, 124, 0, {}},            // 5: 31
      {Class::Lawyer, 0x1B, 15, 128, 0, {}},            // 6: 32
      {Class::Hood, 0x1D, 15, 0, 179, even(10)},        // 7: too hostile (above 128 + 100 / 2)
      {Class::Hood, 0x1D, 2, 0, 0, even(10)},           // 8: of another gang
      {Class::Accountant, 0x1A, 15, 40, 0, {}},         // 9: 10
      {Class::Hood, 0x1D, 15, 0, 0, even(5)},           // 10
      {Class::Hood, 0x1D, 15, 0, 0, even(6)},           // 11
  };
  struct Case {
    sim::world::RecruitTerms terms;
    std::vector<std::size_t> signed_up;
  };
  // A hood's best ability at most (t0 + 100) / 4 and t2 + 1, everyone's
  // average at most t1 + 1; the sixth who would accept stays free.
  for (const auto& c : {Case{{100, 30, 40}, {1, 3, 5, 9, 10}}, Case{{0, 30, 40}, {1, 5, 9, 10, 11}},
                        Case{{100, -10, 40}, {}}}) {
    Recruit f;
    f.kind_at(6, 6, 9);
    std::vector<ObjId> ids;
    for (const Free& fr : people) {
      Object o = world_fx::person(fr.cls, 6, 6);
      o.data.entity()->kind = fr.type;
      if (auto* hb = o.data.part<person::HoodBase>()) {
        hb->flags = fr.slot;
        hb->intelligence = fr.intelligence;
      }
      if (auto* h = o.data.part<person::Hood>()) h->skills = fr.skills;
      if (auto* a = o.data.actor()) a->hostility[1] = fr.hostility;
      const ObjId id = f.w.add_object(fr.cls, o.data);
      f.w.list_add_unique(5, id);
      ids.push_back(id);
    }
    // The last to join a tile is its first person: the tile lists them in
    // the table's order.
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) f.w.tile_people.join(*id, 6, 6);
    ASSERT_EQ(f.w.tile_people.at(6, 6).front(), ids.front());
    f.w.recruit_terms = c.terms;
    Person p = f.leader(15, PH3, Pos::at(6, 6, 48, 48));
    p.head->grid_28 = {40, 30, GridBytes(std::vector<std::uint8_t>(150, 0xFF))};
    const auto word = f.w.crt_word;
    const auto rng = f.w.rng;
    recruit::recruit_step(p, f.w, f.run);
    const auto tag = base::cat(c.terms.t0, " ", c.terms.t1, " ", c.terms.t2);
    std::vector<ObjId> want;
    for (std::size_t i : c.signed_up) want.push_back(ids[i]);
    const auto any = f.w.obj(GANG).child_list("any");
    EXPECT_EQ(std::vector<ObjId>(any.begin(), any.end()), want) << tag;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const bool in = std::ranges::find(c.signed_up, i) != c.signed_up.end();
      if (const auto* hb = f.w.obj(ids[i]).data.part<person::HoodBase>()) {
        EXPECT_EQ(hb->flags & 0x1F, in ? 1u : people[i].slot) << tag << " " << i;
      }
      EXPECT_EQ(std::ranges::find(f.w.lists.rows[5], ids[i]) != f.w.lists.rows[5].end(), !in) << tag << " " << i;
    }
    EXPECT_EQ(p.head->value, c.signed_up.size()) << tag;
    EXPECT_EQ(flags_of(p), PH4) << tag;
    const std::uint32_t phrase = c.signed_up.empty() ? 67 + draw1(word) % 2 : 49 + draw1(word) % 3;
    EXPECT_EQ(f.last_speech(), (std::pair<std::uint32_t, std::uint32_t>{13, phrase})) << tag;
    sim::core::rng::CrtRng once{word};
    (void)once.next();
    EXPECT_EQ(f.w.crt_word, once.state) << tag;  // the one draw of the answer's variant
    EXPECT_EQ(f.w.rng, rng) << tag;
    EXPECT_EQ(f.notes.count(recruit::NOTE_NO_RECRUIT_TERMS), 0u) << tag;
  }
}

TEST(RecruitStep, RivalHeldOrBlockedBuildingsAreSkipped) {
  // A rival gangster controls the building: skipped without a word.
  for (bool rival : {true, false}) {
    Recruit f;
    f.kind_at(6, 6, 9);
    if (rival) {
      Object o = world_fx::person(Class::Gangster, 6, 6);
      o.data.entity()->kind = 0x1C;
      o.data.part<person::HoodBase>()->flags = 2;
      const ObjId r = f.w.add_object(Class::Gangster, o.data);
      f.w.tile_links = {};
      f.w.tile_links.push_link({9, 6, To{r}, {}});
    }
    Person p = f.leader(15, PH1, Pos::at(6, 6, 48, 48));
    p.head->grid_28 = {40, 30, GridBytes(std::vector<std::uint8_t>(150, 0xFF))};
    recruit::recruit_step(p, f.w, f.run);
    EXPECT_EQ(flags_of(p), rival ? 0 : PH2) << rival;
    EXPECT_TRUE(f.w.sound_queues.speech.empty()) << rival;
    EXPECT_EQ(sim::map::territory::cell(p.head->grid_28, 6, 6), !rival) << rival;
  }
  // A street corner: phrase 4 or 5 and the next building.
  Recruit f;
  Person p = f.leader(15, PH1, Pos::at(5, 5, 48, 48));
  p.head->grid_28 = {40, 30, GridBytes(std::vector<std::uint8_t>(150, 0xFF))};
  const auto word = f.w.crt_word;
  recruit::recruit_step(p, f.w, f.run);
  EXPECT_EQ(flags_of(p), 0);
  EXPECT_EQ(f.last_speech().first, 4 + draw1(word) % 2);
  EXPECT_FALSE(sim::map::territory::cell(p.head->grid_28, 5, 5));
}

}  // namespace
