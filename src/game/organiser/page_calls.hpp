#pragma once
// The organiser's calls into its pages' painters and handlers, which are
// built with their pages; tests hand a recording table.
#include <cstddef>
#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/game_dir.hpp"
#include "game/organiser/boxes.hpp"
#include "game/organiser/buttons.hpp"
#include "game/organiser/pages/buttons.hpp"
#include "game/organiser/update.hpp"

namespace game::session {
struct Session;
}

namespace game::organiser {

struct Organiser;
struct Page;

// An informer's offer on the gangs page: whom it concerns, what it tells,
// its price and the informer's two names.
struct Snitch {
  std::vector<std::uint32_t> people;
  std::array<std::int32_t, 9> amounts{};
  std::int32_t price = 0;
  std::string first, last;
};

// A pick on the city map: its kind and prompt.
struct PickAsk {
  std::uint8_t kind = 0;
  std::string prompt;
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

  // ---- button actions, held buttons and drops ----
  // The people pages.
  std::function<void(Organiser&, Sess&)> pay_close;
  std::function<std::optional<std::uint32_t>(Organiser&, Sess&)> card_lt;
  std::function<std::uint8_t(const Sess&, std::uint32_t)> slot_of;
  std::function<void(Organiser&, Sess&)> show_squad;
  std::function<void(Organiser&, Sess&)> show_skills;
  std::function<void(Organiser&, Sess&)> show_member;
  std::function<OrgOutcome(Organiser&, Sess&, Act)> act;
  std::function<OrgOutcome(Organiser&, Sess&, Act, std::uint32_t)> act_person;
  std::function<void(Organiser&, Sess&, Act, std::optional<std::uint32_t>, const confirm::Placement&, std::int32_t)>
      ask_sack_kill;
  std::function<std::optional<std::uint32_t>(Organiser&, std::int32_t, std::int32_t)> card_target;
  std::function<void(Organiser&, Sess&, std::int64_t, std::int64_t)> res_act;
  std::function<void(Organiser&, Sess&, std::uint32_t)> lt_select_tab;
  std::function<void(Organiser&, Sess&, std::uint8_t)> mode_click;
  std::function<std::vector<std::uint32_t>(const Sess&, std::uint32_t)> squad_rows;
  std::function<std::size_t(const Sess&, std::uint8_t)> rec_count;
  std::function<std::vector<std::uint32_t>(Organiser&, Sess&)> gangs_shown;
  std::function<std::optional<Snitch>(Organiser&, Sess&)> snitch;
  std::function<void(Organiser&, Sess&)> team_commit;
  std::function<std::optional<std::uint32_t>(Organiser&, Sess&, std::optional<std::uint32_t>)> shown_hood;
  std::function<std::optional<std::string>(Organiser&, Sess&, std::uint8_t, std::uint32_t)> hire_ask;
  std::function<void(Organiser&, Sess&, std::uint32_t)> promote_hood_ask;
  std::function<void(Organiser&, Sess&, std::uint8_t, std::size_t)> res_do;
  // The resources drag pictures' zone bounds A, B, C; none without them.
  std::function<std::optional<std::array<std::int32_t, 3>>()> res_zones;
  // The money pages.
  std::function<void(Organiser&, Sess&, bool, std::uint8_t)> acc_entry;
  std::function<void(Organiser&, Sess&, bool, std::uint8_t)> law_entry;
  std::function<void(Organiser&, Sess&)> audit_open;
  // Drops the staff page's open card; whether there was one.
  std::function<bool(Organiser&, bool lawyer)> drop_card;
  std::function<void(Organiser&, Sess&, accountant::AccBtn, std::int64_t)> card_btn;
  std::function<void(Organiser&, Sess&, lawyer::LawBtn, std::int64_t)> law_btn;
  // The lawyer's job list dropped and its positions reset; shown again
  // from the view position when asked.
  std::function<void(Organiser&, Sess&, bool show)> law_jobs;
  // The clipboard's squealers and payroll lists; whether it opened.
  std::function<bool(Organiser&, Sess&)> open_squealers;
  std::function<bool(Organiser&, Sess&)> open_payroll;
  std::function<std::array<std::uint32_t, 11>(const Sess&)> crime_counts;
  std::function<void(Organiser&, Sess&)> legal_open;
  // Opens the lawyer's law card of a job kind (25 to 30).
  std::function<void(Organiser&, Sess&, std::uint32_t, std::uint8_t)> law_card_open;
  // Reloads the law card's police-kind list; the eleven kinds' states.
  std::function<std::array<std::uint8_t, 11>(Organiser&, Sess&)> police_kinds;
  // The job kind of the lawyer's open law card, none without one.
  std::function<std::optional<std::uint8_t>(Organiser&)> law_card_kind;
  // How many crime entries of a crime type the world holds.
  std::function<std::size_t(const Sess&, std::uint8_t)> crime_entries;
  std::function<void(Organiser&, Sess&, std::int64_t)> biz_sheet;
  std::function<void(Organiser&, Sess&, std::int64_t, std::int64_t)> biz_click;
  std::function<bool(Organiser&, Sess&)> biz_reopen;
  // The orders pages.
  std::function<void(Organiser&, Sess&, orders::OrdBtn, std::int64_t)> ord_click;
  std::function<void(Organiser&, Sess&, clipboard::ClipBtn, std::int64_t)> clip_click;
  // Whether the orders panel is open, and on a new order.
  std::function<bool(Organiser&)> orders_open;
  std::function<bool(Organiser&)> new_order_open;
  std::function<bool(Organiser&)> card_sel_open;
  // The new order's preferred person and its one man.
  std::function<void(Organiser&, std::optional<std::uint32_t>)> order_prefer;
  std::function<void(Organiser&, Sess&, std::uint32_t)> view_open;
  std::function<void(Organiser&, Sess&)> clip_open_card;
  std::function<bool(Organiser&, Sess&)> clip_open_picker;
  std::function<std::optional<PickAsk>(Organiser&, Sess&)> pick_request;
  // The reports pages and the map panels.
  std::function<void(Organiser&, Sess&, reports::RepBtn, std::int64_t)> rep_click;
  std::function<void(Organiser&, Sess&, std::int32_t, std::int32_t)> map_click;
  std::function<void(Organiser&, Sess&, std::uint8_t, bool)> overlay_press;
  std::function<void(Organiser&, bool)> plan_pick_toggle;
  std::function<void(Organiser&, Sess&)> plan_centre_hq;
  std::function<void(Organiser&, Sess&)> roof_centre_hq;
  std::function<void(Organiser&, Sess&, std::int32_t, std::int32_t)> plan_click;
  std::function<void(Organiser&, Sess&, std::int32_t, std::int32_t)> roof_click;
  // The reports views a page change keeps: a staff page's left for `to`,
  // and the lieutenant pages' saved (true) or put back (false).
  std::function<void(Organiser&, Sess&, std::uint8_t from, std::uint8_t to)> staff_view_leave;
  std::function<void(Organiser&, bool save)> lt_view_keep;
  // The map panels' drags: extended while held, ended on release (true
  // when one ran).
  std::function<void(Organiser&, Sess&, std::int32_t, std::int32_t)> map_held;
  std::function<bool(Organiser&, Sess&)> map_release;
  std::function<void(Organiser&, Sess&, std::int32_t, std::int32_t)> knob_held;

  // The pages' own functions; those not built stop at their names.
  static PageCalls standard();
};

}  // namespace game::organiser
