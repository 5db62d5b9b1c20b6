#pragma once
// The map panels' own state: the rooftop form of the pages' map panel
// (20 pixels a tile) with its rectangle, the hover over it, the pending drag
// and held tool, the plan label, the overlay drag's start, the zoom box's
// pointer, and what the panels last handed the map picking.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "game/organiser/base/orders/state.hpp"
#include "game/views/plan/coords.hpp"
#include "game/views/rooftop/roof.hpp"

namespace game::organiser::maps {

// Pixels a tile in the rooftop form, a block on the plan.
inline constexpr std::int32_t ROOF_TILE = 20, PLAN_BLOCK = 32;
// How long a plan label and a hovered tile stay, in milliseconds.
inline constexpr std::uint64_t LABEL_MS = 4000, HOVER_MS = 1500;

// A rectangle in layout units (the 800 by 600 layout).
struct Box {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  bool contains(std::int32_t px, std::int32_t py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  bool operator==(const Box&) const = default;
};

// A press on a plan waiting for its label: which plan (the maps page's or
// the pages' panel), the plan pixel and when it was pressed.
struct LabelAsk {
  bool maps = false;
  std::int32_t px = 0, py = 0;
  std::uint64_t at = 0;
  bool operator==(const LabelAsk&) const = default;
};
// A special block's name over a plan until `until`; the box in plan pixels.
struct PlanLabel {
  bool maps = false;
  std::string text;
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  std::uint64_t until = 0;
  bool operator==(const PlanLabel&) const = default;
};
// The tile under the pointer on the rooftop form, shown until `until`;
// a business footprint there instead when `target` (corners in rooftop
// pixels, 20 a tile).
struct Hover {
  std::int32_t tx = 0, ty = 0;
  std::uint64_t until = 0;
  std::optional<std::array<std::int32_t, 4>> target;
  bool operator==(const Hover&) const = default;
};
// A drag the rooftop form waits to start: the press point and its data.
struct RoofDrag {
  std::int32_t x = 0, y = 0, a = 0, b = 0;
  bool operator==(const RoofDrag&) const = default;
};
// The start of a drag over the lieutenant overlay (layout point), on the
// page's plan (`pg`) or the accountant-style panel.
struct OverlayDrag {
  bool pg = false;
  std::int32_t x = 0, y = 0;
  bool operator==(const OverlayDrag&) const = default;
};

struct LtMap {
  // The rooftop form while shown: its view (origin = scroll), its
  // rectangle and whether it stands on the maps page (mode 1).
  std::optional<views::rooftop::Roof> roof;
  Box rect;
  std::int32_t mode = 0;
  std::optional<Hover> hover;
  std::optional<RoofDrag> pending;
  // The rooftop tool held down (tool 2 acts on release).
  std::optional<std::int32_t> held;
  // The plan label and the press that asks for the next one.
  std::optional<LabelAsk> label_ask;
  std::optional<PlanLabel> label;
  std::optional<OverlayDrag> overlay_drag;
  // The last pointer position (window pixels); the zoom box's point while
  // it lies on the plan, none off it.
  std::pair<std::int32_t, std::int32_t> pointer{0, 0};
  std::optional<std::pair<std::int32_t, std::int32_t>> zoom_at;
  // The press point of an area drag on the plan panel, which its click reads.
  std::optional<std::pair<std::int32_t, std::int32_t>> press_at;
  // The press being handled came within the double-click time of the last
  // one (the loop's flag, taken by the rooftop click).
  bool dbl = false;
  // The views last handed to map picking (`orders::State::lt_panel` and
  // `roof_view`): a view changed there since is taken back on the next frame.
  std::optional<views::plan::View> plan_seen;
  std::optional<orders::RoofView> roof_seen;
};

}  // namespace game::organiser::maps
