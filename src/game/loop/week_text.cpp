/*
 * Turns a week report into printable text and holds no state of its own. The step lines and the
 * figures line both come from the same report, and one flag picks between aligned columns for
 * reading and tab-separated fields for other programs. The environment line stands apart: it reads
 * the global switch cells at the moment of the call.
 */
#include "game/loop/week_text.hpp"

#include "base/text.hpp"
#include "sim/world/map.hpp"
#include "sim/map/map_size.hpp"
#include "sim/world/person.hpp"
#include "sim/world/id_table.hpp"
#include "sim/world/links.hpp"
#include "sim/world/tile_people.hpp"

namespace game::loop::week_text {

namespace {

std::string padded(std::string s, std::size_t width) {
  // Pads on the left, so 7 at width 4 becomes three spaces and "7"; longer text is kept whole and
  // pushes the later columns right.
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

}  // namespace

std::string status_name(sim::week::PhaseStatus status) {
  using enum sim::week::PhaseStatus;
  switch (status) {
    case Done: return "Done";
    case Partial: return "Partial";
    case Missing: return "Missing";
    case NoCounterpart: return "NoCounterpart";
    case Skipped: return "Skipped";
  }
  // Reached only by a value outside the named ones, which then prints as its number.
  return base::cat(static_cast<int>(status));
}

std::vector<std::string> step_lines(const sim::week::WeekReport& report, std::string_view part, bool tsv,
                                    std::size_t first) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < report.entries.size(); ++i) {
    const auto& s = report.entries[i];
    // Tests for presence, not for zero, so gang 0 prints as "0".
    const std::string gang = s.gang ? base::cat(*s.gang) : std::string("-");
    const std::string tag = "0x" + base::hex(s.tag);
    if (tsv) {
      // An empty note still gets its tab, keeping nine fields in the row.
      out.push_back(base::cat(part, "\t", first + i, "\t", gang, "\t", status_name(s.status), "\t", tag, "\t", s.draws,
                              "\t", s.serial, "\t", s.label, "\t", s.note));
      continue;
    }
    // Width 13 is the length of "NoCounterpart", the longest status name.
    std::string line = base::cat(padded(base::cat(first + i), 4), " ", padded(gang, 2), " ",
                                 padded(status_name(s.status), 13), " ", padded(tag, 10), " ",
                                 padded(base::cat(s.draws), 7), " ", padded(base::cat(s.serial), 5), " ", s.label);
    if (!s.note.empty()) line += " | " + s.note;
    out.push_back(std::move(line));
  }
  return out;
}

std::string figures_line(const sim::week::WeekReport& report, std::string_view part, bool tsv) {
  std::string out = tsv ? base::cat(part, "\tfigures") : std::string("figures:");
  for (std::int32_t f : report.figures) out += base::cat(tsv ? "\t" : " ", f);
  return out;
}

std::string env_line() {
  // Array order is print order, and a switch shows up only if listed here.
  const sim::core::EnvCell* cells[] = {&sim::map::map_size::FL2,
                            &sim::map::map_size::FBI_AREA,
                            &sim::world::GLINKS_VERIFY,
                            &sim::world::IDX_VERIFY,
                            &sim::world::map::KINDS_VERIFY,
                            &sim::world::map::MAPCACHE_VERIFY,
                            &sim::world::map::BITS38_VERIFY,
                            &sim::world::tile_people::SYNC_VERIFY,
                            &sim::world::tile_people::SYNCKEY_VERIFY,
                            &sim::world::tile_people::STORESYNC_VERIFY,
                            &sim::world::PERSON_VERIFY};
  std::string out = "env:";
  for (const sim::core::EnvCell* c : cells) out += base::cat(" ", c->name(), "=", c->on() ? "on" : "off");
  return out;
}

}  // namespace game::loop::week_text
