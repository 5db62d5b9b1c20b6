/*
 * Puts the plan's legend on the window stack and keeps it in step with the overlay flags.
 * `sync_legend` lends the legend's state to `lg::sync` and, by what comes back, closes, updates or
 * opens the window. Between syncs the window forwards pointer and key input, using a kept art
 * pointer where a call brings none, so that art must outlive the window.
 */
#include "game/loop/wins/legend.hpp"

#include <memory>

#include "game/org_art/org_art.hpp"
#include "game/session/session.hpp"
#include "game/views/street/balloons.hpp"
#include "game/windows/tagged.hpp"

namespace game::loop::wins {

namespace lg = windows::legend;

namespace {

// The list's arrows, read from the game folder once it is known.
windows::Arrows arrows() {
  // Asked on each call, since the folder may become known after the first one; until then the
  // arrows are read without `init`.
  if (const formats::GameDir* dir = org_art::DIR.built()) windows::tagged::init(*dir);
  return windows::tagged::arrows();
}

}  // namespace

std::optional<popups::Place> LegendWin::place() const { return legend_.geom.place(); }

std::optional<WinGeom> LegendWin::geom() const { return ui::windrag::win_geom(legend_.geom); }

void LegendWin::set_geom(const WinGeom& g, bool) {
  legend_.geom = ui::windrag::windrag_geom(g);
}

std::int32_t LegendWin::zone(std::int32_t u, std::int32_t v) const {
  return std::int32_t(legend_.zone(*art_, arrows(), u, v).value_or(0));
}

void LegendWin::draw(gfx::Frame& f, const gfx::Art& art, session::Session&) {
  legend_.draw(f, art, arrows(), views::street::now_ms());
}

WinPress LegendWin::press(session::Session& s, const gfx::Art& art, std::int32_t u, std::int32_t v) {
  // Kept for the release, hover and held calls that follow, which are given no art.
  art_ = &art;
  const std::int32_t a = legend_.press(art, arrows(), s.world, u, v, views::street::now_ms());
  return WinPress{.taken = a != lg::NOT_TAKEN, .close = a == lg::CLOSE, .answer = a};
}

WinPress LegendWin::release(session::Session&, std::int32_t, std::int32_t v) {
  legend_.release(*art_, arrows(), v);
  return {};
}

void LegendWin::hover(std::int32_t u, std::int32_t v) { legend_.hover(*art_, arrows(), u, v); }

void LegendWin::held(std::int32_t, std::int32_t v) { legend_.held(*art_, arrows(), v); }

bool LegendWin::key(session::Session& s, std::uint32_t code) {
  // Leaves the key untaken without focus; with it every key counts as taken, whatever the legend
  // does with it.
  if (!legend_.focus) return false;
  legend_.key(s.world, code, views::street::now_ms());
  return true;
}

// Makes no focus test of its own and takes the time from the caller instead of the clock.
void LegendWin::type(session::Session& s, std::uint32_t code, std::uint64_t now) { legend_.key(s.world, code, now); }

std::optional<Tip> LegendWin::tooltip(std::int32_t u, std::int32_t v) const {
  if (auto t = legend_.tooltip(*art_, u, v)) return Tip{t->number, std::nullopt, t->x, t->y};
  return std::nullopt;
}

std::int32_t LegendWin::selected_type() const {
  const auto t = legend_.selected_type();
  return t ? std::int32_t(*t) : -1;
}

std::string LegendWin::summary(const session::Session& s) const { return legend_.summary(s.world); }

bool sync_legend(WindowStack& st, session::Session& s, const gfx::Art& art, std::uint32_t flags, bool plan_shown,
                 std::int32_t sw, std::int32_t sh, std::optional<std::uint32_t>& pending) {
  LegendWin* open = legend(st);
  std::optional<lg::Legend> slot;
  // The open window's legend is moved out here, so each path below must either put one back or
  // close the window.
  if (open) slot = std::move(open->legend());
  const bool opened = lg::sync(slot, art, arrows(), s, flags, plan_shown, sw, sh, pending);
  if (!slot) {
    st.close_all(s, Win::Legend);
  } else if (open) {
    // Refilling the same window keeps its position in the stack, where a new push would bring it
    // to the top.
    open->legend() = std::move(*slot);
    open->bind(art);
  } else {
    st.push(std::make_unique<LegendWin>(std::move(*slot), art));
  }
  return opened;
}

LegendWin* legend(WindowStack& st) { return dynamic_cast<LegendWin*>(st.top(Win::Legend)); }

const LegendWin* legend(const WindowStack& st) { return dynamic_cast<const LegendWin*>(st.top(Win::Legend)); }

// False as well when no legend is open.
bool legend_focused(const WindowStack& st) {
  const LegendWin* l = legend(st);
  return l && l->focused();
}

}  // namespace game::loop::wins
