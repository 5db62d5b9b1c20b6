#pragma once
// The person popups, as one window on the stack: they share one list,
// oldest first, whose order the opening (the eleventh reuses the oldest),
// the pruning of the dead and the hit tests work on as a whole. Each popup
// draws through the loop's street view, handed in at the opening.
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "game/loop/view/street.hpp"
#include "game/loop/window_stack.hpp"
#include "game/windows/popups.hpp"

namespace game::loop::wins {

class PopupsWindow final : public Window {
 public:
  PopupsWindow(const view::Street& street, const gfx::Art& art) : street_(&street), art_(&art) {}
  Win kind() const override { return Win::Popup; }
  // The whole window answers as its topmost popup.
  std::optional<popups::Place> place() const override;
  std::optional<WinGeom> geom() const override;
  void set_geom(const WinGeom& g, bool released) override;
  std::int32_t zone(std::int32_t u, std::int32_t v) const override;
  // Prunes, then draws every popup, oldest first; nothing without a street.
  void draw(gfx::Frame& f, const gfx::Art& art, session::Session& s) override;
  // The topmost popup under the point: `answer` 1 handled, 2 closed, 3
  // centre the view on (x, y); `close` once the last one is closed.
  WinPress press(session::Session& s, const gfx::Art& art, std::int32_t u, std::int32_t v) override;
  std::optional<Tip> tooltip(std::int32_t u, std::int32_t v) const override;
  // Clears each person's popup mark.
  void closed(session::Session& s) override;

  // The popups, oldest first.
  std::int32_t count() const { return std::int32_t(popups_.list.size()); }
  std::optional<popups::Place> place(std::int32_t index) const;
  std::int32_t zone(std::int32_t index, std::int32_t u, std::int32_t v) const;
  // The topmost popup with a zone at the point: its index and that zone.
  std::optional<std::pair<std::int32_t, std::int32_t>> top_zone(std::int32_t u, std::int32_t v) const;
  std::optional<WinGeom> geom(std::int32_t index) const;
  void set_geom(std::int32_t index, const WinGeom& g);
  void close(session::Session& s, std::int32_t index);
  // Shows or hides the abilities panel; false over no popup.
  bool right_click(const session::Session& s, std::int32_t u, std::int32_t v);
  bool open(session::Session& s, const gfx::Art& art, std::uint32_t object, std::span<const popups::Place> taken,
            std::int32_t sw, std::int32_t sh);
  const windows::person_popup::Popups& list() const { return popups_; }

 private:
  const view::Street* street_;
  // The art of the last call that named it, for the calls that name none.
  const gfx::Art* art_;
  windows::person_popup::Popups popups_;
};

// The popups window, if open.
PopupsWindow* popups_window(WindowStack& st);
const PopupsWindow* popups_window(const WindowStack& st);
// A popup for the person beside the open ones and `taken`, the window put
// on the stack with the first; false as the popups' opening answers.
bool open_popup(WindowStack& st, const view::Street& street, session::Session& s, const gfx::Art& art,
                std::uint32_t object, std::span<const popups::Place> taken, std::int32_t sw, std::int32_t sh);
// The popup under the point takes the press; the window goes with its last popup.
WinPress press_popups(WindowStack& st, session::Session& s, const gfx::Art& art, std::int32_t u, std::int32_t v);
bool right_click_popups(WindowStack& st, const session::Session& s, std::int32_t u, std::int32_t v);
// Drops the window once pruning left it empty.
void drop_empty_popups(WindowStack& st, session::Session& s);

}  // namespace game::loop::wins
