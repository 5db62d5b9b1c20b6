/*
 * Shows one help page in a window that hit-tests its own frame, and reuses the open window when
 * another page is asked for. `press` relies on `zone`, so nothing is taken before the window is
 * placed.
 */
#include "game/loop/wins/help.hpp"

#include <memory>

#include "game/org_art/org_art.hpp"

namespace game::loop::wins {

std::optional<popups::Place> HelpWin::place() const {
  if (!win_.placed) return std::nullopt;
  return win_.place.place();
}

// Unlike `place`, gives a value even before the window is placed.
std::optional<WinGeom> HelpWin::geom() const { return ui::windrag::win_geom(win_.place); }

void HelpWin::set_geom(const WinGeom& g, bool) {
  win_.place = ui::windrag::windrag_geom(g);
  win_.placed = true;
}

std::int32_t HelpWin::zone(std::int32_t px, std::int32_t py) const {
  if (!win_.placed) return 0;
  const auto& p = win_.place;
  const auto& b = win_.borders;
  const std::int32_t X = p.x, Y = p.y, L = b.left, R = b.right, T = b.title, B = b.bottom;
  if (px < X || px > X + L + p.w + R || py < Y || py > Y + T + p.h + B) return 0;
  const bool above = py < Y + B, below = py > Y + T + p.h - 4;
  // Corners are settled before sides: 1 and 2 are the left corners, 3 and 4 the right ones, 5 to 8
  // left, right, top and bottom. What remains is the body, 9, or the title strip, whose first 25
  // units are the close button.
  if (px < X + L) return above ? 1 : below ? 2 : 5;
  if (px > X + L + p.w - 4) return above ? 3 : below ? 4 : 6;
  if (above) return 7;
  if (below) return 8;
  if (py >= Y + T) return 9;
  return px - (X + L) < 25 ? 400 : 402;
}

void HelpWin::draw(gfx::Frame& f, const gfx::Art& art, session::Session&) { win_.draw(f, art); }

WinPress HelpWin::press(session::Session&, const gfx::Art&, std::int32_t u, std::int32_t v) {
  const std::int32_t z = zone(u, v);
  return WinPress{.taken = z != 0, .close = z == 400, .answer = z};
}

void show_help(WindowStack& st, std::int32_t page) {
  const formats::GameDir* dir = org_art::DIR.built();
  if (!dir) return;
  std::string text = windows::help_win::text(*dir, std::uint32_t(page));
  if (auto* open = dynamic_cast<HelpWin*>(st.top(Win::Help))) open->set_text(std::move(text));
  else st.push(std::make_unique<HelpWin>(std::move(text)));
}

}  // namespace game::loop::wins
