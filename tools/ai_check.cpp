// Answers the computer gangs' small decisions for inputs read from standard
// input, one case a line, for a check against transcriptions of their own
// (tests/e2e/ai_check.py). Each line begins with the decision's name; its
// numbers follow in the order below; the answer is one line of numbers.
//
//   group GA12 NR R... N (NODE BONUS CRIME MEN)...  -> per group "NODE RANK MEN K ORDER... ;"
//   alloc NJ (NEED MEN MASK)... NV (BUSY INT S0..S9)...  -> per job "LEADER|-1 TRIED K MEMBER... ;"
//   kept N DIFFICULTY HOODS        -> KEPT HIRE
//   wanted HOODS                   -> WANTED
//   suits INT S0..S9 MASK          -> 0|1
//   power OWN COLUMNS MODE TERR NW P0..P6 ST0..7 PW0..7 H0..7 N (SHARE DIST NW TERR PRESENT)...
//                                  -> PICKED PW0..7 H0..7
//   dip OWN COLUMNS GA1 SEED P0..P6 H0..7 DH0..7 ST0..7 NS (B0..B7)...
//                                  -> H0..7 DH0..7 ST0..7 LAST0..7 W0..7 SEED
//   man SOFAR GA2 N (CRIME MEN)... -> MEN MASK
//   weak OWN|-1 GA3 N ST... PW... OPEN... EXCL...  -> (COLUMN RANK)...
//   weap S0..S4 WANTED M N Q0..Q4 FIX  -> OUTCOME COST|-1 S0..S4 M N
//   strat C E SEED FIX             -> STRATEGY... SEED
//   rob M N SEED FIX               -> none|INDEX... SEED
//   centre W H X Y SEED            -> X Y SEED
//   gain LEVEL LIMIT VALUE K (KIND)...  -> none|KIND...
//   ring W H CX CY N (X Y)...      -> (X Y)... of the building tiles in ring order
//   elimit BUDGET                  -> LIMIT
//   patrol W H N GA23 K (X Y)...   -> per group "X,Y ... ;"
//   robsort SEED SIZE GA5 K (GROUP)...  -> none|INDEX... SEED (indexes of the picked candidates)
//   cut BW BH W H CX CY COST K (X Y)...  -> per area "X,Y ... ;" then "left N extra E"
//   pay ALLOWANCE PAID DEMANDED    -> ALLOWANCE PAID
//   skim TEMPER KEPT TAKINGS       -> PERCENT ACT (0 none, 1 let off, 2 sack, 3 kill)
//   est PRODUCT S3 S9              -> ESTIMATE
//   bprice SLOT HOSTILITY FEAR BASE SCALE  -> PRICE
//   upkeep W H K (X Y)... SLOT NW (X Y H)... NB (X Y H MARKS)... NA (A)...
//                                  -> REMOVED... ; H... ; MARKS... ; LEFT...
//   bchoice LEVEL W H K (X Y)... N (X Y TYPE HOSTILITY)...  -> INDEX|-1
#include <array>
#include <cstdint>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "sim/ai/assets.hpp"
#include "sim/ai/assets_goal.hpp"
#include "sim/ai/block_orders.hpp"
#include "sim/ai/lawyer_upkeep.hpp"
#include "sim/ai/diplomacy.hpp"
#include "sim/ai/extort.hpp"
#include "sim/ai/patrol.hpp"
#include "sim/ai/rob.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/grid.hpp"
#include "sim/ai/goals.hpp"
#include "sim/ai/hire.hpp"
#include "sim/ai/jobs.hpp"
#include "sim/core/rng.hpp"

