#pragma once
// The windows that float over the organiser's maps: the legend, the
// building window and the lieutenant list, with their stacking order and
// the window being dragged. The lieutenant list also floats over the street.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/shell/overlay_bits.hpp"
#include "game/ui/portrait.hpp"
#include "game/ui/windrag.hpp"
#include "game/windows/building.hpp"
#include "game/windows/legend.hpp"
#include "game/windows/list.hpp"
#include "sim/world/object.hpp"

namespace game::gfx {
struct Art;
struct Frame;
}  // namespace game::gfx
namespace sim::world {
struct World;
}

namespace game::organiser::mapwins {

enum class Win : std::uint8_t { Legend = 0, LtList = 1, Building = 2 };

inline constexpr std::uint8_t NO_DRAG = 255;
inline constexpr std::uint8_t NO_LEGEND = 2;
// The list's parts are its widget's parts plus this.
inline constexpr std::uint32_t LIST = 0x1000;

// The scroll arrows of the game folder in force, empty before it is known.
windows::Arrows arrows();

// A lieutenant's row: "Nick" Last; empty without a name.
std::string lt_rows(const sim::world::World& w, sim::world::object::ObjId lieutenant);

// The player's lieutenants with the chosen one's portrait; choosing a row
// picks the lieutenant whose area the plan overlay paints.
struct LtList {
  windows::List list;
  std::vector<sim::world::object::ObjId> lieutenants;
  ui::portrait::Cache portraits;
  ui::windrag::Geom geom;

  struct Pressed {
    bool taken = false, close = false;
    bool operator==(const Pressed&) const = default;
  };

  // For a frame of w x h, its row on the lieutenant the switches select.
  static LtList open(const gfx::Art& art, windows::Arrows arr, const sim::world::World& world,
                     const shell::overlay_bits::PlanSwitches& switches, std::int32_t w, std::int32_t h);
  void draw(gfx::Frame& f, const gfx::Art& art, windows::Arrows arr, const sim::world::World& world,
            bool small_faces);
  // The part under the point: LIST plus the widget's part, else the frame's.
  std::optional<std::uint32_t> zone(const gfx::Art& art, windows::Arrows arr, std::int32_t x, std::int32_t y) const;
  // A row picked selects its lieutenant in the switches.
  Pressed press(const gfx::Art& art, windows::Arrows arr, shell::overlay_bits::PlanSwitches& switches, std::int32_t x,
                std::int32_t y);
  void hover(const gfx::Art& art, windows::Arrows arr, std::int32_t x, std::int32_t y);
  void held(const gfx::Art& art, windows::Arrows arr, std::int32_t y);
  // The list widget's corner.
  std::pair<std::int32_t, std::int32_t> list_at(const gfx::Art& art) const;
};

struct MapWins {
  std::optional<windows::building_win::BuildingWin> building;
  std::vector<Win> order;  // bottom first
  std::optional<windows::legend::Legend> legend;
  std::optional<LtList> lt_list;
  std::uint8_t drag_win = NO_DRAG;
  ui::windrag::Drag drag;
  std::pair<std::int32_t, std::int32_t> screen_size{800, 600};
  bool lt_list_wanted = false;
  std::uint8_t legend_next = NO_LEGEND;

  bool is_open(Win w) const;
  // Drops the closed windows from `order`, keeping the others' order, and
  // puts newly opened ones on top (legend, list, building window).
  void sync_order();
  // A press on the window's title bar begins a move; on the building
  // window's corners and edges a resize.
  bool drag_begin(const gfx::Art& art, windows::Arrows arr, Win w, std::int32_t x, std::int32_t y);
  void drag_step(const gfx::Art& art, std::int32_t x, std::int32_t y, bool release);
  // The zone of an open window at the point.
  std::optional<std::uint32_t> zone(const gfx::Art& art, windows::Arrows arr, Win w, std::int32_t x,
                                    std::int32_t y) const;
};

// The help page of a part of the lieutenant list and of the legend.
std::int32_t lt_list_help(std::uint32_t zone);
std::int32_t legend_help(std::uint32_t zone);

}  // namespace game::organiser::mapwins
