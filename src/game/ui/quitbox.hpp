#pragma once
// The quit question over the game screen, and the end-of-week box.
#include <cstdint>
#include <optional>

#include "game/ui/msgbox.hpp"
#include "game/ui/windrag.hpp"
#include "formats/exe_addr.hpp"

namespace game::session {
struct Session;
}

namespace game::ui {

// Where the player left the end-of-week box.
struct WeekBoxPlace {
  bool moved = false;
  windrag::WinGeom geom;
};

// The end-of-week box with the part of the session's text before its first
// " (", centred or where the player left it; none without a text.
std::optional<msgbox::MsgBox> week_box(const gfx::Art& art, const session::Session& s, const WeekBoxPlace& place,
                                       std::int32_t sw, std::int32_t sh);

}  // namespace game::ui

namespace game::ui::quitbox {

// Where the question's text lies in the installed game's executable.
inline constexpr std::uint32_t TEXT_VA = formats::exe_addr::QUIT_QUESTION;
inline constexpr std::uint64_t TEXT_MAX = 64;

struct QuitBox {
  msgbox::MsgBox box;
  std::optional<std::size_t> held;

  // The question with the installed game's text, centred on the frame.
  static QuitBox open(const gfx::Art& art, std::int32_t fw, std::int32_t fh);

  // Holds the button under the press; true when one is hit.
  bool press(const gfx::Art& art, std::int32_t u, std::int32_t v);
  // 1 the first button, 2 the second, when the release lands on the held
  // one; else 0. The hold ends either way.
  std::int32_t release(const gfx::Art& art, std::int32_t u, std::int32_t v);
  std::int32_t zone(const gfx::Art& art, std::int32_t u, std::int32_t v) const;
  windrag::Place place() const { return {box.x, box.y, box.w, box.h}; }
  void draw(gfx::Frame& f, const gfx::Art& art) const;
};

// Leaves the program with status 0, storing the preferences first so that
// the last change is kept.
[[noreturn]] void leave();

}  // namespace game::ui::quitbox
