#pragma once
// The bottom HUD bar: the docked orders strip, the clock and the portrait of
// the person it follows, with that person's status word and controls, or
// the name and lines of the building clicked.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "mods/mod.hpp"

namespace mods::panels::bottomhud {

// The bar's height at the bottom of the frame.
inline constexpr std::int32_t BAR_H = 100;

// The docked orders strip's corner: (max(w - 326, 0), h - 26).
std::pair<std::int32_t, std::int32_t> order_origin(std::int32_t frame_w, std::int32_t frame_h);
// The portrait's corner in the bar: 12 in from the left and 12 below the
// bar's top, kept inside the frame.
std::pair<std::int32_t, std::int32_t> portrait_origin(std::int32_t frame_w, std::int32_t frame_h);

class Panel final : public Mod {
 public:
  std::string_view id() const override { return "bottomhud"; }
  std::string_view title() const override { return "Bottom HUD bar"; }
  bool event(const Event& e, const Snapshot& s, Requests& out) override;
  game::gfx::Rect place(std::int32_t w, std::int32_t h) const override;
  void draw(DrawContext& dc, const Snapshot& s, bool over_street) override;

  // The person the HUD follows, from the last snapshot seen.
  std::optional<std::uint32_t> focus() const { return focus_; }
  // The feedback text of the last control pressed.
  const std::string& feedback() const { return feedback_; }

 private:
  std::optional<std::uint32_t> focus_;
  std::string feedback_;
  std::int32_t frame_h_ = 0;
};

std::unique_ptr<Mod> make();

}  // namespace mods::panels::bottomhud
