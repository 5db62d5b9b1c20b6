/*
 * Wraps the lieutenant list as a stack window and opens it afresh on request. Drawing and pressing
 * renew the kept art pointer, which zone, hover, held and release then use, so the art must
 * outlive the window. Picks go into the session's plan switches, which are also read when the list
 * is opened.
 */
#include "game/loop/wins/lt_list.hpp"

#include <memory>

#include "game/session/session.hpp"

namespace game::loop::wins {

namespace mw = organiser::mapwins;

std::optional<popups::Place> LtListWin::place() const { return list_.geom.place(); }

std::optional<WinGeom> LtListWin::geom() const { return ui::windrag::win_geom(list_.geom); }

void LtListWin::set_geom(const WinGeom& g, bool) {
  list_.geom = ui::windrag::windrag_geom(g);
}

std::int32_t LtListWin::zone(std::int32_t u, std::int32_t v) const {
  return std::int32_t(list_.zone(*art_, mw::arrows(), u, v).value_or(0));
}

void LtListWin::draw(gfx::Frame& f, const gfx::Art& art, session::Session& s) {
  art_ = &art;
  list_.draw(f, art, mw::arrows(), s.world, small_faces_);
}

WinPress LtListWin::press(session::Session& s, const gfx::Art& art, std::int32_t u, std::int32_t v) {
  art_ = &art;
  const auto p = list_.press(art, mw::arrows(), s.plan_switches, u, v);
  // A close request counts only when the press was taken.
  return WinPress{.taken = p.taken, .close = p.taken && p.close};
}

WinPress LtListWin::release(session::Session&, std::int32_t, std::int32_t v) {
  // Goes straight to the inner list, and only the vertical position matters to it.
  list_.list.release(*art_, mw::arrows(), v);
  return {};
}

void LtListWin::hover(std::int32_t u, std::int32_t v) { list_.hover(*art_, mw::arrows(), u, v); }

void LtListWin::held(std::int32_t, std::int32_t v) { list_.held(*art_, mw::arrows(), v); }

void open_lt_list(WindowStack& st, session::Session& s, const gfx::Art& art, std::int32_t sw, std::int32_t sh,
                  bool small_faces) {
  // Closing first means a new list replaces the old one and starts from the current world and
  // screen size.
  st.close_all(s, Win::LtList);
  auto list = mw::LtList::open(art, mw::arrows(), s.world, s.plan_switches, sw, sh);
  st.push(std::make_unique<LtListWin>(std::move(list), art, small_faces));
}

}  // namespace game::loop::wins
