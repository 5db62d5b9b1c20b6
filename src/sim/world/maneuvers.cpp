/*
 * Copies the parsed vehicle scripts into step and action lists in file order, so a script's
 * position stays its number.
 */
#include "sim/world/maneuvers.hpp"

namespace sim::world {

Maneuvers Maneuvers::from_scripts(std::span<const formats::vehscript::Script> file) {
  Maneuvers m;
  m.scripts.reserve(file.size());
  for (const auto& s : file) {
    // A script without steps still takes its place, which keeps later numbers right.
    auto& steps = m.scripts.emplace_back();
    steps.reserve(s.steps.size());
    for (const auto& st : s.steps) {
      ScriptStep out;
      out.dist = st.distance;
      out.turn = st.turn;
      out.actions.reserve(st.items.size());
      for (const auto& it : st.items) out.actions.push_back(Action{it.kind, it.value, it.at});
      steps.push_back(std::move(out));
    }
  }
  return m;
}

}  // namespace sim::world
