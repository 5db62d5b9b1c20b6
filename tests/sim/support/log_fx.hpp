#pragma once
// The gangs' message logs as text, in the order the messages came.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "base/text.hpp"
#include "sim/world/message_logs.hpp"
#include "sim/world/world.hpp"

namespace log_fx {

// Each stored message as "slot S kind K from F at X,Y", with " about O"
// for one that names a second person; by serial.
inline std::vector<std::string> logged(const sim::world::World& w) {
  std::vector<std::tuple<std::uint32_t, std::size_t, const sim::world::message_log::LogMessage*>> all;
  for (std::size_t slot = 0; slot < w.logs.logs.size(); ++slot)
    for (const auto& list : w.logs.logs[slot].lists)
      for (const auto& m : list) all.emplace_back(m.serial, slot, &m);
  std::stable_sort(all.begin(), all.end(),
                   [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
  std::vector<std::string> out;
  for (const auto& [serial, slot, m] : all)
    out.push_back(base::cat("slot ", slot, " kind ", int{m->kind}, " from ", m->from, " at ", m->pos.x, ",",
                            m->pos.y, m->other ? base::cat(" about ", *m->other) : std::string()));
  return out;
}

}  // namespace log_fx
