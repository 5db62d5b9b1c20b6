#pragma once
// Passing civilians stop to look at a body the police have marked: they
// join its marker and walk to a spot near it to watch.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "sim/world/pos.hpp"
#include "sim/world/object.hpp"
#include "sim/people/people_run.hpp"

namespace sim::world {
struct World;
}

namespace sim::world {
struct Person;
}

namespace sim::people {

struct PeopleRun;

struct MarkedBody {
  world::object::ObjId body = 0;
  std::size_t marker = 0;
  bool operator==(const MarkedBody&) const = default;
};

// Watch goal timer: base plus a draw modulo the spread.
inline constexpr std::uint16_t WATCH_BASE = 127, WATCH_SPREAD = 128;

// Three draws, then the nine tiles around `at` in their drawn order; the
// first with a marked body whose marker is known.
std::optional<MarkedBody> find_marked_body(world::World& w, PeopleRun& run, const world::Pos& at);
// The person joins the body's marker and walks to a spot near it to watch.
void join_body_marker(world::Person& p, world::World& w, PeopleRun& run, const MarkedBody& body);

}  // namespace sim::people
