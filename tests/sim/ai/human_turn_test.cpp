/*
 * Checks the start of a human gang's week, from its single steps up to the whole turn. The early
 * tests set up small worlds by hand and call one step each: captives, seen ids, released
 * candidates, hostility memory and the lawyer's jobs. The later ones run human_turn, on a small
 * world and then on a generated street city, where orders, serials and random state must come out
 * the same on a second run and through the week's processing. Worlds are built afresh in each
 * test, so the order of the tests does not matter.
 */
#include "sim/ai/human_turn.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/ai/gang_ai.hpp"
#include "sim/ai/gang_ai_turn.hpp"
#include "formats/save/write.hpp"
#include "sim/lifecycle/save_out.hpp"
#include "sim/plans/store.hpp"
#include "sim/week/turn.hpp"
#include "sim/week/week_options_fx.hpp"
#include "sim/law/police_week/cleanup.hpp"
#include "sim/week/full_city_fx.hpp"
#include "sim/world/world.hpp"
#include "sim/plans/plans_fx.hpp"

namespace {

using namespace sim::ai::human_turn;
using plans_fx::Class;
using plans_fx::ObjData;
using plans_fx::Owner;
using plans_fx::World;
namespace o = formats::save::objects;
namespace p = formats::save::objects::person;

// Gives direct access to the gang record inside the world, so writes through it change the world.
// The id must be that of a gang, since the result of the lookup is dereferenced unchecked.
p::Gang& gang(World& w, ObjId g) { return *w.obj_mut(g).data.get<Class::Gang>(); }

TEST(DropReleasedCaptives, ReleasedPathsGoAndTheRestMoveUp) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  auto& g = gang(w, ids.gang);
  for (std::uint8_t i = 0; i < 5; ++i) {
    p::GangPath path;
    // The wounds value serves as a name tag: it tells which paths survived once their positions
    // have changed.
    path.wounds = i;
    path.state = i == 1 || i == 3 ? 1 : 0;
    g.paths.push_back(path);
  }
  auto& links = w.obj_mut(ids.gang).links;
  // Links address a path by its position, so they have to follow the paths. Those at 1 and 3 go
  // with their paths, and the one at 4 becomes 2 because two paths before it are gone.
  for (std::uint32_t at : {1u, 3u, 4u}) links.push_back({"paths.+0x10", {at, 0, 0}, sim::world::object::To{ids.rival}});
  links.push_back({"paths", {3, 0, 0}, sim::world::object::To{ids.rival}});  // five characters: kept as it is
  EXPECT_EQ(drop_released_captives(w, ids.gang), 2u);
  std::vector<std::uint32_t> kept;
  for (const auto& path : gang(w, ids.gang).paths) kept.push_back(path.wounds);
  EXPECT_EQ(kept, (std::vector<std::uint32_t>{0, 2, 4}));
  const auto& after = w.obj(ids.gang).links;
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].field, "paths.+0x10");
  EXPECT_EQ(after[0].at[0], 2u);
  EXPECT_EQ(after[1].at[0], 3u);
  EXPECT_EQ(drop_released_captives(w, ids.gang), 0u);
  // A hood has no captive paths to drop, so an id that is not a gang's gives zero.
  EXPECT_EQ(drop_released_captives(w, ids.hoods[0]), 0u);
}

TEST(SeenIds, OnlyTheGangsOwnUnmarkedPeople) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  w.reindex();
  auto hood = [&](ObjId id) -> p::Hood& { return *w.obj_mut(id).data.part<p::Hood>(); };
  hood(ids.hoods[1]).base.flags = 0x40;  // marked
  hood(ids.hoods[2]).base.flags = 3;     // another slot
  // Of these five ids only the first hood's counts. The whole list is emptied afterwards,
  // including the ids that had no effect.
  gang(w, ids.gang).ids = {601, 602, 603, 999, 701};
  EXPECT_EQ(seen_ids(w, ids.gang), 1u);
  EXPECT_EQ(w.obj(ids.hoods[0]).data.actor()->hostility.v[0], 32);
  EXPECT_EQ(w.obj(ids.hoods[1]).data.actor()->hostility.v[0], 0);
  EXPECT_EQ(w.obj(ids.hoods[2]).data.actor()->hostility.v[0], 0);
  EXPECT_TRUE(gang(w, ids.gang).ids.empty());
}

