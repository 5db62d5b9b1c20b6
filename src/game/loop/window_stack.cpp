/*
 * Holds the open windows in one vector and addresses them by kind and index. `slot` turns that
 * pair into a vector position, and lookups, closing and raising go through it, so a pair that
 * names no window gives null, zero or no action. An index stays good only until a window of its
 * kind is closed or raised.
 */
#include "game/loop/window_stack.hpp"

#include <algorithm>

namespace game::loop {

std::optional<std::size_t> WindowStack::slot(Win w, std::int32_t index) const {
  if (index < 0) return std::nullopt;
  std::int32_t n = 0;
  // `n` advances only on a window of the kind: with Popup, Building, Popup in the stack, Popup
  // index 1 gives position 2.
  for (std::size_t i = 0; i < wins_.size(); ++i)
    if (wins_[i]->kind() == w && n++ == index) return i;
  return std::nullopt;
}

std::int32_t WindowStack::count(Win w) const {
  return std::int32_t(std::ranges::count_if(wins_, [w](const auto& p) { return p->kind() == w; }));
}

Window* WindowStack::at(Win w, std::int32_t index) {
  const auto i = slot(w, index);
  return i ? wins_[*i].get() : nullptr;
}

const Window* WindowStack::at(Win w, std::int32_t index) const {
  const auto i = slot(w, index);
  return i ? wins_[*i].get() : nullptr;
}

// With none open the index is -1, which `slot` turns down.
Window* WindowStack::top(Win w) { return at(w, count(w) - 1); }

const Window* WindowStack::top(Win w) const { return at(w, count(w) - 1); }

Window& WindowStack::push(std::unique_ptr<Window> w) {
  wins_.push_back(std::move(w));
  return *wins_.back();
}

void WindowStack::close(session::Session& s, Win w, std::int32_t index) {
  const auto i = slot(w, index);
  if (!i) return;
  // Out of the stack before it hears of it, so that nothing it does finds it.
  std::unique_ptr<Window> gone = std::move(wins_[*i]);
  wins_.erase(wins_.begin() + std::ptrdiff_t(*i));
  gone->closed(s);
}

void WindowStack::close_all(session::Session& s, Win w) {
  // Runs from the top down, because closing index 0 first would renumber the rest.
  for (std::int32_t i = count(w) - 1; i >= 0; --i) close(s, w, i);
}

void WindowStack::raise(Win w, std::int32_t index) {
  const auto i = slot(w, index);
  if (!i) return;
  // Raising position 1 of A, B, C, D gives A, C, D, B; the others keep their order.
  std::rotate(wins_.begin() + std::ptrdiff_t(*i), wins_.begin() + std::ptrdiff_t(*i) + 1, wins_.end());
}

std::optional<popups::Place> WindowStack::place(Win w, std::int32_t index) const {
  const Window* p = at(w, index);
  return p ? p->place() : std::nullopt;
}

std::int32_t WindowStack::zone(Win w, std::int32_t index, std::int32_t u, std::int32_t v) const {
  const Window* p = at(w, index);
  return p ? p->zone(u, v) : 0;
}

std::optional<WinGeom> WindowStack::geom(Win w, std::int32_t index) const {
  const Window* p = at(w, index);
  return p ? p->geom() : std::nullopt;
}

void WindowStack::set_geom(Win w, std::int32_t index, const WinGeom& g, bool released) {
  if (Window* p = at(w, index)) p->set_geom(g, released);
}

void WindowStack::hover(std::int32_t u, std::int32_t v) {
  // Walks the vector itself, so a window must not open or close others from here.
  for (auto& w : wins_) w->hover(u, v);
}

void WindowStack::held(std::int32_t u, std::int32_t v) {
  for (auto& w : wins_) w->held(u, v);
}

void WindowStack::draw(Win w, gfx::Frame& f, const gfx::Art& art, session::Session& s) {
  // A window drawn may close another; the count is asked again each step.
  for (std::int32_t i = 0; i < count(w); ++i)
    if (Window* p = at(w, i)) p->draw(f, art, s);
}

}  // namespace game::loop
