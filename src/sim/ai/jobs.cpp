/*
 * Turns the jobs queued for a computer gang into groups, sorted lists and hood assignments, and
 * runs a recruit step that places its own jobs directly with lieutenants. Groups hold indices into
 * the caller's job list; the needs derived from them drive the hand-out, whose results are
 * positions in the hood views. Sorting takes the game's random generator, so the number and order
 * of calls shape later results. The recruit step also shares the world's order serial and updates
 * the gang's goal counters.
 */
#include "sim/ai/jobs.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "base/fatal.hpp"
#include "formats/save/objects/gang.hpp"
#include "base/text.hpp"
#include "sim/ai/diplomacy.hpp"
#include "sim/ai/recruit.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/map/territory.hpp"
#include "sim/plans/checks.hpp"
#include "sim/plans/store.hpp"
#include "sim/world/probes.hpp"
#include "sim/core/arith.hpp"
#include "sim/core/rng.hpp"
#include "sim/plans/expand.hpp"
#include "sim/plans/sorts.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::jobs {

namespace {

using world::object::Class;
using world::object::ObjId;

// Crime types whose men a group counts: 0, 1, 2, 6, 7, 9, 12, 14, 15, 18,
// 19, 20, 23, 24, 26.
constexpr std::uint32_t COUNTED = 0x59CD2C7;

// The bound is tested first and keeps the shift inside the 32-bit mask. Crime 9 reads bit 9, which
// is set; crime 8 reads a clear bit.
bool counted(std::uint8_t crime) { return crime <= 26 && (COUNTED >> crime & 1) != 0; }

}  // namespace

std::vector<std::uint8_t> crime_ranks(const world::World& w) {
  std::vector<std::uint8_t> out;
  out.reserve(w.tables.crime_types.size());
  for (const auto& row : w.tables.crime_types) out.push_back(row.byte9);
  return out;
}

// Only the low byte survives, so a manpower of 0x0103 gives 3.
std::uint8_t crime_men(const world::World& w, std::uint8_t crime) {
  const auto& rows = w.tables.crime_types;
  return crime < rows.size() ? static_cast<std::uint8_t>(rows[crime].manpower & 0xFF) : 0;
}

// A group accepts orders of its node while it holds fewer than 10 men, so the last one may carry
// it past that: 9 men plus an order of 4 makes 13. The node's next order then opens a new group.
std::vector<Job> group_jobs_with(std::span<const PlanOrder> orders, std::span<const std::uint8_t> ranks, bool fix) {
  std::vector<Job> groups;
  std::int32_t w = 0;
  for (std::size_t i = 0; i < orders.size(); ++i) {
    const PlanOrder& p = orders[i];
    // An uncounted crime adds 0 men when the flag is set; otherwise it adds the w left by the last
    // counted order, whichever node that belonged to.
    if (counted(p.crime))
      w = p.men;
    else if (fix)
      w = 0;
    const std::int32_t r = rank_of(ranks, p.crime);
    std::int32_t e = 0;
    bool joined = false;
    for (Job& g : groups) {
      if (g.node != p.node) continue;
      if (g.men < 10) {
        g.orders.push_back(i);
        g.men += w;
        // The group ranks as its best order does, the lowest number winning, with the order's
        // bonus included.
        g.rank = std::min(g.rank, r + p.bonus);
        joined = true;
        break;
      }
      // Each full group of the node pushes the next one back by 4: an order of rank 5 behind two
      // full groups opens a group at 13, before any bonus.
      e += 4;
    }
    if (!joined) groups.push_back(Job{{i}, p.node, e + r + (fix ? p.bonus : 0), w});
  }
  return groups;
}

