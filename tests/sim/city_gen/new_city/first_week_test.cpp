// The first week's tail of the new-city driver, step by step against the
// called routines run on a copy of the world.
#include "sim/city_gen/new_city/build_city.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string_view>
#include <type_traits>

#include "sim/gangs/attitudes.hpp"
#include "sim/city_gen/new_city/colours.hpp"
#include "sim/city_gen/new_city/first_books.hpp"
#include "sim/city_gen/new_city/police.hpp"
#include "sim/city_gen/new_city/save_city.hpp"
#include "sim/law/police_week/area.hpp"
#include "sim/law/police_week/detectives.hpp"
#include "sim/law/police_week/mayor.hpp"
#include "sim/law/police_week/sweep.hpp"
#include "sim/city_gen/new_city/template_fx.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/people/hoods_fx.hpp"
#include "sim/support/police_fx.hpp"
#include "sim/gangs/objects_week.hpp"
#include "sim/week/power.hpp"
#include "sim/week/tallies.hpp"
#include "synth/lot_bed.hpp"
#include "synth/saved_games.hpp"

namespace {

namespace nb = sim::city_gen::new_city::build;
namespace pw = sim::law::police_week;
namespace wt = sim::city_gen::week_tail;
using sim::world::object::Class;

// The synthetic base scene with the lot bed's looks and economics, people
// looks, face slots, a nickname count, every zero constant set to 10 and a
// table of two hood types.
sim::world::World tail_template() {
  auto t = template_fx::lot_bed_scene(true);
  EXPECT_TRUE(t);
  template_fx::add_people(*t, true);
  return std::move(*t);
}

// The fixture's lookup answers an unknown name with the step count itself, one past the last
// index, so that value is reported here together with the name that was not found.
std::size_t step_index(std::string_view name) {
  const std::size_t i = template_fx::step_index(name);
  if (i == nb::steps().size()) ADD_FAILURE() << name;
  return i;
}

// Both names are included: run_steps takes a half-open range, hence the + 1, and naming one step
// twice runs just that step. The ASSERT leaves only this helper, so a calling test goes on to its
// own checks.
void run(nb::Build& b, std::string_view first, std::string_view last) {
  ASSERT_TRUE(nb::run_steps(b, step_index(first), step_index(last) + 1)) << first;
}

// Shared by the builds and by the expected values, so that the start cash, the opponents and the
// gang slots a test passes to a routine by hand are those the driver was given.
const nb::NewGameSettings TWO_GANGS = nb::NewGameSettings::single_player(2, 0);

// A build through the police hostility drift (the site people's step
// skipped); with `police`, the police force of the people placed at the
// plan's police site as the site people's step places it.
// `cars` start cars a gang (constants 6).
nb::Build through_the_drift(bool police, const nb::NewGameSettings& s = TWO_GANGS, std::int32_t cars = 10) {
  // The constant has to be set before begin(), which takes the template by move and makes the
  // build from it.
  auto t = tail_template();
  t.tables.constants.items[6] = cars;
  auto b = nb::begin(std::move(t), 7, s, std::nullopt);
  EXPECT_TRUE(nb::run_steps(b, 0, step_index("person map and claims") + 1));
  // The police are placed between the two step ranges, in the place of the skipped step, so the
  // gangs and the drifts that follow already find them in the world.
  if (police) {
    const auto site = sim::city_gen::new_city::owners::people_sites(b.plan)[5];
    sim::city_gen::new_city::police::place_police(*b.world, *b.police_proto, b.people.policemen,
                                                  b.people.police_chief, site.first, site.second);
  }
  EXPECT_TRUE(nb::run_steps(b, step_index("gangs"), step_index("police hostility drift") + 1));
  return b;
}

// The target is worked out from the given world's own constants, so a twin gets the value that
// belongs to its tables.
sim::gangs::objects_week::AttitudeTarget agents_target(const sim::world::World& w) {
  return sim::gangs::objects_week::police_target(w.tables.constants[pw::AGENT_ATTITUDE_CONSTANT]);
}

// Gives an empty list when the world has no police object. The ids are copied into a vector of
// their own, so a caller can change the objects while walking it.
std::vector<sim::world::object::ObjId> policemen(const sim::world::World& w) {
  if (!w.lists.police) return {};
  const auto l = w.obj(*w.lists.police).child_list("type11");
  return {l.begin(), l.end()};
}

// The sizes are asserted first because the loop indexes both lists by a's size. Comparing one
// object at a time names the index that differs instead of failing on the list as a whole.
void expect_same_objects(const sim::world::World& a, const sim::world::World& b) {
  ASSERT_EQ(a.objects.size(), b.objects.size());
  for (std::size_t i = 0; i < a.objects.size(); ++i) EXPECT_EQ(a.objects[i], b.objects[i]) << i;
}

// The tests start from "auto b = with_police()" or "through(...)", which works only while a Build,
// with the world inside it, can be copied.
static_assert(std::is_copy_constructible_v<nb::Build>);

// Each prefix is built once; the tests run on copies.
const nb::Build& with_police() {
  static const nb::Build b = through_the_drift(true);
  return b;
}
// The same build with the police object's reference cleared.
const nb::Build& without_police() {
  static const nb::Build b = [] {
    auto c = with_police();
    // Only the reference goes; the police objects stay in the object list. The steps must
    // therefore decide by lists.police and not by finding policemen.
    c.world->lists.police.reset();
    return c;
  }();
  return b;
}
// Builds the prefix up to and including the named step once and keeps it. A new entry starts again
// from with_police(), not from a shorter prefix. The keys are views, so callers must pass text
// that outlives the map, as string literals do. References handed out stay valid, since std::map
// does not move its entries on insertion.
const nb::Build& through(std::string_view last) {
  static std::map<std::string_view, nb::Build> done;
  if (const auto it = done.find(last); it != done.end()) return it->second;
  auto b = with_police();
  EXPECT_TRUE(nb::run_steps(b, step_index("week map and route table"), step_index(last) + 1));
  return done.emplace(last, std::move(b)).first->second;
}

TEST(NewCityFirstWeek, PolicemenWeekOnCopiesOfTheirRecordsThenTheThirdMark) {
  auto b = with_police();
  auto twin = *b.world;
  const auto men = policemen(twin);
  ASSERT_FALSE(men.empty());
  // The place map is fetched once, before the first man's week, and serves all of them. Fetching
  // it again inside the loop would let one man's changes reach the next man's choices.
  const auto map = twin.place_map_shared();
  for (const auto id : men) {
    auto* man = twin.obj_mut(id).data.get<Class::Policeman>();
    ASSERT_NE(man, nullptr);
    // The twin's generator runs on from man to man, so the order of the police list matters: two
    // men swapped would get each other's draws.
    static_cast<void>(sim::gangs::objects_week::civilian_week_with(man->base, *map, twin.rng, agents_target(twin)));
    sim::gangs::objects_week::week_anim(man->base, twin.tables.actions);
  }
  const auto before = b.world->rng;
  run(b, "week map and route table", "policemen's week");
  expect_same_objects(*b.world, twin);
  // The build keeps its action rows in routes, while the twin's calls use the table in its own
  // world; both must end with the same rows.
  EXPECT_EQ(b.routes.rows, twin.tables.actions.rows);
  for (const auto id : men) EXPECT_EQ(b.world->obj(id).data.get<Class::Policeman>()->base.base.base.base.action, 2);
  EXPECT_EQ(b.world->rng.state, twin.rng.state);
  EXPECT_EQ(b.out.draw_marks[2], b.world->rng.state);
  // The twin calls the same routines as the driver, so a change inside them would alter both sides
  // alike. The fixed draw count and final state catch that; the later tests pin their numbers for
  // the same reason.
  EXPECT_EQ(b.world->rng.drawn - before.drawn, 2122512u);
  EXPECT_EQ(b.world->rng.state, 1145420210u);
}

TEST(NewCityFirstWeek, PatrolPlannerHandsBackTheWorldAfterTheSquads) {
  auto b = through("policemen's week");
  auto twin = *b.world;
  // The second hook fills this with a copy of the world as it stands after the squads. The planner
  // goes on working on twin after that, so the driver's result is compared with kept and not with
  // twin.
  std::optional<sim::world::World> kept;
  std::optional<pw::StationCounts> stations;
  std::array<std::uint32_t, 2> marks{};
  const auto plan = pw::patrols_week_hooks(
      twin, false,
      [&](sim::world::World& w) {
        // The first mark is read after the stations are allocated, so it includes any draws the
        // allocation makes.
        stations = pw::allocate_stations(w);
        marks[0] = w.rng.state;
      },
      [&](sim::world::World& w) {
        // Detectives come before sweep squads, as both use the one world and its generator; the
        // mark and the copy are taken only when both are done.
        static_cast<void>(pw::assign_detectives(w));
        static_cast<void>(pw::sweep_squads(w));
        marks[1] = w.rng.state;
        kept.emplace(w);
      });
  ASSERT_TRUE(plan);
  ASSERT_TRUE(kept);
  const auto before = b.world->rng;
  run(b, "patrol planner", "patrol planner");
  EXPECT_TRUE(b.patrols_replaced);
  EXPECT_EQ(b.out.patrol_plan, plan);
  EXPECT_EQ(b.out.stations, stations);
  EXPECT_EQ(b.out.patrol_marks, marks);
  EXPECT_EQ(b.world->rng.state, kept->rng.state);
  EXPECT_EQ(b.world->rng.state, marks[1]);
  expect_same_objects(*b.world, *kept);
  // Each headquarters block's first per-gang byte of its gang rises by 4.
  const auto width = static_cast<std::size_t>(kept->game.city.width);
  // A headquarters is held in tiles and a block is 5 tiles wide and high. With a city 10 blocks
  // wide, tile (7, 12) lies in block column 1 and row 2, so its index is 2 * 10 + 1 = 21.
  for (std::size_t g = 0; g < b.gang_starts.size(); ++g) {
    const auto& hq = b.gang_starts[g].hq;
    const auto i = static_cast<std::size_t>(hq.y / 5) * width + static_cast<std::size_t>(hq.x / 5);
    // The cast keeps the sum a byte, so it wraps as the stored value does: 254 + 4 is expected as
    // 2.
    EXPECT_EQ(b.world->game.city.blocks[i].presence[g], static_cast<std::uint8_t>(kept->game.city.blocks[i].presence[g] + 4));
  }
  EXPECT_EQ(b.world->rng.drawn - before.drawn, 1541u);
  EXPECT_EQ(b.world->rng.state, 3061177985u);
}

TEST(NewCityFirstWeek, AreaPatrolsAfterTheHandedBackWorldIntoThePoliceRecord) {
  auto b = through("patrol planner");
  auto twin = *b.world;
  // The twin starts from the build after the planner step, that is from the handed-back world, and
  // the routine is run on it before the driver's step is.
  const auto want = sim::city_gen::new_city::patrols::area_patrols(twin, false);
  ASSERT_TRUE(want);
  const auto before = b.world->rng;
  run(b, "area patrols", "area patrols");
  ASSERT_TRUE(b.out.area_patrols);
  EXPECT_EQ(b.out.area_patrols->assignments, want->assignments);
  EXPECT_EQ(b.out.area_patrols->states, want->states);
  EXPECT_EQ(b.out.area_patrols->wanted, want->wanted);
  EXPECT_EQ(b.world->rng.state, twin.rng.state);
  const auto* police = b.world->obj(*b.world->lists.police).data.get<Class::PoliceHead>();
  ASSERT_NE(police, nullptr);
  // The eight 32-bit words lie in the record as 32 bytes, lowest byte first. A wanted[1] of
  // 0x01020304 puts 4 into byte 4 and 1 into byte 7.
  for (std::size_t i = 0; i < 8; ++i)
    for (std::size_t k = 0; k < 4; ++k)
      EXPECT_EQ(police->wanted_totals.v[4 * i + k], static_cast<std::uint8_t>(want->wanted[i] >> (8 * k))) << i;
  // This step draws nothing, so the state is still the one the patrol planner test ends on.
  EXPECT_EQ(b.world->rng.drawn - before.drawn, 0u);
  EXPECT_EQ(b.world->rng.state, 3061177985u);
}

TEST(NewCityFirstWeek, WithoutAPoliceForceNoPlanNoPatrolsAndNoDraws) {
  auto b = without_police();
  const auto objects = b.world->objects;
  const auto before = b.world->rng;
  run(b, "week map and route table", "area patrols");
  EXPECT_FALSE(b.out.patrol_plan);
  EXPECT_FALSE(b.patrols_replaced);
  EXPECT_FALSE(b.out.area_patrols);
  // The third mark is written even when no policeman had a week; it then equals the state from
  // before the steps.
  EXPECT_EQ(b.out.draw_marks[2], before.state);
  EXPECT_EQ(b.world->rng.state, before.state);
  EXPECT_EQ(b.world->rng.drawn, before.drawn);
  EXPECT_EQ(b.world->objects, objects);
}

TEST(NewCityFirstWeek, AgentsWeekLeavesOnlyItsDrawsThenTheFourthMark) {
  auto b = through("area patrols");
  ASSERT_FALSE(b.people.agent_civilians.empty());
  auto twin = *b.world;
  const auto map = twin.place_map_shared();
  const auto fbi = sim::city_gen::new_city::owners::people_sites(b.plan)[6];
  // Each agent is built on a fresh copy of the prototype policeman's civilian part, has his week
  // and is dropped. Only the twin's generator carries over to the next agent, which is why the
  // object list must come out unchanged below.
  for (const auto& entry : b.people.agent_civilians) {
    auto copy = b.police_proto->policeman.base;
    sim::city_gen::new_city::police::apply_civilian(copy, entry, 19, fbi.first, fbi.second);
    static_cast<void>(sim::gangs::objects_week::civilian_week_with(copy, *map, twin.rng, agents_target(twin)));
  }
  const auto before = b.world->rng;
  const auto objects = b.world->objects;
  run(b, "second week map", "agents' week");
  EXPECT_EQ(b.world->objects, objects);
  EXPECT_EQ(b.world->rng.state, twin.rng.state);
  EXPECT_EQ(b.out.draw_marks[3], b.world->rng.state);
  EXPECT_EQ(b.world->rng.drawn - before.drawn, 2122628u);
  EXPECT_EQ(b.world->rng.state, 69248277u);
}

TEST(NewCityFirstWeek, SweepOfEmptyEntriesAndTheFixedRunners) {
  auto b = through("agents' week");
  // The expected length of each sweep list: the first gang's hoods and three more. The entries
  // must equal default-made ones.
  const std::size_t n = b.gang_members.front().hoods.size() + 3;
  const auto before = b.world->rng;
  run(b, "sweep lists and runners", "sweep lists and runners");
  for (const auto& list : b.sweep) EXPECT_EQ(list, std::vector<sim::law::fbi_sweep::SweepPerson>(n));
  for (const auto& list : b.runners) {
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, 28);
    EXPECT_EQ(list[0].levels, (std::array<std::uint8_t, 3>{40, 20, 40}));
    EXPECT_EQ(list[0].successes + list[0].failures, 0);
  }
  // Generator and lists are copied between the two steps: after the lists are filled and before
  // the investigation uses them. The routine then works on the copies and leaves the build's own
  // for the driver.
  auto twin_rng = b.world->rng;
  auto lists = b.sweep;
  const auto want = sim::law::fbi_sweep::fbi_investigations_rest(twin_rng, b.people.fbi_head.mark, lists,
                                                                 b.runners, {true, true, true, true});
  run(b, "investigation sweep", "investigation sweep");
  EXPECT_EQ(b.out.fbi_rest, want);
  EXPECT_EQ(b.out.fbi_rest.marked + b.out.fbi_rest.runners_passed, 0u);
  // The four runners cost a draw each only when the head's mark is 164 or more; below that they
  // add nothing to the count.
  const std::uint64_t runners = b.people.fbi_head.mark >= 164 ? 4 : 0;
  // Counted from before the lists were made: one draw, one for each entry of four lists of n, and
  // the runners' share. With 5 hoods n is 8, which gives 1 + 32 + 4 = 37 at a mark of 164.
  EXPECT_EQ(b.world->rng.drawn - before.drawn, 1 + 4 * n + runners);
  EXPECT_EQ(b.world->rng.state, twin_rng.state);
  EXPECT_EQ(b.world->rng.state, 4283974420u);
}

