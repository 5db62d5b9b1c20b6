#pragma once
// The jobs a computer gang's goal handlers push, and what the planning
// does with them before they become plans: grouping by goal node, the
// order of the groups and of a group's jobs, the men each group needs and
// the hoods handed out to the groups.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/ai/hire.hpp"
#include "sim/orders/order_run.hpp"
#include "sim/plans/checks.hpp"
#include "sim/plans/store.hpp"
#include "sim/world/pos.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}
namespace sim::core::rng {
struct GameRng;
}

namespace sim::ai::jobs {

using formats::save::objects::BitGrid;
using world::Pos;

// One job pushed by a goal handler.
struct AiOrder {
  std::optional<BitGrid> area;
  std::int32_t node = 0;   // the serial of the node that pushed it
  std::int32_t bonus = 0;  // the node's job tag, sign-extended
  std::uint16_t serial = 0;
  std::uint16_t serial2 = 0;  // serial + 1 for a block order
  Pos pos = Pos::none();
  std::uint8_t crime = 0;
  std::uint8_t men = 0;
  bool operator==(const AiOrder&) const = default;
};

// The order serials collected for a goal node while its handler runs.
struct SerialRecord {
  std::int32_t node = 0;
  std::vector<std::uint16_t> serials;
  bool operator==(const SerialRecord&) const = default;
};

// What the grouping reads of a job.
struct PlanOrder {
  std::int32_t node = 0;
  std::int32_t bonus = 0;
  std::uint8_t crime = 0;
  std::uint8_t men = 0;
  bool operator==(const PlanOrder&) const = default;
};
inline PlanOrder plan_order(const AiOrder& o) { return {o.node, o.bonus, o.crime, o.men}; }

// The jobs of one node for one lieutenant.
struct Job {
  std::vector<std::size_t> orders;
  std::int32_t node = 0;
  std::int32_t rank = 0;
  std::int32_t men = 0;
  bool operator==(const Job&) const = default;
};

// The rank of a crime type: its byte, 0 past the table.
inline std::uint8_t rank_of(std::span<const std::uint8_t> ranks, std::uint8_t crime) {
  return crime < ranks.size() ? ranks[crime] : 0;
}
// The ninth number of each row of the world's crime table.
std::vector<std::uint8_t> crime_ranks(const world::World& world);
// The crime table's men of the type (the low byte of its second number), 0 past the table.
std::uint8_t crime_men(const world::World& world, std::uint8_t crime);

std::vector<Job> group_jobs_with(std::span<const PlanOrder> orders, std::span<const std::uint8_t> ranks,
                                 bool fix_ga12);
inline std::vector<Job> group_jobs(std::span<const PlanOrder> orders, std::span<const std::uint8_t> ranks) {
  return group_jobs_with(orders, ranks, false);
}
// By ascending rank, with the random-pivot sort.
void sort_jobs(std::vector<Job>& jobs, core::rng::GameRng& rng);

struct Distances {
  std::int32_t a = 0, b = 0;
};
template <class D>
std::int32_t job_order_cmp(std::int32_t a, std::int32_t b, D&& distances) {
  if (a < b) return -1;
  if (a > b) return 1;
  const Distances d = distances();
  return d.a < d.b ? -1 : d.a > d.b ? 1 : 0;
}
// The distance of a job's end from the home position; may draw.
std::int32_t job_distance(const AiOrder& job, const Pos& home, const world::map::Map& map, core::rng::GameRng& rng);
std::vector<std::size_t> sorted_job_orders(world::World& world, std::uint32_t slot, std::span<const AiOrder> jobs,
                                           std::span<const std::size_t> indices, std::span<const std::uint8_t> ranks);
Pos ai_order_end_pos(const AiOrder& job, const world::map::Map& map, core::rng::GameRng& rng);

// ---- manning ----
struct JobNeed {
  std::int16_t need = 0;
  std::int16_t men = 0;  // the first pass's quota
  std::uint16_t mask = 0;
  bool operator==(const JobNeed&) const = default;
};
struct JobMen {
  std::optional<std::size_t> leader;
  std::vector<std::size_t> members;
  bool leader_tried = false;
  bool operator==(const JobMen&) const = default;
};

std::int16_t job_min_men(std::span<const std::pair<std::uint8_t, std::uint8_t>> jobs);
// The need of each group, in group order.
std::vector<JobNeed> job_needs(std::span<const Job> groups, std::span<const AiOrder> jobs, bool fix_ga2);
// Consumes the needs; one JobMen per need, positions in the views.
std::vector<JobMen> allocate_men(std::vector<JobNeed>& needs, std::span<const hire::HoodView> views);
std::optional<std::size_t> lieutenant_hood(std::uint16_t mask, std::span<const hire::HoodView> views);

// The jobs a recruit goal's areas make, numbered from the world's order serial.
std::vector<AiOrder> recruit_more(world::World& world, std::span<const BitGrid> areas, std::int32_t node,
                                  std::uint16_t skip);
// How many of n recruit jobs are kept at the level.
std::size_t recruit_keep(std::size_t n, std::uint8_t level);
// The recruit threshold of the level: 60 at level 0, else 80.
inline std::size_t recruit_threshold(std::uint8_t level) { return level == 0 ? 60 : 80; }

struct Recruited {
  std::size_t orders = 0;
  std::size_t placed = 0;
  bool operator==(const Recruited&) const = default;
};
// The recruit step: recruit jobs from the recruit goal's areas given to the
// gang's lieutenants of "t1f_b" while their checks pass; `serial` is the
// planning's copy of the order serial.
Recruited recruit_step(world::World& world, std::uint32_t slot, std::uint16_t& serial, std::uint8_t level,
                       bool fix_ga14);

// The probe notes of a list of jobs: "J" and one "jo" per job.
void note_orders(const world::World& world, std::span<const AiOrder> jobs, std::span<const std::size_t> indices);
std::string order_note(std::size_t place, const AiOrder& job);

}  // namespace sim::ai::jobs
