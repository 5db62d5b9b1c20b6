/*
 * Lists the week, the gang's cash and the week's figures as label and value rows in a box below
 * the minimap's place. Both the box's height and its contents come from rows(), so they agree for
 * the same snapshot. The base class decides when to draw and takes the clicks on the box.
 */
#include "mods/panels/economy.hpp"

#include <algorithm>
#include <string>

#include "mods/panels/minimap.hpp"
#include "sim/core/money_text.hpp"

namespace mods::panels::economy {

namespace {

using sim::core::money_text::money;

class Economy final : public look::Panel {
 public:
  std::string_view id() const override { return "economy"; }
  std::string_view title() const override { return "Economy: the gang's cash and the week's money"; }
  game::gfx::Rect place(std::int32_t w, std::int32_t h) const override { return economy::place(w, h); }

 protected:
  game::gfx::Rect box_of(const Snapshot& s, std::int32_t w, std::int32_t) const override {
    return {0, 0, w, look::rows_height(static_cast<std::int32_t>(rows(s).size()))};
  }

  void draw_box(DrawContext& c, const Snapshot& s, const game::gfx::Rect& b) const override {
    std::int32_t y = b.y + look::PAD;
    bool first = true;
    for (const look::Row& r : rows(s)) {
      look::row(c, b.x, y, b.w, r.label, r.value, first ? look::TITLE : look::INK);
      y += look::ROW;
      first = false;
    }
  }
};

}  // namespace

game::gfx::Rect place(std::int32_t frame_w, std::int32_t frame_h) {
  const game::gfx::Rect map = minimap::place(frame_w, frame_h);
  // The minimap's place depends on the frame alone, so this panel stays put whether or not a
  // minimap is drawn.
  return {frame_w - look::MARGIN - WIDTH, map.y + map.h + look::MARGIN, WIDTH, look::rows_height(ROWS)};
}

std::vector<look::Row> rows(const Snapshot& s) {
  if (s.gang < 0) return {{"No gang", ""}};
  std::vector<look::Row> out = {{"Week " + std::to_string(s.week), ""}, {"Cash", money(s.cash)}};
  for (const glue::Figure& f : s.week_figures) {
    // The week and cash rows count too. An eleventh row would outgrow the place, which is 10 * 12
    // + 8 = 128 pixels high.
    if (out.size() == ROWS) break;
    out.push_back({f.name, money(f.value)});
  }
  return out;
}

std::unique_ptr<Mod> make() { return std::make_unique<Economy>(); }

}  // namespace mods::panels::economy