TEST(NewCityFirstWeek, StartCarsWeekThenTallyAndShake) {
  auto b = through("investigation sweep");
  auto twin = *b.world;
  // Cars' weeks, tally and shake run on the twin in the driver's order. They share one world and
  // one generator, so another order could give other capacities and another final state.
  const auto cars = wt::gang_start_car_weeks(twin, b.out.start_cars);
  static_cast<void>(sim::week::business_tally(twin));
  wt::capacity_shake(twin);
  const auto before = b.world->rng;
  run(b, "start cars' week", "business tally and capacity shake");
  EXPECT_EQ(b.out.start_car_weeks, cars);
  EXPECT_EQ(b.out.start_car_weeks.first, b.out.start_cars.size());
  expect_same_objects(*b.world, twin);
  EXPECT_EQ(b.world->game.economy, twin.game.economy);
  EXPECT_EQ(b.world->rng.state, twin.rng.state);
  EXPECT_EQ(b.world->rng.drawn - before.drawn, 307u);
  EXPECT_EQ(b.world->rng.state, 631279785u);
}

TEST(NewCityFirstWeek, LooksFirstBooksAndHeadquartersCentres) {
  auto b = through("business tally and capacity shake");
  auto twin = *b.world;
  // The headquarters' tiles and looks are gathered from the gang starts, one entry a gang in slot
  // order, because fill_looks takes them as a list of its own.
  std::vector<sim::city_gen::new_city::save_city::HqLook> hq;
  for (const auto& g : b.gang_starts) hq.push_back({g.hq.x, g.hq.y, g.look});
  sim::city_gen::new_city::save_city::fill_looks(twin.game.city, *b.views, hq,
                                                 sim::city_gen::new_city::lots::tile_looks(b.layer), b.seed);
  // The block weeks must come before the books are closed, since their result is an input of
  // close_first_books. The suspicion at the headquarters centres is added last.
  const auto week = wt::block_weeks(twin, b.economy);
  sim::city_gen::new_city::first_books::close_first_books(twin, b.gang_starts, b.gang_members, week, b.economy,
                                                          TWO_GANGS.start_cash, TWO_GANGS.opponents);
  nb::hq_centre_suspicion(twin, b.gang_starts, 0);
  const auto before = b.world->rng;
  run(b, "looks", "headquarters centres");
  EXPECT_EQ(b.out.block_week, week);
  EXPECT_EQ(b.world->game.city.blocks, twin.game.city.blocks);
  expect_same_objects(*b.world, twin);
  EXPECT_EQ(b.world->rng.state, twin.rng.state);
  EXPECT_EQ(b.world->rng.drawn - before.drawn, 0u);
}

