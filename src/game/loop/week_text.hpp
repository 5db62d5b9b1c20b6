#pragma once
// The weekly turn's report as text: one line per recorded step, the week's
// figures, and the environment switches that change a run's results.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/week/report.hpp"

namespace game::loop::week_text {

// "Done", "Partial", "Missing", "NoCounterpart", "Skipped"; the number for
// any other value.
std::string status_name(sim::week::PhaseStatus status);

// One line per step of `report`, numbered from `first`: index, gang slot or
// "-", status, tag in hexadecimal, draws, serial, label and note. Plain
// text aligns the columns and sets the note off with " | "; `tsv` gives the
// same fields separated by tabs, after `part` (which report they come from).
std::vector<std::string> step_lines(const sim::week::WeekReport& report, std::string_view part, bool tsv,
                                    std::size_t first = 0);
// The figure block in one line.
std::string figures_line(const sim::week::WeekReport& report, std::string_view part, bool tsv);
// "env: QZ_FL2=on QZ_FBI_AREA=on QZ_GLINKS_VERIFY=off ...".
std::string env_line();

}  // namespace game::loop::week_text
