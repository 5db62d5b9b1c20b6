#pragma once
// The gangs page: its tab column, the chosen group's members by name, and
// the page's drawing with the gang panel (the informer panel is
// informers.cpp's).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sim::world {
struct World;
}
namespace game::gfx {
struct Art;
struct Frame;
}
namespace game::session {
struct Session;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::people {

using Id = std::uint32_t;

// Tab values: 0 to 3 gangs 0 to 3, 4 the free hoods, 5 to 8 gangs 4 to 7.
// The group of a tab value: 8 for the free hoods, else the gang slot.
std::uint8_t tab_group(std::uint8_t value);
// The number of tab positions: one per gang slot (at least four) and the
// free hoods'.
std::size_t tab_positions(const sim::world::World& w);
// The tab value that position p of `count` positions shows: the free hoods
// last once there are more than four gangs.
std::uint8_t tab_value(std::size_t count, std::size_t p);
// The positions' states (0 normal, 1 selected, 2 disabled): gangs beyond
// the count or out of the game disabled; the clamped selection's position
// selected unless an informer is chosen.
std::vector<std::uint8_t> tab_states(const sim::world::World& w, std::uint8_t selection, bool informer_chosen);
// The group's gang people (kinds 20 to 25) in walk order, sorted stably by
// last then first name (bytes; no name sorts as two empty names), with
// repeats removed.
std::vector<Id> gang_members(const sim::world::World& w, std::uint8_t group);
// A gang's colour slot 0 to 7, and its name ("Red" to "White").
std::uint8_t colour_slot(const sim::world::World& w, std::size_t gang);
std::string_view colour_name(std::uint8_t slot);
// The page: tabs, map toggle, the informer panel or the gang panel, and
// their buttons. False, drawing nothing, without organiser art or the
// page's records.
bool gangs_rec(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);

}  // namespace game::organiser::people