// Sorts indices against a separate key array, then moves each job once into its place, so the sort
// itself never copies the order lists.
void sort_jobs(std::vector<Job>& jobs, core::rng::GameRng& rng) {
  plans::Indexes order(jobs.size());
  std::vector<std::int32_t> key(jobs.size());
  for (std::size_t k = 0; k < jobs.size(); ++k) {
    order[k] = k;
    key[k] = jobs[k].rank;
  }
  plans::rand_sort(order, rng, key, [](const std::vector<std::int32_t>& k, std::size_t a, std::size_t b) {
    // Unsigned subtraction wraps where a signed one could overflow, which would be undefined.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(k[a]) - static_cast<std::uint32_t>(k[b]));
  });
  std::vector<Job> sorted;
  sorted.reserve(jobs.size());
  for (const std::size_t k : order) sorted.push_back(std::move(jobs[k]));
  jobs = std::move(sorted);
}

Pos ai_order_end_pos(const AiOrder& job, const world::map::Map& map, core::rng::GameRng& rng) {
  plans::Plan p = plans::Plan::make(job.crime, job.pos);
  p.men = job.men;
  if (job.area) p.area = *job.area;
  return plans::end_pos(p, map, rng);
}

// One step of x or y weighs 96 steps of sx or sy, so 2 tiles and 10 sub-steps make 202.
std::int32_t job_distance(const AiOrder& job, const Pos& h, const world::map::Map& map, core::rng::GameRng& rng) {
  const Pos e = ai_order_end_pos(job, map, rng);
  const auto dx = static_cast<std::uint32_t>((std::int32_t{e.x} - h.x) * 96 + (std::int32_t{e.sx} - h.sx));
  const auto dy = static_cast<std::uint32_t>((std::int32_t{e.y} - h.y) * 96 + (std::int32_t{e.sy} - h.sy));
  // The squares are summed modulo 2^32. A sum with the top bit set turns negative and yields 0
  // below, as happens with a lone offset of 46341.
  const auto s = static_cast<std::int32_t>(dx * dx + dy * dy);
  if (s < 0) return 0;
  return core::arith::to_i32(std::sqrt(static_cast<double>(s)));
}

std::vector<std::size_t> sorted_job_orders(world::World& w, std::uint32_t slot, std::span<const AiOrder> jobs,
                                           std::span<const std::size_t> indices, std::span<const std::uint8_t> ranks) {
  const auto* g = slot < w.gang_slots.size() && w.gang_slots[slot].gang < w.objects.size()
                      ? w.obj(w.gang_slots[slot].gang).data.get<Class::Gang>()
                      : nullptr;
  if (!g) base::fatal("internal error: entered unreachable code: gang slot holds a gang");
  const Pos home = Pos::at(g->pos_2d0.x, g->pos_2d0.y, static_cast<std::int8_t>(g->pos_2d0.sx),
                           static_cast<std::int8_t>(g->pos_2d0.sy));
  // This handle must outlive the sort, because ctx keeps only the raw pointer.
  const auto map = w.place_map_shared();
  plans::Indexes out(indices.begin(), indices.end());
  struct Ctx {
    std::span<const AiOrder> jobs;
    std::span<const std::uint8_t> ranks;
    Pos home;
    const world::map::Map* map;
  } ctx{jobs, ranks, home, map.get()};
  // Distances are computed only when ranks tie. They may draw random numbers, so computing them up
  // front would change the random sequence.
  plans::rand_sort_rng(out, w.rng, ctx, [](const Ctx& c, core::rng::GameRng& rng, std::size_t a, std::size_t b) {
    return job_order_cmp(rank_of(c.ranks, c.jobs[a].crime), rank_of(c.ranks, c.jobs[b].crime), [&] {
      // Two separate statements fix the draw order: a's distance first, then b's.
      const std::int32_t da = job_distance(c.jobs[a], c.home, *c.map, rng);
      const std::int32_t db = job_distance(c.jobs[b], c.home, *c.map, rng);
      return Distances{da, db};
    });
  });
  return out;
}

// ---- manning ----

