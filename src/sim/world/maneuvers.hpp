#pragma once
// The manoeuvre scripts of the vehicle script file, as the vehicle code
// plays them: per script its steps, each with its actions.
#include <cstdint>
#include <span>
#include <vector>

#include "formats/vehscript.hpp"

namespace sim::world {

struct Action {
  std::uint8_t type = 0;
  std::uint8_t value = 0;
  std::uint16_t at = 0;
  bool operator==(const Action&) const = default;
};

struct ScriptStep {
  std::vector<Action> actions;  // in file order
  std::uint16_t dist = 0;       // fine units
  std::uint8_t turn = 0;        // change of direction when the step starts
  bool operator==(const ScriptStep&) const = default;
};

struct Maneuvers {
  std::vector<std::vector<ScriptStep>> scripts;  // by script number

  // Every script of the file, in file order.
  static Maneuvers from_scripts(std::span<const formats::vehscript::Script> file);
  // The steps of a script; none for a number outside the list.
  std::span<const ScriptStep> steps(std::size_t script) const {
    return script < scripts.size() ? std::span<const ScriptStep>(scripts[script]) : std::span<const ScriptStep>{};
  }

  bool operator==(const Maneuvers&) const = default;
};

}  // namespace sim::world
