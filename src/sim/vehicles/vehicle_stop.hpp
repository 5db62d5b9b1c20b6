#pragma once
// The step of a road vehicle standing at a stop: it gives up its lane
// reservations and marks its tile as stopped on, may append a hold
// waypoint, counts its stop wait down and drives on once its tile is free.
#include <cstdint>

#include "sim/world/pos.hpp"
#include "sim/vehicles/vehicle/slots.hpp"
#include "sim/vehicles/vehicle_move/mover.hpp"

namespace sim::world::map {
struct Map;
}

namespace sim::map {
}

namespace sim::vehicles::vehicle_stop {

// The packed answer: the pass-through value where it is handed back, and
// three flags.
inline constexpr std::uint64_t APPENDED = 1ull << 32;
inline constexpr std::uint64_t LEFT = 1ull << 40;
inline constexpr std::uint64_t ARRIVED = 1ull << 48;
constexpr std::int32_t pass_of(std::uint64_t r) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(r)); }

// `flag_word` bit 6 keeps the vehicle from counting as arrived; `result`
// is set to 0 when the vehicle takes the stop; with `append` and mode 4 a
// hold waypoint goes to the end of the route; `ticks` is what one tick
// counts off the wait.
std::uint64_t stop_step(vehicle_move::Mover& mover, const world::Pos& pos, vehicle::slots::SlotSet& set,
                        world::map::Map& map, std::uint32_t flag_word, std::uint8_t& result, bool append, std::uint8_t mode,
                        std::uint8_t ticks, std::int32_t pass);

}  // namespace sim::vehicles::vehicle_stop
