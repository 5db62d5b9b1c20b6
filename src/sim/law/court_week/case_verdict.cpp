/*
 * Finds the live crime event behind a saved case, has the trial rules judge it, and links the
 * judge picked from the attorney row to the event.
 */
#include "sim/law/court_week/case_verdict.hpp"

#include "sim/law/court_week/cases.hpp"
#include "sim/law/court_week/linked.hpp"
#include "sim/world/world.hpp"

namespace sim::law::court_week {

namespace {

constexpr std::size_t ATTORNEYS = 10;

}  // namespace

std::uint8_t case_verdict(world::World& w, std::size_t index) {
  const auto event = case_event(w, index);
  if (!event) return 1;
  // `judges` is built in this order, so `r.judge` indexes both lists.
  const std::vector<world::object::ObjId> ids = w.lists.rows[ATTORNEYS];
  const auto judges = judges_of(w, ids);
  const trial::VerdictResult r = trial::verdict(verdict_facts(w, *event), judges, trial::Options{}, w.rng);
  if (r.from_list) record_judge(w, *event, ids[r.judge]);
  return r.verdict;
}

}  // namespace sim::law::court_week