namespace {

namespace d = sim::ai::diplomacy;
namespace g = sim::ai::goals;
namespace h = sim::ai::hire;
namespace j = sim::ai::jobs;
using formats::save::objects::BitGrid;

using sim::core::rng::GameRng;

// Takes the next number off the line. A missing or unreadable number gives 0, and since the stream
// then stays failed, so does every later read of the same line: a short line is answered as if
// padded with zeros, without an error. Callers narrow the result with a cast.
std::int64_t num(std::istringstream& in) {
  std::int64_t v = 0;
  in >> v;
  return v;
}
// Reads as many numbers as the array has elements, so the array's declared size is part of the
// line format: resizing one of the record arrays filled this way shifts every number after it.
// Values are narrowed by cast, so 300 read into a std::uint8_t becomes 44.
template <class T, std::size_t N>
void fill(std::istringstream& in, std::array<T, N>& a) {
  for (auto& v : a) v = static_cast<T>(num(in));
}
// The count n is usually itself read by num() in the argument, which happens before the call, so
// the count comes off the line ahead of the elements. It must not be negative: the callers cast it
// to std::size_t, where -1 turns into a huge size.
template <class T>
std::vector<T> list(std::istringstream& in, std::size_t n) {
  std::vector<T> v(n);
  for (auto& x : v) x = static_cast<T>(num(in));
  return v;
}
// Puts the space before each value, so it can follow a number already written without a separator.
// Widening to 64 bits makes byte elements print as numbers; a std::uint8_t sent straight to the
// stream would come out as a character.
template <class T, std::size_t N>
void put(std::ostringstream& out, const std::array<T, N>& a) {
  for (const auto& v : a) out << ' ' << static_cast<std::int64_t>(v);
}

// The set cells of a grid column by column as "X,Y ... ;".
void put_cells(std::ostringstream& out, const BitGrid& g) {
  for (std::int64_t x = 0; x < sim::world::width_of(g); ++x)
    for (std::int64_t y = 0; y < sim::world::height_of(g); ++y)
      if (sim::world::gbit(g, x, y)) out << x << ',' << y << ' ';
  // Written even when no cell is set, so an empty grid still shows up as one ";" and the number of
  // grids in an answer can be counted.
  out << "; ";
}
// The size comes from the caller, because W and H are not always right before the cells on the
// line; only K and the pairs are read here. The pairs may come in any order.
BitGrid read_cells(std::istringstream& in, std::int32_t w, std::int32_t h) {
  BitGrid g = sim::plans::galloc(w, h);
  const auto k = num(in);
  for (std::int64_t i = 0; i < k; ++i) {
    // Two declarators of one declaration are initialised left to right, so x is read before y. Two
    // num(in) calls among the arguments of one function call would have no fixed order.
    const auto x = num(in), y = num(in);
    sim::world::gset(g, x, y);
  }
  return g;
}

// One person's pay against an allowance.
struct PayWorld final : sim::ai::assets::WagesWorld {
  // The allowance, read and written through allowance() and set_allowance(); the "pay" case loads
  // it before the call and prints what is left in it.
  std::int32_t money = 0;
  // The only wage record. person() hands it out for whatever id is asked and set_paid() writes
  // into it, so a payment is seen by later reads and by the printed answer. The remaining
  // overrides answer with nobody, zero or no effect, which keeps the case down to three numbers.
  sim::ai::assets::WageSnapshot one;
  std::optional<sim::world::object::ObjId> accountant() override { return std::nullopt; }
  std::optional<sim::world::object::ObjId> lawyer() override { return std::nullopt; }
  std::int32_t allowance() override { return money; }
  void set_allowance(std::int32_t v) override { money = v; }
  std::uint8_t temper() override { return 0; }
  std::vector<sim::world::object::ObjId> list(std::uint8_t) override { return {}; }
  std::vector<sim::world::object::ObjId> sub(sim::world::object::ObjId, std::uint8_t) override { return {}; }
  sim::ai::assets::WageSnapshot person(sim::world::object::ObjId) override { return one; }
  std::pair<std::uint8_t, std::uint8_t> tile(std::uint16_t, std::uint16_t, sim::world::object::ObjId) override {
    return {0, 0};
  }
  void tile_to_gang(std::uint16_t, std::uint16_t) override {}
  void kill(sim::world::object::ObjId) override {}
  void remove(sim::world::object::ObjId) override {}
  void or_flags(sim::world::object::ObjId, std::uint32_t) override {}
  void set_paid(sim::world::object::ObjId, std::int16_t v) override { one.wage_paid = v; }
  void clear_150_bit0(sim::world::object::ObjId) override {}
  std::optional<std::uint32_t> skill_average(sim::world::object::ObjId) override { return std::nullopt; }
};

// Answers one case. Each branch takes its numbers off the line strictly in the order the header
// gives, so moving a read changes the meaning of the line. Streams, records and generators are all
// local, so nothing here carries over from one line to the next. Numbers left over at the end of a
// line are ignored, and the answer has no newline of its own.
std::string answer(const std::string& line) {
  std::istringstream in(line);
  std::string name;
  in >> name;
  std::ostringstream out;
  if (name == "group") {
    // Switches are read as numbers, and anything but 0 turns them on. "group 1 2 3 1 0" therefore
    // means switch on, two ranks (3 and 1) and no orders.
    const bool fix = num(in) != 0;
    const auto ranks = list<std::uint8_t>(in, static_cast<std::size_t>(num(in)));
    std::vector<j::PlanOrder> orders(static_cast<std::size_t>(num(in)));
    for (auto& o : orders) {
      o.node = static_cast<std::int32_t>(num(in));
      o.bonus = static_cast<std::int32_t>(num(in));
      o.crime = static_cast<std::uint8_t>(num(in));
      o.men = static_cast<std::uint8_t>(num(in));
    }
    for (const auto& grp : j::group_jobs_with(orders, ranks, fix)) {
      out << grp.node << ' ' << grp.rank << ' ' << grp.men << ' ' << grp.orders.size();
      for (const auto o : grp.orders) out << ' ' << o;
      out << " ; ";
    }
  } else if (name == "alloc") {
    std::vector<j::JobNeed> needs(static_cast<std::size_t>(num(in)));
    for (auto& n : needs) {
      n.need = static_cast<std::int16_t>(num(in));
      n.men = static_cast<std::int16_t>(num(in));
      n.mask = static_cast<std::uint16_t>(num(in));
    }
    // The second count can only be read once all the needs are consumed, since it stands right
    // behind the last MASK.
    std::vector<h::HoodView> views(static_cast<std::size_t>(num(in)));
    for (auto& v : views) {
      v.busy = num(in) != 0;
      v.intelligence = static_cast<std::uint8_t>(num(in));
      fill(in, v.skills);
    }
    for (const auto& m : j::allocate_men(needs, views)) {
      // The leader is widened to a signed 64-bit number so that both arms of the choice are signed
      // and a job without a leader prints as -1, apart from leader 0, which is a real index.
      out << (m.leader ? static_cast<std::int64_t>(*m.leader) : -1) << ' ' << m.leader_tried << ' ' << m.members.size();
      for (const auto k : m.members) out << ' ' << k;
      out << " ; ";
    }
  } else if (name == "kept") {
    const auto n = static_cast<std::uint32_t>(num(in));
    const auto diff = static_cast<std::uint8_t>(num(in));
    // The earlier inputs are held in locals and only the last is read inside the call, because the
    // order in which arguments are evaluated is unspecified. The other cases keep to the same
    // rule: no more than one num(in) in an argument list.
    const auto k = h::candidates_kept(n, diff, static_cast<std::uint32_t>(num(in)));
    out << k.kept << ' ' << k.hire;
  } else if (name == "wanted") {
    out << h::lieutenants_wanted(static_cast<std::uint32_t>(num(in)));
  } else if (name == "suits") {
    const auto intelligence = static_cast<std::uint8_t>(num(in));
    std::array<std::uint8_t, 10> s{};
    fill(in, s);
    out << h::suits_failed_orders(intelligence, s, static_cast<std::uint32_t>(num(in)));
  } else if (name == "power") {
    d::DiplomacyRecord r;
    r.own = static_cast<std::uint32_t>(num(in));
    r.columns = static_cast<std::uint32_t>(num(in));
    d::GoalSettings goals;
    goals.mode = static_cast<std::uint8_t>(num(in));
    // Territory comes before net worth here, but in the inputs further down net worth comes before
    // territory. The header has the same order, so the two must not be aligned.
    goals.territory = static_cast<std::int32_t>(num(in));
    goals.net_worth = static_cast<std::int32_t>(num(in));
    fill(in, r.personality);
    // The arrays come as stance, power, hostility here; the "dip" case reads hostility first and
    // stance last.
    fill(in, r.stance);
    fill(in, r.power);
    fill(in, r.hostility);
    std::vector<d::PowerInput> inputs(static_cast<std::size_t>(num(in)));
    for (auto& p : inputs) {
      p.share = static_cast<std::int32_t>(num(in));
      p.distance = static_cast<std::int32_t>(num(in));
      p.net_worth = static_cast<std::int32_t>(num(in));
      p.territory = static_cast<std::int32_t>(num(in));
      p.present = num(in) != 0;
    }
    // A statement of its own: the arrays printed next are to show the record as it stands after
    // the assessment, not as it was read.
    out << d::power_assessment(r, inputs, goals);
    put(out, r.power);
    put(out, r.hostility);
  } else if (name == "dip") {
    d::DiplomacyRecord r;
    r.own = static_cast<std::uint32_t>(num(in));
    r.columns = static_cast<std::uint32_t>(num(in));
    // The switch stands before the seed in this case; "strat" and "rob" have it after the seed,
    // and "robsort" has the size in between.
    const bool fix = num(in) != 0;
    GameRng rng{static_cast<std::uint32_t>(num(in))};
    fill(in, r.personality);
    fill(in, r.hostility);
    fill(in, r.diplomacy_hostility);
    fill(in, r.stance);
    std::vector<std::array<std::uint8_t, 8>> s(static_cast<std::size_t>(num(in)));
    for (auto& row : s) fill(in, row);
    d::diplomacy_week_with(r, s, rng, fix);
    // The first thing written is an array, so this answer begins with a space; a reader should
    // split on whitespace and not on single spaces.
    put(out, r.hostility);
    put(out, r.diplomacy_hostility);
    put(out, r.stance);
    put(out, r.last_stance);
    put(out, r.stance_weight);
    // The generator's state closes the answer so that a run taking a different number of draws can
    // be told apart even when the other numbers agree.
    out << ' ' << rng.state;
  } else if (name == "man") {
    const auto so_far = static_cast<std::uint16_t>(num(in));
    const bool fix = num(in) != 0;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> jobs(static_cast<std::size_t>(num(in)));
    // The names bind to the pair's own members by reference, so the assignments fill the vector.
    // CRIME goes to first and MEN to second.
    for (auto& [c, m] : jobs) {
      c = static_cast<std::uint8_t>(num(in));
      m = static_cast<std::uint8_t>(num(in));
    }
    const auto r = d::job_manpower_with(so_far, jobs, fix);
    out << r.men << ' ' << r.mask;
  } else if (name == "weak") {
    const auto own = num(in);
    const bool fix = num(in) != 0;
    const auto n = static_cast<std::size_t>(num(in));
    // Four whole lists of N follow one another, not one record per column. "weak -1 0 2 5 6 10 20
    // 1 1 0 0" has two columns: stances 5 and 6, powers 10 and 20, both open, neither excluded.
    const auto stance = list<std::uint8_t>(in, n);
    const auto power = list<std::int32_t>(in, n);
    const auto open = list<std::uint8_t>(in, n);
    const auto excluded = list<std::uint8_t>(in, n);
    // A negative OWN stands for no own column; 0 has to stay usable as a column number.
    const std::optional<std::uint32_t> o = own < 0 ? std::nullopt : std::optional<std::uint32_t>(static_cast<std::uint32_t>(own));
    for (const auto& [c, r] : d::make_them_weak_targets_with(o, stance, power, open, excluded, fix))
      out << int{c} << ' ' << int{r} << ' ';
  } else if (name == "weap") {
    g::Stocks s{};
    fill(in, s);
    const auto wanted = static_cast<std::int32_t>(num(in));
    // M and N are variables, unlike the inputs around them, because the answer repeats them, with
    // the stocks, as they stand after the purchase.
    auto m = static_cast<std::int32_t>(num(in));
    auto n = static_cast<std::int32_t>(num(in));
    g::Prices q{};
    fill(in, q);
    const bool fix = num(in) != 0;
    const auto r = g::buy_weapons(s, wanted, m, n, q, fix);
    // A cost of -1 means the result carries no cost, which differs from a cost of 0.
    out << int{r.outcome} << ' ' << r.cost.value_or(-1);
    put(out, s);
    out << ' ' << m << ' ' << n;
  } else if (name == "strat") {
    const auto c = static_cast<std::uint8_t>(num(in));
    const auto e = static_cast<std::uint8_t>(num(in));
    GameRng rng{static_cast<std::uint32_t>(num(in))};
    const bool fix = num(in) != 0;
    // The call runs once, before the first strategy is printed, so the state written after the
    // loop already includes its draws.
    for (const auto s : g::attack_strategies(c, e, rng, fix)) out << int{s} << ' ';
    out << rng.state;
  } else if (name == "rob") {
    const auto m = static_cast<std::uint32_t>(num(in));
    const auto n = static_cast<std::int32_t>(num(in));
    GameRng rng{static_cast<std::uint32_t>(num(in))};
    const bool fix = num(in) != 0;
    const auto picks = g::rob_business_picks(m, n, rng, fix);
    // No result and an empty result are kept apart: the first prints "none" before the seed, the
    // second the seed alone.
    if (!picks)
      out << "none ";
    else
      for (const auto p : *picks) out << p << ' ';
    out << rng.state;
  } else if (name == "centre") {
    const auto w = static_cast<std::int32_t>(num(in));
    // Named hh because h is the short name of the hire namespace in this file.
    const auto hh = static_cast<std::int32_t>(num(in));
    const auto x = static_cast<std::int32_t>(num(in));
    const auto y = static_cast<std::int32_t>(num(in));
    GameRng rng{static_cast<std::uint32_t>(num(in))};
    const auto [cx, cy] = g::info_search_centre_in(w, hh, x, y, rng);
    out << cx << ' ' << cy << ' ' << rng.state;
  } else if (name == "gain") {
    const auto level = static_cast<std::uint32_t>(num(in));
    const auto limit = static_cast<std::int32_t>(num(in));
    const auto value = static_cast<std::int32_t>(num(in));
    // A table of flags indexed by kind, so a kind listed twice counts once.
    std::array<std::uint8_t, 61> present{};
    // Read as std::size_t so that the bound check sees the full number: 300 is dropped, where a
    // byte would have wrapped it to 44 and marked a wrong kind. A negative number becomes huge and
    // is dropped as well.
    for (const auto k : list<std::size_t>(in, static_cast<std::size_t>(num(in))))
      if (k < present.size()) present[k] = 1;
    const auto r = g::gain_money_attempts(level, limit, value, present);
    if (!r)
      out << "none";
    else
      for (const auto k : *r) out << int{k} << ' ';
  } else if (name == "ring") {
    const auto w = static_cast<std::int32_t>(num(in)), hh = static_cast<std::int32_t>(num(in));
    const auto cx = static_cast<std::int32_t>(num(in)), cy = static_cast<std::int32_t>(num(in));
    std::vector<std::uint8_t> kinds(static_cast<std::size_t>(w) * static_cast<std::size_t>(hh), 0);
    const auto k = num(in);
    for (std::int64_t i = 0; i < k; ++i) {
      const auto x = num(in), y = num(in);
      // Tiles are stored row by row: on a map 4 wide, (3, 2) is entry 3 + 4 * 2 = 11. The index is
      // not checked, so each X must lie in 0 to W-1 and each Y in 0 to H-1.
      kinds[static_cast<std::size_t>(x + w * y)] = 1;
    }
    for (const auto& t : sim::ai::extort::ring_list(kinds, w, hh, cx, cy).tiles) out << t[0] << ' ' << t[1] << ' ';
  } else if (name == "elimit") {
    out << sim::ai::extort::extort_limit(static_cast<std::int32_t>(num(in)));
  } else if (name == "patrol") {
    const auto w = static_cast<std::int32_t>(num(in)), hh = static_cast<std::int32_t>(num(in));
    const auto n = static_cast<std::int32_t>(num(in));
    const bool ga23 = num(in) != 0;
    // N and the switch stand between the size and the cells, so the grid can only be read at this
    // point.
    const BitGrid g = read_cells(in, w, hh);
    for (const auto& group : sim::ai::patrol::patrol_orders_opt(g, n, ga23)) put_cells(out, group);
  } else if (name == "robsort") {
    GameRng rng{static_cast<std::uint32_t>(num(in))};
    const auto size = static_cast<std::int32_t>(num(in));
    const bool ga5 = num(in) != 0;
    std::vector<sim::ai::rob::RobCandidate> c(static_cast<std::size_t>(num(in)));
    for (std::size_t i = 0; i < c.size(); ++i) {
      // The candidate's index is stored as its x coordinate. The orders that come back are printed
      // by their x, which tells which candidates were picked. The field has 16 bits, so indexes
      // hold up to 32767.
      c[i].x = static_cast<std::int16_t>(i);
      c[i].group = static_cast<std::uint8_t>(num(in));
    }
    sim::ai::goal_tree::GoalNode node;
    const auto r = sim::ai::rob::rob_business(node, c, size, rng, ga5);
    if (!r)
      out << "none ";
    else
      for (const auto& o : r->orders) out << o.x << ' ';
    out << rng.state;
  } else if (name == "pay") {
    PayWorld pw;
    pw.money = static_cast<std::int32_t>(num(in));
    pw.one.wage_paid = static_cast<std::int16_t>(num(in));
    pw.one.wage_demanded = static_cast<std::int16_t>(num(in));
    // PayWorld ignores the ids it is given, so the result depends only on the three numbers just
    // read.
    sim::ai::assets::pay(pw, 1);
    out << pw.money << ' ' << pw.one.wage_paid;
  } else if (name == "skim") {
    const auto temper = static_cast<std::uint8_t>(num(in));
    const auto kept = static_cast<std::int32_t>(num(in));
    // TAKINGS, the last number of the line, is read inside this call, after TEMPER and KEPT are
    // already in locals.
    const auto p = sim::ai::assets::skim_percent(kept, static_cast<std::int32_t>(num(in)));
    out << p << ' ' << static_cast<int>(sim::ai::assets::skim_act(temper, p));
  } else if (name == "est") {
    const auto product = static_cast<std::int32_t>(num(in));
    const auto s3 = static_cast<std::uint8_t>(num(in));
    out << sim::ai::assets::squad_estimate(product, s3, static_cast<std::uint8_t>(num(in)));
  } else if (name == "bprice") {
    const auto slot = static_cast<std::uint32_t>(num(in));
    // Within this branch h is the HOSTILITY number, not the hire namespace.
    const auto h = static_cast<std::uint8_t>(num(in));
    const auto f = static_cast<std::uint8_t>(num(in));
    const auto base = static_cast<std::int32_t>(num(in));
    out << sim::ai::assets::bribe_price(slot, h, f, base, static_cast<std::int32_t>(num(in)));
  } else if (name == "upkeep") {
    const auto w = static_cast<std::int32_t>(num(in));
    const auto hh = static_cast<std::int32_t>(num(in));
    const BitGrid grid = read_cells(in, w, hh);
    const auto slot = static_cast<std::uint8_t>(num(in));
    // Watchers have three numbers each and the bribed have four; MARKS is read for the bribed
    // only, and a watcher's bribed_by keeps its default.
    std::vector<sim::ai::lawyer_upkeep::UpkeepPerson> watchers(static_cast<std::size_t>(num(in)));
    for (auto& p : watchers) {
      p.x = static_cast<std::int16_t>(num(in));
      p.y = static_cast<std::int16_t>(num(in));
      p.hostility = static_cast<std::uint8_t>(num(in));
    }
    std::vector<sim::ai::lawyer_upkeep::UpkeepPerson> bribed(static_cast<std::size_t>(num(in)));
    for (auto& p : bribed) {
      p.x = static_cast<std::int16_t>(num(in));
      p.y = static_cast<std::int16_t>(num(in));
      p.hostility = static_cast<std::uint8_t>(num(in));
      p.bribed_by = static_cast<std::int32_t>(num(in));
    }
    // Not const, since the last section of the answer prints this list again as it stands after
    // the call.
    auto assignment = list<std::size_t>(in, static_cast<std::size_t>(num(in)));
    // The call is made before the loop starts, so the hostilities, marks and assignment printed
    // below are those after the upkeep. The ";" between sections is written even when a section is
    // empty, which keeps the four apart.
    for (const auto r : sim::ai::lawyer_upkeep::lawyer_upkeep(grid, slot, watchers, bribed, assignment)) out << r << ' ';
    out << "; ";
    for (const auto& p : bribed) out << static_cast<int>(p.hostility) << ' ';
    out << "; ";
    for (const auto& p : bribed) out << p.bribed_by << ' ';
    out << "; ";
    for (const auto a : assignment) out << a << ' ';
  } else if (name == "bchoice") {
    sim::ai::routines::AssetsInput ai;
    ai.level = static_cast<std::uint8_t>(num(in));
    const auto w = static_cast<std::int32_t>(num(in));
    const auto hh = static_cast<std::int32_t>(num(in));
    // The territory's cells come before the number of people. Fields of the input that this case
    // does not set keep their defaults.
    ai.territory = read_cells(in, w, hh);
    ai.people.resize(static_cast<std::size_t>(num(in)));
    for (auto& p : ai.people) {
      p.x = static_cast<std::uint16_t>(num(in));
      p.y = static_cast<std::uint16_t>(num(in));
      p.type = static_cast<std::uint8_t>(num(in));
      p.hostility = static_cast<std::uint8_t>(num(in));
    }
    const auto pick = sim::ai::assets_goal::bribe_choice(ai);
    // Tests whether there is a pick, not its value: index 0 is a valid choice, and -1 means none.
    out << (pick ? static_cast<std::int64_t>(*pick) : -1);
  } else if (name == "cut") {
    const auto bw = static_cast<std::int32_t>(num(in)), bh = static_cast<std::int32_t>(num(in));
    const auto w = static_cast<std::int32_t>(num(in)), hh = static_cast<std::int32_t>(num(in));
    const auto cx = static_cast<std::int32_t>(num(in)), cy = static_cast<std::int32_t>(num(in));
    const auto cost = static_cast<std::uint32_t>(num(in));
    // Not const: the cells still set in this grid after the call are counted for "left".
    BitGrid g = read_cells(in, w, hh);
    // The first function passes coordinates through unchanged, so the areas come out in the grid's
    // own cells. The second prices an area.
    const auto r = sim::ai::block_orders::block_orders_counted(
        bw, bh, g, cx, cy, [](std::int32_t x, std::int32_t y) { return std::pair{x, y}; },
        [cost](const BitGrid& a) {
          std::uint32_t n = 0;
          for (std::int64_t x = 0; x < sim::world::width_of(a); ++x)
            for (std::int64_t y = 0; y < sim::world::height_of(a); ++y) n += sim::world::gbit(a, x, y) ? 1 : 0;
          // An area costs its number of set cells times COST: 3 cells at 50 make 150. The product
          // is unsigned 32-bit and wraps beyond that range.
          return n * cost;
        });
    for (const auto& a : r.areas) put_cells(out, a);
    // Counted on g itself and not worked out from the areas, so it shows what the call really left
    // there.
    std::int32_t left = 0;
    for (std::int64_t x = 0; x < w; ++x)
      for (std::int64_t y = 0; y < hh; ++y) left += sim::world::gbit(g, x, y) ? 1 : 0;
    out << "left " << left << " extra " << r.extra;
  } else {
    // An unknown name still gets an answer, so the lines after it stay paired with their cases. It
    // does not change the exit code.
    out << "unknown " << name;
  }
  return out.str();
}

}  // namespace

int main() {
  std::string line;
  // Each non-empty line gives exactly one output line, even when the answer is empty. Empty lines
  // give none, so a caller must leave them out when pairing answers with cases; a line of blanks
  // is not empty and is answered as unknown.
  while (std::getline(std::cin, line))
    if (!line.empty()) std::cout << answer(line) << '\n';
  return 0;
}