std::int16_t job_min_men(std::span<const std::pair<std::uint8_t, std::uint8_t>> jobs) {
  std::int16_t m = 0;
  // The result is the largest men value of any single job, not a sum; an empty list gives 0.
  for (const auto& [crime, men] : jobs) m = std::max<std::int16_t>(m, men);
  return m;
}

std::vector<JobNeed> job_needs(std::span<const Job> groups, std::span<const AiOrder> jobs, bool fix) {
  std::vector<JobNeed> out;
  out.reserve(groups.size());
  for (const Job& g : groups) {
    std::vector<std::pair<std::uint8_t, std::uint8_t>> pairs;
    for (const std::size_t o : g.orders)
      if (o < jobs.size()) pairs.emplace_back(jobs[o].crime, jobs[o].men);
    const auto mp = diplomacy::job_manpower_with(0, pairs, fix);
    const auto m = static_cast<std::int16_t>(mp.men);
    // The need is capped at 10 while the quota is not: 13 men with a largest order of 4 gives need
    // 10, quota 4.
    out.push_back({m < 10 ? m : std::int16_t{10}, job_min_men(pairs), static_cast<std::uint16_t>(mp.mask)});
  }
  return out;
}

std::optional<std::size_t> lieutenant_hood(std::uint16_t mask, std::span<const hire::HoodView> views) {
  const auto n = static_cast<std::uint16_t>(1 + std::popcount(static_cast<std::uint32_t>(mask & 0x3FF)));
  std::int32_t best = -1;
  std::optional<std::size_t> chosen;
  for (std::size_t p = 0; p < views.size(); ++p) {
    const auto& v = views[p];
    if (v.busy) continue;
    std::uint32_t s = v.intelligence;
    for (std::uint32_t k = 0; k < 10; ++k)
      if (mask >> k & 1) s += v.skills[k];
    // The average of intelligence and the masked skills, plus skill 9 in full. With two mask bits,
    // intelligence 60 and skills 40 and 50 give 150 / 3 = 50; a skill 9 of 20 makes 70.
    const std::int32_t score = static_cast<std::uint16_t>(s) / n + v.skills[9];
    // The strict comparison keeps the earlier hood on a tie, and starting from -1 lets a score of
    // 0 win.
    if (score > best) {
      best = score;
      chosen = p;
    }
  }
  return chosen;
}

std::vector<JobMen> allocate_men(std::vector<JobNeed>& needs, std::span<const hire::HoodView> views) {
  std::vector<JobMen> men(needs.size());
  // Positions in views not yet handed out. scratch is rebuilt in the same order, so an index found
  // there is valid here too.
  std::vector<std::size_t> free(views.size());
  for (std::size_t i = 0; i < free.size(); ++i) free[i] = i;
  std::int64_t available = std::ranges::count_if(views, [](const hire::HoodView& v) { return !v.busy; });
  std::vector<hire::HoodView> scratch;
  const auto pick = [&](std::size_t j) {
    scratch.clear();
    for (const std::size_t f : free) scratch.push_back(views[f]);
    JobMen& m = men[j];
    // A group's first pick goes to its leader and reports success even if none was found, so
    // callers count it against the need like a member.
    if (!m.leader_tried) {
      m.leader_tried = true;
      if (const auto p = lieutenant_hood(needs[j].mask, scratch)) {
        m.leader = free[*p];
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(*p));
      }
      return true;
    }
    const auto p = hire::best_hood(needs[j].mask, scratch);
    if (!p) return false;
    m.members.push_back(free[*p]);
    free.erase(free.begin() + static_cast<std::ptrdiff_t>(*p));
    return true;
  };
  // First pass: up to each group's quota.
  for (std::size_t j = 0; j < needs.size(); ++j) {
    if (available <= 0) return men;
    if (needs[j].need <= 0) continue;
    // Need 10 with quota 4 takes a leader and three members here, leaving a need of 6 for the next
    // pass.
    while (needs[j].men > 0 && available > 0) {
      if (!pick(j)) break;
      --available;
      --needs[j].need;
      --needs[j].men;
      if (needs[j].need == 0) break;
    }
  }
  if (available <= 0) return men;
  // Second pass: laps over the first r groups still in need.
  bool progress = true;
  // Lap r gives one pick to each of the first r groups in need, which favours earlier groups: six
  // hoods over three needy groups go 3, 2, 1.
  for (std::size_t r = 1; progress && available > 0; ++r) {
    progress = false;
    std::size_t visited = 0;
    for (std::size_t j = 0; j < needs.size() && visited < r && available > 0; ++j) {
      if (needs[j].need <= 0) continue;
      ++visited;
      if (pick(j)) {
        --available;
        --needs[j].need;
        progress = true;
      }
    }
  }
  if (available <= 0) return men;
  // Third pass: sweeps over every group while they pick.
  for (bool picked = true; picked && available > 0;) {
    picked = false;
    // Needs no longer matter here, so groups skipped so far also get a leader, then members.
    for (std::size_t j = 0; j < needs.size() && available > 0; ++j)
      if (pick(j)) {
        --available;
        picked = true;
      }
  }
  return men;
}

