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
#include "game/windows/popups.hpp"
#include "game/windows/status.hpp"
#include "sim/tick/run/run_tick.hpp"

namespace game::loop::host {

namespace {

using ui::windrag::win_geom;
using ui::windrag::windrag_geom;

}  // namespace

// Keeps a plain pointer, so the session must outlive its use here, and a call with another session
// moves it. Methods that receive no session, such as close() and popup_right_click(), work on the
// world stored last.
void Host::bind(session::Session& s) { world_ = &s.world; }

std::int32_t Host::count(Win w) const {
  if (w == Win::Popup) return std::int32_t(popups_.list.size());
  // Other window kinds answer zero, so a caller that loops over the count makes no further calls
  // for them.
  return 0;
}

std::optional<popups::Place> Host::place(Win w, std::int32_t i) const {
  if (w == Win::Popup && i >= 0 && std::size_t(i) < popups_.list.size())
    return popups_.list[std::size_t(i)].place;
  return std::nullopt;
}

std::int32_t Host::zone(Win w, std::int32_t i, std::int32_t u, std::int32_t v) const {
  if (w == Win::Popup) {
    // Hit testing needs the art, which this signature does not carry. Until a draw, open or click
    // has stored it, the answer is 0, the same as for a bad index.
    if (!popup_art_ || i < 0 || std::size_t(i) >= popups_.list.size()) return 0;
    return std::int32_t(popups_.list[std::size_t(i)].hit(*popup_art_, u, v));
  }
  return 0;
}

std::optional<WinGeom> Host::geom(Win w, std::int32_t i) const {
  if (w == Win::Popup && i >= 0 && std::size_t(i) < popups_.list.size()) {
    const auto& p = popups_.list[std::size_t(i)];
    return WinGeom{p.top, p.bottom, p.left, p.right, p.place};
  }
  return std::nullopt;
}

void Host::set_geom(Win w, std::int32_t i, const WinGeom& g, bool) {
  if (w != Win::Popup || i < 0 || std::size_t(i) >= popups_.list.size()) return;
  auto& p = popups_.list[std::size_t(i)];
  p.top = g.top, p.bottom = g.bottom, p.left = g.left, p.right = g.right, p.place = g.rect;
}

void Host::close(Win w, std::int32_t i) {
  if (w == Win::Popup) {
    if (i < 0 || std::size_t(i) >= popups_.list.size()) return;
    // close_at() needs a world; with none bound yet the entry is erased straight from the list.
    if (world_) popups_.close_at(*world_, std::size_t(i));
    else popups_.list.erase(popups_.list.begin() + i);
  }
}

void Host::draw(Win w, gfx::Frame& f, const gfx::Art& art, session::Session& s,
                const views::street::Street* street) {
  if (w == Win::Popup) {
    // One call per popup, oldest first; the first of a frame prunes.
    bind(s);
    // Stored before the street test, so hit tests have the art even after a draw that had no
    // street.
    popup_art_ = &art;
    if (!street) return;
    if (popup_next_ == 0 || popup_next_ >= popups_.list.size()) {
      popup_next_ = 0;
      popups_.prune(s.world);
    }
    popups_.draw_one(popup_next_++, f, art, s, *street, windows::person_popup::now_ms());
    // With three popups the calls draw 0, 1 and 2, and the third resets the index so that the next
    // frame begins with a prune. Callers must keep to one call per popup to stay in step.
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
  // px and py are written for kind 3 alone; for other kinds they keep the caller's values.
  if (r.kind == 3) px = r.x, py = r.y;
  return std::int32_t(r.kind);
}

bool Host::popup_right_click(std::int32_t u, std::int32_t v) {
  // Neither art nor world arrives with a right click, so it is reported as not taken until earlier
  // calls have supplied both.
  if (!popup_art_ || !world_) return false;
  return popups_.right_click(*popup_art_, *world_, u, v);
}

void Host::close_popups() {
  if (world_) popups_.close_all(*world_);
  else popups_.list.clear();
}

std::string Host::popup_title(session::Session& s, std::uint32_t object) const {
  return windows::person_popup::title(s.world, object);
}

std::optional<Tip> Host::tooltip(Win w, std::int32_t u, std::int32_t v) {
  if (w == Win::Popup && popup_art_) {
    if (auto t = popups_.tooltip(*popup_art_, u, v)) return Tip{std::int32_t(t->number), std::nullopt, t->x, t->y};
  }
  return std::nullopt;
}

}  // namespace game::loop::host
