#pragma once
// The organiser's calls into its pages' painters and handlers, which are
// built with their pages; tests hand a recording table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/game_dir.hpp"
#include "game/org_rec/tips.hpp"
#include "game/organiser/boxes.hpp"
#include "game/organiser/pages/buttons.hpp"
#include "game/organiser/pages/state.hpp"
#include "game/organiser/update.hpp"

namespace game::session {
struct Session;
}
namespace game::gfx {
struct Art;
struct Frame;
}

namespace game::organiser {

struct Organiser;

// The tooltip zones and texts of the last drawn frame.
struct FrameTips {
  std::vector<org_rec::RecTip> zones;
  std::vector<std::string> texts;      // registered texts, 0xF000 up
  std::vector<std::string> tab_texts;  // the lieutenant tabs', slot order
  bool operator==(const FrameTips&) const = default;
};
// What the job card hands the frame: its row in state 5, its detail record's memo.
struct CardMarks {
  std::optional<std::uint32_t> case_row;
  std::optional<std::uint64_t> memo;
};

struct PageCalls {
  using Sess = session::Session;
  using Made = std::expected<Sess, std::string>;
  // The people pages.
  std::function<void(Organiser&, Sess&)> team_sync;
  std::function<void(Organiser&, Sess&)> lt_pages_tail;
  std::function<void(Organiser&, Sess&, const confirm::Ask&)> act_on;
  // The orders pages.
  std::function<void(Organiser&, Sess&, const confirm::Ask&)> card_give_bomb;
  std::function<void(Organiser&, Sess&, const confirm::Ask&, bool)> order_again;
  std::function<void(Organiser&)> placement_close;
  std::function<bool(Organiser&, Sess&, std::uint8_t, std::uint8_t)> verb_has_targets;
  // The reports pages.
  std::function<bool(Organiser&)> orders_shown;
  std::function<bool(Organiser&, std::uint8_t)> category_shown;
  // The money pages.
  std::function<void(Organiser&, Sess&, const confirm::Ask&)> retry_staff_yes;
  // The newspaper, graphs and options pages.
  std::function<OrgOutcome(Organiser&, Sess&, pages::PgBtn)> page_click;
  std::function<std::string(std::string_view)> trim_save_name;
  std::function<std::expected<std::filesystem::path, std::string>(Sess&, std::size_t, std::string_view)> save_slot;
  std::function<std::vector<std::filesystem::path>(std::size_t)> slot_files;
  std::function<Made(Sess&, const std::filesystem::path&)> launch_saved;
  std::function<Made(Sess&, bool)> load_fallback;
  std::function<Made(Sess&)> restart;
  std::function<Made(const Sess&, const formats::GameDir&, std::uint32_t)> new_city_in_place;
  std::function<void(Organiser&, Sess&)> new_world;

  // ---- what the frame's drawing asks of the pages ----
  using Paint = std::function<void(Organiser&, gfx::Frame&, gfx::Art&, Sess&)>;
  // The people pages: the shown person, the lieutenant whose squad is the
  // shown group (none: the pool), the tab upkeep, the group lock and the
  // pool view (closing returns whether it was open).
  std::function<std::optional<std::uint32_t>&(Organiser&)> shown_person;
  std::function<std::optional<std::uint32_t>&(Organiser&)> shown_squad;
  std::function<void(Organiser&, Sess&)> lt_sync;
  std::function<bool&(Organiser&)> group_lock;
  std::function<bool(Organiser&)> pool_view_close;
  std::function<std::string(const Sess&, std::uint32_t)> lt_tab_tip;
  // The reports view shows its card with an entry open.
  std::function<bool(const Organiser&)> rep_card_open;
  // The orders pages: target lists, the clipboard's pass and open state,
  // the job card's marks.
  std::function<void(Organiser&, Sess&)> targets_for;
  std::function<void(Organiser&)> clip_visit_start;
  std::function<bool(const Organiser&)> clip_open;
  std::function<CardMarks(const Organiser&)> card_marks;
  // The money pages: the business panel over the bottom line; the kept tooltips.
  std::function<bool(const Organiser&)> biz_panel_shown;
  std::function<const FrameTips&(const Organiser&)> tips;
  std::function<void(Organiser&, FrameTips)> keep_tips;
  // The newspaper, graphs and options pages.
  Paint compose_news, compose_graphs, compose_options;
  std::function<void(Organiser&, Sess&)> graph_for;
  // The map panels after a frame that did not draw them.
  std::function<void(Organiser&)> roof_close, acc_plan_off, maps_plan_off, plan_pick_drop;
  // The map windows' and the pointer's calls into the other pages.
  struct MapState {
    bool zoom_box = false;      // the map's zoom box is being drawn
    bool police_drag = false;   // the lawyer's police map is in drag mode
    bool law_area_card = false;  // the lawyer's area card is open
    std::uint8_t card = 0;      // the job card's state, 0 without an open card
    bool operator==(const MapState&) const = default;
  };
  std::function<bool(Organiser&, Sess&, std::int32_t, std::int32_t)> team_press;
  std::function<bool(Organiser&, Sess&, std::uint32_t)> team_key;
  std::function<std::optional<std::string>(pages::SaveEdit&, std::uint32_t)> save_edit_key;
  std::function<void(Organiser&, Sess&, std::uint32_t)> clip_remove_person;
  std::function<std::optional<std::int32_t>(const Organiser&, std::int32_t, std::int32_t)> map_help;
  std::function<std::vector<org_rec::RecTip>(const Organiser&)> frame_tips;
  std::function<bool(const Organiser&)> card_popup_open;
  std::function<void(Organiser&)> mark_hire;
  std::function<std::array<bool, 3>(const Organiser&)> res_layout;  // left records, right records, market
  std::function<MapState(const Organiser&)> map_state;
  std::function<void(Organiser&, std::int32_t, std::int32_t, bool)> plan_label_at;
  std::function<void(Organiser&, std::int32_t, std::int32_t, bool)> overlay_drag;
  std::function<void(Organiser&, std::int32_t, std::int32_t)> area_drag;
  // The open job card's number of men, null unless the card shows its men.
  std::function<std::int32_t*(Organiser&)> card_men;
  std::function<void(Organiser&, std::int32_t, std::int32_t)> map_hover;
  std::function<void(Organiser&, bool, std::int32_t, std::int32_t)> roof_right_drag;
  std::function<void(Organiser&)> space;

  // The pages' own functions; those not built stop at their names.
  static PageCalls standard();
};

}  // namespace game::organiser