std::vector<AiOrder> recruit_more(world::World& w, std::span<const BitGrid> areas, std::int32_t node,
                                  std::uint16_t skip) {
  std::vector<AiOrder> out;
  out.reserve(areas.size());
  for (const BitGrid& a : areas) {
    AiOrder o;
    o.area = a;
    o.node = node;
    // Each area uses up two consecutive serials, wrapping at 16 bits: 65535 is paired with 0.
    o.serial = w.order_serial;
    o.serial2 = static_cast<std::uint16_t>(w.order_serial + 1);
    o.crime = 15;
    o.men = 1;
    w.order_serial = static_cast<std::uint16_t>(w.order_serial + 2);
    out.push_back(std::move(o));
  }
  // The extra skip comes after the pairs, so three areas and a skip of 2 advance the counter by 8.
  w.order_serial = static_cast<std::uint16_t>(w.order_serial + skip);
  return out;
}

// Of 5 jobs, level 0 keeps 2, level 2 keeps 5 and other levels keep 3. Outside level 2 the result
// is at least 1 even for n = 0, so callers must compare it with the list size.
std::size_t recruit_keep(std::size_t n, std::uint8_t level) {
  if (level == 2) return n;
  const std::size_t k = level == 0 ? n / 2 : 3 * n / 4;
  return std::max<std::size_t>(k, 1);
}

std::string order_note(std::size_t place, const AiOrder& j) {
  std::string s = base::cat("jo ", place, " node=", j.node, " t=", base::hex(j.crime), " m=", j.men, " pos=", j.pos.x,
                            ",", j.pos.y, ",", static_cast<std::uint8_t>(j.pos.sx), ",",
                            static_cast<std::uint8_t>(j.pos.sy), " bonus=", j.bonus, " area=");
  if (!j.area) return s;
  std::string tiles;
  std::size_t count = 0;
  const std::uint32_t w = j.area->w;
  for (const std::size_t k : map::territory::set_bits(*j.area)) {
    // The zero test guards the divisions below, and the 64-bit product keeps w * h from wrapping.
    // Only 12 tiles are written out, but all those reached are counted.
    if (w == 0 || k >= std::uint64_t{w} * j.area->h) break;
    if (count < 12) tiles += base::cat(k % w, ",", k / w, ";");
    ++count;
  }
  return s + base::cat(w, "x", j.area->h, ":", count, ":", tiles);
}

void note_orders(const world::World& w, std::span<const AiOrder> jobs, std::span<const std::size_t> indices) {
  if (!core::draw_probe::notes_on()) return;
  core::draw_probe::note([&] { return base::cat("J n=", indices.size(), " seed=", base::hex(w.rng.state)); });
  for (std::size_t i = 0; i < indices.size(); ++i)
    if (indices[i] < jobs.size()) core::draw_probe::note([&] { return order_note(i, jobs[indices[i]]); });
}

