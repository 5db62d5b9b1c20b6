#pragma once
// What the frame, the pointer and the people pages read of the orders
// panel's open job card.
#include <cstdint>
#include <optional>

namespace game::organiser {
struct Organiser;
}

namespace game::organiser::orders {

struct State;

// What the job card hands the frame: its row in state 5, its detail record's memo.
struct CardMarks {
  std::optional<std::uint32_t> case_row;
  std::optional<std::uint64_t> memo;
};

// The card's level while it marks a level area (map-pick mode 5), and its
// business panel's kept value.
CardMarks card_marks(const State& st);
// The maps' state as a press on a map panel reads it.
struct MapState {
  bool zoom_box = false;       // the map's zoom box is being drawn
  bool police_drag = false;    // the lawyer's police map is in drag mode
  bool law_area_card = false;  // the lawyer's area card is open
  std::uint8_t card = 0;       // the job card's state, 0 without an open card
  bool operator==(const MapState&) const = default;
};
MapState map_state(const Organiser& o);
// The number of men of a new order's open card; null without one.
std::uint8_t* card_men(State& st);
// A new order's card is open: the people pages offer nothing to drag.
bool card_refuses_drops(const State& st);
// The orders panel is open on a new order (not a viewed one).
bool new_order_open(const State& st);
// The open new order's job card shows its business panel.
bool biz_panel_shown(const State& st);
// The new order's preferred person, with one man.
void order_prefer(State& st, std::optional<std::uint32_t> p);

}  // namespace game::organiser::orders