TEST(ReleaseCandidates, FreeUnlessTheyNameAGang) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  const ObjId a = w.add_object(Class::Hood, ObjData(plans_fx::hood_at(901, 1, 1)), Owner{ids.gang, "any"});
  const ObjId b = w.add_object(Class::Hood, ObjData(plans_fx::hood_at(902, 1, 1)), Owner{ids.gang, "any"});
  // This link is what sets b apart from a. Both leave the candidate list and both are counted, but
  // only a has its flags rewritten.
  w.obj_mut(b).links.push_back({"+0x74", {0, 0, 0}, sim::world::object::To{ids.gang}});
  w.obj_mut(a).data.part<p::HoodBase>()->flags = 0x42;
  EXPECT_EQ(sim::ai::gang_ai_turn::release_candidates(w, ids.gang), 2u);
  EXPECT_TRUE(w.obj(ids.gang).child_list("any").empty());
  // Only the low five bits change, from 2 to 15; the 0x40 bit is kept.
  EXPECT_EQ(w.obj(a).data.part<p::HoodBase>()->flags, 0x4Fu);
  EXPECT_EQ(w.obj(b).data.part<p::HoodBase>()->flags, 0u);
  EXPECT_TRUE(w.index.dirty);
}

TEST(HostilityMemory, RaisedSaturatedAndAged) {
  o::GangBytes h;
  h.v = {0, 200, 250, 120, 5, 6, 7, 8};
  // The memory is four rows of four bytes, newest first, one column for each of the first four
  // hostility values. Values 4 to 7 have no column and stay as they are.
  std::array<std::uint8_t, 16> memory = {1, 10, 0, 2,  // this week
                                         0, 50, 9, 3,  // a week ago
                                         0, 0, 0, 4,   //
                                         7, 0, 0, 5};
  sim::ai::gang_ai::apply_hostility_memory(h, memory);
  // 0 + 1 is raised to 106, then + 7; 200 + 10 + 50 stops at 255; 120 + 2 + 3 + 4 + 5.
  EXPECT_EQ(h.v, (std::array<std::uint8_t, 8>{113, 255, 255, 134, 5, 6, 7, 8}));
  // Each row moves one week back, the newest becomes zero and the oldest, 7, 0, 0, 5, falls out
  // after it has been added one last time.
  EXPECT_EQ(memory, (std::array<std::uint8_t, 16>{0, 0, 0, 0, 1, 10, 0, 2, 0, 50, 9, 3, 0, 0, 0, 4}));
}

