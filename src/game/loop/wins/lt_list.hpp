#pragma once
// The lieutenant list over the plan and the rooftop: the player's living
// lieutenants, one a row; a row picks the lieutenant whose area the
// overlay shows, the close button shuts it.
#include <cstdint>
#include <optional>

#include "game/loop/window_stack.hpp"
#include "game/organiser/base/mapwins.hpp"

namespace game::loop::wins {

class LtListWin final : public Window {
 public:
  LtListWin(organiser::mapwins::LtList list, const gfx::Art& art, bool small_faces)
      : list_(std::move(list)), art_(&art), small_faces_(small_faces) {}
  Win kind() const override { return Win::LtList; }
  std::optional<popups::Place> place() const override;
  std::optional<WinGeom> geom() const override;
  void set_geom(const WinGeom& g, bool released) override;
  std::int32_t zone(std::int32_t u, std::int32_t v) const override;
  void draw(gfx::Frame& f, const gfx::Art& art, session::Session& s) override;
  // A row picks its lieutenant in the session's plan switches.
  WinPress press(session::Session& s, const gfx::Art& art, std::int32_t u, std::int32_t v) override;
  // Ends a held scroll of the list.
  WinPress release(session::Session& s, std::int32_t u, std::int32_t v) override;
  void hover(std::int32_t u, std::int32_t v) override;
  void held(std::int32_t u, std::int32_t v) override;

 private:
  organiser::mapwins::LtList list_;
  // The art of its opening or its last drawing or press.
  const gfx::Art* art_;
  bool small_faces_;
};

// Opens the list on top for a screen of sw x sh, in place of an open one.
void open_lt_list(WindowStack& st, session::Session& s, const gfx::Art& art, std::int32_t sw, std::int32_t sh,
                  bool small_faces);

}  // namespace game::loop::wins
