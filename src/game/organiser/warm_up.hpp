#pragma once
// The organiser's lazily read layout tables, forced ahead of their first use
// on a thread of their own.

namespace game::organiser {

// Reads the organiser's art sets that start-up left (org_art::init_later),
// then loads every lazily read table of the organiser. Each table is filled once
// under its own guard, so a caller that gets to a table first loads it and
// the other waits for it; nothing else changes.
void warm_up();

// Starts warm_up on one detached thread, once per process. The tables are
// never destroyed, so the process may end while it runs.
void start_warm_up();

}  // namespace game::organiser
