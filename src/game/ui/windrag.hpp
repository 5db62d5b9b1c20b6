#pragma once
// The floating windows' one frame geometry: the frame measures, the hit test
// of a frame's parts, moving and resizing with the mouse, and the free place
// of a newly opened window.
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace game::gfx {
struct Art;
}

namespace game::ui::windrag {

// A window's place: the frame's top-left corner and the inner area's size
// (borders and title bar not counted). `contains` is the half-open box.
struct Place {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  bool contains(std::int32_t px, std::int32_t py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  bool operator==(const Place&) const = default;
};

// A floating window's drag bounds and rectangle (UI units).
struct WinGeom {
  std::int32_t top = 0, bottom = 0, left = 0, right = 0;
  Place rect;
  bool operator==(const WinGeom&) const = default;
};

// The floating windows, as a hit or a drag names them.
enum class Target : std::uint8_t { Help, WeekBox, Popup, Building, Tagged, Quit, Log, Legend, LtList };

// Part codes of a frame.
inline constexpr std::uint32_t OUTSIDE = 0;
inline constexpr std::uint32_t TOP_LEFT = 1, BOTTOM_LEFT = 2, TOP_RIGHT = 3, BOTTOM_RIGHT = 4;
inline constexpr std::uint32_t LEFT = 5, RIGHT = 6, TOP = 7, BOTTOM = 8;
inline constexpr std::uint32_t INNER = 9;
inline constexpr std::uint32_t STRIP_REST = 11;  // strip, right of its buttons
inline constexpr std::uint32_t STRIP = 100;      // + button index
inline constexpr std::uint32_t CLOSE = 400, SECOND = 401, TITLE = 402;

// Title styles: 0 and 1 two title buttons, 3 none, any other value one.
inline constexpr std::uint32_t STYLE_ONE_BUTTON = 2;

// Widths of the left and right borders, the height of the title bar (top
// border included) and of the bottom border.
struct Borders {
  std::int32_t left = 4;
  std::int32_t right = 4;
  std::int32_t title = 21;
  std::int32_t bottom = 4;

  // From the frame sheet's pieces: left edge 3, right edge 4, title bar 2,
  // bottom edge 7; a measure whose piece is missing keeps its default.
  static Borders of(const gfx::Art& art);
  bool operator==(const Borders&) const = default;
};

// A window's place with the box its moves keep to: x at least `left`,
// x + w at most `right`, y at least `top`, y + h at most `bottom`.
struct Geom {
  std::int32_t top = 0, bottom = 0, left = 0, right = 0;
  std::int32_t x = 0, y = 0, w = 0, h = 0;

  // The default limits: off the screen by the window's own size to the
  // left, right and bottom, never above the top.
  static Geom make(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t screen_w,
                   std::int32_t screen_h);
  std::uint32_t hit(const Borders& b, std::uint32_t style, std::int32_t px, std::int32_t py) const;
  Place place() const { return {x, y, w, h}; }
  bool operator==(const Geom&) const = default;
};

// A window's geometry as the drag code takes it, and back.
inline WinGeom win_geom(const Geom& g) { return {g.top, g.bottom, g.left, g.right, g.place()}; }
inline Geom windrag_geom(const WinGeom& g) { return {g.top, g.bottom, g.left, g.right, g.rect.x, g.rect.y, g.rect.w, g.rect.h}; }

std::uint32_t hit_test(const Place& p, const Borders& b, std::uint32_t style, std::int32_t px, std::int32_t py);
// A window with a row of 24-pixel buttons right below its title bar.
std::uint32_t hit_test_strip(const Place& p, const Borders& b, std::uint32_t style, std::int32_t strip_w,
                             std::int32_t strip_h, std::int32_t px, std::int32_t py);

// The drag in progress: mode 2 moves the window, otherwise the edge flags
// say which edges follow the pointer (mode 1 the left one).
struct Drag {
  std::uint8_t mode = 0;
  bool right = false, top = false, bottom = false;
  std::int32_t x = 0, y = 0;  // the anchor

  static std::optional<Drag> begin(std::uint32_t part, bool movable, bool resizable, std::int32_t px,
                                   std::int32_t py);
  // The part the drag holds: 402 moving, else the corner or edge code.
  std::uint32_t zone() const;
  // Moves or resizes `g` for the pointer at (px, py); a point when the
  // pointer is to be put elsewhere (a corner taken over, a size refused).
  std::optional<std::pair<std::int32_t, std::int32_t>> step(Geom& g, const Borders& b, std::int32_t screen_w,
                                                            std::int32_t screen_h, std::int32_t px, std::int32_t py);
  bool operator==(const Drag&) const = default;
};

// Frame measures for placing: left, right, title, the right edge piece's
// height and bottom.
struct PlaceMeasures {
  std::int32_t left = 4, right = 4, title = 21, edge = 32, bottom = 4;
  static PlaceMeasures of(const gfx::Art& art);
};

// A free place for a new popup (`wide` clear) or building window, none
// when the screen has no room.
std::optional<Place> place(bool wide, std::span<const std::optional<Place>> places, std::int32_t screen_w,
                           std::int32_t screen_h, const PlaceMeasures& m);

}  // namespace game::ui::windrag
