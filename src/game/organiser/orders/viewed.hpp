#pragma once
// A lieutenant's plans of the week viewed one at a time on the job card,
// and a viewed plan turned back into an editable card.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "game/organiser/base/orders/knowledge.hpp"
#include "sim/orders/order_issue.hpp"

namespace sim::world {
struct World;
}
namespace game::session {
struct Session;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::orders {

struct State;

struct TargetLists;
using BitGrid = formats::save::objects::BitGrid;
using PlanLine = sim::orders::order_issue::PlanLine;

// Views the lieutenant's plan at `wanted` (his last when beyond); closes
// the panel with a message when he has none.
void view_open(Organiser& o, session::Session& s, std::uint32_t lt, std::size_t wanted);
// Turns the viewed plan into an editable job card: the plan is taken off
// and kept until the edit goes through or is given up.
void view_edit(Organiser& o, session::Session& s);
// At the end of the frame's drawing and button handling: views the card
// lieutenant's plan when the lieutenant pages changed and his orders are shown.
void lt_pages_tail(Organiser& o, session::Session& s);

// An edit given up or refused: the kept plan back in its place, unchanged.
// True when it was put back.
bool edit_restore(State& st, session::Session& s);
// An edit that went through: the kept plan is forgotten.
void edit_done(State& st);

}  // namespace game::organiser::orders
