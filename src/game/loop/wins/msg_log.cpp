/*
 * Puts the message log window on the window stack and ties its switches to a world's flags. The
 * settings live in a record that the window shares by pointer, so they outlast the window.
 * Drawing, pressing and opening bind that record to the session's world before they use its
 * settings, and a press that lands on the window writes them back. Opening reuses a log already on
 * the stack.
 */
#include "game/loop/wins/msg_log.hpp"

#include "game/org_art/org_art.hpp"
#include "game/session/session.hpp"

namespace game::loop::wins {

namespace ml = windows::msglog;

namespace {

// The bar's buttons, read from the game folder once it is known.
ml::Buttons buttons() {
  if (const formats::GameDir* dir = org_art::DIR.built()) ml::init(*dir);
  return ml::buttons();
}

}  // namespace

void LogRecord::bind(const sim::world::World& w) {
  // Worlds are compared by address: for the same one the settings in memory stand, and its flags
  // are not read again.
  if (world == &w) return;
  set.load_flags(w);
  world = &w;
}

void LogWindow::set_geom(const WinGeom& g, bool released) {
  win_.geom = ui::windrag::windrag_geom(g);
  if (released) rec_->set.place = {true, g.rect.x, g.rect.y};
}

std::int32_t LogWindow::zone(std::int32_t u, std::int32_t v) const {
  return std::int32_t(win_.zone(*art_, buttons(), u, v));
}

void LogWindow::draw(gfx::Frame& f, const gfx::Art& art, session::Session& s) {
  art_ = &art;
  rec_->bind(s.world);
  win_.draw(f, art, buttons(), rec_->set);
}

WinPress LogWindow::press(session::Session& s, const gfx::Art& art, std::int32_t u, std::int32_t v) {
  art_ = &art;
  rec_->bind(s.world);
  const ml::LogWin::Press p = win_.press(art, buttons(), rec_->set, u, v);
  // A miss leaves before the store, so the world's flags are written just for presses the window
  // took.
  if (p == ml::LogWin::Press::missed) return {};
  rec_->set.store_flags(s.world);
  return WinPress{.taken = true, .close = p == ml::LogWin::Press::close};
}

WinPress LogWindow::release(session::Session& s, std::int32_t u, std::int32_t v) {
  const auto at = win_.release(s.world, *art_, buttons(), u, v);
  if (!at) return {};
  return WinPress{.answer = 1, .x = at->first, .y = at->second};
}

std::optional<Tip> LogWindow::tooltip(std::int32_t u, std::int32_t v) const {
  if (auto t = win_.tooltip(*art_, buttons(), u, v)) return Tip{t->number, std::nullopt, t->x, t->y};
  return std::nullopt;
}

void LogWindow::show(session::Session& s, const gfx::Art& art, std::uint32_t category) {
  art_ = &art;
  win_.show(s.world, art, buttons(), category);
}

void LogWindow::update(session::Session& s, const gfx::Art& art) {
  art_ = &art;
  win_.update(s.world, art, buttons());
}

void open_log(WindowStack& st, const std::shared_ptr<LogRecord>& rec, session::Session& s, const gfx::Art& art,
              std::int32_t category, std::int32_t sw, std::int32_t sh) {
  rec->bind(s.world);
  if (category < 0 || category > 3) return;
  LogWindow* w = log_window(st);
  // The cast relies on push returning the very window it was given. A new and a reused window then
  // both get their category from the show call below.
  if (!w) w = &static_cast<LogWindow&>(
              st.push(std::make_unique<LogWindow>(ml::LogWin::make(s.world, art, buttons(), rec->set, sw, sh), rec, art)));
  w->show(s, art, std::uint32_t(category));
}

void update_log(WindowStack& st, LogRecord& rec, session::Session& s, const gfx::Art& art) {
  rec.bind(s.world);
  if (LogWindow* w = log_window(st)) w->update(s, art);
}

// Null both when the stack has no log and when the window found is of another type, so callers
// test the pointer.
LogWindow* log_window(WindowStack& st) { return dynamic_cast<LogWindow*>(st.top(Win::Log)); }

}  // namespace game::loop::wins
