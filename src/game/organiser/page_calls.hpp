#pragma once
// The organiser's calls into its pages' painters and handlers, which are
// built with their pages; tests hand a recording table.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/game_dir.hpp"
#include "game/organiser/boxes.hpp"
#include "game/organiser/buttons.hpp"
#include "game/organiser/pages/buttons.hpp"
#include "game/views/plan/coords.hpp"
#include "game/views/plan/plan.hpp"
#include "game/organiser/update.hpp"

namespace game::session {
struct Session;
}
namespace game::gfx {
struct Art;
struct Frame;
}
namespace sim::world {
struct World;
}
namespace game::org_art {
struct OrgArt;
}
namespace game::org_rec {
struct Holders;
}

namespace game::organiser {

struct Organiser;
struct Page;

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

  // The painters of the page compositions.
  using F = gfx::Frame;
  using A = gfx::Art;
  using Id = std::uint32_t;
  struct LeftRest {
    bool flag = false;
    std::optional<Id> person;
  };
  // The organiser art of this frame (null: none) and the layout records.
  std::function<const org_art::OrgArt*()> org_art;
  std::function<org_rec::Holders&()> records;
  std::function<std::optional<Id>(Organiser&, Sess&)> card_lt;
  std::function<void(Organiser&, Sess&)> lt_sync;
  std::function<bool(Organiser&, F&, A&, Sess&, Id, std::int32_t)> lt_card;
  std::function<LeftRest(Organiser&, F&, A&, Sess&, Id, Btn::Kind)> lt_left_rest;
  std::function<void(Organiser&, F&, Sess&, Id, bool, std::optional<Id>)> lt_pay_draw;
  std::function<void(Organiser&, F&, A&)> clip_draw;
  std::function<void(Organiser&, F&, A&)> biz_draw;
  std::function<bool(const Organiser&)> biz_panel_shown;
  std::function<bool(Organiser&, F&, A&, Sess&, std::int32_t)> jobcard_draw;
  std::function<void(Organiser&, F&, A&, Sess&, std::int32_t)> card_panels_draw;
  std::function<bool(Organiser&, F&, A&, Sess&)> hoods_right_rec;
  std::function<void(Organiser&, F&, A&, Sess&, std::int32_t, std::int32_t)> orders_panel;
  std::function<void(Organiser&, F&, A&, Sess&)> acc_map;
  std::function<void(Organiser&, F&, A&, Sess&, std::int32_t)> roof_page;
  std::function<void(Organiser&, F&, Sess&)> rep_draw_right;
  std::function<void(Organiser&, F&, A&, Sess&)> rep_draw;
  std::function<void(Organiser&, F&, Sess&, std::int32_t)> rep_draw_column_none;
  std::function<void(Organiser&, F&)> clip_button;
  std::function<void(Organiser&, F&, Sess&)> mode_group;
  std::function<void(Organiser&, F&, A&, const sim::world::World&, std::span<const Id>, std::int32_t, std::int32_t,
                     std::int32_t)>
      people_list;
  std::function<void(Organiser&, F&, A&, Sess&, std::int32_t, std::int32_t)> details;
  std::function<std::optional<Btn>(Organiser&, Sess&)> move_btn;
  std::function<std::string(const sim::world::World&, Id)> short_name;
  // The team-name field of a lieutenant: the open editor when it edits
  // him, else a fresh display copy.
  std::function<void(Organiser&, F&, A&, Sess&, Id)> team_field;
  std::function<void(Organiser&, F&, A&, Sess&)> resources;
  // Drag picture `n` of the resources page at frame point (x, y).
  std::function<void(Organiser&, F&, std::size_t, std::int32_t, std::int32_t)> res_drag_pic;
  std::function<bool(Organiser&, F&, A&, Sess&)> gangs_rec;
  std::function<std::vector<Id>(Organiser&, Sess&)> gangs_ids;
  std::function<bool(Organiser&, F&, A&, Sess&, std::span<const Id>)> hood_list_rec;
  // The price of the informer's offer on the gangs page, if any.
  std::function<std::optional<std::int32_t>(Organiser&, Sess&)> snitch;
  // A recruit candidate's category 0 to 2, and the values its skill bars show.
  std::function<std::uint8_t(const sim::world::World&, Id)> rec_category;
  std::function<std::vector<std::uint8_t>(const sim::world::World&, Id)> skill_bars;
  // The rows of a lieutenant's squad.
  std::function<std::size_t(const sim::world::World&, Id)> squad_rows;
  // The accountant, lawyer and maps pages.
  std::function<void(Organiser&, F&, A&, Sess&)> lawyer;
  std::function<void(Organiser&, F&, A&, Sess&, Id, std::int32_t)> staff_card;
  std::function<void(Organiser&, Sess&)> acc_entry;
  std::function<void(Organiser&, F&, A&, Sess&)> acc_finance;
  std::function<void(Organiser&, F&, A&, Sess&)> acc_panel;
  std::function<void(Organiser&, F&, A&, Sess&)> officer_draw;
  std::function<void(Organiser&, F&, A&, Sess&, std::int32_t)> audit_card_draw;
  // Whether the accountant page's own records are loaded, and its tax
  // panel, audit panel and pay editor drawn from them.
  std::function<bool()> acc_recs;
  std::function<void(Organiser&, F&, A&)> acc_blank_card;
  std::function<void(Organiser&, F&, A&, Sess&)> acc_tax_panel;
  std::function<void(Organiser&, F&, A&, Sess&)> acc_audit_panel;
  std::function<void(Organiser&, F&, A&, Sess&)> acc_pay_editor;
  std::function<void(Organiser&, F&, A&, Sess&)> spread_card;
  std::function<std::optional<views::plan::Layers>(Organiser&, Sess&)> map_layers;
  std::function<void(Organiser&, F&, A&, Sess&, std::int32_t)> plan_pick_draw;
  std::function<void(Organiser&, F&, A&, Sess&, std::int32_t)> plan_label_draw;
  std::function<views::plan::View(const views::plan::View&)> small_view;
  // Whether the page the maps page was entered from holds a job card being
  // set up rather than one showing a queued job.
  std::function<bool(const Organiser&, Page)> card_in_setup;
  // A person's portrait from the organiser's cache, at layout point (x, y).
  std::function<void(Organiser&, F&, const sim::world::World&, Id, std::int32_t, std::int32_t)> portrait;

  // The pages' own functions; those not built stop at their names.
  static PageCalls standard();
};

}  // namespace game::organiser
