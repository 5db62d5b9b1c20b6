#pragma once
// The organiser's people pages' own state, kept while the organiser is open.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim::world {
struct World;
}
namespace game::gfx {
struct Art;
struct Frame;
}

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

// The one-line editor of a lieutenant's team name (team_name.cpp): the
// Latin-1 text, the glyph positions of the last draw, the insertion point,
// the clock (ms) of the last key or click, where it was drawn (its height
// the line's), the lieutenant, and whether it holds the keyboard.
struct TeamEdit {
  struct Box {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Box&) const = default;
  };
  std::string text;
  std::vector<std::int32_t> positions;
  std::uint32_t cursor = 0;
  std::uint64_t stamp = 0;
  std::optional<Box> box;
  std::uint32_t lt = 0;
  bool active = false;

  // The stored name (at most 19 bytes), or "No name" when none was set or
  // `lt` is no lieutenant.
  static TeamEdit load(const sim::world::World& w, std::uint32_t lt);
  // One key; true when the text may have changed.
  bool key(std::uint32_t code, std::uint64_t now);
  // A click at x inside the box.
  void press(std::int32_t x, std::uint64_t now);
  void draw(gfx::Frame& f, const gfx::Art& font, std::int32_t x, std::int32_t y, std::int32_t w, std::uint32_t ink,
            std::uint64_t now);
  // Writes the text and a NUL into the lieutenant's record, while he is one.
  void commit(sim::world::World& w) const;
  bool operator==(const TeamEdit&) const = default;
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
  // The card lieutenant's team-name editor, and the last one drawn for
  // another lieutenant.
  std::optional<TeamEdit> team_editor, team_shown;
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
  // The lieutenant panel's modes: the pool view to go back to with
  // `res_return` (2 none) and the pool button's lock.
  std::uint8_t return_pool = 2;
  bool pool_locked = false;
  // The last refused plan recheck's note and the lieutenant's sex bit.
  std::optional<std::pair<std::string, bool>> check_note;
  // The sound sample of the last kill (with GU24 corrected).
  std::string death_sample;
  bool operator==(const State&) const = default;
};

}  // namespace game::organiser::people
