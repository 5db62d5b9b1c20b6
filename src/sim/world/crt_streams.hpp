#pragma once
// The C run-time's random streams beside the world's stream word: the main
// stream (weekly turn, newspaper, interface), the sim stream (street ticks)
// and the timer stream (music). The word holds the stream in use; the
// others are parked here. The game keeps one record for the whole process
// and hands it from each world to the next; every copy of a world shares it.
#include <cstdint>
#include <memory>
#include <optional>

namespace sim::world {

struct CrtStreams {
  std::optional<std::uint32_t> pending_main;  // takes over when the outermost main section closes
  std::uint32_t main = 1;   // parked while no main section is open
  std::uint32_t sim = 1;    // parked while a main section is open
  std::uint32_t timer = 1;  // always parked
  std::uint32_t depth = 0;  // open main sections
  bool busy = false;        // inside with_main / with_timer
  bool operator==(const CrtStreams&) const = default;
};

using SharedCrtStreams = std::shared_ptr<CrtStreams>;

}  // namespace sim::world