Recruited recruit_step(world::World& w, std::uint32_t slot, std::uint16_t& serial, std::uint8_t level, bool fix) {
  constexpr std::uint8_t RECRUIT = 30;
  const ObjId gang = w.gang_slots.at(slot).gang;
  const auto record = [&]() -> formats::save::objects::person::Gang& {
    auto* g = w.obj_mut(gang).data.get<Class::Gang>();
    if (!g) base::fatal("internal error: entered unreachable code: gang slot holds a gang");
    return *g;
  };
  const auto count = [&](std::int32_t delta) {
    // The count is stored as four little-endian bytes at offset 4 * 30 = 120, so it is assembled,
    // changed and written back bytewise.
    auto& c = record().node_counts;
    std::uint32_t v = 0;
    for (std::size_t b = 0; b < 4; ++b) v |= std::uint32_t{c[4 * RECRUIT + b]} << (8 * b);
    v += static_cast<std::uint32_t>(delta);
    for (std::size_t b = 0; b < 4; ++b) c[4 * RECRUIT + b] = static_cast<std::uint8_t>(v >> (8 * b));
    return static_cast<std::int32_t>(v);
  };
  count(1);
  record().tree.kind_flags[RECRUIT] = 1;
  const auto node = static_cast<std::int32_t>(record().tree.next_number);
  // recruit_more numbers from the world's counter, so the planning's copy goes in first and is
  // read back afterwards.
  w.order_serial = serial;
  const auto found = recruit::recruit_node(w, slot);
  std::vector<AiOrder> jobs = recruit_more(w, found.areas, node, found.extra);
  serial = w.order_serial;
  Recruited out;
  out.orders = jobs.size();
  std::vector<std::size_t> all(jobs.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  // Noted before the sort, so the seed shown is the state the sort starts from.
  note_orders(w, jobs, all);
  auto list = sorted_job_orders(w, slot, jobs, all, crime_ranks(w));
  if (const std::size_t k = recruit_keep(list.size(), level); list.size() > k) list.resize(k);
  if (!list.empty()) {
    const auto lts = w.obj(gang).child_list(world::link_names::LIEUTENANTS_B);
    // The loop changes the world, so it walks a copy of the lieutenant list.
    const std::vector<ObjId> copy(lts.begin(), lts.end());
    for (const ObjId lt : copy) {
      if (list.empty()) break;
      // Each lieutenant is offered every job still listed. A placed job is erased, which brings
      // the next one to p; only a refusal advances p, leaving that job for the next lieutenant.
      for (std::size_t p = 0; p < list.size();) {
        const AiOrder& job = jobs[list[p]];
        plans::store::OrderCard card;
        card.area = job.area;
        card.serials = std::pair{job.serial, job.serial2};
        card.target_pos = job.pos;
        card.kind = job.crime;
        card.men = job.men;
        world::probes::mark_obj(0x48F860, w, lt);
        // The plan is added before the check runs and taken out again by its id if the check
        // fails.
        const auto added = plans::store::add_plan(w, lt, card, serial);
        world::probes::mark_obj(0x4917D0, w, lt);
        const auto r = plans::checks::run_check(w, gang, lt, serial);
        if (r.result) {
          list.erase(list.begin() + static_cast<std::ptrdiff_t>(p));
          out.placed += 1;
        } else {
          plans::store::remove_from(w, lt, plans::store::List::A, added.id);
          ++p;
        }
      }
    }
  }
  // The decrement stands first so that it runs in either mode. With the flag set, the kind stays
  // marked while other recruit nodes are counted.
  if (count(-1) <= 0 || !fix) record().tree.kind_flags[RECRUIT] = 0;
  return out;
}

}  // namespace sim::ai::jobs