TEST(NewCityFirstWeek, PlacementsLinksHistoryAndTheReturnedCity) {
  auto b = through("headquarters centres");
  auto twin = *b.world;
  namespace pop = sim::city_gen::new_city::populate;
  // Numbering starts at the count of owner tiles; the same variable goes first to the trams and
  // then to the start vehicles, so these two calls must keep their order.
  auto number = static_cast<std::uint32_t>(b.owner_tiles.size());
  pop::place_birds(twin, b.protos, b.people.birds);
  pop::place_trams(twin, b.protos, b.trams, number);
  std::vector<sim::vehicles::vehicle_start::VehicleStart> starts;
  for (const auto& v : b.vehicles) starts.push_back(v.start);
  const std::vector<std::uint8_t> none;
  const auto& parts = twin.assets->vehicle_parts ? *twin.assets->vehicle_parts : none;
  // Without a parts table, or for an index past its end, the lookup gives 0 instead of reading
  // outside the vector.
  pop::place_start_vehicles(twin, starts, number,
                            [&](std::uint16_t i) -> std::size_t { return i < parts.size() ? parts[i] : 0; });
  pop::place_furniture(twin.game.city.blocks.iter_mut(), twin.game.city.width,
                       sim::city_gen::new_city::lots::furniture(b.layer), parts);
  // Tiles are joined only after birds, trams and vehicles have been placed, so the objects made by
  // these calls are there to be joined.
  pop::join_tiles_in_creation_order(twin);
  nb::owner_refs(twin);
  sim::gangs::attitudes::mirror_columns(twin, false);
  static_cast<void>(sim::week::new_city_history(twin));
  nb::rebuild_report_block(twin, TWO_GANGS.gang_slots());
  const auto before = b.world->rng;
  run(b, "birds, trams and start vehicles", "second per-gang bytes");
  expect_same_objects(*b.world, twin);
  EXPECT_EQ(b.world->game.city.blocks, twin.game.city.blocks);
  EXPECT_EQ(b.world->game.report, twin.game.report);
  // Four slots or fewer keep the short layout: 8 records of 4 entries of 24 bytes are 768 bytes,
  // the same as 4 * 192.
  EXPECT_EQ(b.world->game.report.gang_history.size(), 4u * 192);
  EXPECT_EQ(b.world->game.report.tail_a, 1u);
  EXPECT_EQ(b.world->rng.drawn, before.drawn);
  // Copied before the last step, which empties b.world and hands the result over in b.out; the
  // starts are compared with this copy afterwards.
  const auto gang_starts = b.gang_starts;
  run(b, "return", "return");
  EXPECT_EQ(nb::steps().size(), step_index("return") + 1);
  EXPECT_FALSE(b.world);
  expect_same_objects(b.out.world, twin);
  EXPECT_EQ(b.out.gang_starts, gang_starts);
  EXPECT_EQ(b.out.plan, b.plan);
  EXPECT_EQ(b.out.people, b.people);
}

