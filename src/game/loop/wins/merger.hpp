#pragma once
// The merger question over everything: modal while it shows, it opens while
// the world holds an offer and hands the player's answer to the merger.
#include <cstdint>
#include <memory>
#include <optional>

#include "game/loop/window_stack.hpp"
#include "game/windows/merger_box.hpp"

namespace game::loop::wins {

class MergerWin final : public Window {
 public:
  explicit MergerWin(windows::merger_ui::MergerBox box) : box_(std::move(box)) {}
  Win kind() const override { return Win::Merger; }
  std::optional<popups::Place> place() const override;
  std::optional<WinGeom> geom() const override { return std::nullopt; }
  void set_geom(const WinGeom&, bool) override {}
  std::int32_t zone(std::int32_t u, std::int32_t v) const override;
  void draw(gfx::Frame& f, const gfx::Art& art, session::Session& s) override;
  // Holds the button under the point; the whole screen is the box's.
  WinPress press(session::Session& s, const gfx::Art& art, std::int32_t u, std::int32_t v) override;
  // Answers the offer when the release ends on the pressed button, and asks
  // to be closed then.
  WinPress release(session::Session& s, std::int32_t u, std::int32_t v) override;
  // Enter accepts, Escape refuses; every key is taken.
  bool key(session::Session& s, std::uint32_t code) override;

  windows::merger_ui::MergerBox& box() { return box_; }
  void bind(const gfx::Art& art) { art_ = &art; }

 private:
  windows::merger_ui::MergerBox box_;
  // The art of the last press or draw, for the release, which names none.
  const gfx::Art* art_ = nullptr;
};

// Opens or closes the question to match the world's offer, centred on a
// frame of fw x fh.
void sync_merger(WindowStack& st, session::Session& s, const gfx::Art& art, std::int32_t fw, std::int32_t fh);

}  // namespace game::loop::wins
