/*
 * Shows the newest messages in a box at the lower left and turns a left click on one into a
 * request to centre the view on its place. Drawing, box height and click lookup share
 * lines_shown(), so a click can only name a line that is drawn. The base class tests the click
 * against the box and passes press() coordinates counted from the box's corner.
 */
#include "mods/panels/eventlog.hpp"

#include <algorithm>

namespace mods::panels::eventlog {

namespace {

std::size_t lines_shown(const Snapshot& s) { return std::min<std::size_t>(s.log.size(), LINES); }

class EventLog final : public look::Panel {
 public:
  std::string_view id() const override { return "eventlog"; }
  std::string_view title() const override { return "Event log: the newest messages, a click goes to the place"; }
  game::gfx::Rect place(std::int32_t w, std::int32_t h) const override { return eventlog::place(w, h); }

 protected:
  // Set against the place's bottom, so that it grows upwards.
  game::gfx::Rect box_of(const Snapshot& s, std::int32_t w, std::int32_t h) const override {
    // The extra row is the title. Three messages give 4 * 12 + 8 = 56 pixels, so in a place 80
    // high the box starts at 24.
    const std::int32_t bh = look::rows_height(1 + static_cast<std::int32_t>(lines_shown(s)));
    return {0, h - bh, w, bh};
  }

  void draw_box(DrawContext& c, const Snapshot& s, const game::gfx::Rect& b) const override {
    std::int32_t y = b.y + look::PAD;
    look::row(c, b.x, y, b.w, s.log.empty() ? "No messages" : "Messages", "", look::TITLE);
    for (std::size_t i = 0; i < lines_shown(s); ++i) {
      y += look::ROW;
      // A line with a place reads as one to click.
      look::row(c, b.x, y, b.w, s.log[i].text, "", s.log[i].place ? look::INK : look::DIM);
    }
  }

  void press(const Snapshot& s, std::int32_t, std::int32_t y, Requests& out) const override {
    if (!look::centres(s.view)) return;
    const auto i = line_at(s, y);
    if (!i || !s.log[*i].place) return;
    // A place off the city would be refused: it is not asked for.
    const auto [tx, ty] = *s.log[*i].place;
    // The city's size in tiles, widened before multiplying so that the product cannot overflow 32
    // bits.
    const std::int64_t w = std::int64_t{s.map_w} * s.block_side, h = std::int64_t{s.map_h} * s.block_side;
    if (tx >= 0 && ty >= 0 && tx < w && ty < h) glue::push(out, glue::CentreView{tx, ty});
  }
};

}  // namespace

game::gfx::Rect place(std::int32_t frame_w, std::int32_t frame_h) {
  const std::int32_t h = look::rows_height(1 + LINES);
  const std::int32_t w = std::clamp(frame_w - 2 * look::MARGIN, 0, WIDTH);
  return {look::MARGIN, frame_h - look::BOTTOM - h, w, h};
}

std::optional<std::size_t> line_at(const Snapshot& s, std::int32_t y) {
  const std::int32_t r = y - look::PAD - look::ROW;
  if (r < 0) return std::nullopt;
  const auto i = static_cast<std::size_t>(r / look::ROW);
  if (i >= lines_shown(s)) return std::nullopt;
  return i;
}

std::unique_ptr<Mod> make() { return std::make_unique<EventLog>(); }

}  // namespace mods::panels::eventlog
