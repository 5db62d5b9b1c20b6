#pragma once
// The plan's legend: the building types or the gangs' controlled blocks,
// shown while the plan's overlay asks for it. A row picks the overlay's
// filter, the search field takes typing while it has the focus.
#include <cstdint>
#include <optional>
#include <string>

#include "game/loop/window_stack.hpp"
#include "game/windows/legend.hpp"

namespace game::loop::wins {

class LegendWin final : public Window {
 public:
  LegendWin(windows::legend::Legend legend, const gfx::Art& art) : legend_(std::move(legend)), art_(&art) {}
  Win kind() const override { return Win::Legend; }
  std::optional<popups::Place> place() const override;
  std::optional<WinGeom> geom() const override;
  void set_geom(const WinGeom& g, bool released) override;
  std::int32_t zone(std::int32_t u, std::int32_t v) const override;
  void draw(gfx::Frame& f, const gfx::Art& art, session::Session& s) override;
  // answer: the legend's NOT_TAKEN, TAKEN or CLOSE.
  WinPress press(session::Session& s, const gfx::Art& art, std::int32_t u, std::int32_t v) override;
  // Ends the list's held press and lets the strip go.
  WinPress release(session::Session& s, std::int32_t u, std::int32_t v) override;
  void hover(std::int32_t u, std::int32_t v) override;
  void held(std::int32_t u, std::int32_t v) override;
  // Typing while the search field has the focus; false without it.
  bool key(session::Session& s, std::uint32_t code) override;
  std::optional<Tip> tooltip(std::int32_t u, std::int32_t v) const override;

  // A key at a given time (scripted typing); the field takes it only while
  // focused.
  void type(session::Session& s, std::uint32_t code, std::uint64_t now);
  bool focused() const { return legend_.focus; }
  // It lists building types (else the gangs' controlled blocks).
  bool types() const { return legend_.variant == windows::legend::Variant::Types; }
  // The selected row's type (-1 none) and the mode (0 to 2).
  std::int32_t selected_type() const;
  std::int32_t mode() const { return legend_.mode(); }
  std::string summary(const session::Session& s) const;

  windows::legend::Legend& legend() { return legend_; }
  void bind(const gfx::Art& art) { art_ = &art; }

 private:
  windows::legend::Legend legend_;
  // The art of its last sync or press, for the calls that name none.
  const gfx::Art* art_;
};

// Opens, replaces or closes the legend to match the plan's overlay flags;
// true when one was opened now. `pending` is the type to pick at an opening.
bool sync_legend(WindowStack& st, session::Session& s, const gfx::Art& art, std::uint32_t flags, bool plan_shown,
                 std::int32_t sw, std::int32_t sh, std::optional<std::uint32_t>& pending);
// The open legend, if any.
LegendWin* legend(WindowStack& st);
const LegendWin* legend(const WindowStack& st);
// The open legend's search field has the focus.
bool legend_focused(const WindowStack& st);

}  // namespace game::loop::wins
