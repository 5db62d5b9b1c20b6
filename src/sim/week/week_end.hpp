#pragma once
// The week end: the played game's end-of-week routine as two fixed tables
// of phases, the opening phases to the police week and the FBI week to the
// end of the turn.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "sim/gangs/property_lists.hpp"
#include "sim/world/week_options.hpp"
#include "sim/week/run.hpp"

namespace sim::world {
struct World;
}

namespace sim::week {

// The caller's ending hook: the world and the run's game-end result.
using Ending = std::function<void(world::World&, std::optional<std::uint8_t>)>;

// When a row runs and how it is recorded.
enum class When : std::uint8_t {
  Always,
  NoCounterpart,    // appended without the wrapper
  KeepSpeed,        // keep_speed set
  ResetSpeed,       // keep_speed clear
  PerSlot,          // once per slot 0 to G-1
  Police,           // the world has a police object
  Fbi,              // the world has an FBI object
  NoFbi,            // once, without an FBI object
  ComputerOut,      // the computer gangs that went out (three rows)
  SlotFixUpdate,    // per slot: the gang repair, then its week update (two rows)
  FbiPerSlot,       // per slot, with an FBI object
  HumanOut,         // a human player's gang out, elimination deferred
  GameEnd,          // the game-end check (unless the tutorial shortcut applies)
  HallOfFame,       // per human player's slot, appended without the wrapper
  DeferredSuccession,
};

struct WeekEnd;
using Body = Outcome (*)(WeekEnd&, std::uint32_t slot);

struct PhaseRow {
  std::string_view label;
  std::uint32_t tag;
  When when;
  Body body;  // none for rows recorded without work
};

// The two tables in the order they run.
std::span<const PhaseRow> opening_phases();
std::span<const PhaseRow> closing_phases();

// What a week end works with.
struct WeekEnd {
  Run& run;
  const world::WeekOptions& options;
  std::array<bool, 8> deferred{};  // human slots out this week, for the deferred succession
  // The tiles sorted out by gang for the property lists' slots, made at the
  // first slot and dropped after the last.
  std::optional<gangs::property_lists::SlotPass> property_pass{};
  world::World& world() { return run.world(); }
};

void week_end(Run& run, const world::WeekOptions& options, const Ending& ending);

// A gang counts as out when it left the game, has no successor or is in debt.
bool gang_out(const world::World& world, std::uint32_t slot);

// The player's slot handed to the game-end check: the gang number capped at
// 3 in a world of at most 4 slots, the real slot in a larger one.
std::uint8_t end_player_slot(const world::World& world);

// The police force wanted for the city's size.
std::int32_t police_target(std::uint32_t width, std::uint32_t height, std::int32_t base);
// The goods income rate of a stock value.
std::int32_t goods_rate(std::int32_t v);
// The goods income of the ledger's three stock values.
std::int32_t goods_income(std::int32_t a, std::int32_t b, std::int32_t c);

// Informers: how many to spawn for the informer count, with the stock and
// counter updated.
std::int32_t informers_due(std::size_t informers, std::uint32_t week, std::int32_t& stock, std::int32_t& counter);

}  // namespace sim::week
