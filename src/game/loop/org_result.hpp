#pragma once
// What the organiser's answers do to the rest of the interface.
#include "game/loop/main_loop.hpp"

namespace game::loop {

void org_result(session::Session& s, Ui& ui, const OrgResult& r);

// A key pressed while the organiser is open, for the loop and the scripted
// keys alike: with a text field holding the keyboard the key goes to the
// business panel's and the clipboard's lists, never to a hot key; else a
// hot key is the organiser's (a repeat does nothing). Whether the
// organiser took the key. The loop asks it only while no sub-window is open.
bool organiser_key(session::Session& s, Ui& ui, std::uint32_t key, bool ctrl, bool repeat, bool covered);

// One frame of the organiser: a step of the week run, then the organiser's
// own; true when the plan markers must be rebuilt.
bool org_frame(session::Session& s, Ui& ui);

// The views after the session's world was replaced: the street's orders,
// the plan's selection, pick and area, the floating windows, the rooftop
// and the balloons dropped, the plan's scroll kept inside the new city.
void new_world(session::Session& s, Ui& ui);

}  // namespace game::loop
