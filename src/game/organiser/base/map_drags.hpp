#pragma once
// The organiser's own parts of the map panels' input: the space bar's view
// flips, the plan panels' area drag start, the rooftop panel's right-button
// scroll and its area drag while held and at release; and a person's face
// from the organiser's cache.
#include <cstdint>

namespace game::session {
struct Session;
}
namespace game::gfx {
struct Frame;
}
namespace sim::world {
struct World;
}

namespace game::organiser {

struct Organiser;

// The space bar on the lieutenants, staff, gangs and maps pages: flips the
// page's map between the plan and the rooftop (the maps page its enlarged
// switch) and drops the zoom box.
void space_flip(Organiser& o);
// A press that starts a plan panel's area drag at a layout point.
void area_drag(Organiser& o, std::int32_t x, std::int32_t y);
// One step of the rooftop panel's right-button scroll.
void roof_right_drag(Organiser& o, bool down, std::int32_t x, std::int32_t y);
// The held button extends the rooftop panel's area drag.
void map_held(Organiser& o, std::int32_t x, std::int32_t y);
// The release ends the rooftop panel's area drag (marking its tiles as its
// purpose says) or else a plan overlay drag; true when one ran.
bool map_release(Organiser& o, session::Session& s);
// The person's face at layout point (x, y), in the organiser art's colours;
// the small faces in the 640 layout. Nothing without organiser art.
void portrait(Organiser& o, gfx::Frame& f, const sim::world::World& w, std::uint32_t person, std::int32_t x,
              std::int32_t y);

}  // namespace game::organiser
