#pragma once
// The tooltip box over everything, owned by the loop: the game folder's
// texts once loaded, each frame's request, the delay and the box on show.
#include <cstdint>
#include <optional>
#include <string>

#include "formats/game_dir.hpp"
#include "game/gfx/frame.hpp"
#include "game/loop/window.hpp"
#include "game/windows/tooltips.hpp"

namespace game::loop {

class TipBox {
 public:
  // The texts, read on the first call only.
  void load(const formats::GameDir& dir);
  bool loaded() const { return tips_.has_value(); }
  // This frame's request; before `load` nothing happens. A number outside
  // the tooltip numbers asks for none.
  void request(const Tip& tip);
  // Advances the state to `now` (milliseconds), once a frame after the request.
  void update(std::uint64_t now);
  void draw(gfx::Frame& f, const gfx::Colours& colours) const;
  // The text shown now, if any.
  std::optional<std::string> shown() const;

 private:
  std::optional<windows::tooltip::Tooltips> tips_;
};

}  // namespace game::loop