TEST(NewCityFirstWeek, SixSlotsCopyTheirHistoryEntriesAndMarkTheirStarts) {
  auto s = nb::NewGameSettings::single_player(2, 0);
  s.gang_count = 6;
  auto b = through_the_drift(true, s, 1);
  ASSERT_EQ(b.gang_starts.size(), 6u);
  run(b, "week map and route table", "second per-gang bytes");
  const auto& w = *b.world;
  const auto& h = w.game.report.gang_history;
  // More than four slots use the wide layout, 8 records of 8 entries of 24 bytes, 1536 in all.
  ASSERT_EQ(h.size(), 8u * 192);
  // Slots 4 and 5 repeat slots 0 and 1 within the same record. In record 1, slot 5 starts at 192 +
  // 120 = 312 and must equal the 24 bytes from 192 + 24 = 216.
  for (std::size_t r = 0; r < 8; ++r)
    for (std::size_t g = 4; g < 6; ++g)
      EXPECT_TRUE(std::equal(h.begin() + static_cast<std::ptrdiff_t>(r * 192 + g * 24),
                             h.begin() + static_cast<std::ptrdiff_t>(r * 192 + g * 24 + 24),
                             h.begin() + static_cast<std::ptrdiff_t>(r * 192 + (g - 4) * 24)))
          << r << " " << g;
  for (std::size_t g = 4; g < 6; ++g) {
    const auto& hq = b.gang_starts[g].hq;
    EXPECT_TRUE(sim::map::gang_bits::knows_at(w, static_cast<std::int16_t>(hq.x), static_cast<std::int16_t>(hq.y),
                                              static_cast<std::uint32_t>(g)));
  }
  // Only entries 4 and 5 are held to 2. The other six are compared with themselves, so they may
  // have any value and still print when the check fails.
  for (const auto& block : w.game.city.blocks)
    EXPECT_EQ(block.protection.v, (std::array<std::uint8_t, 8>{block.protection[0], block.protection[1], block.protection[2],
                                                         block.protection[3], 2, 2, block.protection[6], block.protection[7]}));
}

