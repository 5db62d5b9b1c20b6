// The floating windows' part of the host.
#include "game/loop/host/host.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "game/gfx/art.hpp"
#include "game/org_art/org_art.hpp"
#include "game/session/session.hpp"
#include "game/shell/start_view.hpp"
#include "game/ui/toolbar.hpp"
#include "game/views/street/balloons.hpp"
#include "game/windows/message_log.hpp"
#include "game/windows/popups.hpp"
#include "game/windows/status.hpp"
#include "sim/tick/run/run_tick.hpp"

namespace game::loop::host {

namespace {

using ui::windrag::win_geom;
using ui::windrag::windrag_geom;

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

void Host::hud_portrait_draw(gfx::Frame& f, const gfx::Art& art, session::Session& s, std::uint32_t object,
                             std::int32_t x, std::int32_t y) {
  if (!street_) return;
  if (!hud_) hud_ = windows::person_popup::HudPortrait::make(object);
  hud_->draw(f, art, s.world, *street_, object, x, y);
}

void Host::hud_portrait_drop() { hud_.reset(); }

void Host::set_small_portraits(bool on) { small_portraits_ = on; }

std::int32_t Host::count(Win w) const {
  if (w == Win::Building) return std::int32_t(buildings_.size());
  if (w == Win::Popup) return std::int32_t(popups_.list.size());
  return w == Win::Log && log_.win ? 1 : 0;
}

std::optional<popups::Place> Host::place(Win w, std::int32_t i) const {
  if (w == Win::Popup && i >= 0 && std::size_t(i) < popups_.list.size())
    return popups_.list[std::size_t(i)].place;
  if (w == Win::Building) {
    if (i < 0 || std::size_t(i) >= buildings_.size() || !buildings_[std::size_t(i)].placed) return std::nullopt;
    return buildings_[std::size_t(i)].place();
  }
  if (w == Win::Log && log_.win) return log_.win->geom.place();
  return std::nullopt;
}

std::int32_t Host::zone(Win w, std::int32_t i, std::int32_t u, std::int32_t v) const {
  if (w == Win::Building) {
    if (i < 0 || std::size_t(i) >= buildings_.size()) return 0;
    return std::int32_t(buildings_[std::size_t(i)].zone(u, v).value_or(0));
  }
  if (w == Win::Popup) {
    if (!popup_art_ || i < 0 || std::size_t(i) >= popups_.list.size()) return 0;
    return std::int32_t(popups_.list[std::size_t(i)].hit(*popup_art_, u, v));
  }
  if (w != Win::Log || !log_.win || !log_art_) return 0;
  return std::int32_t(log_.zone(*log_art_, log_buttons(), u, v).value_or(0));
}

std::optional<WinGeom> Host::geom(Win w, std::int32_t i) const {
  if (w == Win::Building) {
    if (i < 0 || std::size_t(i) >= buildings_.size() || !buildings_[std::size_t(i)].placed) return std::nullopt;
    return win_geom(buildings_[std::size_t(i)].geom);
  }
  if (w == Win::Popup && i >= 0 && std::size_t(i) < popups_.list.size()) {
    const auto& p = popups_.list[std::size_t(i)];
    return WinGeom{p.top, p.bottom, p.left, p.right, p.place};
  }
  if (w == Win::Log && log_.win) return win_geom(log_.win->geom);
  return std::nullopt;
}

void Host::set_geom(Win w, std::int32_t i, const WinGeom& g, bool released) {
  if (w == Win::Building) {
    if (i < 0 || std::size_t(i) >= buildings_.size()) return;
    auto& b = buildings_[std::size_t(i)];
    // A resize keeps the height the player gave.
    if (released && (g.rect.w != b.geom.w || g.rect.h != b.geom.h)) b.user_sized = true;
    b.geom = windrag_geom(g);
    return;
  }
  if (w == Win::Popup && i >= 0 && std::size_t(i) < popups_.list.size()) {
    auto& p = popups_.list[std::size_t(i)];
    p.top = g.top, p.bottom = g.bottom, p.left = g.left, p.right = g.right, p.place = g.rect;
    return;
  }
  // The other windows dragged so far: the message log.
  if (w != Win::Log || !log_.win) return;
  log_.win->geom = windrag_geom(g);
  if (released) log_.place = {true, g.rect.x, g.rect.y};
}

void Host::close(Win w, std::int32_t i) {
  if (w == Win::Log) {
    log_.win.reset();
    return;
  }
  if (w == Win::Building) {
    if (i >= 0 && std::size_t(i) < buildings_.size()) buildings_.erase(buildings_.begin() + i);
    building_held_ = false;
    building_draw_next_ = 0;
    return;
  }
  if (w == Win::Popup) {
    if (i < 0 || std::size_t(i) >= popups_.list.size()) return;
    if (world_) popups_.close_at(*world_, std::size_t(i));
    else popups_.list.erase(popups_.list.begin() + i);
  }
}

void Host::draw(Win w, gfx::Frame& f, const gfx::Art& art, session::Session& s) {
  if (w == Win::Log) {
    log_bind(s, art);
    log_.draw(f, art, log_buttons(), s.world);
    return;
  }
  if (w == Win::Building) {
    if (buildings_.empty()) return;
    bind(s);
    building_sw_ = f.width, building_sh_ = f.height;
    if (building_draw_next_ >= buildings_.size()) building_draw_next_ = 0;
    buildings_[building_draw_next_++].draw(f, art, s.world);
    if (building_draw_next_ >= buildings_.size()) building_draw_next_ = 0;
    return;
  }
  if (w == Win::Popup) {
    // One call per popup, oldest first; the first of a frame prunes.
    bind(s);
    popup_art_ = &art;
    if (!street_) return;
    if (popup_next_ == 0 || popup_next_ >= popups_.list.size()) {
      popup_next_ = 0;
      popups_.prune(s.world);
    }
    popups_.draw_one(popup_next_++, f, art, s, *street_, windows::person_popup::now_ms());
    if (popup_next_ >= popups_.list.size()) popup_next_ = 0;
  }
}

bool Host::open_popup(session::Session& s, const gfx::Art& art, std::uint32_t object,
                      std::span<const popups::Place> taken, std::int32_t sw, std::int32_t sh) {
  bind(s);
  popup_art_ = &art;
  return popups_.open(art, s.world, object, taken, sw, sh);
}

std::int32_t Host::popup_click(session::Session& s, const gfx::Art& art, std::int32_t u, std::int32_t v,
                               std::int32_t& px, std::int32_t& py) {
  bind(s);
  popup_art_ = &art;
  auto run = sim::people::people_run(s.tick);
  const auto r = popups_.click(art, s.world, run, u, v);
  if (r.kind == 3) px = r.x, py = r.y;
  return std::int32_t(r.kind);
}

bool Host::popup_right_click(std::int32_t u, std::int32_t v) {
  if (!popup_art_ || !world_) return false;
  return popups_.right_click(*popup_art_, *world_, u, v);
}

void Host::close_popups() {
  if (world_) popups_.close_all(*world_);
  else popups_.list.clear();
}

bool Host::open_building(session::Session& s, std::int32_t tx, std::int32_t ty, std::span<const popups::Place> taken,
                         std::optional<popups::Place> replace) {
  if (!add_building(s, tx, ty)) return false;
  auto& b = buildings_.back();
  b.avoid.assign(taken.begin(), taken.end());
  if (replace) {
    // In the oldest window's place, with the bounds a first draw gives.
    const std::int32_t W = building_sw_, H = building_sh_, c = H < 259 ? H - 32 : 259;
    b.geom = ui::windrag::Geom{0, H + c, -replace->w, W + replace->w, replace->x, replace->y, replace->w, c};
    b.placed = true;
  }
  return true;
}

std::optional<std::pair<std::int32_t, std::int32_t>> Host::building_tile(std::int32_t i) const {
  if (i < 0 || std::size_t(i) >= buildings_.size()) return std::nullopt;
  return buildings_[std::size_t(i)].tile();
}

bool Host::building_click(session::Session& s, std::int32_t i, std::int32_t u, std::int32_t v, bool& close) {
  if (i < 0 || std::size_t(i) >= buildings_.size()) return false;
  bind(s);
  auto& b = buildings_[std::size_t(i)];
  const bool taken = b.click(s.world, u, v, views::street::now_ms());
  close = b.close_requested;
  building_held_ = taken && !close && std::size_t(i) + 1 == buildings_.size();
  return taken;
}

void Host::raise_building(std::int32_t i) {
  if (i < 0 || std::size_t(i) >= buildings_.size()) return;
  std::rotate(buildings_.begin() + i, buildings_.begin() + i + 1, buildings_.end());
  building_draw_next_ = 0;
}

std::optional<std::int32_t> Host::building_help(std::int32_t i, std::int32_t u, std::int32_t v) const {
  if (i < 0 || std::size_t(i) >= buildings_.size()) return std::nullopt;
  return buildings_[std::size_t(i)].help(u, v);
}

void Host::building_release(std::int32_t i, std::int32_t u, std::int32_t v) {
  building_held_ = false;
  if (i < 0 || std::size_t(i) >= buildings_.size() || !world_) return;
  buildings_[std::size_t(i)].release_at(*world_, u, v);
}

bool Host::add_building(session::Session& s, std::int32_t tx, std::int32_t ty) {
  bind(s);
  auto b = windows::building_win::BuildingWin::open(s.world, tx, ty);
  if (!b) return false;
  b->show_buttons = shell::stored().building_buttons;
  b->small_portraits = small_portraits_;
  buildings_.push_back(std::move(*b));
  building_draw_next_ = 0;
  return true;
}

ViewHost::BuildingText Host::building_text(session::Session& s, std::int32_t i) const {
  if (i < 0 || std::size_t(i) >= buildings_.size()) return {};
  const auto& b = buildings_[std::size_t(i)];
  return {b.title, b.body_text(s.world), b.header_text(s.world)};
}

std::string Host::popup_title(session::Session& s, std::uint32_t object) const {
  return windows::person_popup::title(s.world, object);
}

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

bool Host::tooltips_present() const { return tips_.has_value(); }

std::optional<Tip> Host::tooltip(Win w, std::int32_t u, std::int32_t v) {
  if (w == Win::Log && log_.win && log_art_) {
    // The log notes the part under the pointer as it answers.
    if (auto t = log_.tooltip(*log_art_, log_buttons(), u, v)) return Tip{t->number, std::nullopt, t->x, t->y};
  }
  if (w == Win::Popup && popup_art_) {
    if (auto t = popups_.tooltip(*popup_art_, u, v)) return Tip{std::int32_t(t->number), std::nullopt, t->x, t->y};
  }
  if (w == Win::Building) {
    // The front window under the point answers, or none.
    for (auto b = buildings_.rbegin(); b != buildings_.rend(); ++b) {
      if (!b->placed || !b->place().contains(u, v)) continue;
      if (auto t = b->tooltip(u, v)) return Tip{t->id, std::nullopt, t->ax, t->ay};
      return std::nullopt;
    }
  }
  return std::nullopt;
}

void Host::tooltip_request(const Tip& t) {
  if (!tips_) return;
  if (t.text) tips_->request_text(*t.text, t.x, t.y);
  // A number outside the tooltip numbers asks for none.
  else tips_->request(t.number > 0 && t.number <= 0xFFFF ? std::uint16_t(t.number) : 0, t.x, t.y);
}

void Host::tooltip_update(std::uint64_t now) {
  if (tips_) tips_->update(now);
}

void Host::tooltips_draw(gfx::Frame& f, const gfx::Colours& colours) {
  if (tips_) tips_->draw(f, colours);
}

void Host::load_tooltips(const formats::GameDir& dir) {
  if (!tips_) tips_ = windows::tooltip::Tooltips::load(dir);
}

std::optional<std::string> Host::tooltip_shown() const { return tips_ ? tips_->shown_text : std::nullopt; }

std::optional<std::pair<std::int32_t, std::int32_t>> Host::drag_step(const gfx::Art& art, loop::Drag& d, WinGeom& g,
                                                                     std::int32_t sw, std::int32_t sh, std::int32_t u,
                                                                     std::int32_t v) {
  ui::windrag::Drag drag{d.mode, d.right, d.top, d.bottom, d.grab_x, d.grab_y};
  ui::windrag::Geom geom = windrag_geom(g);
  auto at = drag.step(geom, ui::windrag::Borders::of(art), sw, sh, u, v);
  d.mode = drag.mode, d.right = drag.right, d.top = drag.top, d.bottom = drag.bottom;
  d.grab_x = drag.x, d.grab_y = drag.y;
  g = WinGeom{geom.top, geom.bottom, geom.left, geom.right, geom.place()};
  return at;
}

void Host::refresh_buildings(session::Session& s) {
  for (auto& b : buildings_) b.refresh(s.world);
}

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
