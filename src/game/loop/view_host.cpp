#include "game/loop/view_host.hpp"

#include "base/fatal.hpp"

namespace game::loop {
namespace {

// The views and windows of a game as far as they are built: nothing is
// open, and what would make, draw or ask a view or window stops at the
// service that does it.
class StandardViews final : public ViewHost {
 public:
  std::expected<void, std::string> make_street(const formats::GameDir&, session::Session&, std::int32_t,
                                               std::int32_t) override {
    base::not_built("game::street_ui::Street::new");
  }
  bool street_present() const override { return false; }
  StreetInfo street() const override { base::not_built("game::street_ui::Street"); }
  void street_place(std::int32_t, std::int32_t) override { base::not_built("game::street_ui::Street::place"); }
  std::int32_t street_zoom() const override { base::not_built("game::street_ui::Street::zoom"); }
  void street_zoom_at(const gfx::Art&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                      session::Session&) override {
    base::not_built("game::street_ui::Street::zoom_at");
  }
  void street_flip_click(std::int32_t, std::int32_t) override {
    base::not_built("game::street_ui::Street::flip_click");
  }
  StreetClick street_map_click(session::Session&, const gfx::Art&, std::int32_t, std::int32_t, bool, bool,
                               std::uint64_t) override {
    base::not_built("game::ui::street_balloons::map_click");
  }
  PlanPress street_pick(std::int32_t, std::int32_t) override { base::not_built("game::street_ui::Street::pick"); }
  std::optional<std::int32_t> column_hit(std::int32_t, std::int32_t) const override { return std::nullopt; }
  void street_centre_on(session::Session&, std::int32_t, std::int32_t) override {
    base::not_built("game::street::StreetView::centre_on");
  }
  void street_to_plan(session::Session&, PlanView&) override { base::not_built("game::street_ui::Street::to_plan"); }
  void street_centre_on_hq(session::Session&) override { base::not_built("game::street_ui::Street::centre_on_hq"); }
  void street_scroll(std::int32_t, std::int32_t) override { base::not_built("game::street_ui::Street::scroll"); }
  void street_toggle_flip() override { base::not_built("game::street_ui::Street::toggle_flip"); }
  void street_toggle_cut() override { base::not_built("game::street_ui::Street::cut_away"); }
  void street_toggle_opts() override { base::not_built("game::street_ui::Street::opts_for"); }
  void street_toggle_armed() override { base::not_built("game::street_ui::Street::armed"); }
  void street_render(gfx::Frame&, const gfx::Art&, session::Session&) override {
    base::not_built("game::street_ui::Street::render");
  }
  void street_take_counters(session::Session&) override { base::not_built("game::street_ui::Street::take_counters"); }
  void orders_clear(session::Session&) override { base::not_built("game::ui::street_orders::Orders::clear"); }
  std::optional<std::uint32_t> lt_key(session::Session&, const gfx::Art&, std::int32_t, std::uint64_t) override {
    base::not_built("game::ui::street_balloons::lt_key");
  }
  std::optional<std::uint32_t> street_person_at(std::int32_t, std::int32_t) const override {
    base::not_built("game::street_ui::Street::person_at");
  }
  std::pair<std::int32_t, std::int32_t> street_to_screen(std::int32_t, std::int32_t) const override {
    base::not_built("game::street_ui::Street::to_screen");
  }
  std::vector<std::uint32_t> picked() const override { base::not_built("game::ui::street_orders::Orders::selected"); }
  std::pair<std::int32_t, std::int32_t> street_centred_origin(session::Session&, std::int32_t,
                                                              std::int32_t) const override {
    base::not_built("game::street::StreetView::centre_on");
  }
  void street_set_origin(std::int32_t, std::int32_t) override { base::not_built("game::street::StreetView::origin"); }
  void column_draw_docked(gfx::Frame&, const gfx::Art&) override {
    base::not_built("game::ui::street_orders::Column::draw_docked");
  }
  void hud_portrait_draw(gfx::Frame&, const gfx::Art&, session::Session&, std::uint32_t, std::int32_t,
                         std::int32_t) override {
    base::not_built("game::ui::person_popup::HudPortrait::draw");
  }
  // No portrait is ever made before the portrait is built.
  void hud_portrait_drop() override {}
  bool press_column(std::int32_t) override { base::not_built("game::ui::street_orders::press_column"); }
  std::optional<std::string> column_describe() const override { base::not_built("game::ui::street_orders::describe"); }
  bool take_order_sound() override { return false; }
  void balloons_draw(gfx::Frame&, const gfx::Art&, std::uint64_t) override {
    base::not_built("game::ui::street_balloons::Balloons::draw");
  }
  void balloons_clear() override {}
  void column_draw(gfx::Frame&, const gfx::Art&) override { base::not_built("game::ui::street_orders::Column::draw"); }
  bool street_glide_step(session::Session&) override { base::not_built("game::street::StreetView::glide"); }
  void street_right_drag(bool, std::int32_t, std::int32_t) override {
    base::not_built("game::street_ui::Street::right_drag");
  }
  std::optional<popups::Place> street_ear() const override { return std::nullopt; }
  void street_set_cuts(std::optional<bool>, std::optional<bool>) override {
    base::not_built("game::street_ui::Street::cut_region");
  }
  const RoofState* roof() const override { return nullptr; }
  RoofState* roof_mut() override { return nullptr; }
  void open_roof(session::Session&, const RoofState&) override { base::not_built("game::rooftop::Roof"); }
  std::optional<RoofState> take_roof() override { return std::nullopt; }
  RoofClick roof_click(session::Session&, const gfx::Art&, std::int32_t, std::int32_t, bool, std::uint64_t) override {
    base::not_built("game::rooftop::Roof::click");
  }
  void roof_area_drag(std::int32_t, std::int32_t) override { base::not_built("game::rooftop::Roof::area_drag"); }
  std::optional<RoofArea> roof_area_tiles() const override { base::not_built("game::rooftop::Roof::area_tiles"); }
  void roof_centre_on(std::int32_t, std::int32_t, bool, std::uint64_t) override {
    base::not_built("game::rooftop::Roof::centre_on");
  }
  std::optional<std::string> roof_label() const override { base::not_built("game::rooftop::Roof::label"); }
  void roof_lt_key(session::Session&, std::int32_t, std::uint64_t) override {
    base::not_built("game::rooftop::Roof::lt_key");
  }
  void roof_draw(gfx::Frame&, const gfx::Art&, session::Session&, std::uint32_t, std::uint64_t) override {
    base::not_built("game::rooftop::Roof::draw_layers");
  }
  std::vector<plan::Marker> markers(session::Session&) override { base::not_built("game::loop::plan::markers"); }
  void plan_draw(gfx::Frame&, const gfx::Art&, session::Session&, const PlanView&, std::uint32_t,
                 std::span<const plan::Marker>, const PlanPress&) override {
    base::not_built("game::loop::plan::draw_all");
  }
  void plan_pick_draw(gfx::Frame&, const PlanView&, const popups::Place&) override {
    base::not_built("game::loop::plan::Pick::draw");
  }
  std::optional<std::string> block_label(session::Session&, std::int32_t, std::int32_t) const override {
    base::not_built("game::loop::plan::block_label");
  }
  void store_log_switch(session::Session&, std::uint32_t, bool) override {
    base::not_built("game::session::Session::gang_settings");
  }
  std::optional<std::uint32_t> selected_lieutenant(session::Session&) const override { return std::nullopt; }
  std::int32_t count(Win) const override { return 0; }
  std::optional<popups::Place> place(Win, std::int32_t) const override { return std::nullopt; }
  std::int32_t zone(Win, std::int32_t, std::int32_t, std::int32_t) const override { return 0; }
  std::optional<WinGeom> geom(Win, std::int32_t) const override { return std::nullopt; }
  void set_geom(Win, std::int32_t, const WinGeom&, bool) override { base::not_built("game::loop::Drag::step"); }
  void close(Win, std::int32_t) override { base::not_built("game::ui::person_popup::Popups::close_all"); }
  void draw(Win, gfx::Frame&, const gfx::Art&, session::Session&) override {
    base::not_built("game::building_win::BuildingWin::draw");
  }
  bool open_popup(session::Session&, const gfx::Art&, std::uint32_t, std::span<const popups::Place>, std::int32_t,
                  std::int32_t) override {
    base::not_built("game::ui::person_popup::Popups::open");
  }
  std::int32_t popup_click(session::Session&, const gfx::Art&, std::int32_t, std::int32_t, std::int32_t&,
                           std::int32_t&) override {
    base::not_built("game::ui::person_popup::Popups::click");
  }
  bool popup_right_click(std::int32_t, std::int32_t) override { return false; }
  void close_popups() override {}
  bool open_building(session::Session&, std::int32_t, std::int32_t, std::span<const popups::Place>,
                     std::optional<popups::Place>) override {
    base::not_built("game::building_win::BuildingWin::open");
  }
  std::optional<std::pair<std::int32_t, std::int32_t>> building_tile(std::int32_t) const override {
    return std::nullopt;
  }
  bool building_click(session::Session&, std::int32_t, std::int32_t, std::int32_t, bool&) override {
    base::not_built("game::building_win::BuildingWin::click");
  }
  void raise_building(std::int32_t) override { base::not_built("game::building_win::BuildingWin"); }
  std::optional<std::int32_t> building_help(std::int32_t, std::int32_t, std::int32_t) const override {
    base::not_built("game::building_win::BuildingWin::help");
  }
  void building_release(std::int32_t, std::int32_t, std::int32_t) override {
    base::not_built("game::building_win::BuildingWin::release_at");
  }
  bool add_building(session::Session&, std::int32_t, std::int32_t) override {
    base::not_built("game::building_win::BuildingWin::open");
  }
  BuildingText building_text(session::Session&, std::int32_t) const override {
    base::not_built("game::building_win::BuildingWin::body_text");
  }
  std::string popup_title(session::Session&, std::uint32_t) const override {
    base::not_built("game::ui::person_popup::title");
  }
  void open_tagged(session::Session&, const gfx::Art&) override { base::not_built("game::tagged::Tagged::open"); }
  std::int32_t tagged_click(session::Session&, const gfx::Art&, std::int32_t, std::int32_t, std::uint32_t&) override {
    base::not_built("game::tagged::Tagged::click");
  }
  void tagged_release(std::int32_t, std::int32_t) override { base::not_built("game::tagged::Tagged::drag"); }
  void log_open(session::Session&, const gfx::Art&, std::int32_t, std::int32_t, std::int32_t) override {
    base::not_built("game::msglog::LogUi::open");
  }
  bool log_press(const gfx::Art&, std::int32_t, std::int32_t) override { return false; }
  void log_store_flags(session::Session&) override { base::not_built("game::msglog::LogUi::store_flags"); }
  void log_update(session::Session&, const gfx::Art&, std::uint64_t) override {
    base::not_built("game::msglog::LogUi::update");
  }
  std::optional<std::pair<std::int32_t, std::int32_t>> log_release(std::int32_t, std::int32_t) override {
    return std::nullopt;
  }
  bool legend_sync(session::Session&, const gfx::Art&, std::uint32_t, bool, std::int32_t, std::int32_t) override {
    base::not_built("game::legend::sync");
  }
  std::int32_t legend_press(session::Session&, const gfx::Art&, std::int32_t, std::int32_t, std::uint64_t,
                            bool&) override {
    base::not_built("game::legend::Legend::press");
  }
  bool legend_focused() const override { return false; }
  void legend_key(session::Session&, std::uint32_t, std::uint64_t) override {
    base::not_built("game::legend::Legend::key");
  }
  bool lt_list_press(const gfx::Art&, std::int32_t, std::int32_t, bool&) override {
    base::not_built("game::organiser::mapwins::LtList::press");
  }
  void lists_release(std::int32_t, std::int32_t) override {}
  std::string legend_summary(session::Session&) const override { base::not_built("game::legend::Legend::summary"); }
  std::int32_t legend_selected_type() const override { return -1; }
  std::int32_t legend_mode() const override { return 0; }
  void merger_sync(session::Session&, const gfx::Art&, std::int32_t, std::int32_t) override {
    base::not_built("game::merger_ui::sync");
  }
  bool merger_open() const override { return false; }
  void merger_press(const gfx::Art&, std::int32_t, std::int32_t) override {
    base::not_built("game::merger_ui::MergerBox::press");
  }
  void merger_release(session::Session&, std::int32_t, std::int32_t) override {
    base::not_built("game::merger_ui::MergerBox::release");
  }
  void merger_key(session::Session&, bool) override { base::not_built("sim::gangs::gang_merger::resolve"); }
  void merger_draw(gfx::Frame&, const gfx::Art&) override { base::not_built("game::ui::msgbox::MsgBox::draw"); }
  void help_draw(gfx::Frame&, const gfx::Art&, HelpWindow&) override {
    base::not_built("game::help_win::HelpWin::draw");
  }
  std::optional<std::string> help_text(std::int32_t) override { base::not_built("game::help_win::text"); }
  bool tooltips_present() const override { return false; }
  std::optional<Tip> tooltip(Win, std::int32_t, std::int32_t) const override { return std::nullopt; }
  void tooltip_request(const Tip&) override { base::not_built("game::tooltip::Tooltips::request"); }
  void tooltip_update(std::uint64_t) override { base::not_built("game::tooltip::Tooltips::update"); }
  void tooltips_draw(gfx::Frame&, const gfx::Colours&) override { base::not_built("game::tooltip::Tooltips::draw"); }
  void load_tooltips(const formats::GameDir&) override { base::not_built("game::tooltip::Tooltips::load"); }
  std::optional<std::string> tooltip_shown() const override { return std::nullopt; }
  bool organiser_open() const override { return false; }
  void open_organiser(session::Session&) override { base::not_built("game::organiser::Organiser::new"); }
  void close_organiser() override {}
  bool park_organiser() override { return false; }
  void unpark_organiser(session::Session&, const PickAnswer&) override {
    base::not_built("game::organiser::Organiser::picked");
  }
  bool org_modal_miss(std::int32_t, std::int32_t) const override {
    base::not_built("game::organiser::Organiser::mouse_hit");
  }
  std::int32_t org_hit(std::int32_t, std::int32_t) const override {
    base::not_built("game::organiser::Organiser::hit");
  }
  bool org_wins_press(const gfx::Art&, session::Session&, std::int32_t, std::int32_t) override {
    base::not_built("game::organiser::Organiser::wins_press");
  }
  OrgResult org_click(session::Session&, std::int32_t, std::int32_t, bool) override {
    base::not_built("game::organiser::Organiser::click");
  }
  OrgResult org_release(session::Session&, std::int32_t, std::int32_t) override {
    base::not_built("game::organiser::Organiser::release");
  }
  bool org_takes_mouse(std::int32_t, std::int32_t) const override {
    base::not_built("game::organiser::Organiser::takes_mouse");
  }
  std::optional<std::int32_t> org_help(std::int32_t, std::int32_t) const override {
    base::not_built("game::organiser::Organiser::wins_help");
  }
  OrgResult org_update(session::Session&) override { base::not_built("game::organiser::Organiser::update"); }
  bool org_take_new_world() override { return false; }
  bool org_busy() const override { return false; }
  void org_autosave_done(bool) override { base::not_built("game::organiser::Organiser::autosave_done"); }
  OrgSounds org_take_sounds() override { base::not_built("game::organiser::Organiser::sounds"); }
  std::expected<void, std::string> autosave(session::Session&) override {
    base::not_built("game::organiser::pages::autosave");
  }
  void org_draw(gfx::Frame&, const gfx::Art&, session::Session&) override {
    base::not_built("game::organiser::Organiser::draw");
  }
  void org_set_page(std::int32_t) override { base::not_built("game::organiser::Page::from_name"); }
  void org_fire_tab(std::int32_t) override { base::not_built("game::organiser::Organiser::fire_btn"); }
  std::optional<std::pair<std::int32_t, std::int32_t>> org_place() const override {
    base::not_built("game::organiser::Organiser::placement");
  }
  bool org_sub_open() const override { return false; }
  bool org_edit_focus() const override { return false; }
  bool org_keys_covered(std::int32_t, std::int32_t) const override {
    base::not_built("game::organiser::Organiser::keys_covered");
  }
  std::optional<OrgResult> org_hot_key(session::Session&, std::uint32_t, bool, bool) override {
    base::not_built("game::organiser::Organiser::hot_key");
  }
  void org_key(session::Session&, KeyTo, std::uint32_t) override {
    base::not_built("game::organiser::Organiser::biz_key");
  }
  bool org_char(session::Session&, KeyTo, std::uint32_t) override {
    base::not_built("game::organiser::Organiser::biz_char");
  }
  void org_space() override { base::not_built("game::organiser::Organiser::space"); }
  void org_held_keys() override { base::not_built("game::organiser::Organiser::held"); }
  void org_hover(std::int32_t, std::int32_t) override { base::not_built("game::organiser::Organiser::hover"); }
  bool org_map_dragging() const override { return false; }
  std::int32_t org_cursor(std::int32_t, std::int32_t) const override {
    base::not_built("game::organiser::Organiser::mouse_hit");
  }
  bool roof_in_area(std::int32_t, std::int32_t) const override { base::not_built("game::rooftop::Roof::area_tiles"); }
  std::int32_t view_help(bool rooftop, std::int32_t) const override {
    base::not_built(rooftop ? "game::rooftop::help" : "game::help_win::street_help");
  }
  std::uint32_t paint_area(session::Session&, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {
    base::not_built("game::overlays::paint_area");
  }
  void lt_list_open(session::Session&, const gfx::Art&, std::int32_t, std::int32_t) override {
    base::not_built("game::organiser::mapwins::LtList::open");
  }
  std::int32_t living_lieutenants(session::Session&) const override {
    base::not_built("sim::world::object::Object::child_list");
  }
  void overlays_step(bool mode) override {
    base::not_built(mode ? "game::overlays::set_mode" : "game::overlays::step_lieutenant");
  }
  void overlays_reset_lieutenant() override { base::not_built("game::overlays::set_lieutenant"); }
  void overlays_set_lieutenant(std::uint32_t) override { base::not_built("game::overlays::set_lieutenant"); }
  void overlay_zero(std::uint32_t&) override { base::not_built("game::loop::plan::Overlays::toggle"); }
  std::optional<std::pair<std::int32_t, std::int32_t>> drag_step(const loop::Drag&, WinGeom&, std::int32_t,
                                                                 std::int32_t, std::int32_t, std::int32_t) override {
    base::not_built("game::loop::Drag::step");
  }
  void open_diplomacy(session::Session&) override { base::not_built("game::organiser::Organiser::diplomacy_box"); }
  void refresh_buildings(session::Session&) override {}
  std::optional<OrgResult> org_enter(session::Session&) override {
    base::not_built("game::organiser::Organiser::box_enter");
  }
  void toolbar_draw(gfx::Frame&, const gfx::Art&, const ToolbarLook&) override {
    base::not_built("game::loop::toolbar::draw");
  }
  std::vector<std::string> info_lines(session::Session&, const PlanPress&, std::span<const plan::Marker>) override {
    base::not_built("game::info::lines");
  }
  std::string pick_prompt() const override { base::not_built("game::organiser::Organiser::pick_request"); }
  std::string street_place_name(session::Session&) const override { base::not_built("sim::news::location"); }
  bool org_right_press(std::int32_t, std::int32_t) override { base::not_built("game::organiser::Organiser::mouse_hit"); }
  void lists_held(std::int32_t, std::int32_t) override {}
  std::optional<Tip> org_tooltip(std::int32_t, std::int32_t) const override { base::not_built("game::organiser::Organiser::org_tooltip"); }
  std::optional<Tip> column_tooltip(std::int32_t, std::int32_t) const override { base::not_built("game::ui::street_orders::Column::tooltip"); }
  bool org_is_hot_key(std::uint32_t, bool) const override { base::not_built("game::organiser::hotkeys::HotKey::of_ed"); }
};

}  // namespace

std::unique_ptr<ViewHost> standard_views() { return std::make_unique<StandardViews>(); }

}  // namespace game::loop
