#pragma once
// The fault catalogue: the known faults of the played game that the program
// can correct, the set of corrections switched on for this run, and the
// records handed on from it: the tick's and the weekly turn's options and
// the world's own fault flags. Nothing else holds a fault switch.
//
// Every switch that changes results is listed here: each catalogue id sets
// one flag of one table below (TICK_FLAGS, ORGANISER_FLAGS, SCREEN_FLAGS,
// PLANNING_FLAGS, WEEK_FLAGS, and sim::core::FAULT_FLAGS for the world's
// own), or is one of SWITCHES_NOTHING; beside the catalogue, the large-city
// rules' environment switches are LARGE_CITY_SWITCHES. docs/switches.md
// lists every environment variable the program reads.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/options.hpp"
#include "sim/core/env_switch.hpp"
#include "sim/core/faults.hpp"
#include "sim/law/lod.hpp"
#include "sim/map/map_size.hpp"
#include "sim/world/week_options.hpp"

namespace game::shell::fixes {

// The 96 fault ids in catalogue order.
std::span<const std::string_view> catalogue();
bool in_catalogue(std::string_view id);

// Fault flags of the real-time tick.
struct TickOptions {
  bool gk1 = false, gs1 = false, gt1 = false, gb2 = false, gb3 = false, gb4 = false, gb7 = false, gb8 = false,
       go5 = false, gp6 = false, gp4 = false, od1 = false, gy1 = false, gq10 = false, gq4 = false, gc1 = false;
  bool operator==(const TickOptions&) const = default;
};
inline constexpr std::array<sim::core::FlagOf<TickOptions>, 16> TICK_FLAGS = {{
    {"GK1", &TickOptions::gk1}, {"GS1", &TickOptions::gs1}, {"GT1", &TickOptions::gt1},
    {"GB2", &TickOptions::gb2}, {"GB3", &TickOptions::gb3}, {"GB4", &TickOptions::gb4},
    {"GB7", &TickOptions::gb7}, {"GB8", &TickOptions::gb8}, {"GO5", &TickOptions::go5},
    {"GP6", &TickOptions::gp6}, {"GP4", &TickOptions::gp4}, {"OD1", &TickOptions::od1},
    {"GY1", &TickOptions::gy1}, {"GQ10", &TickOptions::gq10}, {"GQ4", &TickOptions::gq4},
    {"GC1", &TickOptions::gc1},
}};

// The corrections the organiser applies, one flag per fault id; off follows
// the played game.
struct OrganiserFaults {
  bool gu3 = false;   // lieutenants page: swapping two lieutenants
  bool gu4 = false;   // a person's panel: an official's figures
  bool gu5 = false;   // maps: a card placed from the map
  bool gu10 = false;  // reports: the open tab's drawing
  bool gu14 = false;  // gangs and informers page
  bool gu15 = false;  // the clipboard of a job card
  bool gu16 = false;  // a mouse press on a hire button
  bool gu18 = false;  // typed search in lists
  bool gu22 = false;  // accountant and lawyer entries
  bool gu23 = false;  // job card panels
  bool gu24 = false;  // lieutenants page: dropping a hood
  bool gu25 = false;  // clipboard lists: the visit cache
  bool gu27 = false;  // reports: the recruit list
  bool gu28 = false;  // the organiser's state when it opens
  // Sets the flag of fault `id`; false when no flag has that id.
  bool set(std::string_view id, bool on);
  bool operator==(const OrganiserFaults&) const = default;
};
inline constexpr std::array<sim::core::FlagOf<OrganiserFaults>, 14> ORGANISER_FLAGS = {{
    {"GU3", &OrganiserFaults::gu3},   {"GU4", &OrganiserFaults::gu4},   {"GU5", &OrganiserFaults::gu5},
    {"GU10", &OrganiserFaults::gu10}, {"GU14", &OrganiserFaults::gu14}, {"GU15", &OrganiserFaults::gu15},
    {"GU16", &OrganiserFaults::gu16}, {"GU18", &OrganiserFaults::gu18}, {"GU22", &OrganiserFaults::gu22},
    {"GU23", &OrganiserFaults::gu23}, {"GU24", &OrganiserFaults::gu24}, {"GU25", &OrganiserFaults::gu25},
    {"GU27", &OrganiserFaults::gu27}, {"GU28", &OrganiserFaults::gu28},
}};
inline bool OrganiserFaults::set(std::string_view id, bool on) { return sim::core::set_flag(*this, ORGANISER_FLAGS, id, on); }

// The corrections of the menus and the floating windows.
struct ScreenFaults {
  bool g5 = false;    // hall of fame: the money band's threshold
  bool gu19 = false;  // building window: the wage's limits
  bool gu20 = false;  // building window: the takeover row
  bool operator==(const ScreenFaults&) const = default;
};
inline constexpr std::array<sim::core::FlagOf<ScreenFaults>, 3> SCREEN_FLAGS = {{
    {"G5", &ScreenFaults::g5}, {"GU19", &ScreenFaults::gu19}, {"GU20", &ScreenFaults::gu20},
}};

// Catalogue ids that switch nothing: no flag reads them. They stay in the
// catalogue so that settings and command lines naming them stay valid.
inline constexpr std::array<std::string_view, 4> SWITCHES_NOTHING = {"GU2", "GU9", "GU12", "GU13"};

// The switches of the large-city rules, beside the catalogue: environment
// variables, each on unless set to "0"; a standard city never reads them.
inline constexpr std::array<const sim::core::EnvCell*, 7> LARGE_CITY_SWITCHES = {
    &sim::map::map_size::FL1,      &sim::map::map_size::FL2,  &sim::map::map_size::FL3,
    &sim::map::map_size::FBI_AREA, &sim::law::lod::FAR_VEHICLES, &sim::law::lod::PARKED,
    &sim::law::lod::FAR_RIVER,
};

using PlanningFlags = sim::world::PlanningFlags;
using WeekOptions = sim::world::WeekOptions;
// The weekly turn's fault flags: the computer gangs' planning and the rest.
inline constexpr std::array<sim::core::FlagOf<PlanningFlags>, 20> PLANNING_FLAGS = {{
    {"GO3", &PlanningFlags::go3},   {"GA15", &PlanningFlags::ga15}, {"GA2", &PlanningFlags::ga2},
    {"GA3", &PlanningFlags::ga3},   {"GA4", &PlanningFlags::ga4},   {"GA5", &PlanningFlags::ga5},
    {"GA6", &PlanningFlags::ga6},   {"GA7", &PlanningFlags::ga7},   {"GA10", &PlanningFlags::ga10},
    {"GA12", &PlanningFlags::ga12}, {"GA16", &PlanningFlags::ga16}, {"GA17", &PlanningFlags::ga17},
    {"GA22", &PlanningFlags::ga22}, {"GA23", &PlanningFlags::ga23}, {"GA14", &PlanningFlags::ga14},
    {"GA19", &PlanningFlags::ga19}, {"GA21", &PlanningFlags::ga21}, {"GA9", &PlanningFlags::ga9},
    {"GA11", &PlanningFlags::ga11}, {"GA13", &PlanningFlags::ga13},
}};
inline constexpr std::array<sim::core::FlagOf<WeekOptions>, 16> WEEK_FLAGS = {{
    {"GP1", &WeekOptions::gp1}, {"GP2", &WeekOptions::gp2}, {"GP7", &WeekOptions::gp7},
    {"GA1", &WeekOptions::ga1}, {"GN1", &WeekOptions::gn1}, {"GL1", &WeekOptions::gl1},
    {"GL2", &WeekOptions::gl2}, {"GL3", &WeekOptions::gl3}, {"G4", &WeekOptions::g4},
    {"G7", &WeekOptions::g7},   {"K7", &WeekOptions::k7},   {"GP5", &WeekOptions::gp5},
    {"G8", &WeekOptions::g8},   {"GW6", &WeekOptions::gw6}, {"GE1", &WeekOptions::ge1},
    {"GW5", &WeekOptions::gw5},
}};

// The switched-on corrections, ordered byte-wise; texts that are no
// catalogue id switch nothing.
struct FixSet {
  std::set<std::string> ids;

