#pragma once
// The lawyer's queued jobs on his job card: one shown at a time in view
// mode, and the shown one taken back to be set up again.
#include <cstdint>

namespace game::session {
struct Session;
}
namespace sim::world {
struct World;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::orders {
struct State;
}

namespace game::organiser::money {

struct State;

// Shows the queued job at `position` (the last when past the end), or the
// first with `serial` when `by_serial` finds one; closes the card (and the
// orders panel's clipboard) when the queue is empty. Nothing without a live
// lawyer.
void law_view(State& m, orders::State& orders_state, const sim::world::World& w, bool by_serial, std::uint32_t serial,
              std::uint32_t position);
// With a card in view mode: drops the shown job from the queue and opens a
// new card of its kind.
void law_edit(Organiser& o, session::Session& s);

}  // namespace game::organiser::money
