#pragma once
// The organiser's people pages' own state, kept while the organiser is open.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace game::organiser::people {

// The wage being edited: its person and the wage, 0 to 999.
struct PayEditor {
  std::uint32_t person = 0;
  std::int32_t wage = 0;
  bool hood = false;
  bool operator==(const PayEditor&) const = default;
};

// What one lieutenant tab shows.
struct TabView {
  std::uint8_t row = 0;  // 0 to 8
  std::array<bool, 9> marks{};
  bool panel1 = false, panel2 = false;
  bool operator==(const TabView&) const = default;
};

// The known-members list last sorted: its (key, person) pairs in walk
// order, and the people in sorted order.
struct KnownCache {
  std::vector<std::pair<std::uint8_t, std::uint32_t>> keyed;
  std::vector<std::uint32_t> sorted;
  bool operator==(const KnownCache&) const = default;
};

struct State {
  // The chosen person, whom the details show and the person buttons act on,
  // and the shown group: a lieutenant's squad, or the gangster pool when none.
  std::optional<std::uint32_t> chosen;
  std::optional<std::uint32_t> shown;
  std::optional<std::uint32_t> card_lt;  // the card's explicit lieutenant
  // The lieutenant last matched to a tab, and that tab's index.
  std::optional<std::uint32_t> tab_lt;
  std::uint32_t tab_index = 0;
  // A newly chosen tab opens its panel on the skills view.
  bool prefer_skills = false;
  std::optional<std::uint32_t> swap_target;
  std::optional<std::uint32_t> holder;
  std::optional<PayEditor> pay;
  // The pool switch (the hood list takes the right-hand page), swap mode,
  // and the market and skills switches.
  bool pool = false, swap = false, market = false;
  std::uint8_t skills = 2;  // 0 off, 1 on, 2 unset
  bool skills_view = false;
  std::int32_t scroll = 0;         // the people list
  std::int32_t member_scroll = 0;  // the second member list
  // The lieutenants page's side panel: 2 the plan map, else the rooftop view.
  std::uint8_t side_panel = 2;
  std::array<TabView, 8> tabs{};
  // The lieutenant whose team-name field this frame shows, asked while drawing.
  std::optional<std::uint32_t> team_request;
  // Recruit page: category 0 to 2, a previewed category that stands in for
  // it, the scroll in rows, the pay view, the return flag, the list mark and
  // the pending squad-hire mark.
  std::uint8_t rec_cat = 0;
  std::optional<std::uint8_t> rec_preview;
  std::int32_t rec_scroll = 0;
  bool rec_pay = false;
  bool rec_return = false, rec_mark = false;
  bool hire_pending = false;
  // Gangs page: the map panel is shown; it is the plan map rather than the
  // rooftop view.
  std::optional<std::uint8_t> gangs_tab;
  std::int32_t gangs_scroll = 0;
  std::array<std::uint8_t, 2> skill_filter{};  // the gangs page's, the second list's
  bool gangs_map = false, gangs_plan = false;
  std::optional<std::uint8_t> informer;
  std::optional<KnownCache> known_cache;
  std::array<bool, 9> ticks{};
  // Resources page.
  std::uint8_t res_return = 0;  // a page number
  bool res_from_staff = false;
  bool res_drag_mark = false;
  bool market_side = false;
  // The resources mode (1 vehicles, 2 weapons, 0 unset), the lists shown,
  // and Accept refused for a purchase the gang cannot pay.
  std::uint8_t res_mode = 0;
  bool res_lists = false;
  bool res_blocked = false;
  // This frame's action buttons and the person each acts on.
  struct ActRow {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    std::uint32_t person = 0;
    bool operator==(const ActRow&) const = default;
  };
  std::vector<ActRow> act_rows;
  bool operator==(const State&) const = default;
};

}  // namespace game::organiser::people