  bool has(std::string_view id) const;
  // Texts of the set that are no catalogue id, in set order.
  std::vector<std::string> unknown() const;
  static std::vector<std::string> all();
  // No correction on: the played game's behaviour throughout.
  static FixSet original();
  TickOptions tick_options() const;
  WeekOptions week_options() const;
  // The flags the world carries to the modules that correct those faults.
  sim::core::Faults sim_faults() const;
  // The flags the organiser applies.
  OrganiserFaults organiser_faults() const;
  // The flags of the menus and windows.
  ScreenFaults screen_faults() const;
  bool operator==(const FixSet&) const = default;
};

// The options that choose the corrections: a switch alone, or one that
// takes the argument after it.
struct FaultOption {
  std::string_view name;
  bool takes_value;
};
inline constexpr std::array<FaultOption, 5> FAULT_OPTIONS = {{{"--keep-bugs", false},
                                                              {"--original-bugs", false},
                                                              {"--fix-bugs", false},
                                                              {"--fix-bug", true},
                                                              {"--keep-bug", true}}};
// The fault option named `arg`, if it is one.
const FaultOption* fault_option(std::string_view arg);

// Which corrections the set switches on, in one line: "fault corrections:
// all 96", "... none, the played game's faults kept" or "... N of 96, kept:
// ID ...", with ", unknown: ID ..." for texts that are no catalogue id.
std::string choice_line(const FixSet& set);

// The set that the options and the configuration text give, and the
// warning lines for the texts of it that are no catalogue id.
struct Built {
  FixSet set;
  std::vector<std::string> warnings;
};
Built build(Args args, std::optional<std::string_view> config);
// "warning: no switch for bug {id} (have: GA1, GN1, ...)".
std::string unknown_warning(std::string_view id);

// Builds the set from the arguments and ./tolvane.toml, writes the
// warnings on standard error and stores the set as the process-wide one
// unless one is stored already.
void init(Args args);
// The process-wide set; the empty set when nothing was stored before.
const FixSet& global();

}  // namespace game::shell::fixes
