#pragma once
// Re-packing a lieutenant's schedule grid after plans ended, failed or
// lost men.
#include <cstdint>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "sim/core/rng.hpp"
#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"

namespace sim::orders::order_chain {

// One cell of a row: present 1 when it holds the plan.
struct Cell {
  std::uint32_t present = 0;
  std::uint32_t plan = 0;
  bool operator==(const Cell&) const = default;
};

// One row of the grid (a slot of the squad).
struct CSlot {
  std::vector<Cell> cells;
  std::uint8_t running = 0;        // the row carries a plan being carried out
  std::uint32_t running_plan = 0;  // that plan's id
  std::uint8_t active = 0;         // 0: the row is to be removed
  bool operator==(const CSlot&) const = default;
};

// One plan of the lieutenant.
struct PlanEntry {
  std::uint32_t id = 0;
  std::int32_t duration = 0;  // columns
  std::int32_t key = 0;       // tie-break of the packing order
  std::uint8_t crime_type = 0;
  std::uint8_t count = 0;     // rows (men)
  std::uint8_t settled = 0;
  std::uint8_t fixed = 0;
  bool operator==(const PlanEntry&) const = default;
};

// The least number of rows a plan of the crime type can run with.
using Minimum = std::function<std::uint32_t(std::uint8_t crime_type)>;

// Frees the plans that lost their place, drops the inactive rows, shrinks
// or drops plans for the men left and packs the rest back into free cells.
void cleanup_rest(std::vector<CSlot>& rows, std::vector<PlanEntry>& plans, const Minimum& minimum,
                  core::rng::GameRng& rng);

// Sets up a meeting of the leader's squad with the other person.
void meet_start(world::Person& leader, world::World& world, people::PeopleRun& run, world::object::ObjId other);
// Calls the other person to the marker's next spot, where he waits for the leader.
void summon(world::World& world, people::PeopleRun& run, world::object::ObjId other, std::size_t marker,
            world::object::ObjId leader);
// Sends the walker to a spot of the marker and back.
void go_and_back(world::Person& walker, world::World& world, people::PeopleRun& run, std::size_t marker);
// A meeting's step: the act once the other person waits there.
void meet_step(world::Person& leader, world::World& world, people::PeopleRun& run,
               std::optional<world::object::ObjId> other, bool intimidate);

// A bribed witness leaves his event when it concerns the gang slot.
inline constexpr const char* NOTE_SUMMON_NO_ORDER =
    "summoned resident without an order object (0x5DD870 writes through a null order)";
inline constexpr const char* NOTE_MEET_NO_MARKER =
    "meet_step: no marker +0x68 (the original reads its done flag through NULL)";

void bribe_witness(world::World& world, world::object::ObjId person, std::uint8_t gang);
// An intimidated witness leaves the event found through him (`through`)
// or through `other`.
void intimidate_witness(world::World& world, world::object::ObjId other, world::object::ObjId witness, bool through);

}  // namespace sim::orders::order_chain