// A world of two blocks whose report block holds four gangs' records,
// entry g of record r filled with 10 r + g.
sim::world::World report_world() {
  // The records are in the short layout, 96 bytes each. Entry 3 of record 2 starts at byte 192 +
  // 72 = 264 and is filled with 23, so a misplaced copy shows by its value where it came from.
  sim::world::World w;
  w.game.city.width = 2;
  w.game.city.height = 1;
  w.game.city.blocks = formats::save::city::Blocks::from(std::vector<formats::save::city::Block>(2));
  auto& h = w.game.report.gang_history;
  h.assign(4 * 192, 0);
  for (std::size_t r = 0; r < 8; ++r)
    for (std::size_t g = 0; g < 4; ++g)
      std::fill_n(h.begin() + static_cast<std::ptrdiff_t>(r * 96 + g * 24), 24, static_cast<std::uint8_t>(10 * r + g));
  return w;
}

TEST(NewCityFirstWeek, ReportBlockAndSecondGangBytesForMoreThanFourSlots) {
  for (const std::size_t slots : {2u, 4u, 5u, 8u}) {
    SCOPED_TRACE(slots);
    auto w = report_world();
    const auto four = w.game.report.gang_history;
    nb::rebuild_report_block(w, slots);
    nb::second_gang_bytes(w, slots);
    const auto& h = w.game.report.gang_history;
    if (slots <= 4) {
      EXPECT_EQ(h, four);
    } else {
      ASSERT_EQ(h.size(), 8u * 192);
      for (std::size_t r = 0; r < 8; ++r)
        for (std::size_t g = 0; g < 8; ++g) {
          // Entries 0 to 3 keep their own fill, those from 4 up to the slot count take the entry
          // four places lower, and the rest are zero. With 5 slots, record 3 holds 30, 31, 32, 33,
          // 30, 0, 0, 0.
          const std::uint8_t want = g < 4 ? 10 * r + g : g < slots ? 10 * r + g - 4 : 0;
          // The first and the last byte of the 24 are checked, so an entry copied short or to a
          // shifted place fails.
          EXPECT_EQ(h[r * 192 + g * 24], want) << r << " " << g;
          EXPECT_EQ(h[r * 192 + g * 24 + 23], want) << r << " " << g;
        }
    }
    // The second bytes are set to 2 only from entry 4 up to the slot count, so with 2 or 4 slots
    // all eight stay 0.
    for (const auto& block : w.game.city.blocks)
      for (std::size_t g = 0; g < 8; ++g) EXPECT_EQ(block.protection[g], g >= 4 && g < slots ? 2 : 0) << g;
  }
}

}  // namespace

