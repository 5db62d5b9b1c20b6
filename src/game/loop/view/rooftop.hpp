#pragma once
// The rooftop view as the loop holds it: the view while it is the current
// one, with the routing's placement of it (screen, map, margins, origin, the
// street frame marker, the hover box, an area drag).
#include <cstdint>
#include <optional>
#include <string>

#include "game/loop/window.hpp"
#include "game/views/rooftop/roof.hpp"

namespace game::session {
struct Session;
}
namespace game::gfx {
struct Art;
struct Frame;
}  // namespace game::gfx

namespace game::loop::view {

// The rooftop view's placement, kept by the routing. Pixels of the rooftop
// view draw 20 a tile.
struct RoofState {
  popups::Place screen;                     // frame pixels
  std::int32_t map_tx = 0, map_ty = 0;      // the map in tiles
  std::int32_t margin_x = 0, margin_y = 0;  // tiles
  std::int32_t origin_x = 0, origin_y = 0;
  std::int32_t frame_w = 0, frame_h = 0;  // a street view's part of the city
  struct Marker {
    popups::Place rect;
    std::uint64_t until = 0;
    bool operator==(const Marker&) const = default;
  };
  std::optional<Marker> marker;
  struct Hover {
    bool on = false;
    std::int32_t x = 0, y = 0;
    bool operator==(const Hover&) const = default;
  };
  std::optional<Hover> hover;
  bool area_dragging = false;
  bool operator==(const RoofState&) const = default;
};

// The rooftop's selected area in tiles, its corners ordered.
struct RoofArea {
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool operator==(const RoofArea&) const = default;
};

// A rooftop press: 0 nothing, 1 a tile to open the building of, 2 a street
// point to go to.
struct RoofClick {
  std::int32_t kind = 0;
  std::int32_t x = 0, y = 0;
};

class Rooftop {
 public:
  // The placement while the view is open (it is open exactly while it is
  // the current view), none otherwise.
  const RoofState* state() const { return roof_ ? &state_ : nullptr; }
  RoofState* state() { return roof_ ? &state_ : nullptr; }
  bool open() const { return roof_.has_value(); }

  void open(const RoofState& st);
  // Takes the view out (parked or closed); none when there was none.
  std::optional<RoofState> take();

  RoofClick click(session::Session& s, const gfx::Art& art, std::int32_t x, std::int32_t y, bool dbl,
                  std::uint64_t now);
  void area_drag(std::int32_t x, std::int32_t y);
  // The area selected, if any; ends the area drag.
  std::optional<RoofArea> area_tiles();
  // A frame pixel inside the selected area.
  bool in_area(std::int32_t x, std::int32_t y) const;
  void centre_on(std::int32_t x, std::int32_t y, bool mark, std::uint64_t now);
  void lt_key(session::Session& s, std::int32_t n);
  // Steps the timed label and marker, then draws.
  void draw(gfx::Frame& f, const gfx::Art& art, session::Session& s, std::uint32_t view_flags, std::uint64_t now);
  // The label the view shows now, if any.
  std::optional<std::string> label() const;

 private:
  std::optional<views::rooftop::Roof> roof_;
  RoofState state_;
  // The placement into the view before a step, and back after it.
  void in();
  void out();
};

}  // namespace game::loop::view
