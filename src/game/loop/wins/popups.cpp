/*
 * Runs the person popups as a single stack window over one list whose last entry is the topmost.
 * Place and geometry of the whole window are those of the last entry, and the zone search goes
 * from the last to the first. The free functions govern the window's life: it is pushed with its
 * first popup and closed through the stack when the list is empty, after a press or after drawing
 * has pruned it.
 */
#include "game/loop/wins/popups.hpp"

#include "game/session/session.hpp"
#include "sim/tick/run/run_tick.hpp"

namespace game::loop::wins {

namespace pp = windows::person_popup;

// With an empty list the index is -1, which the indexed overload turns into an empty answer; the
// two calls below rely on the same check.
std::optional<popups::Place> PopupsWindow::place() const { return place(count() - 1); }
std::optional<WinGeom> PopupsWindow::geom() const { return geom(count() - 1); }
void PopupsWindow::set_geom(const WinGeom& g, bool) { set_geom(count() - 1, g); }

std::int32_t PopupsWindow::zone(std::int32_t u, std::int32_t v) const {
  const auto hit = top_zone(u, v);
  return hit ? hit->second : 0;
}

std::optional<std::pair<std::int32_t, std::int32_t>> PopupsWindow::top_zone(std::int32_t u, std::int32_t v) const {
  // Back to front, so the popup drawn last wins where popups overlap. Zone 0 means not hit: if
  // popup 2 gives 0 and popup 1 gives 3, the answer is {1, 3}.
  for (std::int32_t i = count() - 1; i >= 0; --i)
    if (std::int32_t z = zone(i, u, v)) return std::pair{i, z};
  return std::nullopt;
}

void PopupsWindow::draw(gfx::Frame& f, const gfx::Art& art, session::Session& s) {
  art_ = &art;
  const views::street::Street* street = street_->window();
  if (!street) return;
  // Pruning can shorten the list, so it comes before the loop that draws by index. Without a
  // street the function has already returned and nothing is pruned.
  popups_.prune(s.world);
  for (std::size_t i = 0; i < popups_.list.size(); ++i) popups_.draw_one(i, f, art, s, *street, pp::now_ms());
}

WinPress PopupsWindow::press(session::Session& s, const gfx::Art& art, std::int32_t u, std::int32_t v) {
  art_ = &art;
  auto run = sim::people::people_run(s.tick);
  const pp::Click c = popups_.click(art, s.world, run, u, v);
  // The list is examined after the click, so closing the last popup sets close in the same answer.
  // A list that was already empty gives close with taken false.
  return WinPress{.taken = c.kind != 0, .close = popups_.list.empty(), .answer = std::int32_t(c.kind), .x = c.x,
                  .y = c.y};
}

std::optional<Tip> PopupsWindow::tooltip(std::int32_t u, std::int32_t v) const {
  if (auto t = popups_.tooltip(*art_, u, v)) return Tip{std::int32_t(t->number), std::nullopt, t->x, t->y};
  return std::nullopt;
}

void PopupsWindow::closed(session::Session& s) { popups_.close_all(s.world); }

std::optional<popups::Place> PopupsWindow::place(std::int32_t i) const {
  if (i < 0 || i >= count()) return std::nullopt;
  return popups_.list[std::size_t(i)].place;
}

std::int32_t PopupsWindow::zone(std::int32_t i, std::int32_t u, std::int32_t v) const {
  // Callers may pass an index from before a prune or a close; one past the end answers 0, the same
  // as a miss.
  if (i < 0 || i >= count()) return 0;
  return std::int32_t(popups_.list[std::size_t(i)].hit(*art_, u, v));
}

std::optional<WinGeom> PopupsWindow::geom(std::int32_t i) const {
  if (i < 0 || i >= count()) return std::nullopt;
  const pp::PersonPopup& p = popups_.list[std::size_t(i)];
  return WinGeom{p.top, p.bottom, p.left, p.right, p.place};
}

void PopupsWindow::set_geom(std::int32_t i, const WinGeom& g) {
  if (i < 0 || i >= count()) return;
  pp::PersonPopup& p = popups_.list[std::size_t(i)];
  p.top = g.top, p.bottom = g.bottom, p.left = g.left, p.right = g.right, p.place = g.rect;
}

void PopupsWindow::close(session::Session& s, std::int32_t i) {
  if (i < 0 || i >= count()) return;
  popups_.close_at(s.world, std::size_t(i));
}

bool PopupsWindow::right_click(const session::Session& s, std::int32_t u, std::int32_t v) {
  return popups_.right_click(*art_, s.world, u, v);
}

bool PopupsWindow::open(session::Session& s, const gfx::Art& art, std::uint32_t object,
                        std::span<const popups::Place> taken, std::int32_t sw, std::int32_t sh) {
  art_ = &art;
  return popups_.open(art, s.world, object, taken, sw, sh);
}

PopupsWindow* popups_window(WindowStack& st) { return dynamic_cast<PopupsWindow*>(st.top(Win::Popup)); }

const PopupsWindow* popups_window(const WindowStack& st) {
  return dynamic_cast<const PopupsWindow*>(st.top(Win::Popup));
}

bool open_popup(WindowStack& st, const view::Street& street, session::Session& s, const gfx::Art& art,
                std::uint32_t object, std::span<const popups::Place> taken, std::int32_t sw, std::int32_t sh) {
  PopupsWindow* w = popups_window(st);
  if (!w) {
    // Put on the stack only with its first popup.
    auto made = std::make_unique<PopupsWindow>(street, art);
    // If the popup is refused, the new window is destroyed here and the stack stays unchanged, so
    // no empty window is left on it.
    if (!made->open(s, art, object, taken, sw, sh)) return false;
    st.push(std::move(made));
    return true;
  }
  return w->open(s, art, object, taken, sw, sh);
}

WinPress press_popups(WindowStack& st, session::Session& s, const gfx::Art& art, std::int32_t u, std::int32_t v) {
  Window* w = st.top(Win::Popup);
  if (!w) return {};
  const WinPress p = w->press(s, art, u, v);
  // The answer is a copy, so it can still be returned after the close. The pointer w must not be
  // used past this line, since the stack has dropped its window.
  if (p.close) st.close(s, Win::Popup, 0);
  return p;
}

bool right_click_popups(WindowStack& st, const session::Session& s, std::int32_t u, std::int32_t v) {
  PopupsWindow* w = popups_window(st);
  return w && w->right_click(s, u, v);
}

void drop_empty_popups(WindowStack& st, session::Session& s) {
  // Drawing may prune the last popup but leaves the window on the stack; this is the step that
  // takes it off.
  if (const PopupsWindow* w = popups_window(st); w && w->count() == 0) st.close(s, Win::Popup, 0);
}

}  // namespace game::loop::wins
