#pragma once
// One person of the street as the floating windows, the bottom HUD and the
// mods describe him: the status word, names, leader, the point a live
// picture follows, the three order controls and the HUD picture.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/views/street/canvas.hpp"
#include "game/views/street/view.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::people {
struct PeopleRun;
}
namespace sim::people::person {
class PlaceMap;
}
namespace game::gfx {
struct Art;
struct Frame;
}  // namespace game::gfx
namespace game::views::street {
class Street;
}

namespace game::windows::person_popup {

using sim::world::object::ObjId;

// A map position: fine x = tile x * 96 + sub-tile x, the same for y.
struct MapPoint {
  bool present = false;
  std::int32_t fx = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int32_t fy = 0;
  bool operator==(const MapPoint&) const = default;
};

// What the person (or the lieutenant a hood follows) is doing, one line.
std::string status_text(const sim::world::World& w, const sim::people::person::PlaceMap& map, ObjId id);
// The marker (0x8D for the player's own promoted men), then "J. Smith".
std::string title(const sim::world::World& w, ObjId id);
// "J.Smith"; " .Name" for a name without an inner blank.
std::string short_name(const sim::world::World& w, ObjId id);
// The name a set-up order builds; empty for other kinds.
std::string setup_name(const sim::world::World& w, std::uint8_t kind, std::uint8_t index);

// "J" + `sep` + "Smith" of "John Smith"; a blank, the first byte of `sep`
// and the whole name when it has no blank past its first byte.
std::string initials(std::string_view name, std::string_view sep);

// The lieutenant who leads the person.
std::optional<ObjId> leader(const sim::world::World& w, ObjId id);
// The object's own position; absent without one or off the map.
MapPoint map_point(const sim::world::World& w, ObjId id);
// The car a riding leader's squad sits in, else the object's own point.
MapPoint followed(const sim::world::World& w, ObjId id);
// The side a picture of tile (x, y) looks from; kept when nothing solid is
// within two tiles.
bool flip_for(const sim::people::person::PlaceMap& map, std::int32_t x, std::int32_t y, bool previous);

// The three controls' states, a byte each (0 available, 1 lit, 2 not).
inline constexpr std::uint32_t ALL_OFF = 0x20202;
std::uint32_t strip_states(const sim::world::World& w, ObjId id);
// Control 0 cancels, 1 waits or goes on, 2 leaves the car: the leader's
// order; true when one was given.
bool press_hud_control(sim::world::World& w, sim::people::PeopleRun& run, ObjId id, std::uint32_t control);
// Gives message 14, 15 or 16 to the person.
void order_message(sim::world::World& w, sim::people::PeopleRun& run, ObjId person, std::uint32_t message);

// The street rectangle a w x h picture of the point shows from that side.
views::street::StreetView picture_view(const MapPoint& at, std::int32_t w, std::int32_t h, bool flip);

// The bottom HUD's live picture of one person.
struct HudPortrait {
  static constexpr std::int32_t W = 72, H = 76;
  views::street::Canvas canvas;
  ObjId shown = 0;
  bool flip = false;

  static HudPortrait make(ObjId id);
  // The street around the person (or his car) at (x, y), every pixel of it.
  void draw(gfx::Frame& f, const gfx::Art& art, const sim::world::World& w, const views::street::Street& street,
            ObjId id, std::int32_t x, std::int32_t y);
};

}  // namespace game::windows::person_popup
