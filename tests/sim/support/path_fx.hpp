#pragma once
// Reading back a street path planned into a person's goals.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/people/goals/list.hpp"
#include "sim/world/person.hpp"

namespace path_fx {

// The walks planned in front of the last `kept` goals: "x,y kind second"
// with the last walk's target, the kind the walks carry and the largest
// second byte (only street legs carry it); "" when nothing was planned.
inline std::string planned(const sim::world::Person& p, std::size_t kept = 0) {
  namespace list = sim::people::goals::list;
  if (p.goals.size() <= kept) return "";
  const std::size_t n = p.goals.size() - kept;
  std::uint8_t second = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!list::is_walk(p.goals[i])) return base::cat("not a walk at ", i);
    second = std::max(second, p.goals[i].u8(list::PATH_SECOND));
  }
  const auto& last = p.goals[n - 1];
  const sim::world::Pos end = list::target(last);
  return base::cat(end.x, ",", end.y, " ", last.u8(list::PATH_KIND), " ", second);
}

// The goals with each stretch of walks told as one: "walk x,y kind second"
// (as planned() tells it), every other goal as "goal <kind>".
inline std::vector<std::string> runs(const sim::world::Person& p) {
  namespace list = sim::people::goals::list;
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < p.goals.size()) {
    if (!list::is_walk(p.goals[i])) {
      out.push_back(base::cat("goal ", p.goals[i].kind()));
      ++i;
      continue;
    }
    std::uint8_t second = 0;
    for (; i < p.goals.size() && list::is_walk(p.goals[i]); ++i)
      second = std::max(second, p.goals[i].u8(list::PATH_SECOND));
    const auto& last = p.goals[i - 1];
    const sim::world::Pos end = list::target(last);
    out.push_back(base::cat("walk ", end.x, ",", end.y, " ", last.u8(list::PATH_KIND), " ", second));
  }
  return out;
}

}  // namespace path_fx