TEST(HumanTurn, StartsEveryLiveLieutenantAndSetsTheStances) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  for (ObjId h : ids.hoods) w.obj_mut(h).data.part<p::Hood>()->base.intelligence = 40;
  w.obj_mut(ids.lt_a).data.part<p::Hood>()->weapon = 2;  // arming him takes it or hands him his stock's 10
  auto& g = gang(w, ids.gang);
  g.diplomacy_offer.v = {4, 0, 5, 1, 3, 0, 0, 0};
  // Equal starting weights make the effect of each offer visible: from 9, offer 4 leads to 22,
  // offer 0 to 2, offer 5 leaves 9 and offer 1 gives 7. The fifth weight stays 9 although its
  // offer is 3.
  g.stance_weight.v = {9, 9, 9, 9, 9, 9, 9, 9};
  // The old stance differs from the offer of 4, which shows that it is saved as the last stance
  // before the offer replaces it.
  g.stance.v[0] = 7;
  g.legal_income = 50;
  g.hostility_memory[0] = 3;
  w.gang_takings[0] = {10, 20};
  const ObjId acc = w.add_object(Class::Accountant, ObjData(p::Type1A{}), Owner{ids.gang, "t1a"});
  w.obj_mut(acc).links.push_back({"+0xF4", {0, 0, 0}, sim::world::object::To{ids.rival}});
  // Lieutenant B is dead but still in the world, so the single start expected below shows that he
  // is passed over.
  w.dead.insert(ids.lt_b);
  w.order_serial = 7;
  const Summary s = human_turn(w, 0);
  ASSERT_EQ(s.started.size(), 1u);
  EXPECT_EQ(s.started[0].second, ids.lt_a);
  EXPECT_NE(w.obj(ids.lt_a).data.part<p::Hood>()->weapon, 2);  // armed
  EXPECT_GE(w.order_serial, 9);  // lieutenant A's return order and his reschedule
  const auto& after = gang(w, ids.gang);
  // One gang slot counts as four.
  EXPECT_EQ(after.stance_weight.v, (std::array<std::uint8_t, 8>{22, 2, 9, 7, 9, 9, 9, 9}));
  EXPECT_EQ(after.last_stance.v[0], 7);
  EXPECT_EQ(after.stance.v, g.diplomacy_offer.v);
  EXPECT_EQ(after.legal_income, 0u);
  EXPECT_EQ(w.gang_takings[0], (std::array<std::int32_t, 2>{0, 0}));
  EXPECT_TRUE(w.obj(acc).links.empty());
  EXPECT_EQ(sim::plans::store::t1f(w, ids.lt_a).slots_none, false);
}

// The week's money fields start the human gang's week at zero, so that each
// week's books hold that week's money alone.
TEST(HumanTurn, TheWeeksMoneyStartsAtZero) {
  using Field = std::uint32_t p::Gang::*;
  // Pointers to members let one loop fill the fields and another check them, and the names tell
  // which field failed.
  const std::pair<Field, const char*> fields[] = {
      {&p::Gang::legal_income, "legal income"}, {&p::Gang::illegal_income, "illegal income"},
      {&p::Gang::other_income, "other income"}, {&p::Gang::wages, "wages"},
      {&p::Gang::f_500, "+0x500"},              {&p::Gang::f_504, "+0x504"},
      {&p::Gang::f_508, "+0x508"},              {&p::Gang::tax, "tax"},
      {&p::Gang::tax_paid, "tax paid"}};
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  auto& g = gang(w, ids.gang);
  std::uint32_t n = 100;
  // The values run from 100 to 108, so no field is zero before the turn and one that is missed
  // cannot pass.
  for (const auto& [field, name] : fields) g.*field = n++;
  (void)human_turn(w, 0);
  for (const auto& [field, name] : fields) EXPECT_EQ(gang(w, ids.gang).*field, 0u) << name;
}

// Builds a lawyer's job. The number is stored both as the order id, narrowed to 16 signed bits,
// and as the full job number, so a test should keep it small. Bit 0x02 of the second flag byte
// makes the job repeat every week.
p::Type1BItem job(std::uint8_t type, std::uint32_t number, bool every_week = false) {
  p::Type1BItem item;
  item.head.order_type = type;
  item.head.order_id = static_cast<std::int16_t>(number);
  item.head.bits_0c[1] = every_week ? 0x02 : 0;
  item.job_number = number;
  return item;
}

