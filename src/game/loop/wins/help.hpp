#pragma once
// The help window: one page of the game's help text, put at (100, 100) on
// its first drawing and moved by its title bar; the close button shuts it.
#include <cstdint>
#include <optional>
#include <string>

#include "game/loop/window_stack.hpp"
#include "game/windows/help.hpp"

namespace game::loop::wins {

class HelpWin final : public Window {
 public:
  explicit HelpWin(std::string text) { win_.text = std::move(text); }
  Win kind() const override { return Win::Help; }
  // None until it is first drawn.
  std::optional<popups::Place> place() const override;
  std::optional<WinGeom> geom() const override;
  // A drag places it.
  void set_geom(const WinGeom& g, bool released) override;
  // The frame's parts, the close button 400 and the title bar 402.
  std::int32_t zone(std::int32_t u, std::int32_t v) const override;
  void draw(gfx::Frame& f, const gfx::Art& art, session::Session& s) override;
  // Taken anywhere on it; the close button asks to be closed.
  WinPress press(session::Session& s, const gfx::Art& art, std::int32_t u, std::int32_t v) override;

  const std::string& text() const { return win_.text; }
  void set_text(std::string t) { win_.text = std::move(t); }

 private:
  windows::help_win::HelpWin win_;
};

// Shows help page `page` in the help window, opening it if need be; nothing
// while the game folder is unknown.
void show_help(WindowStack& st, std::int32_t page);

}  // namespace game::loop::wins