namespace {

// The whole driver on the hand-made template, without a clock: it reaches
// the return and hands back the world the step ranges built, with the marks
// of the world's generator along the way.
TEST(NewCityFirstWeek, WholeBuildReturnsTheCityOfTheStepRanges) {
  auto t = tail_template();
  t.tables.constants.items[6] = 1;
  // The template is copied here because the whole build below needs it again and then takes it by
  // move.
  auto steps = nb::begin(t, 7, TWO_GANGS, std::nullopt);
  // The range stops before the last step, "return", which would empty steps.world; the comparisons
  // below still need it.
  ASSERT_TRUE(nb::run_steps(steps, 0, nb::steps().size() - 1));
  const auto city = nb::build_with_clock(std::move(t), 7, TWO_GANGS, std::nullopt);
  ASSERT_TRUE(city) << city.error().debug();
  const auto& w = city->world;
  expect_same_objects(w, *steps.world);
  EXPECT_EQ(w.rng.state, steps.world->rng.state);
  EXPECT_EQ(w.game.city.blocks, steps.world->game.city.blocks);
  EXPECT_EQ(city->draw_marks, steps.out.draw_marks);
  // Each mark is the seed's word after the counted draws, on either
  // generator (marks after the drifts, the policemen's and the agents' weeks).
  EXPECT_EQ(city->draw_counts, (std::array<std::uint64_t, 4>{49016304, 49017480, 51139998, 53264163}));
  std::uint32_t word = 7;
  std::uint64_t n = 0;
  for (std::size_t m = 0; m < 4; ++m) {
    // The count runs on from mark to mark, so the word is never started again from the seed. The
    // unsigned product wraps at 32 bits as the generator does. From 7 the first word is 7 * 214013
    // + 2531011 = 4029102.
    for (; n < city->draw_counts[m]; ++n) word = word * 214013u + 2531011u;
    EXPECT_EQ(word, city->draw_marks[m]) << m;
  }
  EXPECT_EQ(city->gang_starts, steps.gang_starts);
  EXPECT_EQ(city->gang_starts.size(), TWO_GANGS.gang_slots());
  EXPECT_EQ(city->start_cars.size(), TWO_GANGS.gang_slots());
  EXPECT_TRUE(w.lists.police.has_value());
}

}  // namespace
