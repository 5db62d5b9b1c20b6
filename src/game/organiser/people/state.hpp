#pragma once
// The organiser's people pages' own state, kept while the organiser is open.
#include <cstdint>
#include <optional>

namespace game::organiser::people {

struct State {
  // The person the details show, and the group the squad column lists:
  // a lieutenant's squad, or the gangster pool when none.
  std::optional<std::uint32_t> shown;
  std::optional<std::uint32_t> shown_squad;
  // The hood list takes the right-hand page.
  bool pool_view = false;
  // The lieutenants page's side panel: 2 the plan map, else the rooftop view.
  std::uint8_t side_view = 0;
  bool swap_mode = false;
  // The lieutenant whose team-name field this frame shows, asked while drawing.
  std::optional<std::uint32_t> team_request;

  // The recruit page: category 0 to 2, a previewed category, the scroll in
  // rows, the pay view and the squad-hire mark.
  std::uint8_t rec_cat = 0;
  std::optional<std::uint8_t> rec_preview;
  std::int32_t rec_scroll = 0;
  bool rec_pay_view = false;
  bool squad_hire = false;
  // The gangs page shows a map panel; the plan map rather than the rooftop.
  bool gangs_map = false, gangs_plan = false;

  bool operator==(const State&) const = default;
};

}  // namespace game::organiser::people
