// The floating windows' part of the host.
#include "game/loop/host/host.hpp"

#include "base/fatal.hpp"
#include "game/gfx/art.hpp"
#include "game/org_art/org_art.hpp"
#include "game/session/session.hpp"
#include "game/ui/toolbar.hpp"
#include "game/windows/message_log.hpp"
#include "sim/gangs/gang_merger.hpp"

namespace game::loop::host {

namespace {

WinGeom win_geom(const ui::windrag::Geom& g) { return {g.top, g.bottom, g.left, g.right, g.place()}; }

ui::windrag::Geom windrag_geom(const WinGeom& g) {
  return {g.top, g.bottom, g.left, g.right, g.rect.x, g.rect.y, g.rect.w, g.rect.h};
}

// The bar's buttons, read from the game folder once it is known.
windows::msglog::Buttons log_buttons() {
  if (const formats::GameDir* dir = org_art::DIR.built()) windows::msglog::init(*dir);
  return windows::msglog::buttons();
}

}  // namespace

void Host::log_bind(session::Session& s, const gfx::Art& art) {
  bind(s);
  log_art_ = &art;
  if (log_world_ != &s.world) {
    log_.load_flags(s.world);
    log_world_ = &s.world;
  }
}

void Host::hud_portrait_draw(gfx::Frame&, const gfx::Art&, session::Session&, std::uint32_t, std::int32_t,
                             std::int32_t) {
  base::not_built("game::ui::person_popup::HudPortrait::draw");
}

void Host::hud_portrait_drop() {}

std::int32_t Host::count(Win w) const { return w == Win::Log && log_.win ? 1 : 0; }

std::optional<popups::Place> Host::place(Win w, std::int32_t) const {
  if (w == Win::Log && log_.win) return log_.win->geom.place();
  return std::nullopt;
}

std::int32_t Host::zone(Win w, std::int32_t, std::int32_t u, std::int32_t v) const {
  if (w != Win::Log || !log_.win || !log_art_) return 0;
  return std::int32_t(log_.zone(*log_art_, log_buttons(), u, v).value_or(0));
}

std::optional<WinGeom> Host::geom(Win w, std::int32_t) const {
  if (w == Win::Log && log_.win) return win_geom(log_.win->geom);
  return std::nullopt;
}

void Host::set_geom(Win w, std::int32_t, const WinGeom& g, bool released) {
  // Only the open windows are dragged: the message log alone so far.
  if (w != Win::Log || !log_.win) return;
  log_.win->geom = windrag_geom(g);
  if (released) log_.place = {true, g.rect.x, g.rect.y};
}

void Host::close(Win w, std::int32_t) {
  if (w == Win::Log) {
    log_.win.reset();
    return;
  }
  base::not_built("game::ui::person_popup::Popups::close_all");
}

void Host::draw(Win w, gfx::Frame& f, const gfx::Art& art, session::Session& s) {
  if (w == Win::Log) {
    log_bind(s, art);
    log_.draw(f, art, log_buttons(), s.world);
    return;
  }
  base::not_built("game::building_win::BuildingWin::draw");
}

bool Host::open_popup(session::Session&, const gfx::Art&, std::uint32_t, std::span<const popups::Place>, std::int32_t,
                      std::int32_t) {
  base::not_built("game::ui::person_popup::Popups::open");
}

std::int32_t Host::popup_click(session::Session&, const gfx::Art&, std::int32_t, std::int32_t, std::int32_t&,
                               std::int32_t&) {
  base::not_built("game::ui::person_popup::Popups::click");
}

bool Host::popup_right_click(std::int32_t, std::int32_t) { return false; }

void Host::close_popups() {}

bool Host::open_building(session::Session&, std::int32_t, std::int32_t, std::span<const popups::Place>,
                         std::optional<popups::Place>) {
  base::not_built("game::building_win::BuildingWin::open");
}

std::optional<std::pair<std::int32_t, std::int32_t>> Host::building_tile(std::int32_t) const { return std::nullopt; }

bool Host::building_click(session::Session&, std::int32_t, std::int32_t, std::int32_t, bool&) {
  base::not_built("game::building_win::BuildingWin::click");
}

void Host::raise_building(std::int32_t) { base::not_built("game::building_win::BuildingWin"); }

std::optional<std::int32_t> Host::building_help(std::int32_t, std::int32_t, std::int32_t) const {
  base::not_built("game::building_win::BuildingWin::help");
}

void Host::building_release(std::int32_t, std::int32_t, std::int32_t) {
  base::not_built("game::building_win::BuildingWin::release_at");
}

bool Host::add_building(session::Session&, std::int32_t, std::int32_t) {
  base::not_built("game::building_win::BuildingWin::open");
}

ViewHost::BuildingText Host::building_text(session::Session&, std::int32_t) const {
  base::not_built("game::building_win::BuildingWin::body_text");
}

std::string Host::popup_title(session::Session&, std::uint32_t) const {
  base::not_built("game::ui::person_popup::title");
}

void Host::open_tagged(session::Session&, const gfx::Art&) { base::not_built("game::tagged::Tagged::open"); }

std::int32_t Host::tagged_click(session::Session&, const gfx::Art&, std::int32_t, std::int32_t, std::uint32_t&) {
  base::not_built("game::tagged::Tagged::click");
}

void Host::tagged_release(std::int32_t, std::int32_t) { base::not_built("game::tagged::Tagged::drag"); }

void Host::log_open(session::Session& s, const gfx::Art& art, std::int32_t filter, std::int32_t sw,
                    std::int32_t sh) {
  log_bind(s, art);
  if (filter < 0) return;
  log_.open(s.world, art, log_buttons(), std::uint32_t(filter), sw, sh);
}

bool Host::log_press(const gfx::Art& art, std::int32_t u, std::int32_t v) {
  log_art_ = &art;
  return log_.press(art, log_buttons(), u, v);
}

void Host::log_store_flags(session::Session& s) { log_.store_flags(s.world); }

void Host::log_update(session::Session& s, const gfx::Art& art, std::uint64_t) {
  log_bind(s, art);
  log_.update(s.world, art, log_buttons());
}

std::optional<std::pair<std::int32_t, std::int32_t>> Host::log_release(std::int32_t u, std::int32_t v) {
  if (!log_.win || !world_ || !log_art_) return std::nullopt;
  return log_.release(*world_, *log_art_, log_buttons(), u, v);
}

void Host::merger_sync(session::Session& s, const gfx::Art& art, std::int32_t fw, std::int32_t fh) {
  merger_art_ = &art;
  windows::merger_ui::sync(merger_, art, s.world, fw, fh);
}

bool Host::merger_open() const { return merger_.has_value(); }

void Host::merger_press(const gfx::Art& art, std::int32_t u, std::int32_t v) {
  merger_art_ = &art;
  if (merger_) merger_->press(art, u, v);
}

void Host::merger_release(session::Session& s, std::int32_t u, std::int32_t v) {
  if (!merger_ || !merger_art_) return;
  windows::merger_ui::answer(s.world, merger_, merger_->release(*merger_art_, u, v));
}

void Host::merger_key(session::Session& s, bool accept) { sim::gangs::gang_merger::resolve(s.world, accept); }

void Host::merger_draw(gfx::Frame& f, const gfx::Art& art) {
  // The box sets the art's text ink for its lines and restores it.
  if (merger_) merger_->draw(f, art);
}

void Host::help_draw(gfx::Frame&, const gfx::Art&, HelpWindow&) { base::not_built("game::help_win::HelpWin::draw"); }

std::optional<std::string> Host::help_text(std::int32_t) { base::not_built("game::help_win::text"); }

bool Host::tooltips_present() const { return false; }

std::optional<Tip> Host::tooltip(Win, std::int32_t, std::int32_t) const { return std::nullopt; }

void Host::tooltip_request(const Tip&) { base::not_built("game::tooltip::Tooltips::request"); }

void Host::tooltip_update(std::uint64_t) { base::not_built("game::tooltip::Tooltips::update"); }

void Host::tooltips_draw(gfx::Frame&, const gfx::Colours&) { base::not_built("game::tooltip::Tooltips::draw"); }

void Host::load_tooltips(const formats::GameDir&) { base::not_built("game::tooltip::Tooltips::load"); }

std::optional<std::string> Host::tooltip_shown() const { return std::nullopt; }

std::optional<std::pair<std::int32_t, std::int32_t>> Host::drag_step(const gfx::Art& art, loop::Drag& d, WinGeom& g,
                                                                     std::int32_t sw, std::int32_t sh, std::int32_t u,
                                                                     std::int32_t v) {
  ui::windrag::Drag drag{d.mode, d.right, d.top, d.bottom, d.grab_x, d.grab_y};
  ui::windrag::Geom geom{g.top, g.bottom, g.left, g.right, g.rect.x, g.rect.y, g.rect.w, g.rect.h};
  auto at = drag.step(geom, ui::windrag::Borders::of(art), sw, sh, u, v);
  d.mode = drag.mode, d.right = drag.right, d.top = drag.top, d.bottom = drag.bottom;
  d.grab_x = drag.x, d.grab_y = drag.y;
  g = WinGeom{geom.top, geom.bottom, geom.left, geom.right, geom.place()};
  return at;
}

void Host::refresh_buildings(session::Session&) {}

void Host::toolbar_draw(gfx::Frame& f, const gfx::Art& art, const ToolbarLook& look) {
  ui::toolbar::LogState log;
  log.held = look.log_held >= 0 && look.log_held <= 3;
  log.held_index = log.held ? std::uint64_t(look.log_held) : 0;
  log.blink = look.blink;
  log.setting = look.log_setting;
  const auto layout = ui::toolbar::Layout::make(art, look.mode, f.width, f.height);
  ui::toolbar::draw(f, art, look.mode, layout, look.title, look.pressed, look.press, look.press_button, look.greyed,
                    log);
}

}  // namespace game::loop::host