TEST(LawyerWeek, TheLastStraightJobRunsAndTheTimeIsShared) {
  plans_fx::Ids ids;
  World w = plans_fx::world(&ids);
  const ObjId lawyer = w.add_object(Class::Lawyer, ObjData(p::Type1B{}), Owner{ids.gang, "t1b"});
  // A lawyer without jobs is a valid case that drops nothing.
  EXPECT_EQ(lawyer_week(w, lawyer), 0u);
  auto& items = w.obj_mut(lawyer).data.get<Class::Lawyer>()->items;
  // Job 3 replaces job 1 because both are of type 39. Jobs 3 and 4 are queued and then dropped as
  // once-only, job 2 is queued and kept, and job 5 is kept without being queued.
  items = {job(39, 1, true), job(38, 2, true), job(39, 3), job(41, 4), job(50, 5, true)};
  w.tables.crime_types.resize(45);
  // Type 39 keeps a time of zero. The other two get half of theirs, fractions dropped: 900 gives
  // 450 and 301 gives 150. The divisor is two although three jobs are queued.
  w.tables.crime_types[38].value1 = 900;
  w.tables.crime_types[41].value1 = 301;
  // One link each for the replaced job, a job that runs once and a job that stays, to follow what
  // becomes of them.
  for (std::uint32_t k : {0u, 2u, 4u})
    w.obj_mut(lawyer).links.push_back({"items", {k, 0, 0}, sim::world::object::To{ids.rival}});
  w.obj_mut(lawyer).links.push_back({"+0x74", {0, 0, 0}, sim::world::object::To{ids.gang}});
  // The three queued jobs take 65535, 0 and 1, so the counter wraps and ends at 2.
  w.order_serial = 65535;
  // Dropped: the first 39 (a later one runs) and the two once-only jobs.
  EXPECT_EQ(lawyer_week(w, lawyer), 3u);
  const auto& routes = w.obj(lawyer).data.part<p::HoodBase>()->routes;
  std::vector<int> queued, shares;
  for (const auto& r : routes) {
    queued.push_back(r.head.order_type);
    shares.push_back(r.head.countdown);
  }
  EXPECT_EQ(queued, (std::vector<int>{38, 39, 41}));
  EXPECT_EQ(shares, (std::vector<int>{450, 0, 150}));
  EXPECT_EQ(w.order_serial, 2);
  const auto& left = w.obj(lawyer).data.get<Class::Lawyer>()->items;
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].job_number, 2u);
  // The share is written to the job that stays on the list as well as to its queued copy.
  EXPECT_EQ(left[0].head.countdown, 450);
  EXPECT_EQ(left[1].job_number, 5u);
  std::vector<std::string> links;
  for (const auto& l : w.obj(lawyer).links) links.push_back(base::cat(l.field, "@", l.at[0]));
  // The link of job 1 is gone with it. That of job 3 has moved to its queued order at route 1, and
  // that of job 5 follows its job from position 4 to 1.
  EXPECT_EQ(links, (std::vector<std::string>{"items@1", "+0x74@0", "routes_88.+0x1C@1"}));
}

// The back-to-crime job resets the gang's weeks and writes one week-report
// entry of kind 18 holding the lawyer's gang slot, with or without a gang
// link; the job then becomes the lawyer's current order at once.
TEST(LawyerWeek, BackToCrimeReportsTheLawyersGangSlot) {
  for (const bool linked : {true, false}) {
    SCOPED_TRACE(linked);
    plans_fx::Ids ids;
    World w = plans_fx::world(&ids);
    p::Type1B rec;
    rec.base.flags = 2;  // gang slot 2 in the low five bits
    const ObjId lawyer = w.add_object(Class::Lawyer, ObjData(rec), Owner{ids.gang, "t1b"});
    w.obj_mut(lawyer).data.get<Class::Lawyer>()->items = {job(42, 1)};
    // The lawyer is in the gang's "t1b" list either way. Without this link the weeks stay at 3,
    // yet the report entry is still written, since its slot comes from the flags.
    if (linked) w.obj_mut(lawyer).links.push_back({"+0x74", {0, 0, 0}, sim::world::object::To{ids.gang}});
    gang(w, ids.gang).lawyer_weeks = 3;
    // Entries already in the fixture's report would upset the count of one below.
    w.game.report.entries.clear();
    EXPECT_EQ(lawyer_week(w, lawyer), 1u);
    EXPECT_EQ(gang(w, ids.gang).lawyer_weeks, linked ? 0u : 3u);
    const auto& entries = w.game.report.entries;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, 18u);
    EXPECT_EQ(entries[0].v_04, 0u);
    const auto* byte = std::get_if<formats::save::report::Byte>(&entries[0].data);
    ASSERT_NE(byte, nullptr);
    EXPECT_EQ(byte->byte, 2);
    const auto* person = w.obj(lawyer).data.part<p::Person>();
    ASSERT_TRUE(person && person->route);
    EXPECT_EQ(person->route->head.order_type, 42);
  }
}

