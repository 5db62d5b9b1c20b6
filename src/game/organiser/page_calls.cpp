#include "game/organiser/page_calls.hpp"

#include "base/fatal.hpp"
#include "game/session/session.hpp"

namespace game::organiser {

namespace {

// What the frame's drawing asks of pages not built yet.
void frame_calls(PageCalls& c) {
  using Sess = session::Session;
  using Id = std::optional<std::uint32_t>;
  auto paint = [](const char* name) {
    return [name](Organiser&, gfx::Frame&, gfx::Art&, Sess&) { base::not_built(name); };
  };
  c.shown_person = [](Organiser&) -> Id& { base::not_built("game::organiser::Organiser::shown_person"); };
  c.shown_squad = [](Organiser&) -> Id& { base::not_built("game::organiser::Organiser::shown_group"); };
  c.lt_sync = [](Organiser&, Sess&) { base::not_built("game::organiser::Organiser::lt_sync"); };
  c.group_lock = [](Organiser&) -> bool& { base::not_built("game::organiser::Organiser::group_lock"); };
  c.pool_view_close = [](Organiser&) -> bool { base::not_built("game::organiser::Organiser::pool_view_close"); };
  c.lt_tab_tip = [](const Sess&, std::uint32_t) -> std::string {
    base::not_built("game::organiser::Organiser::lt_tab_tip");
  };
  c.rep_card_open = [](const Organiser&) -> bool { base::not_built("game::organiser::reports::RepUi::card_open"); };
  c.targets_for = [](Organiser&, Sess&) { base::not_built("game::organiser::Organiser::targets_for"); };
  c.clip_visit_start = [](Organiser&) { base::not_built("game::organiser::clipboard::ClipUi::visit_start"); };
  c.clip_open = [](const Organiser&) -> bool { base::not_built("game::organiser::clipboard::ClipUi::is_open"); };
  c.card_marks = [](const Organiser&) -> CardMarks { base::not_built("game::organiser::orders::OrdUi::job_card"); };
  c.biz_panel_shown = [](const Organiser&) -> bool {
    base::not_built("game::organiser::Organiser::biz_panel_shown");
  };
  c.tips = [](const Organiser&) -> const FrameTips& { base::not_built("game::organiser::accountant::AccUi::tips"); };
  c.keep_tips = [](Organiser&, FrameTips) { base::not_built("game::organiser::accountant::AccUi::keep_tips"); };
  c.compose_news = paint("game::organiser::pages::news_page");
  c.compose_graphs = paint("game::organiser::pages::graphs_page");
  c.compose_options = paint("game::organiser::pages::options_page");
  c.graph_for = [](Organiser&, Sess&) { base::not_built("game::organiser::Organiser::graph_for"); };
  c.roof_close = [](Organiser&) { base::not_built("game::organiser::ltmap::LtMap::roof_close"); };
  c.acc_plan_off = [](Organiser&) { base::not_built("game::organiser::accountant::AccUi::plan_off"); };
  c.maps_plan_off = [](Organiser&) { base::not_built("game::organiser::ltmap::LtMap::maps_plan_off"); };
  c.plan_pick_drop = [](Organiser&) { base::not_built("game::organiser::ltmap::LtMap::pick_drop"); };
}

}  // namespace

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
  frame_calls(c);
  // The map windows and the pointer.
  c.team_press = [](Organiser&, Sess&, std::int32_t, std::int32_t) -> bool {
    base::not_built("game::organiser::teamname::TeamEdit");
  };
  c.team_key = [](Organiser&, Sess&, std::uint32_t) -> bool {
    base::not_built("game::organiser::teamname::TeamEdit::key");
  };
  c.save_edit_key = [](pages::SaveEdit&, std::uint32_t) -> std::optional<std::string> {
    base::not_built("game::organiser::savename::SaveEdit::key");
  };
  c.clip_remove_person = [](Organiser&, Sess&, std::uint32_t) {
    base::not_built("game::organiser::clipboard::ClipUi::remove_person");
  };
  c.map_help = [](const Organiser&, std::int32_t, std::int32_t) -> std::optional<std::int32_t> {
    base::not_built("game::organiser::Organiser::map_help");
  };
  c.frame_tips = [](const Organiser&) -> std::vector<org_rec::RecTip> {
    base::not_built("game::organiser::accountant::AccUi");
  };
  c.card_popup_open = [](const Organiser&) -> bool { base::not_built("game::organiser::lawyer::LawUi"); };
  c.mark_hire = [](Organiser&) { base::not_built("game::organiser::Organiser::recruit_rec"); };
  c.res_layout = [](const Organiser&) -> std::array<bool, 3> {
    base::not_built("game::organiser::Organiser::resources");
  };
  c.map_state = [](const Organiser&) -> MapState { base::not_built("game::organiser::orders::OrdUi"); };
  c.plan_label_at = [](Organiser&, std::int32_t, std::int32_t, bool) {
    base::not_built("game::organiser::Organiser::plan_label_at");
  };
  c.overlay_drag = [](Organiser&, std::int32_t, std::int32_t, bool) {
    base::not_built("game::organiser::Organiser::overlay_drag");
  };
  c.area_drag = [](Organiser&, std::int32_t, std::int32_t) {
    base::not_built("game::organiser::Organiser::area_drag");
  };
  c.card_men = [](Organiser&) -> std::int32_t* { base::not_built("game::organiser::orders::OrdUi"); };
  c.map_hover = [](Organiser&, std::int32_t, std::int32_t) {
    base::not_built("game::organiser::Organiser::map_hover");
  };
  c.roof_right_drag = [](Organiser&, bool, std::int32_t, std::int32_t) {
    base::not_built("game::rooftop::Roof::right_drag");
  };
  c.space = [](Organiser&) { base::not_built("game::organiser::Organiser::space_flip"); };
  return c;
}

}  // namespace game::organiser
