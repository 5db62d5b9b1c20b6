#pragma once
// The tagged list over the street: the player's tagged people, a row each;
// a row's press opens the person's popup, the close button shuts it. It is
// moved, never resized.
#include <cstdint>
#include <optional>

#include "game/loop/window_stack.hpp"
#include "game/windows/tagged.hpp"

namespace game::loop::wins {

class TaggedWin final : public Window {
 public:
  TaggedWin(windows::tagged::Tagged list, const gfx::Art& art) : list_(std::move(list)), art_(&art) {}
  Win kind() const override { return Win::Tagged; }
  std::optional<popups::Place> place() const override;
  // Its rectangle without drag bounds; a drag only moves it.
  std::optional<WinGeom> geom() const override;
  void set_geom(const WinGeom& g, bool released) override;
  std::int32_t zone(std::int32_t u, std::int32_t v) const override;
  // Brings the rows up to date with the world, then draws.
  void draw(gfx::Frame& f, const gfx::Art& art, session::Session& s) override;
  // answer: the list's code (MISSED, TAKEN, CLOSE, VIEW, PERSON), the
  // person of a PERSON row in `object`.
  WinPress press(session::Session& s, const gfx::Art& art, std::int32_t u, std::int32_t v) override;
  // Ends its drag and clears its held states.
  WinPress release(session::Session& s, std::int32_t u, std::int32_t v) override;
  void hover(std::int32_t u, std::int32_t v) override;
  void held(std::int32_t u, std::int32_t v) override;
  std::optional<Tip> tooltip(std::int32_t u, std::int32_t v) const override;

  const windows::tagged::Tagged& list() const { return list_; }

 private:
  windows::tagged::Tagged list_;
  // The art of its opening or last drawing or press, for the calls that
  // name none.
  const gfx::Art* art_;
};

// Opens the tagged list on top; nothing when the list cannot open.
void open_tagged(WindowStack& st, session::Session& s, const gfx::Art& art);

}  // namespace game::loop::wins
