#pragma once
// The fault catalogue: the known faults of the played game that the program
// can correct, the set of corrections switched on for this run, and the
// option records handed to the tick and the weekly turn.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/options.hpp"
#include "sim/week/options.hpp"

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

using PlanningFlags = sim::week::PlanningFlags;
using WeekOptions = sim::week::WeekOptions;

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
// warnings on standard error, sets the simulation's switches and stores
// the set as the process-wide one unless one is stored already.
void init(Args args);
// A one-byte switch of the simulation and the id that sets it.
struct Receiver {
  std::string_view id;
  void (*set)(bool);
  bool (*get)();
};
// The 23 switches in the order they are set.
std::span<const Receiver> switches();
// Sets each switch to whether its id is in the set.
void set_switches(const FixSet& set);
// The process-wide set; the empty set when nothing was stored before.
const FixSet& global();

}  // namespace game::shell::fixes