// Writes the world as saved-game bytes. A failed write is reported as a test failure and gives an
// empty vector, so a caller comparing two results must also check that they are not empty.
std::vector<std::uint8_t> saved(const World& w) {
  auto save = sim::lifecycle::save_out::to_save(w, {});
  auto bytes = formats::save::write::save_file(save, std::nullopt);
  EXPECT_TRUE(bytes.has_value()) << (bytes ? "" : bytes.error().display());
  return bytes ? *bytes : std::vector<std::uint8_t>{};
}

// Builds the same city on every call, which lets the tests compare separately built worlds and
// read the starting serial from a copy of its own.
World street_city() { return full_city_fx::full_city(synth::CitySize::S40x32, {}, synth::CityLevel::Street); }

// Every lieutenant's week starts: his squad (the leader his plans name)
// gets the orders of both week copies, then the return to base; the first
// lieutenant takes his car himself. The standing plans act once, so none
// stays. Two runs give the same world, written as the same saved game
// (week copies keep no head reference).
TEST(HumanTurn, TheStreetCitysGangStartsItsLieutenantsWeeks) {
  const auto run = [] {
    World w = street_city();
    const Summary s = human_turn(w, 0);
    return std::pair{std::move(w), s};
  };
  const std::uint16_t serial0 = street_city().order_serial;
  auto [w, s] = run();
  const ObjId gang = w.gang_slots[0].gang;
  const auto& hq = w.obj(gang).data.get<Class::Gang>()->pos_2d0;
  struct Expected {
    std::array<std::uint8_t, 2> kinds;  // of the week copies, in queue order
    bool car;                           // the lieutenant drives his own car
  };
  // Both lieutenants run two plans, and only the first owns a car, so both outcomes of the car
  // check occur.
  const std::array<Expected, 2> expected = {{{{0, 14}, true}, {{30, 7}, false}}};
  ASSERT_EQ(s.started.size(), w.obj(gang).child_list("t1f_a").size());
  ASSERT_EQ(s.started.size(), expected.size());
  // A week start takes one serial for the return order, one per saved plan
  // and one per order queued.
  std::uint16_t ret_serial = serial0;
  for (std::size_t l = 0; l < expected.size(); ++l) {
    SCOPED_TRACE(l);
    const auto [plans, lt] = s.started[l];
    EXPECT_EQ(plans, 2u);
    const auto& r = sim::plans::store::t1f(w, lt);
    EXPECT_FALSE(r.slots_none);
    // The standing plans are used up, while their week copies stay in the second list.
    EXPECT_TRUE(r.plans_a.empty());
    ASSERT_EQ(r.plans_b.size(), 2u);
    const auto squads = w.obj(lt).child_list("type1c");
    ASSERT_EQ(squads.size(), 1u);
    const ObjId squad = squads[0];
    EXPECT_EQ(w.obj(squad).link("+0xC0")->to(), lt);
    const auto& routes = w.obj(squad).data.part<p::HoodBase>()->routes;
    ASSERT_EQ(routes.size(), 3u);
    for (std::size_t k = 0; k < 2; ++k) {
      const auto& head = routes[k].head;
      EXPECT_EQ(head.order_type, expected[l].kinds[k]);
      // The copy is looked up by order id, so the check does not depend on the week copies being
      // stored in queue order.
      const auto copy = std::find_if(r.plans_b.begin(), r.plans_b.end(),
                                     [&](const p::Plan& pl) { return pl.head.order_id == head.order_id; });
      ASSERT_NE(copy, r.plans_b.end());
      EXPECT_EQ(copy->started, 1u);  // started
      EXPECT_EQ(copy->head.serial, head.serial);
      EXPECT_EQ(copy->head.order_type, head.order_type);
      EXPECT_EQ(copy->head.men, head.men);
      EXPECT_EQ(copy->head.pos_14, head.pos_14);
    }
    const auto& ret = routes[2].head;
    EXPECT_EQ(ret.order_type, 16);
    // The return order is last in the queue but takes the lieutenant's first serial, before his
    // plans and the other orders.
    EXPECT_EQ(ret.order_id, static_cast<std::int16_t>(ret_serial));
    EXPECT_EQ(ret.serial, ret.order_id);
    EXPECT_EQ(ret.pos_14.x, hq.x);
    EXPECT_EQ(ret.pos_14.y, hq.y);
    // Six serials for each lieutenant: one for the return, two for the plans and three for the
    // queued orders. The second lieutenant's return order is therefore serial0 + 6.
    ret_serial = static_cast<std::uint16_t>(ret_serial + 1 + 2 + 3);
    const auto cars = w.obj(lt).child_list("vehicles");
    ASSERT_EQ(cars.empty(), !expected[l].car);
    const auto car = w.obj(lt).link("+0x154");
    const std::optional<ObjId> driven = car ? car->to() : std::nullopt;
    // A lieutenant without a car must have no driving link at all.
    EXPECT_EQ(driven, cars.empty() ? std::nullopt : std::optional<ObjId>(cars[0]));
  }
  const auto [again, s2] = run();
  EXPECT_EQ(s2, s);
  // Equal random state shows that both runs made the same draws, even where a draw left no trace
  // in the objects.
  EXPECT_EQ(again.rng.state, w.rng.state);
  EXPECT_EQ(again.order_serial, w.order_serial);
  EXPECT_TRUE(again.objects == w.objects);
  const auto bytes = saved(w);
  // Two failed writes would both be empty and so compare equal.
  EXPECT_FALSE(bytes.empty());
  EXPECT_EQ(saved(again), bytes);
}

