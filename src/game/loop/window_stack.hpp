#pragma once
// The open floating windows, bottom first, owned by the loop. A kind's
// windows are numbered bottom first among themselves, as the routing asks
// about them.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/loop/window.hpp"

namespace game::loop {

class WindowStack {
 public:
  std::int32_t count(Win w) const;
  // The kind's window `index`, bottom first; none past the last.
  Window* at(Win w, std::int32_t index);
  const Window* at(Win w, std::int32_t index) const;
  // The kind's topmost window, if any.
  Window* top(Win w);
  const Window* top(Win w) const;
  // Puts a window on top and returns it.
  Window& push(std::unique_ptr<Window> w);
  // Takes the kind's window `index` out, telling it first; none past the last.
  void close(session::Session& s, Win w, std::int32_t index);
  void close_all(session::Session& s, Win w);
  // Puts the kind's window `index` on top of the stack.
  void raise(Win w, std::int32_t index);

  std::optional<popups::Place> place(Win w, std::int32_t index) const;
  std::int32_t zone(Win w, std::int32_t index, std::int32_t u, std::int32_t v) const;
  std::optional<WinGeom> geom(Win w, std::int32_t index) const;
  void set_geom(Win w, std::int32_t index, const WinGeom& g, bool released);
  // The pointer moved with the button up, and with it held: every window
  // hears, bottom first.
  void hover(std::int32_t u, std::int32_t v);
  void held(std::int32_t u, std::int32_t v);
  // Draws the kind's windows, bottom first.
  void draw(Win w, gfx::Frame& f, const gfx::Art& art, session::Session& s);

 private:
  std::vector<std::unique_ptr<Window>> wins_;
  // Where the kind's window `index` stands in the stack; none past the last.
  std::optional<std::size_t> slot(Win w, std::int32_t index) const;
};

}  // namespace game::loop
