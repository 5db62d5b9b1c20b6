#include "game/organiser/page_calls.hpp"

#include "base/fatal.hpp"
#include "game/session/session.hpp"

namespace game::organiser {

PageCalls PageCalls::standard() {
  using Sess = session::Session;
  PageCalls c;
  c.team_sync = [](Organiser&, Sess&) { base::not_built("game::organiser::Organiser::team_sync"); };
  c.lt_pages_tail = [](Organiser&, Sess&) { base::not_built("game::organiser::Organiser::lt_pages_tail"); };
  c.act_on = [](Organiser&, Sess&, const confirm::Ask&) { base::not_built("game::organiser::Organiser::act_on"); };
  c.card_give_bomb = [](Organiser&, Sess&, const confirm::Ask&) {
    base::not_built("game::organiser::Organiser::card_give_bomb");
  };
  c.order_again = [](Organiser&, Sess&, const confirm::Ask&, bool) {
    base::not_built("game::organiser::Organiser::card_added");
  };
  c.placement_close = [](Organiser&) { base::not_built("game::organiser::Organiser::placement_close"); };
  c.verb_has_targets = [](Organiser&, Sess&, std::uint8_t, std::uint8_t) -> bool {
    base::not_built("game::organiser::targets::TargetLists::verb_states");
  };
  c.orders_shown = [](Organiser&) -> bool { base::not_built("game::organiser::reports::RepUi::orders_shown"); };
  c.category_shown = [](Organiser&, std::uint8_t) -> bool {
    base::not_built("game::organiser::reports::RepUi::category_shown");
  };
  c.retry_staff_yes = [](Organiser&, Sess&, const confirm::Ask&) {
    base::not_built("game::organiser::Organiser::retry_staff_yes");
  };
  c.page_click = [](Organiser&, Sess&, pages::PgBtn) -> OrgOutcome {
    base::not_built("game::organiser::Organiser::page_click");
  };
  c.trim_save_name = [](std::string_view) -> std::string {
    base::not_built("game::organiser::pages::trim_save_name");
  };
  c.save_slot = [](Sess&, std::size_t, std::string_view) -> std::expected<std::filesystem::path, std::string> {
    base::not_built("game::organiser::pages::save_slot");
  };
  c.slot_files = [](std::size_t) -> std::vector<std::filesystem::path> {
    base::not_built("game::organiser::pages::slot_files");
  };
  c.launch_saved = [](Sess&, const std::filesystem::path&) -> Made {
    base::not_built("game::organiser::pages::launch_saved");
  };
  c.load_fallback = [](Sess&, bool) -> Made { base::not_built("game::organiser::pages::load_fallback"); };
  c.restart = [](Sess&) -> Made { base::not_built("game::organiser::pages::restart"); };
  c.new_city_in_place = [](const Sess& s, const formats::GameDir& dir, std::uint32_t seed) {
    return Sess::new_city_in_place(s, dir, seed);
  };
  c.new_world = [](Organiser&, Sess&) { base::not_built("game::organiser::Organiser::new_world"); };

  // Button actions, held buttons and drops.
  auto stop = [](const char* name) { return [name](auto&&...) { base::not_built(name); }; };
  c.pay_close = stop("game::organiser::Organiser::pay_close");
  c.card_lt = [](Organiser&, Sess&) -> std::optional<std::uint32_t> {
    base::not_built("game::organiser::Organiser::card_lt");
  };
  c.slot_of = [](const Sess&, std::uint32_t) -> std::uint8_t { base::not_built("game::organiser::Organiser::slot_of"); };
  c.show_squad = stop("game::organiser::Organiser::show_squad");
  c.show_skills = stop("game::organiser::Organiser::show_skills");
  c.show_member = stop("game::organiser::Organiser::show_member");
  c.act = [](Organiser&, Sess&, Act) -> OrgOutcome { base::not_built("game::organiser::Organiser::act"); };
  c.act_person = [](Organiser&, Sess&, Act, std::uint32_t) -> OrgOutcome {
    base::not_built("game::organiser::Organiser::act_on");
  };
  c.ask_sack_kill = stop("game::organiser::Organiser::ask_sack_kill");
  c.card_target = [](Organiser&, std::int32_t, std::int32_t) -> std::optional<std::uint32_t> {
    base::not_built("game::organiser::Organiser::card_target");
  };
  c.res_act = stop("game::organiser::Organiser::res_act");
  c.lt_select_tab = stop("game::organiser::Organiser::lt_select_tab");
  c.mode_click = stop("game::organiser::Organiser::mode_click");
  c.squad_rows = [](const Sess&, std::uint32_t) -> std::vector<std::uint32_t> {
    base::not_built("game::organiser::squad_rows");
  };
  c.rec_count = [](const Sess&, std::uint8_t) -> std::size_t { base::not_built("game::organiser::rec_lists"); };
  c.gangs_shown = [](Organiser&, Sess&) -> std::vector<std::uint32_t> {
    base::not_built("game::organiser::Organiser::gangs_shown");
  };
  c.snitch = [](Organiser&, Sess&) -> std::optional<Snitch> { base::not_built("game::organiser::Organiser::snitch"); };
  c.team_commit = stop("game::organiser::teamname::TeamEdit::commit");
  c.shown_hood = [](Organiser&, Sess&, std::optional<std::uint32_t>) -> std::optional<std::uint32_t> {
    base::not_built("game::organiser::Organiser::shown_hood");
  };
  c.hire_ask = [](Organiser&, Sess&, std::uint8_t, std::uint32_t) -> std::optional<std::string> {
    base::not_built("game::organiser::Organiser::hire_ask");
  };
  c.promote_hood_ask = stop("game::organiser::Organiser::promote_hood_ask");
  c.res_do = stop("game::organiser::Organiser::res_do");
  c.res_zones = []() -> std::optional<std::array<std::int32_t, 3>> { base::not_built("game::organiser::resdrag::PICS"); };
  c.acc_entry = stop("game::organiser::Organiser::acc_entry");
  c.law_entry = stop("game::organiser::Organiser::law_entry");
  c.audit_open = stop("game::organiser::Organiser::audit_open");
  c.drop_card = [](Organiser&, bool lawyer) -> bool {
    base::not_built(lawyer ? "game::organiser::lawyer::LawUi::card" : "game::organiser::accountant::AccUi::card");
  };
  c.card_btn = stop("game::organiser::Organiser::card_btn");
  c.law_btn = stop("game::organiser::Organiser::law_btn");
  c.law_jobs = stop("game::organiser::Organiser::law_view");
  c.open_squealers = [](Organiser&, Sess&) -> bool {
    base::not_built("game::organiser::clipboard::ClipUi::open_squealers");
  };
  c.open_payroll = [](Organiser&, Sess&) -> bool { base::not_built("game::organiser::clipboard::ClipUi::open_payroll"); };
  c.crime_counts = [](const Sess&) -> std::array<std::uint32_t, 11> {
    base::not_built("game::organiser::lawyer::crime_counts");
  };
  c.legal_open = stop("game::organiser::Organiser::legal_open");
  c.law_card_open = stop("game::organiser::Organiser::law_card_open");
  c.police_kinds = [](Organiser&, Sess&) -> std::array<std::uint8_t, 11> {
    base::not_built("game::organiser::law_card::police_kinds");
  };
  c.law_card_kind = [](Organiser&) -> std::optional<std::uint8_t> {
    base::not_built("game::organiser::lawyer::LawUi::card");
  };
  c.crime_entries = [](const Sess&, std::uint8_t) -> std::size_t {
    base::not_built("game::organiser::lawyer::crime_entries");
  };
  c.biz_sheet = stop("game::organiser::bizsheet::BizUi::click");
  c.biz_click = stop("game::organiser::Organiser::biz_click");
  c.biz_reopen = [](Organiser&, Sess&) -> bool { base::not_built("game::organiser::Organiser::biz_reopen"); };
  c.ord_click = stop("game::organiser::Organiser::ord_click");
  c.clip_click = stop("game::organiser::Organiser::clip_click");
  c.orders_open = [](Organiser&) -> bool { base::not_built("game::organiser::orders::OrdUi::open"); };
  c.new_order_open = [](Organiser&) -> bool { base::not_built("game::organiser::orders::OrdUi::new_order"); };
  c.card_sel_open = [](Organiser&) -> bool { base::not_built("game::organiser::cardsel::CardSel"); };
  c.order_prefer = stop("game::organiser::orders::OrdUi::prefer");
  c.view_open = stop("game::organiser::Organiser::view_open");
  c.clip_open_card = stop("game::organiser::Organiser::clip_open_card");
  c.clip_open_picker = [](Organiser&, Sess&) -> bool { base::not_built("game::organiser::Organiser::clip_open_picker"); };
  c.pick_request = [](Organiser&, Sess&) -> std::optional<PickAsk> {
    base::not_built("game::organiser::Organiser::pick_request");
  };
  c.rep_click = stop("game::organiser::Organiser::rep_click");
  c.map_click = stop("game::organiser::Organiser::map_click");
  c.overlay_press = stop("game::organiser::Organiser::overlay_press");
  c.plan_pick_toggle = stop("game::organiser::Organiser::plan_pick_toggle");
  c.plan_centre_hq = stop("game::organiser::ltmap::LtMap::plan");
  c.roof_centre_hq = stop("game::organiser::ltmap::LtMap::roof");
  c.plan_click = stop("game::organiser::ltmap::LtMap::plan");
  c.roof_click = stop("game::organiser::ltmap::LtMap::roof");
  c.staff_view_leave = stop("game::organiser::reports::RepUi::save_view");
  c.lt_view_keep = stop("game::organiser::reports::RepUi::save_view");
  c.map_held = stop("game::rooftop::Roof::area_drag");
  c.map_release = [](Organiser&, Sess&) -> bool { base::not_built("game::rooftop::Roof::area_tiles"); };
  c.knob_held = stop("game::organiser::soundopts::snd_held");
  return c;
}

}  // namespace game::organiser