// The same start through the week's processing steps, on a city without
// police or FBI, the computer turns switched off and no goods ledgers: the
// event texts are pruned, then each human gang's turn runs, in slot order,
// as direct calls do.
TEST(HumanTurn, TheWeeksProcessingRunsTheSameStart) {
  const auto city = [] {
    World w = street_city();
    w.lists.police.reset();
    w.lists.fbi.reset();
    w.week_state.ai_switch = 0;
    return w;
  };
  World direct = city();
  (void)sim::law::police_week::prune_event_texts(direct);
  std::vector<std::uint32_t> humans;
  // The slot test comes first so that the computer_gangs table is not read beyond slot 7; slots
  // from 8 up count as human.
  for (std::uint32_t slot = 0; slot < direct.gang_count(); ++slot)
    if (slot >= 8 || direct.computer_gangs[slot] == 0) {
      (void)human_turn(direct, slot);
      humans.push_back(slot);
    }
  // Without a human gang both lists of turns would be empty and the comparison would prove
  // nothing.
  ASSERT_FALSE(humans.empty());
  World w = city();
  sim::world::WeekOptions options = week_options_fx::quiet();
  options.goods_ledgers = false;
  const auto report = sim::week::run_week_processing(w, options);
  std::vector<std::uint32_t> turns;
  for (const auto& e : report.entries)
    if (e.label == "Gang_human_turn" && e.gang) turns.push_back(*e.gang);
  EXPECT_EQ(turns, humans);
  // Matching random state and serials show that the other processing steps, as set up here, used
  // up neither.
  EXPECT_EQ(w.rng.state, direct.rng.state);
  EXPECT_EQ(w.order_serial, direct.order_serial);
  EXPECT_TRUE(w.objects == direct.objects);
}

}  // namespace
